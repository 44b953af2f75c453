#pragma once

#include <QList>
#include <QString>

#include "core/data/RecordSet.h"
#include "core/kinds/DocumentState.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentHost.h"
#include "core/ui/ListCommand.h"
#include "core/ui/MdiChild.h"

class QAction;
class QMenu;
class QToolButton;

namespace sd::ui {
class CommandBar;
}

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// The list window of a document kind (Tsp_cgjhgl_frm, caption "采购进货管理"):
// the toolbar over a document browser: the newest document headers in the
// upper grid (ADOQuery1, DBGridEh1), the lines of the current document in
// the lower grid (ClientDataSet1, DBGridEh2) and the goods information panel
// on the right.
//
// Rights: for an operator other than the administrator each button shows by
// the kind's right of it, numbered over the buttons the list has
// (listButtonRights: k1 add ... l4 grid columns, or l3 for a list without
// the export with goods pictures; k4 shows "最近&U", "全部&A", "查询&F" and
// "查看&V" together), the entries of the print and export menus likewise;
// help and quit always.
//
// Listing: the window opens on the newest 100 headers; "全部&A" and the filter
// dialog list without a limit. The lines, colours and rules of the grids are
// the browser's (DocumentBrowser): audited headers blue, void ones red.
class DocumentListWindow : public ui::MdiChild, public DocumentHost {
  Q_OBJECT
 public:
  explicit DocumentListWindow(const DocumentDescriptor& descriptor, QWidget* parent = nullptr);
  ~DocumentListWindow() override;

  // False when the set-up failed (its message shown); the window then closes.
  bool isReady() const { return ready_; }
  const DocumentDescriptor& descriptor() const { return descriptor_; }

  // DocumentHost.
  data::RecordSet& headerRows() override { return browser_->rows(); }
  data::RecordSet* currentLines() override;
  data::RecordSet* currentLinesOf(int set) override;
  void printDocument() override;  // "打印" of the print menu
  void auditDocument() override;  // "审核&W"

  // The first line set's lines and lower grid, and those of set `set`.
  data::RecordSet& lines() { return browser_->lines(); }
  data::RecordSet& lines(int set) { return browser_->lines(set); }
  grid::DataGrid& headerGrid() const { return browser_->headerGrid(); }
  grid::DataGrid& linesGrid() const { return browser_->linesGrid(); }
  grid::DataGrid& linesGrid(int set) const { return browser_->linesGrid(set); }
  int lineSetCount() const { return browser_->lineSetCount(); }
  // The goods information panel; null when panels are off.
  QWidget* goodsPanel() const { return browser_->goodsPanel(); }
  QToolButton* button(ui::ListCommand command) const;
  bool offers(ui::ListCommand command) const;
  // The entries of the print, export and grid-column menus this operator sees.
  QStringList printEntries() const { return shownTexts(printActions_); }
  QStringList exportEntries() const { return shownTexts(exportActions_); }
  QMenu* columnsMenu() const { return columnsMenu_; }

  // Makes the lines hold those of the current header row, reading them only
  // when they are not loaded yet. Throws db::DbError.
  void loadCurrentLines() { browser_->loadCurrentLines(); }
  // The number whose lines are loaded; empty when none.
  const QString& loadedNumber() const { return browser_->loadedNumber(); }

  void run(ui::ListCommand command);
  void showRecent();                    // "最近&U"
  void showAll();                       // "全部&A"
  void add();                           // "添加&N"
  void edit();                          // "修改&E"
  void remove();                        // "删除&D"
  void find();                          // "查询&F"
  void view();                          // "查看&V"
  void unauditDocument();               // "反审&X"
  void voidDocument();                  // "作废&R"
  void designReport();                  // "设计" of the print menu
  void restoreReport();                 // "设计(恢复初始报表)"
  void exportList();                    // "列表" of the export menu
  // "(无默认图)", "(有默认图)" of the lines of set `set`.
  void exportLines(bool withPictures, int set = 0);
  void openSettings();                  // "设置&H"
  void editColumns(bool lines);         // "上面网格", "下面网格"
  // The grid-column dialog of the header grid (-1) or of a set's grid.
  void editGridColumns(int set);
  void help();                          // "帮助&K"
  // Shows or hides the discount columns of both grids.
  void setDiscountsShown(bool shown) { browser_->setDiscountsShown(shown); }
  bool discountsShown() const { return browser_->discountsShown(); }

 private:
  static QStringList shownTexts(const QList<QAction*>& actions);
  static QString exportSuffix(int set);
  QString linesExportTitle(int set, bool withPictures) const;
  void buildMenus();
  void applyRights();
  void openEntry(const QString& mode);
  // The refusal of an edit or delete by the state the list shows.
  bool refusedByRow(DocumentOperation operation, const QString& emptyText);
  void post(DocumentOperation operation);
  const data::RecordSet& printed();

  const DocumentDescriptor& descriptor_;
  DocumentBrowser* browser_;
  ui::CommandBar* bar_ = nullptr;
  QList<QAction*> printActions_;
  QList<QAction*> exportActions_;
  QMenu* columnsMenu_ = nullptr;
  // The lines of every set as a print of several sets shows them.
  data::RecordSet printedLines_;
  bool ready_ = false;
};

}  // namespace sd::document
