/*
 * Runs dictionary::importSheet with the partner descriptor against a real database and checks what
 * it stores, asks and refuses. A test builds a worksheet in memory from rows keyed by caption,
 * scripts the messages it expects, runs the import and then reads the tables and the open record
 * set. The script has to come before the run, because the import shows its messages while it
 * works. SetUp leaves the single partner A001 and no contacts, and the counts compared later start
 * from there.
 */
#include "basic/PartnerImport.h"
#include "core/dictionary/WorkbookSheet.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::basic::test {
namespace {

using dictionary::ImportOutcome;
using dictionary::WorkbookSheet;
using ui::Answer;

// The partner template's captions in their order.
QStringList captions() {
  QStringList list;
  PartnerImport member;
  // Taken from the member's own descriptor, so the heading row and the cells below it stay aligned
  // when columns are added or moved.
  for (const dictionary::ImportColumn& c : member.descriptor().columns) list << c.caption;
  return list;
}

struct QuietProgress : dictionary::ImportProgress {
  void start(int) override {}
  bool step() override { return true; }
  void finish() override {}
};

// A data row: every cell empty but the ones given by caption.
QStringList rowOf(const QMap<QString, QString>& cells) {
  QStringList row;
  // A caption missing from the map yields an empty cell. A key that is no caption of the
  // descriptor is dropped without notice, so a misspelled one leaves its cell empty.
  for (const QString& caption : captions()) row << cells.value(caption);
  return row;
}

WorkbookSheet sheetOf(const QList<QStringList>& rows) {
  WorkbookSheet sheet;
  for (int r = 0; r < rows.size(); ++r) {
    // Sheet cells count from 1 and the lists from 0. With the captions as the first list, the
    // first data row is Excel row 2, the number the messages quote.
    for (int c = 0; c < rows[r].size(); ++c) sheet.setCell(r + 1, c + 1, rows[r][c]);
  }
  return sheet;
}

class PartnerImportTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    // Codes are typed unless a test turns automatic numbering on.
    session::sysSettings().partnerAutoNumber = 0;
    for (const char* sql : {"delete from sp_wldwb", "delete from sp_wldw_lxrb", "delete from sp_wldwflb",
                            "delete from sp_jzfsb", "delete from sp_bbyhlb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    conn().exec(QStringLiteral("insert into sp_wldwflb (flbh, flmc) values ('00000001', '客户')"));
    conn().exec(QStringLiteral("insert into sp_jzfsb (jzfs) values ('月结')"));
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc) values ('A001', '老客户')"));
    // Opened after the seed rows are in, so it starts with one row, A001. The tests use it to see
    // whether the import brought the open list up to date.
    target.setQuery(conn(), QStringLiteral("select * from sp_wldwb order by id"));
    target.open();
  }

  // A small batchRows puts a batch boundary among a handful of rows, which the default size would
  // not do.
  ImportOutcome run(const QList<QStringList>& rows, bool option = false, int batchRows = dictionary::kImportBatchRows) {
    QuietProgress progress;
    return dictionary::importSheet(member, sheetOf(rows), option, conn(), &target, progress, batchRows);
  }
  static int count(const char* sql) { return conn().scalar(QString::fromLatin1(sql)).toInt(); }

  sd::test::ScriptedMessagesScope messages;
  PartnerImport member;
  data::RecordSet target;
};

TEST_F(PartnerImportTest, RowsArriveWithTheirContactLookedUpCodesAndStamps) {
  messages->expectInformation(dictionary::kImportSucceeded);
  EXPECT_EQ(run({captions(),
                 rowOf({{"往来单位编号", "B001"}, {"往来单位名称", "新客户"}, {"分类名称", "客户"},
                        {"税率(%)", "1000"}, {"折扣(0到1)", "0.12345678"}, {"结帐方式", "月结"},
                        {"E_mail", "a@b.c"}, {"联系人姓名", "张三"}, {"联系人性别", "男"}, {"联系人E_mail", "z@b.c"}}),
                 rowOf({}),  // neither code nor name: skipped
                 rowOf({{"往来单位编号", "B002"}, {"往来单位名称", "无联系人"}}),
                 QStringList{"记录数", "2"},
                 rowOf({{"往来单位编号", "B003"}, {"往来单位名称", "页脚以下"}})}),
            ImportOutcome::Imported);
  // The two stamps are compared inside the query, so the test needs no clock of its own. The head
  // count was left empty and has to arrive as null, not as zero.
  const auto row = conn().queryOne(QStringLiteral(
      "select flbh, hsl, zk, \"E_mail\", ty, dr, cj_rxm, cj_rq = xg_rq, dgrs is null from sp_wldwb where wldwbh = 'B001'"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value(0).toString(), QStringLiteral("00000001"));
  EXPECT_EQ(row->value(1).toDouble(), 1000.0);
  // Stored to six decimals: 0.12345678 becomes 0.123457.
  EXPECT_DOUBLE_EQ(row->value(2).toDouble(), 0.123457);
  EXPECT_EQ(row->value(3).toString(), QStringLiteral("a@b.c"));
  EXPECT_EQ(row->value(4).toString(), QStringLiteral("N"));
  // An imported partner carries Y here, while one saved through the entry form carries N.
  EXPECT_EQ(row->value(5).toString(), QStringLiteral("Y"));
  EXPECT_EQ(row->value(6).toString(), QStringLiteral("管理员"));
  EXPECT_TRUE(row->value(7).toBool());
  EXPECT_TRUE(row->value(8).toBool());
  EXPECT_EQ(conn().scalar(QStringLiteral("select \"E_mail\" from sp_wldw_lxrb where wldwbh = 'B001' and xm = '张三'"))
                .toString(),
            QStringLiteral("z@b.c"));
  // B002 has no contact cells, so it must not leave an empty contact behind.
  EXPECT_EQ(count("select count(*) from sp_wldw_lxrb"), 1);
  // A001 from SetUp plus B001 and B002. B003 stands below the 记录数 row, where reading stops.
  EXPECT_EQ(count("select count(*) from sp_wldwb"), 3);
  EXPECT_EQ(target.rowCount(), 3);
}

TEST_F(PartnerImportTest, RefusedRowRollsBackTheWholeFile) {
  // The cells make up Excel row 3, below a good row 2. Codes are compared without regard to case,
  // so a001 meets the stored A001, and B001 meets the row just above it in the same sheet. The
  // length cases go one character over the limit, 1001 against 1000 and 251 against 250.
  const struct {
    QMap<QString, QString> cells;
    QString message;
  } cases[] = {
      {{{"往来单位名称", "甲"}}, "Excel第3行:往来单位名称为:甲的往来单位编号不能为空!"},
      {{{"往来单位编号", "a001"}, {"往来单位名称", "甲"}}, "Excel第3行:系统已经存在一个往来单位编号为:a001的信息了!"},
      {{{"往来单位编号", "B001"}, {"往来单位名称", "甲"}}, "Excel第3行:系统已经存在一个往来单位编号为:B001的信息了!"},
      {{{"往来单位编号", "B009"}}, "Excel第3行:往来单位编号为:B009的往来单位名称不能为空!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"分类名称", "供应商"}},
       "Excel第3行:往来单位名称为:甲的分类名称:供应商不存在,请先将此分类名称加到往来单位分类界面中去!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"大概人数(人)", "很多"}},
       "Excel第3行:往来单位名称为:甲的大概人数不是小数类型!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"结帐方式", "现金"}},
       "Excel第3行:往来单位名称为:甲的结帐方式:现金不存在,请先将此结帐方式加到结帐方式界面中去!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"税率(%)", "1001"}},
       "Excel第3行:往来单位名称为:甲的税率(%)不能大于1000!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"交易币别", "美元"}},
       "Excel第3行:往来单位名称为:甲的交易币别:美元不存在,请先将此交易币别加到币别与汇率界面中去!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"折扣(0到1)", "-1"}},
       "Excel第3行:往来单位名称为:甲的折扣(0到1)不能小于零!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"联系人姓名", "李【四】"}},
       "Excel第3行:往来单位名称为:甲的联系人姓名不能有特殊字符【或】!"},
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"联系人姓名", "李四"}, {"联系人性别", "未知"}},
       "Excel第3行:往来单位名称为:甲的联系人性别不正确!"},
      // Cells longer than the partner's or the contact's column.
      {{{"往来单位编号", "B009"}, {"往来单位名称", "甲"}, {"经营产品", QString(1001, QLatin1Char('p'))}},
       "Excel第3行:经营产品的内容超过了1000个字!"},
      {{{"往来单位编号", "B009"},
        {"往来单位名称", "甲"},
        {"联系人姓名", "李四"},
        {"联系人备注", QString(251, QLatin1Char('r'))}},
       "Excel第3行:联系人备注的内容超过了250个字!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages->expectInformation(c.message);
    // Row 2 is valid and brings a contact, so the counts below show that work done before the
    // refusal is undone as well.
    EXPECT_EQ(run({captions(), rowOf({{"往来单位编号", "B001"}, {"往来单位名称", "乙"}, {"联系人姓名", "王五"}}),
                   rowOf(c.cells)}),
              ImportOutcome::Refused);
    EXPECT_EQ(count("select count(*) from sp_wldwb"), 1);
    EXPECT_EQ(count("select count(*) from sp_wldw_lxrb"), 0);
    // The open list must not keep rows that were rolled back.
    EXPECT_EQ(target.rowCount(), 1);
  }
}

TEST_F(PartnerImportTest, ExistingNameAsksAndAutomaticCodesAreDrawn) {
  session::sysSettings().partnerAutoNumber = 1;
  session::sysSettings().multiCurrencyEnabled = 0;  // the currency is dropped unchecked
  // Answering Yes skips only this row; the import goes on with row 3.
  messages->expectQuestion(QStringLiteral("Excel第2行:系统已经存在一个往来单位名称为:老客户的信息了,系统将省略这条往来单位信息,确定吗?"),
                           Answer::Yes);
  messages->expectInformation(dictionary::kImportSucceeded);
  EXPECT_EQ(run({captions(), rowOf({{"往来单位名称", "老客户"}}),
                 rowOf({{"往来单位编号", "A001"}, {"往来单位名称", "新的"}, {"交易币别", "美元"}})},
                true),
            ImportOutcome::Imported);
  // A001 and the one new partner. The typed A001 in row 3 is no duplicate here, because a drawn
  // code takes its place.
  EXPECT_EQ(count("select count(*) from sp_wldwb"), 2);
  EXPECT_EQ(conn().scalar(QStringLiteral("select coalesce(bbmc, '') || '|' || (wldwbh <> 'A001')::text "
                                         "from sp_wldwb where wldwmc = '新的'")).toString(),
            QStringLiteral("|true"));
}

TEST_F(PartnerImportTest, BatchesKeepContactsWithTheirPartnersAndRefuseRepeatedCodes) {
  // Automatic codes over batches of two: each contact goes with its own partner's code.
  session::sysSettings().partnerAutoNumber = 1;
  // Removes the stored counter, so numbering starts again at 1 and the codes below can be
  // foretold.
  conn().exec(QStringLiteral("delete from sp_lsh where dh = 'WLDWBH'"));
  session::sysSettings().partnerNumberPrefix = QStringLiteral("KH");
  session::sysSettings().partnerNumberDigits = 3;
  messages->expectInformation(dictionary::kImportSucceeded);
  // Batches of two split the rows into 甲, 乙 and 丙, 丁. 乙 has no contact but still uses up KH002, so
  // a contact matched by its position among the contacts would land on the wrong partner.
  EXPECT_EQ(run({captions(), rowOf({{"往来单位名称", "甲"}, {"联系人姓名", "张一"}}), rowOf({{"往来单位名称", "乙"}}),
                 rowOf({{"往来单位名称", "丙"}, {"联系人姓名", "张三"}, {"分类名称", "客户"}}),
                 rowOf({{"往来单位名称", "丁"}, {"联系人姓名", "张四"}, {"联系人部门", "采购"}})},
                false, 2),
            ImportOutcome::Imported);
  QStringList contacts;
  // In PostgreSQL, joining text to a null gives null, so the expected lines also prove that an
  // empty category or department is stored as an empty string.
  for (const db::Row& r : conn().query(QStringLiteral(
           "select p.wldwbh || '|' || p.wldwmc || '|' || p.flbh || '|' || l.xm || '|' || l.bm "
           "from sp_wldw_lxrb l join sp_wldwb p on p.wldwbh = l.wldwbh order by p.wldwbh"))) {
    contacts << r.value(0).toString();
  }
  EXPECT_EQ(contacts, QStringList({"KH001|甲||张一|", "KH003|丙|00000001|张三|", "KH004|丁||张四|采购"}));
  // Every row the list shows after the run is a stored partner.
  EXPECT_EQ(target.rowCount(), 5);

  // Typed codes: a code repeated in another letter case two batches later.
  session::sysSettings().partnerAutoNumber = 0;
  // c001 is the fifth data row, hence Excel row 6, and falls into the third batch, after C001 and
  // C002, then C003 and C004.
  messages->expectInformation(QStringLiteral("Excel第6行:系统已经存在一个往来单位编号为:c001的信息了!"));
  EXPECT_EQ(run({captions(), rowOf({{"往来单位编号", "C001"}, {"往来单位名称", "戊"}, {"联系人姓名", "王五"}}),
                 rowOf({{"往来单位编号", "C002"}, {"往来单位名称", "己"}}),
                 rowOf({{"往来单位编号", "C003"}, {"往来单位名称", "庚"}}),
                 rowOf({{"往来单位编号", "C004"}, {"往来单位名称", "辛"}}),
                 rowOf({{"往来单位编号", "c001"}, {"往来单位名称", "壬"}})},
                false, 2),
            ImportOutcome::Refused);
  // Still A001 and the four partners of the first run: the two full batches before the refusal are
  // gone too, and so is the contact of C001.
  EXPECT_EQ(count("select count(*) from sp_wldwb"), 5);
  EXPECT_EQ(count("select count(*) from sp_wldw_lxrb"), 3);
}

}  // namespace
}  // namespace sd::basic::test
