#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "basic/TreeDictionaries.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/TreeDictionaryWindow.h"
#include "core/dictionary/TreeEditor.h"
#include "core/grid/CodeTrees.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::basic::test {

using dictionary::TreeCommand;
using dictionary::TreeDescriptor;
using dictionary::TreeDictionaryWindow;
using dictionary::TreeEditor;

// A suite over the tree dictionaries' real tables, logged in as the
// administrator, with every message scripted.
class TreeTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    // Each test starts from empty dictionaries and user tables.
    for (TreeDictionary which : treeDictionaries()) {
      const TreeDescriptor& d = treeDescriptor(which);
      conn().exec(QStringLiteral("delete from ") + d.table);
      conn().exec(QStringLiteral("delete from ") + d.users.table);
    }
  }

  void TearDown() override {
    for (TreeDictionary which : treeDictionaries()) {
      freeTreePicker(which);
      treePick(which) = {};
    }
    delete window.data();
  }

  // Replaces the dictionary's rows: code and name pairs.
  static void fill(const TreeDescriptor& d, const QList<std::pair<QString, QString>>& rows) {
    conn().exec(QStringLiteral("delete from ") + d.table);
    for (const auto& [code, name] : rows) {
      conn().exec(QStringLiteral("insert into ") + d.table + QStringLiteral(" (") + d.codeColumn + ',' +
                      d.nameColumn + QStringLiteral(") values (?, ?)"),
                  {code, name});
    }
  }

  // The stored codes in code order.
  static QStringList codes(const TreeDescriptor& d) {
    QStringList list;
    for (const db::Row& r : conn().query(QStringLiteral("select ") + d.codeColumn + QStringLiteral(" from ") +
                                         d.table + QStringLiteral(" order by 1"))) {
      list << r.value(0).toString();
    }
    return list;
  }

  static QString storedName(const TreeDescriptor& d, const QString& code) {
    return conn()
        .scalar(QStringLiteral("select ") + d.nameColumn + QStringLiteral(" from ") + d.table +
                    QStringLiteral(" where ") + d.codeColumn + QStringLiteral(" = ?"),
                {code})
        .toString();
  }

  // The codes of a node's children, in tree order.
  static QStringList childCodes(const QTreeWidgetItem* node) {
    QStringList list;
    for (int i = 0; node && i < node->childCount(); ++i) list << grid::nodeCode(node->child(i));
    return list;
  }

  TreeEditor& openList(const TreeDescriptor& d) {
    delete window.data();
    window = new TreeDictionaryWindow(d);
    return window->editor();
  }

  // Types a name, selects the node of `code` and runs the command.
  static void act(TreeEditor& editor, const QString& code, const QString& name, TreeCommand command) {
    ASSERT_TRUE(editor.select(code)) << code.toStdString();
    editor.nameBox().setText(name);
    editor.run(command);
  }

  // Runs `act` on the modal dialog the next call opens.
  template <class Dialog>
  void whenShown(std::function<void(Dialog&)> act) {
    modals.whenShown<Dialog>(std::move(act));
  }
  static void key(QWidget* target, int k) { sd::test::pressKey(target, k); }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  QPointer<TreeDictionaryWindow> window;
};

}  // namespace sd::basic::test
