#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include "server/BackupData.h"
#include "server/BackupRefusal.h"
#include "server/OutputLines.h"
#include "server/PgTools.h"

// The text a restore reads from pg_restore, taken line by line as the pipe
// delivers it in pieces of any size: rows split across reads, a row of a
// large picture, and text that is not a backup's rows.
namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;

// What a reader saw, one entry per event.
struct Seen {
  QStringList events;
  qsizetype longest = 0;

  BackupDataEvents handlers() {
    return {
        [this](const QString& table, const QStringList& columns) {
          events << u"table %1(%2)"_s.arg(table, columns.join(u','));
        },
        [this](QByteArrayView row) {
          longest = std::max(longest, row.size());
          events << (row.size() > 200 ? u"row of %1 bytes"_s.arg(row.size()) : u"row "_s + QString::fromUtf8(row));
        },
        [this] { events << u"end"_s; },
        [this](const QString& sequence, qint64 value, bool called) {
          events << u"sequence %1 %2 %3"_s.arg(sequence).arg(value).arg(called ? u"called"_s : u"not called"_s);
        },
    };
  }
};

// Feeds `text` to a reader in pieces of `piece` bytes.
QStringList read(QByteArrayView text, qsizetype piece, Seen& seen) {
  BackupDataReader reader(seen.handlers());
  OutputLines lines([&](QByteArrayView line) { reader.line(line); });
  for (qsizetype at = 0; at < text.size(); at += piece) lines.add(text.sliced(at, std::min(piece, text.size() - at)));
  lines.finish();
  reader.finish();
  return seen.events;
}

// The refusal `text` meets, whole or in pieces of `piece` bytes; empty when
// it reads.
QString refusal(QByteArrayView text, qsizetype piece) {
  Seen seen;
  try {
    read(text, piece, seen);
  } catch (const BackupRefusal& r) {
    return r.reason();
  }
  return {};
}

const QByteArray kTwoTables =
    "--\n-- PostgreSQL database dump\n--\n\n"
    "SET client_encoding = 'UTF8';\n"
    "SELECT pg_catalog.set_config('search_path', '', false);\n"
    "COPY public.sp_spb (id, spbh, spmc, spjj) FROM stdin;\n"
    "1\tSP-20261201-849\t不锈钢 保温杯 500ML 真空 银\t123456789.25\n"
    "2\tSP-20261201-850\t\\N\t\\\\x41\\t\n"
    "\\.\n\n"
    "COPY public.\"sp_sp_gqtb\" (spbh, t01) FROM stdin;\n"
    "SP-20261201-849\t\\\\xffd8ffe0\n"
    "\\.\n"
    "SELECT pg_catalog.setval('public.sp_spb_id_seq', 42, true);\n";

TEST(BackupStreamTest, RowsReadTheSameInPiecesOfAnySize) {
  const QStringList expected = {
      u"table sp_spb(id,spbh,spmc,spjj)"_s,
      u"row 1\tSP-20261201-849\t不锈钢 保温杯 500ML 真空 银\t123456789.25"_s,
      u"row 2\tSP-20261201-850\t\\N\t\\\\x41\\t"_s,
      u"end"_s,
      u"table sp_sp_gqtb(spbh,t01)"_s,
      u"row SP-20261201-849\t\\\\xffd8ffe0"_s,
      u"end"_s,
      u"sequence sp_spb_id_seq 42 called"_s,
  };
  // One byte at a time splits every line and every character of three
  // bytes; the others split lines at assorted places.
  for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(64),
                                kTwoTables.size() - 1, kTwoTables.size()}) {
    SCOPED_TRACE(piece);
    Seen seen;
    EXPECT_EQ(read(kTwoTables, piece, seen), expected);
  }
  // The last line needs no line end.
  Seen seen;
  EXPECT_EQ(read(kTwoTables.chopped(1), 5, seen), expected);
}

// A goods picture of 32 MB is one row of 64 MB of hex text. Read in small
// pieces it comes whole, once, in about the time of reading it: a reader
// that looked again at what it kept for each piece would take hours.
TEST(BackupStreamTest, ARowOfALargePictureComesWholeInOnePass) {
  const qsizetype pictureBytes = 32 << 20;
  QByteArray text = "COPY public.sp_sp_gqtb (spbh, t01) FROM stdin;\nSP-20261201-849\t\\\\x";
  text.append(QByteArray(pictureBytes * 2, 'a'));
  text.append("\nSP-20261201-850\t\\N\n\\.\n");
  for (const qsizetype piece : {qsizetype(1024), qsizetype(65536)}) {
    SCOPED_TRACE(piece);
    Seen seen;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(read(text, piece, seen),
              (QStringList{u"table sp_sp_gqtb(spbh,t01)"_s,
                           u"row of %1 bytes"_s.arg(qsizetype(sizeof("SP-20261201-849\t\\\\x")) - 1 + pictureBytes * 2),
                           u"row SP-20261201-850\t\\N"_s, u"end"_s}));
    EXPECT_LT(clock.elapsed(), 120000);
  }
}

// Text that is not a backup's rows, whole or split anywhere, is refused by
// what is wrong with it.
TEST(BackupStreamTest, TextThatIsNotRowsIsRefusedHoweverItIsSplit) {
  const QString notRows = u"备份文件中有不是数据的内容: "_s;
  const QString cutOff = u"备份文件中的数据不完整,文件可能已经损坏。"_s;
  const struct {
    const char* what;
    QByteArray text;
    QString says;
  } cases[] = {
      {"a statement before the rows", "CREATE ROLE sd_fired_marker;\nCOPY public.sp_dqb (dqbh) FROM stdin;\n\\.\n",
       notRows + u"CREATE ROLE sd_fired_marker;"_s},
      {"a statement after a block", "COPY public.sp_dqb (dqbh) FROM stdin;\n\\.\nDROP TABLE sp_spb;\n",
       notRows + u"DROP TABLE sp_spb;"_s},
      {"a block that never ends", "COPY public.sp_dqb (dqbh) FROM stdin;\nD01\n", cutOff},
      {"a block end with a carriage return", "COPY public.sp_dqb (dqbh) FROM stdin;\nD01\n\\.\r\n", cutOff},
      {"a table of another schema", "COPY other.sp_dqb (dqbh) FROM stdin;\n\\.\n",
       notRows + u"COPY other.sp_dqb (dqbh) FROM stdin;"_s},
      {"a sequence of another schema", "SELECT pg_catalog.setval('other.s', 1, true);\n",
       notRows + u"SELECT pg_catalog.setval('other.s', 1, true);"_s},
      {"another encoding", "SET client_encoding = 'LATIN1';\n",
       u"备份文件中的数据不是UTF-8编码的,本程序的账套不是这样备份的。"_s},
      {"a line of no text at all", QByteArray("\0\0\0\n", 4), notRows + QString(3, QChar(0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusal(c.text, c.text.size()), c.says);
    EXPECT_EQ(refusal(c.text, 1), c.says);
  }
  // A value that is not UTF-8 says so.
  try {
    copyRowValues("SP-20261201-849\t\xff\xfe");
    ADD_FAILURE() << "a value that is not UTF-8 was taken";
  } catch (const BackupRefusal& r) {
    EXPECT_EQ(r.reason(), u"备份文件中的数据不是UTF-8编码的文字。"_s);
  }
}

// Through a real program's pipe: the rows come in whatever pieces the pipe
// makes, a long row whole, and a refusal ends a program that would write
// without end.
TEST(BackupStreamTest, AProgramsOutputIsReadAsItComes) {
  Seen seen;
  BackupDataReader reader(seen.handlers());
  const Outcome done = streamTool(
      u"/bin/sh"_s,
      {u"-c"_s, u"printf 'COPY public.sp_sp_gqtb (spbh, t01) FROM stdin;\\nSP-20261201-849\\t'; "
                "head -c 20000000 /dev/zero | tr '\\0' 'a'; printf '\\n\\\\.\\n'"_s},
      [&](QByteArrayView line) { reader.line(line); });
  ASSERT_TRUE(done.ok) << done.error.toStdString();
  reader.finish();
  EXPECT_EQ(seen.events, (QStringList{u"table sp_sp_gqtb(spbh,t01)"_s, u"row of 20000016 bytes"_s, u"end"_s}));

  QElapsedTimer clock;
  clock.start();
  Seen none;
  BackupDataReader refusing(none.handlers());
  EXPECT_THROW(streamTool(u"/bin/sh"_s, {u"-c"_s, u"yes 'CREATE ROLE sd_fired_marker;'"_s},
                          [&](QByteArrayView line) { refusing.line(line); }),
               BackupRefusal);
  EXPECT_LT(clock.elapsed(), 30000);
}

}  // namespace
}  // namespace sd::server
