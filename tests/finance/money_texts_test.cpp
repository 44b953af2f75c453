#include <QRegularExpression>
#include <functional>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "finance/FinanceWindows.h"
#include "tests/finance/voucher_fixture.h"

// What the operator reads when a money function or a voucher's save meets
// a value beyond what its table keeps (±1e300, NaN, an infinity, a remark of
// 10 000 characters): the money functions refuse an amount that is no number
// by the document it names, as the forms do; what reaches a table's check
// is the field as the windows name it, not the check the database names.
namespace sd::finance::test {
namespace {

class MoneyTextsTest : public VoucherFixture {
 protected:
  static void SetUpTestSuite() {
    VoucherFixture::SetUpTestSuite();
    registerFinanceWindows();
  }

  void SetUp() override {
    VoucherFixture::SetUp();
    conn().exec(QStringLiteral("delete from sp_skdjl02b"));
    // An audited advance of V1 to offset.
    exec("insert into sp_skdb (djbh, kdrq, lx, wldwbh, ze, sfsh, sfzf) "
         "values ('YS2603010001', '2026-03-01', '预收款', 'V1', 500, 'Y', 'N')");
  }

  // The operator's text of what `call` raises, inside a transaction that is
  // rolled back, and the state it raised (a function's refusal P0001, a
  // table's check 23514); "no failure" when it raises nothing.
  static QString toldOf(const std::function<void()>& call) {
    db::Transaction tx(conn());
    try {
      call();
    } catch (const db::DbError& e) {
      return e.sqlState() + QLatin1Char(' ') + db::operatorText(e);
    }
    return QStringLiteral("no failure");
  }

  // Offset lines of the advance: one line on XC1 with `field` set to the
  // JSON value `value`.
  static void offset(const char* field, const QString& value) {
    QString line = QStringLiteral(R"({"dh": "XC1", "rq": "2026-03-01 00:00:00", "ze": 1000, "yje": 300, )"
                                  R"("wje": 700, "bckje": 100, "hsje": 600, "bz": "冲款"})");
    line.replace(QRegularExpression(QStringLiteral("\"%1\": [^,}]+").arg(QLatin1String(field))),
                 QStringLiteral("\"%1\": %2").arg(QLatin1String(field), value));
    conn().scalar(QStringLiteral("select sp_offset_save('yscys', 'YS2603010001', ?::jsonb, '00000', '管理员')"),
                  {QLatin1Char('[') + line + QLatin1Char(']')});
  }
};

TEST_F(MoneyTextsTest, AValueBeyondItsColumnIsToldInTheProgramsWords) {
  const QString remark(10000, QChar(0x5907));
  const struct {
    const char* what;
    std::function<void()> call;
    const char* told;
  } cases[] = {
      // Settlement: what the vouchers and offsets settle on a document.
      {"a sale settled by 1e300",
       [] { conn().exec(QStringLiteral("select sp_doc_settle_all(array['XC1'], array[1e300::float8])")); },
       "P0001 单据XC1的结算金额不是数字,不能结算!"},
      {"a receipt settled by -1e300",
       [] { conn().exec(QStringLiteral("select sp_doc_settle_all(array['CJ1'], array[-1e300::float8])")); },
       "P0001 单据CJ1的结算金额不是数字,不能结算!"},
      {"a sale settled by NaN",
       [] { conn().exec(QStringLiteral("select sp_doc_settle_all(array['XC1'], array['NaN'::float8])")); },
       "P0001 单据XC1的结算金额不是数字,不能结算!"},
      {"a sales order's deposit raised by Infinity",
       [] { conn().exec(QStringLiteral("select sp_doc_settle_all(array['XD1'], array['Infinity'::float8])")); },
       "P0001 单据XD1的结算金额不是数字,不能结算!"},
      // An offset's lines.
      {"an offset line's document amount of 1e300", [] { offset("ze", QStringLiteral("1e300")); },
       "P0001 网格中销售单据XC1的金额不是数字,不能冲款!"},
      {"an offset line's amount of Infinity", [] { offset("bckje", QStringLiteral("\"Infinity\"")); },
       "P0001 网格中销售单据XC1的本次冲款金额不是数字,不能冲款!"},
      {"an offset line's remark of 10 000 characters",
       [&remark] { offset("bz", QLatin1Char('"') + remark + QLatin1Char('"')); }, "23514 备注太长了"},
      // A voucher as any client might write it.
      {"a voucher's amount of 1e300",
       [] {
         conn().exec(QStringLiteral("insert into sp_skdb (djbh, kdrq, lx, wldwbh, ze) "
                                    "values ('YS2603010002', '2026-03-01', '应收款', 'V1', 1e300)"));
       },
       "23514 总额超出了允许的范围"},
      {"a voucher line's remark of 10 000 characters",
       [&remark] {
         conn().exec(QStringLiteral("insert into sp_skdjlb (djbh, dh, bckje, bz) values ('YS2603010002', 'XC1', 1, ?)"),
                     {remark});
       },
       "23514 备注太长了"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toldOf(c.call), QString::fromUtf8(c.told));
  }
}

}  // namespace
}  // namespace sd::finance::test
