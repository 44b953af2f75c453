#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/report/ReportLayout.h"

class QAbstractItemModel;

namespace sd::report {

// A grid column as the default layout prints it.
struct ReportColumn {
  QString field;
  QString caption;  // "a|b" prints as a two-level title
  int width = 80;  // grid pixels
  QString format;  // number format; a column with one is right-aligned
  bool sum = false;  // a total in the report's total row
  // The total counts the value once per value of this field (a header
  // amount on each line of its document); empty: every row.
  QString sumOncePer = {};
  // The widest value the column prints (measureValues); empty: not known,
  // and the column's width follows its grid width.
  QString longest = {};
  // The longest few values besides, for a column whose values wrap: where a
  // value breaks depends on its words, so the column is as wide as the
  // widest need of any of them.
  QStringList longValues = {};
  // The widest number written in groups ("0532-8765 4321") within the
  // values of a column that wraps (beside an extension or a word): the
  // column holds it on one line, so that it never breaks at its spaces.
  QString longestNumber = {};
  // The value is never wrapped: numbers, dates and codes print whole.
  bool whole = false;
  // A summed amount in its row's own currency (ReportDescriptor::
  // currencyField), not in the base currency: its totals are kept per
  // currency and never add two currencies.
  bool inCurrency = false;
  // The currency those amounts are in: it stays on the first sheet with
  // them, never moved to a further sheet.
  bool isCurrency = false;
  // A price or an amount in its row's own currency, summed or not: a
  // further sheet that prints it carries the currency column too.
  bool ofRowCurrency = false;
  // The column names the row (its document, partner or goods): it stays on
  // the first sheet beside the figures and leads every further sheet, as
  // the first column does.
  bool key = false;
};

// A value of the document or report header printed above the table as
// "caption：value"; `name` is a named value (or a field of the first row).
struct HeaderField {
  QString caption;
  QString name;
  // The value it prints, where known: a long one takes as many of the row's
  // places as it needs, so that it prints whole in the header's font.
  QString value = {};
};

// A line over each run of rows of the same `field` value, such as
// "客户：[wldwbh] [wldwmc]"; its fields are read from the run's first row.
struct PrintGroup {
  QString field;  // empty: no groups
  QString text;
  // A row "小计" under each group with the totals of its summed columns.
  bool subtotals = false;
  // Each group prints as a report of its own, so that its pages can be
  // handed on alone: it starts a page with the title and the conditions,
  // its further pages carry the title, the conditions and the group's line,
  // and its pages are numbered within it.
  bool newPage = false;
};

// Rows of a second kind that print as one line across the table, each value
// after its caption, instead of in the table's cells: a document's row over
// the rows of its lines. They are the rows whose `field` is not empty, and
// print the fields `columns`, which the table leaves out; their totals print
// the same way under the table's totals.
struct LeadRows {
  QString field;  // empty: every row prints in the table
  QStringList columns;
  // The most of them over one row of the table each that a page holds at
  // least, the font stepping down to 7.5 pt for them; 0: as the width allows.
  int perPage = 0;
};

// What a window's default layout is made from.
struct ReportDescriptor {
  QString title;  // the window's caption
  bool companyName = true;  // "YMemo100" above the title
  QList<HeaderField> headerFields;
  // The header fields (their names) every page after the first repeats
  // under its running title, so that a loose sheet can be matched to what
  // it belongs to: a document's number, date and partner.
  QStringList pageHeaderFields = {};
  QList<ReportColumn> columns;  // the grid's visible columns, in order
  PrintGroup group = {};
  LeadRows leadRows = {};
  bool amountInWords = false;  // a row "金额大写" with "YMemo88"
  // The columns as a ruled table with its title and total row; false: a
  // print of the header fields alone (a document printed by the total typed
  // for it, without lines), the amount in words and the operator under them.
  bool table = true;
  // A named value giving the one currency every summed amount is in where
  // it is not the base currency, after a space (kAmountCurrencyObject): the
  // total row reads "合计 美元" (plain "合计" while the value is empty).
  // Empty: the row names no currency.
  QString amountCurrency = {};
  bool operatorName = true;  // "制表人" with "YMemo18"
  // A line under the title with the conditions the rows were listed with
  // (kConditionsObject), growing to as many lines as they take.
  bool conditions = false;
  QString paper = QStringLiteral("A4");
  // The paper's orientation, landscape or not; none: the one the columns need.
  std::optional<bool> landscape = std::nullopt;
  // The field of each row's currency. Where it is given, the totals of the
  // amounts in the rows' own currency (ReportColumn::inCurrency) print on a
  // row of their own for each currency among the rows totalled ("合计 美元"),
  // and the 合计 and 小计 rows under them total the other columns only: the
  // quantities and the amounts in the base currency. Empty: every summed
  // column totals over all rows.
  QString currencyField = {};
};

// The layout a window prints when none was saved for it: company name and
// title, the listing conditions, the header fields three to a row (four on landscape paper; a
// long value takes as many places as it needs), on every further page the
// company and title small and the page header fields under them, the columns as a ruled table whose
// title repeats on every page, the total row, the amount in words, the
// operator and the print date, and "第 n 页 / 共 m 页" at the foot. The
// columns keep their proportions and fill the width of the paper, turned to
// landscape when they are too wide for portrait; none is narrower than its
// caption in the header's font or 60% of its grid width, and the columns
// beyond those that fit so go on further sheets across the paper's width,
// each led by the first column again and with its own totals. Number
// columns are right-aligned; a number wider than its cell prints smaller.
//
// Columns whose widest value is known are fitted to their values instead:
// each is as wide as its caption and its widest value need, in the largest
// font from 9 pt down to 7 pt at which they fit portrait or else landscape;
// values kept whole never wrap. The room left over goes first to the names
// that wrap, a line fewer at a time, then to all columns alike. Names and
// notes wrap at their words to two lines (three, and where a few need it
// four, at 7 pt) and captions to two, with the header as tall as they take,
// before any column leaves the sheet; a person's name stays whole. Only when
// that is too wide do columns go on further sheets: names first, then codes
// and dates, then prices, never a key column (the first and those that name
// the row) nor a summed one, so that the key figures stay on the first sheet
// beside what names their row. Every further sheet is led by the key
// columns again and carries the title and the conditions. With lead rows
// asked to fit a page, the font steps down and the columns are fitted again
// until that many rows, as tall as their longest values make them, fit.
ReportLayout defaultLayout(const ReportDescriptor& descriptor);

// Sets each column's widest value (and the longest few of a column that
// wraps) from the rows of `model` (the column of the same field name), as it
// prints in the column's format, and keeps the values whole where they are
// numbers or codes (no space, no Chinese).
void measureValues(QList<ReportColumn>& columns, const QAbstractItemModel& model);

// A window's own layouts of `descriptor` over `rows` (none: not measured),
// whose values are measured once: `whole` with every column, the one the
// designer starts from and a first save keeps, and `printed` as a print of
// these rows shows it, without the columns none of them fills.
struct OwnLayouts {
  ReportLayout whole;
  ReportLayout printed;
};
OwnLayouts ownLayouts(ReportDescriptor descriptor, const QAbstractItemModel* rows);
// The `printed` one alone.
ReportLayout printedLayout(ReportDescriptor descriptor, const QAbstractItemModel* rows);

// The columns of a model: field names, captions and number formats from its
// headers, widths from the captions.
QList<ReportColumn> columnsFromModel(const QAbstractItemModel& model);

// The barcode label layout: three labels across an A4 sheet, each with the
// goods name, model (规格), unit, price (`dj`) and a barcode of `sptxm`.
ReportLayout defaultLabelLayout();

}  // namespace sd::report
