#pragma once

#include <QList>
#include <QMap>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/dictionary/MasterMember.h"

class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sd::ui {
class CommandBar;
}

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {


// The body of a master-data list window and picker: toolbar and quick find
// across the top, the code tree on the left and the read-only grid of the
// member's rows on the right.
//
// Rights: for an operator other than the administrator the list's buttons
// named in the descriptor's rights table start hidden and each is shown when
// a right that names it is held; "打印&P" is shown when any entry of its menu
// is. The picker gates only "添加&N", "修改&E" and "删除&D". Help, quit, the
// quick find and "选中&S" are always shown.
//
// Listing: the window opens with the newest rows; "全部&A", the quick find
// (each filled box matches its column as part of the text; none filled lists
// everything), a double click on the tree (the root lists everything, a node
// its subtree) and the filter dialog list without a limit.
//
// Keys: Escape in the grid, the tree or a quick-find box asks the window to
// close; Enter in a quick-find box runs the quick find. A double click on the
// grid runs "查看&V" (when shown) in the list and picks in the picker, where
// Enter in the grid picks as well.
class MasterBrowser : public QWidget {
  Q_OBJECT
 public:
  MasterBrowser(const MasterMember& member, MasterRole role, QWidget* parent = nullptr);
  ~MasterBrowser() override;

  // Loads the saved grid layout, opens the newest rows, fills the tree and
  // sets sorting and footers. A failure shows its message and answers false;
  // the window then closes itself.
  bool setUp();

  const MasterMember& member() const { return member_; }
  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() const { return *grid_; }
  // The pages of detail rows of the current row, their rows and grids (the
  // first page: lines() and linesGrid(), null without pages).
  int pageCount() const { return static_cast<int>(pages_.size()); }
  data::RecordSet& pageRows(int page);
  grid::DataGrid* pageGrid(int page) const;
  data::RecordSet& lines() { return pageRows(0); }
  grid::DataGrid* linesGrid() const { return pageGrid(0); }
  // The tabs under the grid (null without pages); a member may add pages of
  // its own, and place a widget at their right.
  QTabWidget* lowerTabs() const { return lowerTabs_; }
  void setLowerSide(QWidget* side);
  // The goods information panel on the right; null when the member has none
  // or panels are off.
  QWidget* goodsPanel() const { return panel_; }
  QMenu* columnsMenu() const { return columnsMenu_; }
  QTreeWidget& tree() const { return *tree_; }
  QLineEdit* quickFindBox(int index) const { return boxes_.value(index); }
  QPushButton* quickFindButton() const { return findButton_; }
  // The button of a command; null when the role has none.
  QToolButton* button(ListCommand command) const;
  // Whether a command's button is there for this operator.
  bool offers(ListCommand command) const;
  QMenu* printMenu() const { return printMenu_; }
  // The entries of the print menu that this operator sees.
  QStringList printEntries() const;
  // Puts the focus into the quick-find box the descriptor names.
  void focusQuickFind();
  // A widget of the window's own at the start of the search panel (a
  // picker's "连续选择").
  void addSearchWidget(QWidget* widget);

  void run(ListCommand command);
  void showRecent();  // "最近&U"
  void showAll();     // "全部&A"
  void quickFind();   // "查询&Y"
  void showSubtree(QTreeWidgetItem* node);  // double click on a tree node
  void add();         // "添加&N"
  void edit();        // "修改&E"
  void remove();      // "删除&D"
  void find();        // "查询&F"
  void view();        // "查看&V"
  void importRows();  // "导入&R"
  // "导出&C"; with the picture export, the entry with each row's picture.
  void exportRows(bool withPictures = false);
  // The export menu's entry of a page of detail rows (its exportCaption).
  void exportPage(int page, bool withPictures);
  // The entries of the export menu that this operator sees (none: the
  // button exports at once).
  QStringList exportEntries() const;
  void openSettings();  // "设置&H"
  // "网格列&T": the grid's columns; with detail rows its menu offers the
  // list (0) and the grid of each page (1, 2, ...).
  void editColumns(int which = 0);
  void help();          // "帮助&K"
  // The print menu's entries for report `index` of the descriptor.
  void print(int index);
  void design(int index);
  void restore(int index);

 Q_SIGNALS:
  void closeRequested();
  void pickRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Page;
  void buildPrintMenu();
  void buildExportMenu();
  void buildPages();
  void applyRights();
  // Lists the rows of these conditions (joined by "and"), at most `limit`
  // (0: all, the first page at once and the rest after); a failure says
  // "查询过程中出现错误!".
  void list(const QStringList& where, const QVariantList& params = {}, int limit = 0);
  void openEntryForm(const QString& mode);
  // The page on screen follows the current row: it reads the rows of the
  // current code unless it shows them already; `force` forgets what every
  // page shows first.
  void followRow(bool force = false);
  void refreshPage(Page& page);
  bool isPicker() const { return role_ == MasterRole::Picker; }
  // The goods panel shows the goods of row `row` of `rows` (none: clears it)
  // unless it shows them already.
  void showInPanel(const data::RecordSet& rows, int row);

  const MasterMember& member_;
  MasterRole role_;
  data::RecordSet rows_;
  data::PagedReader reader_;
  grid::DataGrid* grid_;
  QTreeWidget* tree_;
  QList<QLineEdit*> boxes_;
  QPushButton* findButton_;
  QHBoxLayout* searchLead_ = nullptr;
  ui::CommandBar* bar_ = nullptr;
  QMenu* printMenu_ = nullptr;
  QList<QAction*> printActions_;
  QMenu* exportMenu_ = nullptr;
  std::vector<std::unique_ptr<Page>> pages_;
  QTabWidget* lowerTabs_ = nullptr;
  QHBoxLayout* lowerSide_ = nullptr;
  QMenu* columnsMenu_ = nullptr;
  QWidget* panel_ = nullptr;
  QString panelCode_;
};

}  // namespace sd::dictionary
