#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <thread>

#include "admin/CostingMethodDialog.h"
#include "admin/SystemParameterDialog.h"
#include "admin/SystemParameters.h"
#include "core/document/windows/SettlementPickRules.h"
#include "core/db/Transaction.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"

namespace sd::admin::test {
namespace {

using namespace Qt::StringLiterals;

const QStringList kKeys = {u"sn"_s, u"dj"_s, u"ze"_s, u"bbmc"_s, u"spfkcstx"_s, u"xsyj"_s,
                           u"spxjl"_s, u"sptp"_s, u"wz"_s, u"lj"_s};

class SystemParametersTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(u"delete from sp_szb where gjz = any(?::citext[])"_s,
                {u"{sn,dj,ze,bbmc,spfkcstx,xsyj,spxjl,sptp,wz,lj,spcbjsfs}"_s});
    conn().exec(u"update sp_spcbjsfsb set bs = case when djh = 'cgjh' then 'Y' else 'N' end"_s);
    session::sysSettings() = session::defaultSystemSettings();
  }

  static QMap<QString, QPair<int, QString>> rows() {
    QMap<QString, QPair<int, QString>> map;
    for (const db::Row& r : conn().query(u"select gjz, sz, mc from sp_szb"_s)) {
      if (kKeys.contains(r.value(0).toString()) || r.value(0).toString() == u"spcbjsfs"_s) {
        map.insert(r.value(0).toString(), {r.value(1).toInt(), r.value(2).toString()});
      }
    }
    return map;
  }

  std::unique_ptr<SystemParameterDialog> dialog() {
    auto d = std::make_unique<SystemParameterDialog>();
    d->restart = [this] { ++restarts; };
    return d;
  }

  sd::test::ScriptedMessagesScope messages;
  int restarts = 0;
};

TEST_F(SystemParametersTest, DefaultsSaveWithoutRowsAndCloseWithoutRestart) {
  auto d = dialog();
  ASSERT_TRUE(d->isReady());
  EXPECT_EQ(d->qtyBox()->text(), u"2"_s);
  EXPECT_TRUE(d->multiCurrencyBox()->isChecked());
  EXPECT_EQ(d->pageBox()->currentText(), u"商品信息"_s);
  EXPECT_TRUE(d->modeButton(0)->isChecked());
  EXPECT_FALSE(d->folderBox()->isEnabled());
  // Enter on the page list, which holds the focus for its edit box, saves.
  messages->expectInformation(u"数据保存成功!"_s);
  sd::test::pressKey(d->pageBox(), Qt::Key_Return);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(d->restartMarker, u"N"_s);
}

TEST_F(SystemParametersTest, ChecksComeInOrderAndPointAtTheirBox) {
  struct Case {
    const char* qty;
    const char* price;
    const char* amount;
    const char* message;
  };
  const Case cases[] = {
      {"", "2", "2", "数量不能为空!"},        {"a", "2", "2", "您输入的不是整数类型的数量!"},
      {"-1", "2", "2", "数量不能小于零!"},    {"10", "2", "2", "数量不能大于9!"},
      {"2", "", "2", "单价不能为空!"},        {"2", "1.5", "2", "您输入的不是整数类型的单价!"},
      {"2", "2", "10", "金额不能大于9!"},   {"2", " 3", "2", "您输入的不是整数类型的单价!"},
  };
  auto d = dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    d->qtyBox()->setText(QString::fromUtf8(c.qty));
    d->priceBox()->setText(QString::fromUtf8(c.price));
    d->amountBox()->setText(QString::fromUtf8(c.amount));
    messages->expectInformation(QString::fromUtf8(c.message));
    d->save();
  }
  d->qtyBox()->setText(u"0"_s);
  d->priceBox()->setText(u"2"_s);
  d->amountBox()->setText(u"4"_s);

  // The goods panel's pages.
  d->pageBox()->setEditText(u"别的"_s);
  messages->expectInformation(u"没有这个默认显示页,请从下拉框中选择!"_s);
  d->save();
  d->pageBox()->setEditText(u"多条码"_s);
  d->hidePageBox(2)->setChecked(true);
  messages->expectInformation(u"由于已经选择了不显示多条码,请选择其它的默认显示页!"_s);
  d->save();
  d->pageBox()->setEditText(QString());
  for (int i = 0; i < 4; ++i) d->hidePageBox(i)->setChecked(true);
  messages->expectInformation(u"显示商品小精灵,则至少要有一个界面显示!"_s);
  d->save();
  EXPECT_TRUE(rows().isEmpty());  // nothing saved by a refusal

  d->hidePageBox(0)->setChecked(false);
  messages->expectInformation(u"数据保存成功!"_s);
  d->save();
  const auto saved = rows();
  EXPECT_EQ(saved.value(u"sn"_s), qMakePair(0, u"数量"_s));  // each row carries its caption
  EXPECT_EQ(saved.value(u"ze"_s), qMakePair(4, u"金额"_s));
  EXPECT_FALSE(saved.contains(u"dj"_s));
  EXPECT_EQ(saved.value(u"spxjl"_s), qMakePair(1, u"spxjl_kcxx;spxjl_sptxm;spxjl_gqt;"_s));
  EXPECT_EQ(session::sysSettings().qtyFormat, u"0"_s);
  EXPECT_EQ(session::sysSettings().qtyFormatFixed, u"0"_s);
  EXPECT_EQ(session::sysSettings().amountFormatFixed, u"0.0000"_s);
}

TEST_F(SystemParametersTest, DefaultPageAndPicturesRoundTripThroughTheLogin) {
  QTemporaryDir folder;
  {
    auto d = dialog();
    d->pageBox()->setEditText(u"多条码"_s);
    d->modeButton(2)->setChecked(true);
    EXPECT_TRUE(d->folderBox()->isEnabled());
    d->folderBox()->setText(folder.path() + u"\\\\"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    d->save();
  }
  EXPECT_EQ(rows().value(u"spxjl"_s), qMakePair(1, u"spxjl_mrxsy:sptxm;"_s));
  EXPECT_EQ(rows().value(u"lj"_s).second, folder.path());
  EXPECT_EQ(session::sysSettings().pictureRootFolder, folder.path() + u'/');
  ASSERT_TRUE(session::loadSystemSettings(conn()));
  EXPECT_EQ(session::sysSettings().goodsPanelDefaultPage, u"sptxm"_s);
  EXPECT_EQ(session::sysSettings().pictureMode, 2);

  {
    auto d = dialog();
    EXPECT_EQ(d->pageBox()->currentText(), u"多条码"_s);
    EXPECT_EQ(d->folderBox()->text(), folder.path());
    d->folderBox()->setText(folder.path() + u"/missing"_s);
    messages->expectInformation(u"图片路径不存在,请重新设置!"_s);
    d->save();
    d->noPicturesBox()->setChecked(true);
    EXPECT_FALSE(d->modeButton(1)->isEnabled());
    messages->expectInformation(u"数据保存成功!"_s);
    d->save();
  }
  EXPECT_EQ(rows().value(u"sptp"_s).first, 0);
  EXPECT_FALSE(rows().contains(u"wz"_s));
  EXPECT_FALSE(rows().contains(u"lj"_s));
  EXPECT_EQ(session::sysSettings().picturesEnabled, 0);

  // Opened with pictures off, no storage is chosen; turning them on asks for one.
  auto d = dialog();
  EXPECT_FALSE(d->modeButton(0)->isChecked() || d->modeButton(1)->isChecked() || d->modeButton(2)->isChecked());
  d->noPicturesBox()->setChecked(false);
  messages->expectInformation(u"请选择一种商品图片存放方式!"_s);
  d->save();
}

TEST_F(SystemParametersTest, ChangingMultipleCurrenciesRestartsTheClient) {
  auto d = dialog();
  d->multiCurrencyBox()->setChecked(false);
  messages->expectInformation(u"数据保存成功!"_s);
  messages->expectInformation(u"由于设置了一些参数,本软件将会自动重新启动!"_s);
  d->save();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(d->restartMarker, u"Y"_s);
  EXPECT_EQ(rows().value(u"bbmc"_s), qMakePair(0, u"多种交易币别"_s));
  // The switch itself takes effect only after the restart.
  EXPECT_EQ(session::sysSettings().multiCurrencyEnabled, 1);
}

TEST_F(SystemParametersTest, CostingMethodAndItsChecklist) {
  {
    CostingMethodDialog d;
    ASSERT_TRUE(d.isReady());
    EXPECT_EQ(d.methodBox()->currentText(), u"商品成本价"_s);
    EXPECT_FALSE(d.checklist()->isVisibleTo(&d));
    ASSERT_EQ(d.checklist()->rowCount(), 14);
    EXPECT_EQ(d.checklist()->item(0, 1)->checkState(), Qt::Checked);  // 采购进货

    d.methodBox()->setEditText(u"别的方法"_s);
    messages->expectInformation(u"没有这个商品成本计算方式,请从下拉框中选择!"_s);
    d.save();

    d.methodBox()->setEditText(u"移动平均法"_s);
    EXPECT_TRUE(d.checklist()->isVisibleTo(&d));
    d.checklist()->item(1, 1)->setCheckState(Qt::Checked);  // 销售退货
    // Enter on the drop-down saves.
    messages->expectInformation(u"数据保存成功!"_s);
    sd::test::pressKey(d.methodBox(), Qt::Key_Return);
    EXPECT_EQ(messages->pending(), 0);
  }
  EXPECT_EQ(rows().value(u"spcbjsfs"_s).second, u"移动平均法"_s);
  EXPECT_EQ(conn().scalar(u"select string_agg(djh::text, ',' order by px) from sp_spcbjsfsb where bs = 'Y'"_s).toString(),
            u"cgjh,xsth"_s);
  EXPECT_EQ(session::sysSettings().costingMethod, u"移动平均法"_s);

  // With a method that ignores the checklist its flags stay as they are.
  {
    CostingMethodDialog d;
    d.methodBox()->setEditText(u"商品进价"_s);
    d.checklist()->item(1, 1)->setCheckState(Qt::Unchecked);
    messages->expectInformation(u"数据保存成功!"_s);
    d.save();
  }
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_spcbjsfsb where bs = 'Y'"_s).toInt(), 2);
  {
    CostingMethodDialog d;
    d.methodBox()->setEditText(QString());  // an empty method is saved as it is
    messages->expectInformation(u"数据保存成功!"_s);
    d.save();
  }
  EXPECT_EQ(rows().value(u"spcbjsfs"_s), qMakePair(0, QString()));
  {
    CostingMethodDialog d;
    d.methodBox()->setEditText(u"商品成本价"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    d.save();
  }
  EXPECT_FALSE(rows().contains(u"spcbjsfs"_s));
}

// The dialog holds what it shows: without the checklist the caption, the
// method right below it and the buttons, with no empty room; with it, a
// checklist of several rows.
TEST_F(SystemParametersTest, CostingDialogFitsWhatItShows) {
  CostingMethodDialog d;
  ASSERT_TRUE(d.isReady());
  d.show();
  const int spacing = d.layout()->spacing();
  for (const QString& method : {u"商品成本价"_s, u"移动平均法"_s, u"商品进价"_s}) {
    d.methodBox()->setEditText(method);
    QApplication::processEvents();
    if (d.checklist()->isVisible()) {
      EXPECT_GE(d.checklist()->viewport()->height(), 8 * d.checklist()->rowHeight(0)) << method.toStdString();
    } else {
      EXPECT_LE(d.height(), d.sizeHint().height()) << method.toStdString();
      EXPECT_LE(d.methodBox()->y(), d.layout()->contentsMargins().top() + spacing + 2 * d.methodBox()->height())
          << method.toStdString();
    }
  }
}

// The title of the pages' group is blue while the goods panel is shown and grey
// once "不显示商品小精灵" switches the pages off.
TEST_F(SystemParametersTest, PagesGroupTitleIsBlueUnlessThePanelIsHidden) {
  auto d = dialog();
  QGroupBox* pages = nullptr;
  for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
    if (g->title() == u"界面显示"_s) pages = g;
  }
  ASSERT_NE(pages, nullptr);
  d->show();
  const auto bluePixels = [pages] {
    QApplication::processEvents();
    const QImage image = pages->grab().toImage();
    const int titleRows = std::min(image.height(), pages->fontMetrics().height() + 4);
    int count = 0;
    for (int y = 0; y < titleRows; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() > 160 && c.red() < 100 && c.green() < 100) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(bluePixels(), 0);
  d->panelHiddenBox()->setChecked(true);
  EXPECT_FALSE(pages->isEnabled());
  EXPECT_EQ(bluePixels(), 0);
  d->panelHiddenBox()->setChecked(false);
  EXPECT_GT(bluePixels(), 0);
}

// The amount decimals changed in the dialog: every document's settled flag is
// judged again at the new setting with the save, from its total and paid
// amount as stored (which stay as they are), so that the unsettled pickers
// list a document 0.40 short of its total again, and no longer one whose
// figures meet at the new setting. Both sides: a sales shipment and a
// purchase receipt.
TEST_F(SystemParametersTest, ChangingTheAmountDecimalsJudgesEverySettledFlagAgain) {
  struct Case {
    const char* what;
    int from;           // the setting the flags were judged at
    const char* total;  // of both documents
    const char* paid;
    const char* flag;   // as judged at `from`
    const char* typed;  // into the amount box
    QStringList open;   // the documents the pickers list after the save
  };
  const Case cases[] = {
      {"99999999.60 of 100000000 settled at no decimals, then 2", 0, "100000000", "99999999.6", "Y", "2",
       {u"CJ2026121700001 99999999.6 N"_s, u"XC2026121700001 99999999.6 N"_s}},
      {"99999999.996 of 100000000.004 open at 3 decimals, then 2", 3, "100000000.004", "99999999.996", "N", "2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    conn().exec(u"delete from sp_xschb"_s);
    conn().exec(u"delete from sp_cgjhb"_s);
    conn().exec(u"insert into sp_szb (gjz, mc, sz) values ('ze', '金额', ?)"_s, {c.from});
    for (const auto& [table, djbh] : {std::pair{u"sp_xschb"_s, u"XC2026121700001"_s},
                                      std::pair{u"sp_cgjhb"_s, u"CJ2026121700001"_s}}) {
      conn().exec(u"insert into "_s + table +
                      u" (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
                      u"(?, '2026-12-17', 'KH0000000000001', ?::double precision, ?::double precision, ?, 'Y', 'N')"_s,
                  {djbh, QString::fromLatin1(c.total), QString::fromLatin1(c.paid), QString::fromLatin1(c.flag)});
    }
    session::sysSettings() = session::defaultSystemSettings();
    auto d = dialog();
    ASSERT_EQ(d->amountBox()->text(), QString::number(c.from));
    d->amountBox()->clear();
    QTest::keyClicks(d->amountBox(), QString::fromLatin1(c.typed));
    messages->expectInformation(u"数据保存成功!"_s);
    d->save();
    EXPECT_EQ(messages->pending(), 0);

    QStringList open;
    for (const QString& table : {u"sp_cgjhb"_s, u"sp_xschb"_s}) {
      for (const db::Row& r : conn().query(u"select djbh, yje, sfcw from "_s + table + u" where "_s +
                                           document::unsettledCondition({}) + u" order by djbh"_s)) {
        open << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + r.value(2).toString();
      }
    }
    EXPECT_EQ(open, c.open);
    // The paid amounts stay as they were recorded.
    EXPECT_EQ(conn().scalar(u"select count(*) from (select yje from sp_xschb union all select yje from sp_cgjhb) d "
                            u"where d.yje = ?::double precision"_s,
                            {QString::fromLatin1(c.paid)})
                  .toInt(),
              2);
  }
}

// A save that leaves the amount decimals as they were (with a row for no
// decimals, without one for 2) writes no row of them and judges no flag: it
// ends at once while another client is mid-way through a posting, holding
// the decimals it read and a document whose flag a change would turn. A
// change made then waits for nobody either: it commits while the posting
// is still open (the judgement it owes then waits for that one document);
// the posting writes the document's flag at the setting it read and, as it
// commits after the change, judges that flag again at the new setting.
TEST_F(SystemParametersTest, ASaveThatLeavesTheDecimalsWaitsForNoPosting) {
  struct Case {
    int decimals;      // the setting before and after the first save
    const char* flag;  // the document's flag at it
    int typed;         // then changed to
    const char* after; // the flag after the change
  };
  const Case cases[] = {{0, "Y", 2, "N"}, {2, "N", 0, "Y"}};
  const db::Connection other = openExtra(u"posting_client"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimals);
    SetUp();
    conn().exec(u"delete from sp_xschb"_s);
    if (c.decimals != 2) conn().exec(u"insert into sp_szb (gjz, mc, sz) values ('ze', '金额', ?)"_s, {c.decimals});
    conn().exec(u"call sp_settled_flags_catch_up()"_s);
    conn().exec(u"insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
                u"('XC2026121700001', '2026-12-17', 'KH0000000000001', 100000000, 99999999.6, ?, 'Y', 'N')"_s,
                {QString::fromLatin1(c.flag)});
    const auto decimalsRow = [] {
      return conn().scalar(u"select coalesce((select xmin::text || ' ' || sz from sp_szb where gjz = 'ze'), '')"_s);
    };
    const QVariant before = decimalsRow();
    const auto flag = [] { return conn().scalar(u"select sfcw from sp_xschb"_s).toString(); };
    session::sysSettings() = session::defaultSystemSettings();
    {
      db::Transaction posting(other);
      other.scalar(u"select sp_amount_decimals()"_s);
      other.exec(u"select 1 from sp_xschb where djbh = 'XC2026121700001' for update"_s);
      conn().exec(u"set statement_timeout = 5000"_s);
      auto d = dialog();
      ASSERT_EQ(d->amountBox()->text(), QString::number(c.decimals));
      messages->expectInformation(u"数据保存成功!"_s);
      d->save();
      conn().exec(u"set statement_timeout = 0"_s);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(decimalsRow(), before);
      EXPECT_EQ(flag(), QString::fromLatin1(c.flag));
    }
    {
      // The posting has read the setting and holds the document.
      db::Transaction posting(other);
      other.scalar(u"select sp_amount_decimals()"_s);
      other.exec(u"select 1 from sp_xschb where djbh = 'XC2026121700001' for update"_s);
      ParameterValues values = readParameters(conn());
      values.amountDecimals = QString::number(c.typed);
      const db::ConnectionParams params = conn().params();
      std::thread save([&] {
        const db::Connection s = db::Connection::open(u"settings_save"_s, params);
        saveParameters(s, values);
        db::Connection::remove(u"settings_save"_s);
      });
      // The change commits while the posting stays open.
      bool committed = false;
      for (int i = 0; i < 500 && !committed; ++i) {
        committed = conn().scalar(u"select sp_amount_decimals_now()"_s).toInt() == c.typed;
        if (!committed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(committed);
      // The posting writes the flag at the setting it read, and commits.
      other.exec(u"update sp_xschb set sfcw = sp_settled_flag(ze, yje, sp_amount_decimals()) "
                 u"where djbh = 'XC2026121700001'"_s);
      EXPECT_EQ(other.scalar(u"select sfcw from sp_xschb"_s).toString(), QString::fromLatin1(c.flag));
      posting.commit();
      EXPECT_EQ(flag(), QString::fromLatin1(c.after));
      save.join();
    }
    EXPECT_EQ(flag(), QString::fromLatin1(c.after));
    EXPECT_TRUE(conn().scalar(u"select pending is null from sp_amount_decimals_state"_s).toBool());
  }
}

// Readers of the settings hold up no save: a report whose statement reads
// the amount decimals, left open, and a tool's open transaction that read
// the settings table. A session that writes the settings and stays open
// (a tool, another client mid-way) keeps the save from going ahead: after a
// short wait it is refused, naming that session's program and address, and
// leaves the settings as they were; meanwhile a clerk's posting goes on.
TEST_F(SystemParametersTest, ASaveIsHeldUpByNoReaderAndNamesWhoHoldsTheSettings) {
  conn().exec(u"delete from sp_xschb"_s);
  conn().exec(u"insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
              u"('XC2026121700001', '2026-12-17', 'KH0000000000001', 100000000, 99999999.6, 'N', 'Y', 'N')"_s);
  const db::Connection report = openExtra(u"report_client"_s);
  const db::Connection tool = openExtra(u"tool_client"_s);
  conn().exec(u"set statement_timeout = 8000"_s);
  {
    db::Transaction reading(report);
    report.scalar(u"select round(123.456::numeric, (select sp_amount_decimals()))"_s);
    db::Transaction toolReading(tool);
    tool.query(u"select * from sp_szb"_s);
    auto d = dialog();
    d->amountBox()->clear();
    QTest::keyClicks(d->amountBox(), u"0"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    d->save();
    EXPECT_EQ(messages->pending(), 0);
  }
  EXPECT_EQ(conn().scalar(u"select sp_amount_decimals_now()"_s).toInt(), 0);
  EXPECT_EQ(conn().scalar(u"select sfcw from sp_xschb"_s).toString(), u"Y"_s);

  tool.exec(u"set application_name = 'psql'"_s);
  const QString pid = tool.scalar(u"select pg_backend_pid()"_s).toString();
  db::Transaction writing(tool);
  tool.exec(u"update sp_szb set mc = mc where gjz = 'ze'"_s);
  auto d = dialog();
  d->amountBox()->clear();
  QTest::keyClicks(d->amountBox(), u"2"_s);
  messages->expectInformation(u"保存数据时出现错误!\n系统参数正被其他用户使用(程序 psql,地址 本机,进程 "_s + pid +
                              u"),请稍后再试!"_s);
  QElapsedTimer clock;
  clock.start();
  const db::ConnectionParams params = conn().params();
  std::thread posting([&] {
    // A clerk's posting while the save waits: it reads the decimals and
    // writes a flag, and is not queued behind the save.
    {
      const db::Connection clerk = db::Connection::open(u"clerk_client"_s, params);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      QElapsedTimer own;
      own.start();
      clerk.exec(u"update sp_xschb set sfcw = sp_settled_flag(ze, yje, sp_amount_decimals())"_s);
      EXPECT_LT(own.elapsed(), 1000);
    }
    db::Connection::remove(u"clerk_client"_s);
  });
  d->save();
  posting.join();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_LT(clock.elapsed(), 6000);
  writing.rollback();
  EXPECT_EQ(conn().scalar(u"select sp_amount_decimals_now()"_s).toInt(), 0);
  EXPECT_EQ(conn().scalar(u"select sfcw from sp_xschb"_s).toString(), u"Y"_s);
  conn().exec(u"set statement_timeout = 0"_s);
}

}  // namespace
}  // namespace sd::admin::test
