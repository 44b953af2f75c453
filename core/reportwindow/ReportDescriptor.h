#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/FilterDescription.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumn.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ReportLayout.h"
#include "core/data/Paging.h"
#include "core/ui/ListCommand.h"

namespace sd::document {

// What the rows of a report page are. Goods rows (goods aliased hh among the
// statement's tables) bring the goods information panel, the user-defined
// goods columns and the exports with goods pictures; rows of partners,
// people, departments or documents have none of them.
enum class RowSubject { Goods, Partner, Person, Department, Document };

// What a report page lists: the conditions of a tree or of the filter dialog
// (to be joined by "and") with their bound values, the row limit (0: none)
// and the user-defined goods columns of goods aliased hh (",hh.zd0001"; empty
// for rows that are not goods).
// `nothing` asks for the fields without any row (a page that opens empty);
// `anyOrder` lets the rows come in any order (a statement over all of them).
struct ReportQuery {
  QStringList where;
  db::Params params;
  int limit = 0;
  QString customSelect;
  bool nothing = false;
  bool anyOrder = false;
};

// The rights of a report window's buttons and menu entries, the same on each
// of its pages. For an operator other than the administrator every button
// and entry named here starts hidden and is shown by its right; a report
// without goods rows has no right of its own for the export with pictures.
struct ReportRights {
  QString find;                      // "全部&A", "查询&F" and "查看&V"
  QString print;                     // "打印&P" and the print entry
  QString design;                    // "打印&P", the design and the restore entries
  QString exportPlain;               // "导出&C" and the "(无默认图)" entry
  QString exportPictures;            // "导出&C" and the "(有默认图)" entry
  QString columns;                   // "网格列&T"
  QList<ui::CommandRight> own = {};  // the window's own buttons
};

// The rights of a report numbered by operation (`code` of 1, 2, ...): 1 find,
// 2 print, 3 design and restore, 4 export, then for goods rows 5 export with
// pictures and 6 grid columns, for other rows 5 grid columns.
ReportRights numberedReportRights(RowSubject subject, const std::function<QString(int operation)>& code);

// One page of a report window (a tab, or the whole window when it has one
// page): a read-only grid over the rows of a statement of the program's own,
// with the goods-category and warehouse trees on its left and, for goods
// rows, the goods information panel on its right. Every name goes into SQL
// text or window identities and is the program's own.
struct ReportPageDescriptor {
  QString tabCaption = {};  // "商品库存信息(全部仓库)"; none for a window of one page
  QString tabName = {};     // TabSheet1
  // What the rows are; goods rows unless said otherwise.
  RowSubject subject = RowSubject::Goods;
  // The key of the grid layout and of the report layout, and their title.
  QString layoutKey;
  QString title;
  // The start of the print and export entries: <name>打印, <name>设计,
  // <name>设计(恢复初始报表), <name>(无默认图), <name>(有默认图); the export
  // without pictures is titled <name> while goods pictures are off.
  QString name;
  // The fields of the statement shown, in order, then (for goods rows) the
  // user-defined goods columns shown in lists; a "sum" footer sums in the
  // column's format.
  QList<grid::GridColumn> columns;
  // The fields of `columns` the default print layout holds, in the order of
  // `columns`; empty: every column. The operator adds the others in the designer.
  QStringList printedColumns = {};
  // The fields that copy an amount in the base currency, each with the
  // amount it copies (wqsze: 本位币|出货金额 of ze 出货金额): left out of the
  // default print layout while currencies are not in use (the column rules
  // hide bbmc) and where every row gives the same figure in both (rows all
  // in the base currency), where they would print the figures twice.
  QMap<QString, QString> currencyCopies = {};
  // The field of each row's currency; empty: bbmc. While the rows carry a
  // currency (the page shows bbmc, not hidden by the column rules), the
  // default print layout totals the summed amounts not titled under
  // "本位币" per currency, and its 合计 and 小计 rows the rest: quantities and
  // base-currency amounts, the figures of the footers' 本位币 columns.
  QString currencyField = {};
  // The line the default print layout puts over each group of rows, the
  // subtotals under it and whether each group starts a page.
  report::PrintGroup printGroup = {};
  // Rows that print as a line across the table (a document's row over its
  // lines' rows) and the printed fields they hold; none: every row prints in
  // the table.
  report::LeadRows printLeadRows = {};
  // The statement of a query.
  std::function<QString(const ReportQuery& query)> statement;
  // Rows of the statement the page opens with; 0: all of them.
  int openingLimit = 100;
  // The page opens listing nothing (the operator runs the filter).
  bool opensEmpty = false;
  // Large lists: the first rows show at once and the rest follows page by
  // page (data::Paging); no first rows read every row before showing any.
  data::Paging paging = {};
  // The goods-category tree (object name; empty: none), whose node lists
  // the goods of the category and its subcategories, and the warehouse tree
  // (object name; empty: none), whose node lists one warehouse by the
  // condition `warehouseCondition` with the name bound. A double click on
  // either tree lists the selections of both; the roots select everything.
  QString categoryTree = {};
  QString warehouseTree = {};
  QString warehouseCondition = {};
  // The filter dialog of the page (Tsp_spkc1_find_frm, caption "查询").
  QString filterClass;
  dictionary::FilterDescription filter;
  // The toolbar, left to right, with the object names of its buttons.
  QList<ui::ListCommand> commands;
  QMap<ui::ListCommand, QString> buttonNames = {};
  QString gridName = QStringLiteral("DBGridEh1");
  QString queryName = QStringLiteral("ADOQuery1");
  QString panelName = QStringLiteral("sp_sp01_frm1");
  // The colours of a row; null: the grid's own.
  std::function<grid::RowColors(const data::RecordSet& rows, int row)> rowColors = {};
  // What "查看&V" and a double click on a row do (open its document); null:
  // nothing. "查看&V" on no rows says so; a double click acts while the
  // operator is offered "查看&V".
  std::function<void(data::RecordSet& rows, int row, QWidget* window)> rowAction = {};
  // Whether a click on a column title sorts the rows; rows that keep an
  // order of their own (a document row followed by its lines) are not.
  bool sortableTitles = true;
  // Columns kept by rule at set-up and after "网格列&T", whatever a saved
  // layout says: the discount column zk is hidden while the entry setting of
  // this key says discounts are off ("cgjhgl_zk" with bt "N"); with
  // `currencyColumns`, while several currencies are not in use the column
  // bbmc is hidden and titles lose their leading "本位币".
  QString discountSetting = {};
  bool currencyColumns = false;
  // With `currencyColumns`: the columns titled under "本位币" are hidden
  // with bbmc instead of losing the word.
  bool hidesBaseCurrency = false;
  // Further columns hidden by the same rule while their data is out of use
  // (the salespersons' and department columns while sales performance is
  // off); null: none.
  std::function<QStringList()> columnsOutOfUse = {};
  // The colours of the grid's titles: blue on sky blue, as in the lists;
  // invalid: the style's own.
  QColor titleText = grid::kTitleText;
  QColor titleBackground = grid::kTitleBackground;
  // What a listing that fails says; empty: "查询过程中出现错误!".
  QString listFailure = {};

  bool goodsRows() const { return subject == RowSubject::Goods; }
  // The field of each row's currency where the page shows one (bbmc among
  // its columns): `currencyField`, else bbmc. Empty: rows of no currency.
  QString rowCurrencyField() const;
  // What the page prints while no layout is stored: the title, the
  // conditions the rows were listed with and the printed columns but those
  // the column rules hide (`ruledOut`: the discount while discounts are off,
  // the base-currency copies while one currency is in use, ...) and those
  // `rows` show no currency for, landscape or not as `landscape` says (none:
  // on the paper they need). report::ownLayouts fits it to the rows.
  report::ReportDescriptor reportDescriptor(const QAbstractItemModel* rows = nullptr,
                                            const QStringList& ruledOut = {},
                                            std::optional<bool> landscape = std::nullopt) const;
  // Its layout as a print of `rows` shows it (report::printedLayout).
  report::ReportLayout defaultReportLayout(const QAbstractItemModel* rows = nullptr,
                                           const QStringList& ruledOut = {},
                                           std::optional<bool> landscape = std::nullopt) const;
};

// A report window (Tsp_spkc_frm "商品库存信息"): one or more pages.
struct ReportWindowDescriptor {
  QString className;  // Tsp_spkc_frm
  QString formName;   // sp_spkc_frm
  QString caption;    // 商品库存信息
  // The section of the help file: "库存管理" opens 库存管理\<caption>.htm.
  QString helpFolder;
  ReportRights rights;
  QList<ReportPageDescriptor> pages;

  QString helpTopic() const { return helpFolder + QLatin1Char('\\') + caption + QStringLiteral(".htm"); }
};

}  // namespace sd::document
