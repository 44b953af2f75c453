#pragma once

#include <QDate>
#include <QString>

#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "purchase/ReceiptDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SourcePickerDriving.h"

namespace sd::purchase::test {

using sd::test::RowsHost;

// Purchase receipts over a database of their own: logged in as the
// administrator, no receipts, and the dictionaries a receipt names:
//   persons    R1 张三, R2 停用 (stopped)
//   suppliers  V1 甲公司 (tax 13, 月结, 人民币, discount 0.9) with contact 李四,
//              V2 stopped, V3 乙公司 with contact 王五
//   warehouse  01 总仓; settlement 月结; currency 人民币; payment 现金;
//              account 基本户; goods G1 and G2 in 个
class ReceiptFixture : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table :
         {"sp_cgjhjlb", "sp_cgjhb", "sp_lsh", "sp_kdszb", "sp_ryb", "sp_wldwb", "sp_wldw_lxrb", "sp_ckb", "sp_jzfsb",
          "sp_bbyhlb", "sp_zffsb", "sp_zhxxb", "sp_spb", "sp_spkcb", "sp_spkclslsb", "sp_fkdb", "sp_fkdjlb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    exec("insert into sp_ryb (rybh, ryxm, ryty) values ('R1', '张三', 'N'), ('R2', '停用', 'Y')");
    exec(
        "insert into sp_wldwb (wldwbh, wldwmc, dz, hsl, jzfs, bbmc, zk, ty) values "
        "('V1', '甲公司', '北京路1号', 13, '月结', '人民币', 0.9, 'N'), "
        "('V2', '停用公司', '', null, null, null, null, 'Y'), "
        "('V3', '乙公司', '上海路2号', null, null, null, null, 'N')");
    exec(
        "insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) values "
        "('V1', '李四', '采购部', '010-1', '139'), ('V3', '王五', '销售部', '021-2', '138')");
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')");
    exec("insert into sp_jzfsb (jzfs) values ('月结')");
    exec("insert into sp_bbyhlb (bbmc) values ('人民币')");
    exec("insert into sp_zffsb (zffs) values ('现金')");
    exec("insert into sp_zhxxb (zhmc) values ('基本户')");
    exec("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('G1', '螺丝', '个', 10), ('G2', '螺母', '个', 5)");
  }

  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }
  static const document::DocumentDescriptor& receipts() { return purchaseReceipts(); }
  // The contact item of a contact "name【id】".
  static QString contactItem(const QString& name) {
    return name + QStringLiteral("【") +
           conn().scalar(QStringLiteral("select id from sp_wldw_lxrb where xm = ?"), {name}).toString() +
           QStringLiteral("】");
  }
  // The first number of a month drawn today: "CJ" + yymmdd + "0001".
  static QString numberToday(int serial) {
    return QStringLiteral("CJ") +
           conn().scalar(QStringLiteral("select to_char(clock_timestamp(), 'YYMMDD')")).toString() +
           QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
  }
  static int count(const QString& sql, const db::Params& params = {}) { return conn().scalar(sql, params).toInt(); }
};

}  // namespace sd::purchase::test
