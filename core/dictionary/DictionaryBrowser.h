#pragma once

#include <QMap>
#include <QWidget>

#include "core/data/RecordSet.h"
#include "core/dictionary/DictionaryMember.h"

class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

// The toolbar buttons of a dictionary's list window and picker.
enum class Command { All, Add, Edit, Delete, Pick, Find, View, Columns, Help, Quit };

// Which window the browser serves: the list window's toolbar is "全部&A",
// "添加&N", "修改&E", "删除&D", "查询&F", "查看&V", "帮助&K", "退出&Q"; the
// picker's "全部&A", "添加&N", "修改&E", "删除&D", "选中&S", "查询&F", "查看&V",
// "退出&Q".
enum class BrowserRole { List, Picker };

// The body of a dictionary's list window and picker: a toolbar above a
// read-only grid over the dictionary's rows.
//
// Rights: a non-administrator sees "添加&N", "修改&E" and "删除&D" only with
// the member's right codes k1z, k2z and k3z; in the list window also
// "全部&A", "查询&F" and "查看&V" only with k4z. A double click runs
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
  QToolButton* button(Command command) const { return buttons_.value(command); }
  // Whether a command's button is there for this operator.
  bool offers(Command command) const;

  void run(Command command);
  void showAll();  // "全部&A"
  void add();      // "添加&N"
  void edit();     // "修改&E"
  void remove();   // "删除&D"
  void find();     // "查询&F"
  void view();     // "查看&V"
  void help();     // "帮助&K"
  void columns();  // "网格列&T"

 Q_SIGNALS:
  void closeRequested();
  void pickRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addButton(Command command, const QString& text, QLayout* bar);
  void applyRights();
  void openEntryForm(const QString& mode);
  // The form name the grid's layout is kept under.
  QString layoutKey() const;

  const DictionaryMember& member_;
  BrowserRole role_;
  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QMap<Command, QToolButton*> buttons_;
};

}  // namespace sd::dictionary
