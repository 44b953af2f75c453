#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "basic/FlatLists.h"
#include "core/dictionary/FlatMember.h"
#include "core/dictionary/GlobalForms.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "stock/StockLists.h"

namespace sd::dictionary::test {

// The flat dictionaries of every area, in menu order.
inline QList<const FlatMember*> allFlatMembers() { return basic::flatLists() + stock::stockLists(); }

// A suite over the flat dictionaries' real tables, logged in as the
// administrator, with every message scripted.
class DictionaryTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
  }

  void TearDown() override {
    for (const FlatMember* m : allFlatMembers()) {
      freeGlobalForm(m->descriptor().pickerClass());
      freeGlobalForm(m->descriptor().filterClass());
      m->pick() = {};
    }
    delete window.data();
  }

  static void fill(const DictionaryDescriptor& d, const QStringList& names) {
    conn().exec(QStringLiteral("delete from ") + d.table);
    for (const QString& name : names) {
      conn().exec(QStringLiteral("insert into ") + d.table + QStringLiteral(" (") + d.nameColumn +
                      QStringLiteral(") values (?)"),
                  {name});
    }
  }

  // The names in the table, in the order they were added.
  static QStringList stored(const DictionaryDescriptor& d) {
    QStringList names;
    for (const db::Row& r :
         conn().query(QStringLiteral("select ") + d.nameColumn + QStringLiteral(" from ") + d.table +
                      QStringLiteral(" order by id"))) {
      names << r.value(0).toString();
    }
    return names;
  }

  // The names a record set holds, in the order shown.
  static QStringList names(const data::RecordSet& rows, const DictionaryDescriptor& d) {
    QStringList list;
    for (int row = 0; row < rows.rowCount(); ++row) list << rows.value(row, d.nameColumn).toString();
    return list;
  }

  DictionaryListWindow& openList(const DictionaryMember& member) {
    window = new DictionaryListWindow(member);
    return *window;
  }

  // Runs `act` on the modal dialog the next call opens.
  template <class Dialog>
  void whenShown(std::function<void(Dialog&)> act) {
    modals.whenShown<Dialog>(std::move(act));
  }
  static void key(QWidget* target, int k) { sd::test::pressKey(target, k); }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  QPointer<DictionaryListWindow> window;
};

}  // namespace sd::dictionary::test
