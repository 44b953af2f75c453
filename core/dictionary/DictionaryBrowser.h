#pragma once

#include <QWidget>

#include "core/data/RecordSet.h"
#include "core/dictionary/DictionaryMember.h"

class QToolButton;

namespace sd::ui {
class CommandBar;
}

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

// Which window the browser serves: the list window's commands are the
// descriptor's (by default "全部&A", "添加&N", "修改&E", "删除&D", "查询&F",
// "查看&V", "帮助&K", "退出&Q"); the picker's "全部&A", "添加&N", "修改&E",
// "删除&D", "选中&S", "查询&F", "查看&V", "退出&Q".
enum class BrowserRole { List, Picker };

// The body of a dictionary's list window and picker: a toolbar above a
// read-only grid over the dictionary's rows.
//
// Rights: a non-administrator sees the commands the descriptor's rights
// table names only with one of their rights (by default "添加&N", "修改&E"
// and "删除&D" with k1z, k2z and k3z; "全部&A", "查询&F" and "查看&V" with
// k4z); the picker gates only add, edit and delete. A double click runs
// "查看&V" (when shown) in the list window and picks in the picker; Escape
// in the grid asks the window to close. A member whose descriptor asks for it
// also has "网格列&T" in the list window (right k5z) and "帮助&K" in the
// picker.
class DictionaryBrowser : public QWidget {
  Q_OBJECT
 public:
  DictionaryBrowser(const DictionaryMember& member, BrowserRole role, QWidget* parent = nullptr);
  ~DictionaryBrowser() override;

  // Opens the first rows and sets up the grid (sorting by title clicks, the
  // record count in the footer). A failure shows its message and answers
  // false; the window then closes itself.
  bool setUp();

  const DictionaryMember& member() const { return member_; }
  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() { return *grid_; }
  // The button of a command; null when the role has none.
  QToolButton* button(ui::ListCommand command) const;
  // Whether a command's button is there for this operator.
  bool offers(ui::ListCommand command) const;

  void run(ui::ListCommand command);
  void showAll();  // "全部&A"
  void add();      // "添加&N"
  void edit();     // "修改&E"
  void remove();   // "删除&D"
  void find();     // "查询&F"
  void view();     // "查看&V"
  void exportRows();  // "导出&C"
  void help();     // "帮助&K"
  void columns();  // "网格列&T"

 Q_SIGNALS:
  void closeRequested();
  void pickRequested();
  // An add, change or delete of a row was committed.
  void rowsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openEntryForm(const QString& mode);
  // The form name the grid's layout is kept under.
  QString layoutKey() const;

  const DictionaryMember& member_;
  BrowserRole role_;
  data::RecordSet rows_;
  grid::DataGrid* grid_;
  ui::CommandBar* bar_;
};

}  // namespace sd::dictionary
