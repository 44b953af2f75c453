// Two document kinds that exist only as descriptors over tables of their
// own: a stock-line kind with a receipt category and a two-warehouse kind.
// They open, check, save and reload through the generic entry form.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QtTest/QTest>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QSet>
#include <functional>

#include "basic/DocumentPickers.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "tests/purchase/receipt_fixture.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/Reconnection.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

namespace sd::document::generic_kinds_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Kinds outside the catalogue: their own prefixes and tables, no posting.
constexpr DocumentKind kCategoryKind{.code = u"tstrk",
                                     .prefix = u"QR",
                                     .caption = u"测试入库",
                                     .family = DocumentFamily::PartnerStock,
                                     .headerTable = u"tst_rkb",
                                     .lineTable = u"tst_rkjlb",
                                     .rightsPrefix = u"99a1",
                                     .posts = false};
constexpr DocumentKind kTransferKind{.code = u"tstdb",
                                     .prefix = u"QW",
                                     .caption = u"测试调拨",
                                     .family = DocumentFamily::InternalStock,
                                     .headerTable = u"tst_dbb",
                                     .lineTable = u"tst_dbjlb",
                                     .rightsPrefix = u"99a2",
                                     .posts = false};

const QString kSameWarehouse = u"出库仓库与入库仓库不能为相同的仓库!"_s;

// Stock lines under a partner header with a category drop-down.
const DocumentDescriptor& categoryKind() {
  static const DocumentDescriptor d = [] {
    DocumentDescriptor d;
    d.kind = &kCategoryKind;
    d.name = u"测试入库"_s;
    d.pickers = basic::documentHeaderPickers();
    describePartnerHeader(d, {.date = u"入库日期"_s,
                              .warehouse = u"入库仓库"_s,
                              .listed = ListedBlock{u"入库类别"_s, u"rklb"_s, u"sp_rklbb"_s},
                              .partner = u"往来单位"_s});
    d.lines = {DocumentLines{.shape = &stockLines()}};
    d.settings = {{SettingKind::Handler, u"jbr"_s, u"经办人"_s},
                  {SettingKind::Warehouse, u"ckmc"_s, u"入库仓库"_s},
                  {SettingKind::Listed, u"rklb"_s, u"入库类别"_s},
                  {SettingKind::Partner, u"wldw"_s, u"往来单位"_s}};
    d.openEntry = openDocumentEntryForm;
    return d;
  }();
  return d;
}

// Stock lines between two warehouses, negative lines refused.
const DocumentDescriptor& transferKind() {
  static const DocumentDescriptor d = [] {
    DocumentDescriptor d;
    d.kind = &kTransferKind;
    d.name = u"测试调拨"_s;
    d.pickers = basic::documentHeaderPickers();
    describeInternalHeader(d, {.date = u"调拨日期"_s, .warehouse = u"出库仓库"_s, .receivingWarehouse = u"入库仓库"_s});
    d.lines = {DocumentLines{.shape = &stockLines()}};
    d.refusesNegativeLines = true;
    d.checks = {differentWarehouses(kSameWarehouse)};
    d.settings = {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s},
                  {SettingKind::Warehouse, u"rkckmc"_s, u"入库仓库"_s},
                  {SettingKind::Price, u"dj"_s, u"单价"_s}};
    // No stock cost price; retail prices unless the settings say otherwise.
    d.priceSources = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s};
    d.defaultPriceSource = u"6"_s;
    d.openEntry = openDocumentEntryForm;
    return d;
  }();
  return d;
}

// The receipt fixture's dictionaries, a second warehouse 02 分仓, two
// categories, and the kinds' tables in the suite's own database.
class GenericKindsTest : public purchase::test::ReceiptFixture {
 protected:
  static void SetUpTestSuite() {
    ReceiptFixture::SetUpTestSuite();
    exec(
        "select sp_create_document_tables('tst_rkb', 'tst_rkjlb', "
        "array['warehouse', 'partner', 'partner_terms', 'partner_number'], '{}', 'rklb citext')");
    exec("select sp_create_document_tables('tst_dbb', 'tst_dbjlb', array['warehouse', 'receiving_warehouse'])");
  }

  void SetUp() override {
    ReceiptFixture::SetUp();
    for (const char* table : {"tst_rkb", "tst_rkjlb", "tst_dbb", "tst_dbjlb", "sp_rklbb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    exec("insert into sp_ckb (ckbh, ckmc) values ('02', '分仓')");
    exec("insert into sp_rklbb (rklb) values ('采购入库'), ('赠品入库')");
  }

  // A new document over the kind's rows, or the host's current one.
  std::unique_ptr<DocumentEntryForm> open(const DocumentDescriptor& d, const QString& mode) {
    if (mode == dictionary::kAddMode) {
      host.rows.setQuery(conn(), d.headerSql());
      host.rows.open();
    }
    auto form = std::make_unique<DocumentEntryForm>(d, host, mode);
    form->show();
    return form;
  }
  static QComboBox* combo(DocumentEntryForm& f, const QString& column) { return f.header()->comboBox(column); }
  static QSet<QString> items(QComboBox* box) {
    QSet<QString> all;
    for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
    return all;
  }

  // A document every check accepts, with one line of 2 × 2.5.
  static void fill(DocumentEntryForm& f, const DocumentDescriptor& d) {
    combo(f, u"ckmc"_s)->setEditText(u"总仓"_s);
    if (&d == &categoryKind()) {
      combo(f, u"rklb"_s)->setEditText(u"采购入库"_s);
      f.header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
      f.header()->partnerConfirmed();
    } else {
      combo(f, u"rkckmc"_s)->setEditText(u"分仓"_s);
    }
    f.lines().appendRow({{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 2.0}, {"dj", 2.5}, {"je", 5.0}});
  }

  purchase::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(GenericKindsTest, FormsOpenWithTheKindsBoxesAndStockLines) {
  const QSet<QString> warehouses = {u"总仓"_s, u"分仓"_s};
  const struct {
    const DocumentDescriptor& d;
    QStringList combos;
  } kinds[] = {{categoryKind(), {u"ckmc"_s}}, {transferKind(), {u"ckmc"_s, u"rkckmc"_s}}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.d.name.toStdString());
    auto form = open(k.d, dictionary::kAddMode);
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), u"添加"_s + k.d.name);
    for (const QString& column : k.combos) EXPECT_EQ(items(combo(*form, column)), warehouses) << column.toStdString();
    QComboBox* category = combo(*form, u"rklb"_s);
    EXPECT_EQ(category != nullptr, &k.d == &categoryKind());
    if (category) {
      EXPECT_EQ(items(category), (QSet<QString>{u"采购入库"_s, u"赠品入库"_s}));
    }

    // No discount anywhere: the amount typed over is quantity × price.
    EXPECT_FALSE(form->lineEditor()->grid().columns().contains(u"zk"_s));
    EXPECT_FALSE(form->lines().hasField(u"zk"_s));
    data::LineSet& lines = form->lines();
    lines.appendRow({{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 1.0}, {"je", 1.0}});
    lines.setData(lines.index(0, lines.fieldIndex(u"sl"_s)), 3.0, Qt::EditRole);
    lines.setData(lines.index(0, lines.fieldIndex(u"dj"_s)), 2.5, Qt::EditRole);
    ASSERT_TRUE(form->lineEditor()->postLine());
    EXPECT_DOUBLE_EQ(lines.value(0, u"je"_s).toDouble(), 7.5);
  }
}

TEST_F(GenericKindsTest, SaveRunsTheKindsHeaderChecks) {
  const auto choose = [](const char* column, const char* value) {
    return [=](DocumentEntryForm& f) { combo(f, QString::fromUtf8(column))->setEditText(QString::fromUtf8(value)); };
  };
  struct Case {
    const char* what;
    const DocumentDescriptor& d;
    bool categoryRequired;
    std::function<void(DocumentEntryForm&)> change;
    QString refusal;  // none: the document is saved
  };
  const Case cases[] = {
      {"required category given", categoryKind(), true, [](DocumentEntryForm&) {}, {}},
      {"required category empty", categoryKind(), true, choose("rklb", ""), u"入库类别不能为空!"_s},
      {"category left empty", categoryKind(), false, choose("rklb", ""), {}},
      {"category not listed", categoryKind(), false, choose("rklb", "其它入库"),
       u"没有这个入库类别,请从下拉框中选择!"_s},
      {"two warehouses", transferKind(), false, [](DocumentEntryForm&) {}, {}},
      {"the same warehouse twice", transferKind(), false, choose("rkckmc", "总仓"), kSameWarehouse},
      {"unknown receiving warehouse", transferKind(), false, choose("rkckmc", "无此仓"), u"入库仓库不存在!"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.categoryRequired) exec("insert into sp_kdszb (gjz, bt, sz) values ('tstrkgl_rklb', 'Y', '')");
    auto form = open(c.d, dictionary::kAddMode);
    fill(*form, c.d);
    c.change(*form);
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(count(u"select count(*) from "_s + c.d.headerTable()), c.refusal.isEmpty() ? 1 : 0);
  }
}

TEST_F(GenericKindsTest, OnlyTheTwoWarehouseKindRefusesANegativeLine) {
  for (const DocumentDescriptor* d : {&categoryKind(), &transferKind()}) {
    SCOPED_TRACE(d->name.toStdString());
    const bool refused = d == &transferKind();
    auto form = open(*d, dictionary::kAddMode);
    fill(*form, *d);
    if (refused) messages->expectInformation(kNegativeQuantity);
    EXPECT_EQ(form->lineEditor()->appendLine(
                  {{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", -1.0}, {"dj", 2.0}, {"je", -2.0}}),
              !refused);
    EXPECT_EQ(messages->pending(), 0);
    if (!refused) continue;
    // The save posts the line again and stops there.
    messages->expectInformation(kNegativeQuantity);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(count(u"select count(*) from "_s + d->headerTable()), 0);
  }
}

// A restore or a restart of the server ends the account-set connection under
// an open form. Its save opens the connection again at once and goes
// through; when the connection cannot be opened, the connection-lost dialog
// comes there and then, and the save goes on once it is back. Either way
// the form keeps what was typed.
TEST_F(GenericKindsTest, ASaveOnAnEndedConnectionConnectsAgainAndKeepsTheEntries) {
  const DocumentDescriptor& d = transferKind();
  // The server has ended the session (its process is gone) before the
  // operator saves, as a restore or a restart has.
  const auto endSession = [this] {
    const db::Connection other = openExtra(u"ender"_s);
    const QVariant pid = conn().scalar("select pg_backend_pid()");
    other.exec(u"select pg_terminate_backend(?)"_s, {pid});
    for (int i = 0; i < 500 && other.scalar(u"select count(*) from pg_stat_activity where pid = ?"_s, {pid}).toInt() > 0; ++i) {
      QThread::msleep(10);
    }
    db::Connection::remove(other.name());
  };
  const auto stored = [&] { return count(u"select count(*) from tst_dbb where ckmc = '总仓' and rkckmc = '分仓' and ze = 5"_s); };

  {
    auto form = open(d, dictionary::kAddMode);
    fill(*form, d);
    endSession();
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(stored(), 1);
  }

  auto form = open(d, dictionary::kAddMode);
  fill(*form, d);
  endSession();
  const QString database = databaseName();
  const db::Connection admin = test::openMaintenance(u"gate"_s);
  const QString ident = u"\""_s + database + u"\""_s;
  admin.exec(u"alter database "_s + ident + u" allow_connections false"_s);
  test::ModalDriver modals;
  modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
    // Still closed: the dialog stays, the form as it was.
    messages->expectInformation(u"数据库连接失败!"_s);
    dialog.tryReconnect();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(combo(*form, u"rkckmc"_s)->currentText(), u"分仓"_s);
    EXPECT_EQ(form->lines().rowCount(), 1);
    admin.exec(u"alter database "_s + ident + u" allow_connections true"_s);
    dialog.tryReconnect();
    EXPECT_FALSE(dialog.isVisible());
  });
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(stored(), 2);
  db::Connection::remove(admin.name());
}

// The administrator gave the clients' login a new password while the form
// was open, and the server ended the session. The save meets the refused
// password: the dialog says so and takes the new one where it stands, the
// connection opens with it, the saver keeps it, and the form's entries are
// saved as they were typed.
TEST_F(GenericKindsTest, ASaveAfterTheLoginsPasswordChangedTakesTheNewOneAndKeepsTheEntries) {
  const DocumentDescriptor& d = transferKind();
  const db::ConnectionParams before = conn().params();
  const db::Connection admin = test::openMaintenance(u"password-admin"_s);
  const QString role = u"t_pw_"_s + QString::number(QCoreApplication::applicationPid());
  const QString hba = admin.scalar(u"select current_setting('hba_file')"_s).toString();
  QFile hbaFile(hba);
  ASSERT_TRUE(hbaFile.open(QIODevice::ReadOnly));
  const QByteArray rules = hbaFile.readAll();
  hbaFile.close();
  const auto setRules = [&](const QByteArray& text) {
    ASSERT_TRUE(hbaFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hbaFile.write(text);
    hbaFile.close();
    admin.exec(u"select pg_reload_conf()"_s);
    QThread::msleep(300);  // the postmaster reads the rules again
  };
  admin.exec(u"create role "_s + role + u" login superuser password 'old-Pass 1'"_s);
  // This login alone must give its password, even on the local socket.
  setRules("local all " + role.toUtf8() + " scram-sha-256\n" + rules);
  db::ConnectionParams client = before;
  client.user = role;
  client.password = u"old-Pass 1"_s;
  db::openConnection(db::ConnectionRole::AccountSet, client);
  QString saved;
  ui::setNewPasswordSaver([&saved](const QString& password) { saved = password; });

  auto form = open(d, dictionary::kAddMode);
  fill(*form, d);
  admin.exec(u"alter role "_s + role + u" password 'new-Pass 2'"_s);
  admin.exec(u"select pg_terminate_backend(pid) from pg_stat_activity where usename = ?"_s, {role});
  for (int i = 0; i < 500 && admin.scalar(u"select count(*) from pg_stat_activity where usename = ?"_s, {role}).toInt() > 0; ++i) {
    QThread::msleep(10);
  }
  test::ModalDriver modals;
  modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
    QLineEdit* box = dialog.newPasswordBox();
    EXPECT_TRUE(box->isHidden());
    messages->expectInformation(ui::kReconnectLoginRefused);
    dialog.tryReconnect();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(box->isHidden());
    // A wrong password is refused again and the dialog stays.
    QTest::keyClicks(box, u"new-Pass"_s);
    messages->expectInformation(ui::kReconnectLoginRefused);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(box->selectedText(), u"new-Pass"_s);
    QTest::keyClicks(box, u"new-Pass 2"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(messages->pending(), 0);
  });
  const bool done = form->saveDocument();
  EXPECT_TRUE(done);
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(saved, u"new-Pass 2"_s);
  EXPECT_EQ(conn().params().password, u"new-Pass 2"_s);
  EXPECT_EQ(conn().scalar(u"select current_user"_s).toString(), role);
  EXPECT_EQ(count(u"select count(*) from tst_dbb where ckmc = '总仓' and rkckmc = '分仓' and ze = 5"_s), 1);

  ui::setNewPasswordSaver({});
  form.reset();
  db::openConnection(db::ConnectionRole::AccountSet, before);
  setRules(rules);
  admin.exec(u"select pg_terminate_backend(pid) from pg_stat_activity where usename = ?"_s, {role});
  QThread::msleep(200);
  admin.exec(u"drop role "_s + role);
  db::Connection::remove(admin.name());
}

TEST_F(GenericKindsTest, SavedDocumentsReloadInUpdateAndLook) {
  const struct {
    const DocumentDescriptor& d;
    const char* stored;  // the header as saved, resolved codes included
    QStringList shown;   // columns whose boxes show it again
  } kinds[] = {
      {categoryKind(),
       "select count(*) from tst_rkb where djbh = ? and rklb = '采购入库' and ckbh = '01' and ckmc = '总仓' and "
       "wldwbh = 'V1' and wldwmc = '甲公司' and ze = 5",
       {u"ckmc"_s, u"rklb"_s, u"wldwbh"_s, u"wldwmc"_s}},
      {transferKind(),
       "select count(*) from tst_dbb where djbh = ? and ckbh = '01' and ckmc = '总仓' and rkckbh = '02' and "
       "rkckmc = '分仓' and ze = 5",
       {u"ckmc"_s, u"rkckmc"_s}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.d.name.toStdString());
    QString number;
    QMap<QString, QString> saved;
    {
      auto form = open(k.d, dictionary::kAddMode);
      fill(*form, k.d);
      ASSERT_TRUE(form->saveDocument());
      number = form->header()->number();
      for (const QString& column : k.shown) saved.insert(column, form->header()->text(column));
    }
    EXPECT_TRUE(number.startsWith(k.d.prefix())) << number.toStdString();
    EXPECT_EQ(count(QString::fromUtf8(k.stored), {number}), 1);
    EXPECT_EQ(count(u"select count(*) from "_s + k.d.lineTable() +
                        u" where djbh = ? and spbh = 'G1' and sl = 2 and dj = 2.5 and je = 5"_s,
                    {number}),
              1);
    for (const QString& mode : {dictionary::kUpdateMode, dictionary::kLookMode}) {
      SCOPED_TRACE(mode.toStdString());
      ASSERT_EQ(host.rows.value(host.rows.currentRow(), u"djbh"_s).toString(), number);
      auto form = open(k.d, mode);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(form->header()->number(), number);
      for (const QString& column : k.shown)
        EXPECT_EQ(form->header()->text(column), saved.value(column)) << column.toStdString();
      ASSERT_EQ(form->lines().rowCount(), 1);
      EXPECT_EQ(form->lines().value(0, u"sl"_s).toDouble(), 2.0);
      EXPECT_EQ(form->lines().value(0, u"je"_s).toDouble(), 5.0);
    }
  }
}

// The settings dialog keeps a listed item and each of two warehouses under
// its own key, offers the kind's price sources only, and the entry form
// proposes what was kept.
TEST_F(GenericKindsTest, SettingsKeepTheCategoryAndBothWarehousesByTheirKeys) {
  {
    EntrySettingsDialog dialog(categoryKind());
    ASSERT_TRUE(dialog.setUp());
    EXPECT_EQ(items(dialog.listBox(u"rklb"_s)), (QSet<QString>{u"采购入库"_s, u"赠品入库"_s}));
    dialog.requiredBox(u"rklb"_s)->setChecked(true);
    dialog.listBox(u"rklb"_s)->setEditText(u"赠品入库"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
  }
  {
    EntrySettingsDialog dialog(transferKind());
    ASSERT_TRUE(dialog.setUp());
    EXPECT_EQ(dialog.priceChoice(u"8"_s), nullptr);
    ASSERT_NE(dialog.priceChoice(u"6"_s), nullptr);
    EXPECT_TRUE(dialog.priceChoice(u"6"_s)->isChecked());
    dialog.listBox(u"ckmc"_s)->setEditText(u"分仓"_s);
    dialog.listBox(u"rkckmc"_s)->setEditText(u"总仓"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
  }
  EXPECT_EQ(messages->pending(), 0);
  const auto row = [](const char* key) {
    const auto r = conn().queryOne(u"select bt, sz from sp_kdszb where gjz = ?"_s, {QString::fromLatin1(key)});
    return r ? r->value(0).toString() + u' ' + r->value(1).toString() : QString();
  };
  EXPECT_EQ(row("tstrkgl_rklb"), u"Y 赠品入库"_s);
  EXPECT_EQ(row("tstdbgl_ckmc"), u"N 分仓"_s);
  EXPECT_EQ(row("tstdbgl_rkckmc"), u"N 总仓"_s);
  // The default price source has no row.
  EXPECT_EQ(row("tstdbgl_dj"), QString());

  auto category = open(categoryKind(), dictionary::kAddMode);
  EXPECT_EQ(category->header()->text(u"rklb"_s), u"赠品入库"_s);
  EXPECT_EQ(category->settings().priceSource, u"2"_s);
  auto transfer = open(transferKind(), dictionary::kAddMode);
  EXPECT_EQ(transfer->header()->text(u"ckmc"_s), u"分仓"_s);
  EXPECT_EQ(transfer->header()->text(u"rkckmc"_s), u"总仓"_s);
  EXPECT_EQ(transfer->settings().priceSource, u"6"_s);
  EXPECT_EQ(messages->pending(), 0);
}

}  // namespace
}  // namespace sd::document::generic_kinds_test
