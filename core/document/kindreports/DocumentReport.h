#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

#include "core/dictionary/FilterDescription.h"
#include "core/reportwindow/ReportDescriptor.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/grid/GridColumn.h"

namespace sd::document {

// The statement of a document report, over the kind's header table aliased
// a and what `from` joins to it:
//
//   select a.*<outer> from (select <select><user-defined goods columns>
//     from <from> where <the kind's prefix on a.djbh, or kinds> [and <condition>]
//     [and <the filter's conditions>] [group by <groupBy>]) as a <outerFrom>
//     order by <orderBy> [limit <the query's limit>]
//
// Every piece is the program's own text; the filter's values are bound. A
// grouping statement over goods rows groups by the goods record's id (hh.id)
// among its keys, or joins the goods record to its groups, so that the
// user-defined goods columns follow from it; rows that are not goods get no
// user-defined goods columns.
//
// A grouping may sum the lines by keys of their own first (`sums`): then
//
//   select a.*<outer> from (select <select><user-defined goods columns>
//     from (select <sums> from <from> where ... group by <groupBy>) as g
//     <the records with a group match, left joined>) as a ...
//
// so that the goods, partners and the like are joined to the few groups
// rather than to every line. With `regroupBy` the sums are grouped once more
// before the records are joined:
//
//     from (select <resums> from (select <sums> ... group by <groupBy>) as t
//       <regroupFrom> group by <regroupBy>) as g ...
//
// so that the lines can be summed by keys the server hashes fast (a name's
// exact text) and the few sums by the keys the report shows (the name as the
// case-blind comparison groups it), with what the sums need joined to them
// (the currency of their rate). A condition that reads a record's columns
// (its alias followed by a dot) keeps the lines whose record matches it
// (exists ... where <lineMatch>), as the record joined to each line would.
struct JoinedRecord {
  QString alias;             // hh
  QString table;             // sp_spb
  QString lineMatch;         // the record of a line of the inner rows (a, b)
  QString groupMatch = {};   // the record of a summed row (g); empty: for conditions only
};

struct ReportStatement {
  QString select;
  QString from;
  QString groupBy = {};
  QString outer = {};  // ", (case ...) as avgwqsdj": values over the inner rows
  QString orderBy;
  QString condition = {};  // a condition of the report's own (a.sfzf = 'N')
  QString kinds = {};      // the documents read, when not the kind's own (a.djbh of several prefixes)
  QString outerFrom = {};  // tables joined to the inner rows (a) for `outer`
  QString sums = {};       // the lines summed first (see above); empty: grouped with the records
  QString resums = {};     // the sums grouped again (see above)
  QString regroupFrom = {};
  QString regroupBy = {};
  QList<JoinedRecord> records = {};
  // A detail whose `from` reads each line with its document (b joined to a)
  // lists the documents without lines from `lineless` (the document with
  // every field of its lines empty) under `linelessCondition`, with the same
  // conditions, beside them. A limited list takes the first rows of the
  // lines by `linesOrderBy` (the order over the inner select's fields) before
  // adding the documents without lines, so that the server walks the lines
  // in that order instead of sorting them all.
  QString lineless = {};
  QString linelessCondition = {};
  QString linesOrderBy = {};
  // The tables joined as `from` joins them, for the rows in any order (a
  // sort on the server, the list's totals): every line joined to its
  // document at once, which the server may hash and read in parallel, where
  // `from` reads the lines of one document after another for a page in the
  // documents' order. Empty: `from`.
  QString unorderedFrom = {};
  // A limited list of a statement ordered by the document number's key
  // first starts at the least key among the documents that the conditions
  // on the document's date (`boundDate`, "kdrq") keep: the date's index
  // holds the key beside the date, so the bound is read from the index alone
  // and the walk along the key's index skips no document of earlier dates.
  // The bound keeps every row the conditions keep. Empty: no bound.
  QString boundDate = {};
  // A limited list of a plain statement takes its first rows inside, in
  // this order over the tables of `from` (the same as `orderBy`), before
  // the outer select orders them again. The server cannot merge an inner
  // select whose values read the amount decimals (a function it must call
  // as written) into the outer one: it would compute every row the
  // conditions keep and sort them all, where the order given inside lets it
  // walk an index in the list's order and stop at the page. Empty: none.
  QString pageOrderBy = {};
};

// The statement of a query of a report on a kind.
QString reportStatementSql(const ReportStatement& statement, const DocumentDescriptor& kind, const ReportQuery& query);

// A report window on one document kind (Tsp_cgjhmx_frm "采购进货明细表"):
// one page that opens empty and lists what its filter dialog selects, with
// the toolbar "查询&F" "打印&P" "导出&C" "网格列&T" "帮助&K" "退出&Q" and, for
// goods rows, the goods information panel. Its names follow from the code: the window
// Tsp_<code>_frm, the form, grid-layout and report key sp_<code>_frm, the
// filter dialog Tsp_<code>find_frm; its rights from the kind's rights group
// and the form number: "04a3" "f4" k1 find, k2 print, k3 design and
// restore, k4 export, k5 export with pictures, k6 grid columns, "z"; a report
// whose rows are not goods has no export with pictures and k5 grid columns.
struct DocumentReportDescriptor {
  const DocumentDescriptor* document = nullptr;
  QString code;     // cgjhmx
  QString caption;  // 采购进货明细表
  int form = 0;     // 4
  // What the rows are: goods rows (the goods panel, user-defined goods
  // columns and picture exports) unless said otherwise.
  RowSubject subject = RowSubject::Goods;
  ReportStatement statement;
  QList<grid::GridColumn> columns;
  // The fields the default print layout holds; empty: readerColumns of
  // `columns`.
  QStringList printedColumns = {};
  // The line the default print layout puts over each group of rows, and
  // the rows printed as a line across the table (ReportPageDescriptor).
  report::PrintGroup printGroup = {};
  report::LeadRows printLeadRows = {};
  // The field of each row's currency, where not bbmc (ReportPageDescriptor).
  QString currencyField = {};
  dictionary::FilterDescription filter;
  // How a long list is read page by page (data::Paging); none: at once.
  data::Paging paging = {};
  std::function<grid::RowColors(const data::RecordSet& rows, int row)> rowColors = {};
  // The discount column follows the kind's discount setting; the currency
  // column and the "本位币" of the titles follow the use of currencies.
  // While currencies are not in use `hidesBaseCurrency` hides the columns
  // titled under "本位币" as well.
  bool discountColumn = false;
  bool currencyColumns = true;
  bool hidesBaseCurrency = false;
  // Columns shown whatever the use of the header boxes they come from (the
  // salespersons' names that a row of a summary stands for).
  QStringList keptColumns = {};
  // What "查看&V" (after "查询&F", shown by the find right) and a double
  // click do with a row; null: the report has no "查看&V".
  std::function<void(data::RecordSet& rows, int row, QWidget* window)> rowAction = {};
  // Whether a click on a column title sorts the rows (not for rows that
  // keep the order the statement gives them).
  bool sortableTitles = true;
  // The rights group and help folder where they are not the kind's. A group
  // without a form number holds one right per operation ("04a8f1z").
  QString rightsGroup = {};
  QString helpFolder = {};
  // What a listing that fails says, where it is not the usual text.
  QString listFailure = {};

  QString className() const { return QStringLiteral("Tsp_") + code + QStringLiteral("_frm"); }
  QString formName() const { return QStringLiteral("sp_") + code + QStringLiteral("_frm"); }
  QString filterClass() const { return QStringLiteral("Tsp_") + code + QStringLiteral("find_frm"); }
  // "04a3f4k1z" for k1; "04a8f1z" for a rights group without a form.
  QString right(int operation) const;
};

// The names of a kind's own detail and summary reports: its code and name
// with "mx" "明细表" (Tsp_lydmx_frm "领用单明细表", form 2 of the kind's
// rights group: "06a4f2k1z") and "hz" "汇总表" (form 3).
enum class KindReport { Detail, Summary };
struct ReportNames {
  QString code;
  QString caption;
  int form;
};
ReportNames kindReportNames(const DocumentDescriptor& kind, KindReport report);

// The fields of `columns` a report prints by default: those its reader
// needs, without the partner's code (but in a report whose rows are
// partners) and contact details, addresses, bar
// codes, approval and void marks, the people who entered or approved, notes
// and the category; without the copies of a value that is printed: the
// quantity in the stock unit (and that unit) beside the line's quantity, the
// base-currency prices and the amounts with the tax taken off beside the
// line's own, a document's total beside the amounts of its lines; and
// without the four salesperson slots, which only a report whose rows they
// lead prints, all four. A copy whose value the report does not hold (the
// stock quantity of a summary) is the report's own and prints. The currency
// prints, and the base-currency copies of the printed amounts (of the total,
// settled and open amounts, and of what a voucher's line allocates) beside
// them: the totals in the base currency add every currency.
QStringList readerColumns(const QList<grid::GridColumn>& columns, RowSubject subject = RowSubject::Goods);

// The base-currency copies among `columns` of the amounts among them, each
// with the amount it copies (wqsze of ze, sumwqsje of je): the same figures
// while currencies are not in use.
QMap<QString, QString> baseCurrencyCopies(const QList<grid::GridColumn>& columns);

// The report window of a descriptor that lives as long as the program.
ReportWindowDescriptor documentReportWindow(const DocumentReportDescriptor& report);

// A new window of a report, for the window registry.
template <const DocumentReportDescriptor& (*Report)()>
QWidget* newDocumentReportWindow() {
  static const ReportWindowDescriptor window = documentReportWindow(Report());
  return new ReportWindow(window);
}

}  // namespace sd::document
