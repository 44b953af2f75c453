#include <QAbstractButton>
#include <QDialog>

#include "admin/AdminWindows.h"
#include "admin/SystemLists.h"
#include "basic/BasicWindows.h"
#include "basic/Currencies.h"
#include "basic/FlatLists.h"
#include "basic/MoneyAccounts.h"
#include "basic/PartnerEntryForm.h"
#include "basic/PersonEntryForm.h"
#include "basic/Warehouses.h"
#include "core/dictionary/EntryForm.h"
#include "core/session/Session.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "stock/StockLists.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

// The Alt letters the buttons a window shows answer, and the letters two of
// them answer at once (Qt then only moves the focus between them). A button
// whose caption marks a letter another button answers does not answer it
// itself ("帮助&K" beside "添加子级&K").
QString clashes(QWidget& window) {
  QMap<QString, QStringList> owners;
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&window) || !b->isEnabled()) continue;
    const QKeySequence shortcut = b->shortcut();
    if (shortcut.isEmpty() || shortcut[0].keyboardModifiers() != Qt::AltModifier) continue;
    owners[shortcut.toString()] << b->text();
  }
  QStringList found;
  for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
    if (it.value().size() > 1) found << it.value().join(QLatin1Char('/'));
  }
  return found.join(QStringLiteral(", "));
}

class AcceleratorsTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override { session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}}; }
  sd::test::ScriptedMessagesScope messages;
};

// No two buttons a window shows share an Alt letter: every registered window
// the main menu opens, and the entry forms of the lists in each mode.
TEST_F(AcceleratorsTest, NoWindowShowsTwoButtonsWithOneAltLetter) {
  basic::registerBasicWindows();
  registerAdminWindows();
  stock::registerStockWindows();
  int checked = 0;
  for (const ui::ActionEntry& a : ui::actionCatalogue()) {
    if (a.className.isEmpty() || !ui::hasWindow(a.className)) continue;
    std::unique_ptr<QWidget> window(ui::createWindow(a.className));
    if (!window) continue;
    window->show();
    EXPECT_EQ(clashes(*window).toStdString(), "") << a.className.toStdString();
    window->close();
    ++checked;
  }
  EXPECT_GT(checked, 15);

  QList<const dictionary::DictionaryMember*> lists{&companyInfoMember(), &basic::warehouseMember(),
                                                   &basic::accountMember(), &basic::currencyMember()};
  for (const dictionary::FlatMember* m : basic::flatLists() + stock::stockLists()) lists << m;
  // The forms on one stored row of their table, in every mode.
  const auto check = [](dictionary::EntryForm* form, const QString& table) {
    std::unique_ptr<dictionary::EntryForm> f(form);
    data::RecordSet rows;
    rows.setQuery(conn(), QStringLiteral("select * from ") + table + QStringLiteral(" limit 1"));
    rows.open();
    rows.setCurrentRow(0);
    for (const QString& mode : {dictionary::kAddMode, dictionary::kUpdateMode, dictionary::kLookMode}) {
      f->entryMode = mode;
      f->callerQuery = &rows;
      f->show();
      EXPECT_EQ(clashes(*f).toStdString(), "") << f->objectName().toStdString() << " " << mode.toStdString();
      f->hide();
    }
  };
  for (const dictionary::DictionaryMember* m : lists) {
    const dictionary::DictionaryDescriptor& d = m->descriptor();
    const bool coded = d.table == QStringLiteral("sp_ckb");  // warehouses carry a code too
    conn().exec(QStringLiteral("insert into ") + d.table + QStringLiteral(" (") + d.nameColumn +
                (coded ? QStringLiteral(", ckbh) values ('甲', '01')") : QStringLiteral(") values ('甲')")));
    check(m->createEntryForm(nullptr), d.table);
  }
  conn().exec(QStringLiteral("insert into sp_ryb (rybh, ryxm) values ('P1', '甲')"));
  conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc) values ('C1', '甲')"));
  check(new basic::PersonEntryForm, QStringLiteral("sp_ryb"));
  check(new basic::PartnerEntryForm, QStringLiteral("sp_wldwb"));
}

}  // namespace
}  // namespace sd::admin::test
