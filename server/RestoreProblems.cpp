/*
 * Turns the output of pg_restore and pg_dump into sentences for the administrator. Both functions
 * trim the text, hand it back as it is when its first character is U+2E80 or higher, and otherwise
 * walk an ordered table of signs until a row matches. A recognised restore fault yields its
 * sentence alone, while a backup fault carries the tool's last lines below the sentence.
 */
#include "server/RestoreProblems.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace sd::server {
namespace {

struct KnownProblem {
  QStringList signs;  // any of these in the output, without regard to case
  QString says;
};

// The first match counts: the narrower signs come first.
const QList<KnownProblem>& knownProblems() {
  // Rows are tried from the top, so moving one changes the answer. Output holding "too short (read
  // 0," also holds "too short": were the first row below the third, an empty file would be
  // reported as no backup. Broad words such as "invalid" stand late for the same reason.
  static const QList<KnownProblem> known = {
      {{QStringLiteral("too short (read 0,")}, QStringLiteral("这个文件是空的,不是备份文件。")},
      {{QStringLiteral("could not open input file")}, QStringLiteral("不能打开这个文件,请确认文件存在并且可以读取。")},
      {{QStringLiteral("does not appear to be a valid archive"), QStringLiteral("too short"),
        QStringLiteral("did not find magic string"), QStringLiteral("differs from format found")},
       QStringLiteral("这个文件不是数据库的备份文件。")},
      {{QStringLiteral("unsupported version")},
       QStringLiteral("这个备份文件是较新版本的数据库程序做的,这台电脑上的数据库程序不能读取它。")},
      {{QStringLiteral("end of file")}, QStringLiteral("备份文件不完整,可能在复制或保存时被截断了。")},
      {{QStringLiteral("no space left on device")}, QStringLiteral("数据库服务器的磁盘空间不足。")},
      {{QStringLiteral("could not uncompress"), QStringLiteral("out of memory"), QStringLiteral("unrecognized data"),
        QStringLiteral("could not find block"), QStringLiteral("corrupt"), QStringLiteral("invalid")},
       QStringLiteral("备份文件已经损坏,里面的数据不能读出。")},
      {{QStringLiteral("connection to server"), QStringLiteral("could not connect")},
       QStringLiteral("连接数据库服务器失败。")},
      {{QStringLiteral("copy failed"), QStringLiteral("could not execute query")},
       QStringLiteral("备份文件中的数据不能写入数据库,文件可能已经损坏。")},
  };
  return known;
}

// The same for pg_dump, each sign a pattern: the backup file and its disk,
// the set, the connection.
struct KnownBackupProblem {
  // A regular expression matched without regard to case; "|" separates alternatives that share one
  // sentence.
  QString sign;
  QString says;
};

const QList<KnownBackupProblem>& backupProblems() {
  // The order decides here too. "could not write to output file: No space left on device" matches
  // the first row and is put down to the backup's disk; without "output file" it reaches the
  // second row, the server's disk. The password row precedes the general connection row because a
  // login failure can carry "connection to server" as well.
  static const QList<KnownBackupProblem> known = {
      {QStringLiteral("output file|disk quota exceeded|read-only file system"),
       QStringLiteral("不能写入备份文件,请确认备份文件所在的磁盘有足够的空间并且可以写入。")},
      {QStringLiteral("no space left on device"), QStringLiteral("数据库服务器的磁盘空间不足,不能读出账套的数据。")},
      {QStringLiteral("server version mismatch"),
       QStringLiteral("数据库服务器的版本比这台电脑上的备份程序新,不能备份。")},
      {QStringLiteral("意外中止"), QStringLiteral("备份程序意外中止了,备份没有完成。")},
      {QStringLiteral("database \"[^\"]*\" does not exist"), QStringLiteral("数据库服务器上没有这个账套的数据库。")},
      {QStringLiteral("is not currently accepting connections"),
       QStringLiteral("账套的数据库现在不接受连接,可能正在恢复,请稍后再试。")},
      {QStringLiteral("password authentication failed|no password supplied|role \"[^\"]*\" does not exist"),
       QStringLiteral("连接数据库服务器失败,登录名或密码不正确。")},
      {QStringLiteral("server closed the connection|connection to server was lost|terminating connection"),
       QStringLiteral("备份时与数据库服务器的连接中断了。")},
      {QStringLiteral("connection to server|could not connect|could not translate host name|timeout expired"),
       QStringLiteral("连接数据库服务器失败。")},
      {QStringLiteral("query failed|dumping the contents of table|permission denied|could not obtain lock"),
       QStringLiteral("不能读出账套数据库中的数据。")},
  };
  return known;
}

std::optional<QString> firstKnown(const QList<KnownProblem>& problems, const QString& text) {
  // The table's order wins over the place in the text: an upper row's sign in the last line beats
  // a lower row's sign in the first.
  for (const KnownProblem& problem : problems) {
    for (const QString& sign : problem.signs) {
      if (text.contains(sign, Qt::CaseInsensitive)) return problem.says;
    }
  }
  return std::nullopt;
}

// Written in the program's own words already.
bool chinese(const QString& text) { return !text.isEmpty() && text.front().unicode() >= 0x2E80; }

}  // namespace

QString restoreProblem(const QString& toolOutput) {
  const QString text = toolOutput.trimmed();
  if (text.isEmpty()) return QStringLiteral("备份文件不能恢复,文件可能已经损坏。");
  if (chinese(text)) return text;
  if (const std::optional<QString> known = firstKnown(knownProblems(), text)) return *known;
  // The text was trimmed above, so the part after its last line break is never blank.
  const QString last = text.section(QLatin1Char('\n'), -1).trimmed();
  return QStringLiteral("备份文件不能恢复,文件可能已经损坏。\n(") + last + QLatin1Char(')');
}

QString backupProblem(const QString& toolOutput) {
  const QString text = toolOutput.trimmed();
  if (chinese(text)) return text;
  QString says = QStringLiteral("备份数据库时出错。");
  for (const KnownBackupProblem& problem : backupProblems()) {
    if (QRegularExpression(problem.sign, QRegularExpression::CaseInsensitiveOption).match(text).hasMatch()) {
      says = problem.says;
      break;
    }
  }
  if (text.isEmpty()) return says;
  // The program's last lines, where it says what it met.
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Keeps at most five non-empty lines: of eight, mid(3) leaves the fourth to the eighth; of two,
  // qMax turns -3 into 0 and both stay.
  return says + QLatin1Char('\n') + lines.mid(qMax(0, lines.size() - 5)).join(QLatin1Char('\n')).trimmed();
}

}  // namespace sd::server
