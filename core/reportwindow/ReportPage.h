#pragma once

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/reportwindow/ReportDescriptor.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sd::ui {
class CommandBar;
}

namespace sd::dictionary {
class FilterDialog;
}

namespace sd::document {

class ListTotalsReader;

// One page of a report window: the toolbar across the top, the goods-category
// and warehouse trees on the left, the read-only grid of the page's rows
// (two frozen columns, title sorting and the footers "记录数" and "合计") and,
// for goods rows, the goods information panel on the right, which shows the
// goods of a clicked row while panels are on. Goods rows also show the
// user-defined goods columns shown in lists and, while goods pictures are on,
// export with or without pictures; other rows export without.
//
// Listing: the page opens with its opening statement (the first rows, or
// nothing) the first time it is shown; "全部&A", a double click on a tree and
// the filter dialog list without a limit. A list read page by page shows the
// whole list's record count and sums in its footers while its pages are
// read (from one statement over all its rows), then the sums of its rows. Print and design use the page's
// layout key, the export its name; Escape in the grid or a tree asks the
// window to close.
class ReportPage : public QWidget {
  Q_OBJECT
 public:
  ReportPage(const ReportWindowDescriptor& window, const ReportPageDescriptor& page, QWidget* parent = nullptr);
  ~ReportPage() override;

  // Fields, display formats, the saved grid layout, trees, sorting and
  // footers. A failure shows its message and answers false; the window then
  // closes itself.
  bool setUp();
  // Runs the opening statement unless the page has listed before.
  void showFirstTime();
  bool hasListed() const { return listed_; }

  const ReportPageDescriptor& descriptor() const { return page_; }
  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() const { return *grid_; }
  QTreeWidget* categoryTree() const { return categoryTree_; }
  QTreeWidget* warehouseTree() const { return warehouseTree_; }
  // The goods information panel; null while panels are off and for rows
  // that are not goods.
  QWidget* goodsPanel() const { return panel_; }
  QToolButton* button(ui::ListCommand command) const;
  bool offers(ui::ListCommand command) const;
  // The entries of the print and export menus this operator sees.
  QStringList printEntries() const;
  QStringList exportEntries() const;
  // The filter dialog once "查询&F" created it; null before.
  dictionary::FilterDialog* filterDialog() const;

  // What the page's own commands (ListCommand::BatchDelete) and the window's
  // own widgets do: a handler for a command, a widget after the buttons.
  void setCommandHandler(ui::ListCommand command, std::function<void()> handler);
  void addBarWidget(QWidget* widget);
  // Runs before every statement the page lists (a window drops its
  // client-side filter).
  void setBeforeListing(std::function<void()> hook) { beforeListing_ = std::move(hook); }
  // The conditions, in words, that the window's own widgets put on the rows
  // listed (a filter over them): the print states them after the listed ones.
  void setRowConditions(std::function<QStringList()> described) { rowConditions_ = std::move(described); }

  void run(ui::ListCommand command);
  // Lists the statement of these conditions, without a limit unless given;
  // `described` says them in words for the print (filterSummary). Throws
  // db::DbError; the rows and their conditions are then as they were.
  void list(const QStringList& where, const db::Params& params, int limit = 0, const QStringList& described = {});
  // The conditions of the rows listed, in words: what the filter dialog or
  // the trees asked for; none for every row or the opening rows.
  const QStringList& conditions() const { return conditions_; }
  // Those and the conditions of the window's own widgets: what the print states.
  QStringList printedConditions() const { return rowConditions_ ? conditions_ + rowConditions_() : conditions_; }
  // Whether pages of a large list remain to be read; reads them all (what
  // print and export do first). False when a page could not be read.
  bool isReading() const { return reader_.isReading(); }
  bool readAllRows() { return reader_.readAll(); }
  void showOpening();
  void showAll();                      // "全部&A"
  void showTrees();                    // a double click on either tree
  void find();                         // "查询&F"
  void view();                         // "查看&V": the descriptor's row action
  void print();                        // the print entry
  void design();                       // the design entry
  void restore();                      // the restore entry
  void exportRows(bool withPictures);  // "导出&C" and its entries
  void editColumns();                  // "网格列&T"
  void help();                         // "帮助&K"

 Q_SIGNALS:
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void applyRights();
  // Whether the export offers goods pictures: goods rows while pictures are on.
  bool picturesOffered() const;
  // Lists the rows of a query: every row, or the first page and the rest
  // page by page after.
  void openRows(const ReportQuery& query);
  // The whole list's count and sums in the footers while its pages are read.
  void showListTotals(const ReportQuery& query);
  void showInPanel();
  // Reads the rest of the list before print and design; false after the
  // message of a failure.
  bool readAllToPrint();
  // The descriptor's column rules (discounts, currencies) applied again.
  void applyColumnRules();
  // What a list that cannot be read says (the page's own text or
  // "查询过程中出现错误!").
  QString listFailed() const;
  // Lists through list(), a failure showing listFailed().
  void listFromFilter(const QStringList& where, const QVariantList& params, const QStringList& described);
  // Runs `listing`; when it fails because the connection was lost, offers
  // to connect again and lists anew, otherwise says listFailed(),
  // with the failure's cause when `withCause`.
  void listOrReconnect(const std::function<void()>& listing, bool withCause);

  const ReportWindowDescriptor& window_;
  const ReportPageDescriptor& page_;
  data::RecordSet rows_;
  data::PagedReader reader_;
  grid::DataGrid* grid_;
  QTreeWidget* categoryTree_ = nullptr;
  QTreeWidget* warehouseTree_ = nullptr;
  QWidget* panel_ = nullptr;
  QString panelCode_;
  ui::CommandBar* bar_ = nullptr;
  QHBoxLayout* extras_ = nullptr;  // the window's own widgets after the buttons
  QList<QAction*> printActions_;
  QList<QAction*> exportActions_;
  QMap<ui::ListCommand, std::function<void()>> handlers_;
  std::function<void()> beforeListing_;
  std::function<QStringList()> rowConditions_;
  QString customSelect_;
  QStringList conditions_;
  // The columns the rules hide (applyColumnRules): the default print leaves them out too.
  QStringList ruledOut_;
  bool listed_ = false;
  ListTotalsReader* totals_;  // the whole list's footers while its pages are read
};

}  // namespace sd::document
