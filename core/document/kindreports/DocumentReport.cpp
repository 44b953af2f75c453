#include "core/document/kindreports/DocumentReport.h"

#include <QRegularExpression>
#include <stdexcept>

#include "core/data/SqlNames.h"
#include "core/db/SqlPlaceholders.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

namespace {

// Whether a condition reads a column of the table under `alias` ("hh.").
bool readsAlias(const QString& condition, const QString& alias) {
  const QString prefix = alias + u'.';
  for (qsizetype at = condition.indexOf(prefix); at >= 0; at = condition.indexOf(prefix, at + 1)) {
    if (at == 0) return true;
    const QChar before = condition.at(at - 1);
    if (!before.isLetterOrNumber() && before != u'_' && before != u'.') return true;
  }
  return false;
}

// A condition of the lines where it reads records that are joined only
// after the lines are summed: whether the line's record matches it.
QString onLines(QString condition, const QList<JoinedRecord>& records) {
  for (const JoinedRecord& r : records) {
    if (!readsAlias(condition, r.alias)) continue;
    condition = u"exists (select 1 from "_s + r.table + u" as "_s + r.alias + u" where "_s + r.lineMatch +
                u" and ("_s + condition + u"))"_s;
  }
  return condition;
}

// Whether every column a condition reads is `column` ("a.kdrq").
bool readsOnly(const QString& condition, const QString& column) {
  static const QRegularExpression kColumn(u"(?<![\\w.$])[A-Za-z_]\\w*\\.[A-Za-z_]\\w*"_s);
  if (condition.contains(u"select"_s, Qt::CaseInsensitive)) return false;
  bool read = false;
  for (auto it = kColumn.globalMatch(condition); it.hasNext();) {
    if (it.next().captured() != column) return false;
    read = true;
  }
  return read;
}

// The least number key of the documents the date conditions among `where`
// keep, as a condition on the key; the date conditions take the values of
// their places in `where` again ("$3"). Empty when no condition is on the
// date alone.
QString keyBound(const QStringList& where, const DocumentDescriptor& kind, const QString& date) {
  data::requireSqlIdentifier(date);
  data::requireSqlIdentifier(kind.headerTable());
  QStringList dateConditions;
  int before = 0;
  for (const QString& condition : where) {
    const db::NumberedStatement numbered = db::numberPlaceholders(condition, before);
    if (readsOnly(condition, u"a."_s + date)) dateConditions << QString::fromUtf8(numbered.text);
    before += numbered.placeholders;
  }
  if (dateConditions.isEmpty()) return {};
  // Offset 0 keeps the server from finding the least key by walking the
  // key's index, which is the walk the bound saves.
  const QString key = data::codeKey(u"a.djbh"_s);
  return key + u" >= (select min(m.k) from (select "_s + key + u" as k from "_s + kind.headerTable() +
         u" as a where "_s + dateConditions.join(u" and "_s) + u" offset 0) as m)"_s;
}

}  // namespace

QString reportStatementSql(const ReportStatement& s, const DocumentDescriptor& kind, const ReportQuery& query) {
  QStringList where{s.kinds.isEmpty() ? kind.prefixCondition(u"a"_s) : s.kinds};
  if (!s.condition.isEmpty()) where << s.condition;
  for (const QString& condition : query.where) where << (s.sums.isEmpty() ? condition : onLines(condition, s.records));
  if (query.nothing) where << u"false"_s;
  if (!s.boundDate.isEmpty() && s.sums.isEmpty() && query.limit > 0 && !query.anyOrder) {
    if (const QString bound = keyBound(where, kind, s.boundDate); !bound.isEmpty()) where << bound;
  }
  QString inner;
  if (s.sums.isEmpty()) {
    const QString& from = query.anyOrder && !s.unorderedFrom.isEmpty() ? s.unorderedFrom : s.from;
    inner = u"select "_s + s.select + query.customSelect + u" from "_s + from + u" where "_s + where.join(u" and "_s);
    if (!s.groupBy.isEmpty()) inner += u" group by "_s + s.groupBy;
    if (s.lineless.isEmpty() && !s.pageOrderBy.isEmpty() && query.limit > 0 && !query.anyOrder) {
      inner += u" order by "_s + s.pageOrderBy + u" limit "_s + QString::number(query.limit);
    }
    if (!s.lineless.isEmpty()) {
      if (query.limit > 0 && !query.anyOrder) {
        inner += u" order by "_s + s.linesOrderBy + u" limit "_s + QString::number(query.limit);
      }
      // The same conditions again take the same values: their placeholders
      // become the numbers of those above ("$1"), which the statement's own
      // pieces before them leave unnumbered.
      if (db::numberPlaceholders(s.select + query.customSelect + s.from).placeholders != 0) {
        throw std::logic_error("a statement's pieces before its conditions take no values");
      }
      const QString again = QString::fromUtf8(db::numberPlaceholders(where.join(u" and "_s)).text);
      inner = u"("_s + inner + u") union all (select "_s + s.select + query.customSelect + u" from "_s + s.lineless +
              u" where "_s + again + u" and "_s + s.linelessCondition + u")"_s;
    }
  } else {
    QString records;
    for (const JoinedRecord& r : s.records) {
      if (!r.groupMatch.isEmpty()) records += u" left join "_s + r.table + u" as "_s + r.alias + u" on "_s + r.groupMatch;
    }
    QString sums = u"select "_s + s.sums + u" from "_s + s.from + u" where "_s + where.join(u" and "_s) +
                   u" group by "_s + s.groupBy;
    if (!s.regroupBy.isEmpty()) {
      sums = u"select "_s + s.resums + u" from ("_s + sums + u") as t"_s + s.regroupFrom + u" group by "_s +
             s.regroupBy;
    }
    inner = u"select "_s + s.select + query.customSelect + u" from ("_s + sums + u") as g"_s + records;
  }
  QString sql = u"select a.*"_s + s.outer + u" from ("_s + inner + u") as a"_s;
  if (!s.outerFrom.isEmpty()) sql += u" "_s + s.outerFrom;
  if (!query.anyOrder) sql += u" order by "_s + s.orderBy;
  if (query.limit > 0) sql += u" limit "_s + QString::number(query.limit);
  return sql;
}

QString DocumentReportDescriptor::right(int operation) const {
  const QString group = rightsGroup.isEmpty() ? document->kind->rightsPrefix.toString() : rightsGroup;
  if (form == 0) return group + u"f"_s + QString::number(operation) + u"z"_s;
  return group + u"f"_s + QString::number(form) + u"k"_s + QString::number(operation) + u"z"_s;
}

ReportNames kindReportNames(const DocumentDescriptor& kind, KindReport report) {
  if (report == KindReport::Detail) return {kind.code() + u"mx"_s, kind.name + u"明细表"_s, 2};
  return {kind.code() + u"hz"_s, kind.name + u"汇总表"_s, 3};
}

namespace {

// The base-currency copies of the amounts: each amount in the document's
// currency with its copies at the document's rate.
const QList<QPair<QString, QStringList>>& baseCopies() {
  static const QList<QPair<QString, QStringList>> copies{
      {u"je"_s, {u"sumwqsje"_s}},          {u"ze"_s, {u"wqsze"_s, u"sumze"_s}},
      {u"sxdj"_s, {u"wqssxdj"_s}},         {u"cwyje"_s, {u"wqscwyje"_s}},
      {u"hsje"_s, {u"wqshsje"_s, u"sumhsje"_s}}, {u"yje"_s, {u"wqsyje"_s, u"sumyje"_s}},
      {u"wje"_s, {u"wqswje"_s, u"sumwje"_s}},    {u"bckje"_s, {u"sumbckje"_s}}};
  return copies;
}

}  // namespace

QStringList readerColumns(const QList<grid::GridColumn>& columns, RowSubject subject) {
  static const QStringList kAside{u"wldwbh"_s, u"wldwdh"_s, u"dz"_s,     u"yb"_s,       u"dh"_s,         u"shouji"_s,
                                  u"cz"_s,     u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"sptxm"_s,
                                  u"spflmc"_s, u"hsl"_s,    u"jzfs"_s,   u"zffs"_s,     u"zhmc"_s,       u"cwdh"_s,
                                  u"yddh"_s,   u"jhdhrq"_s, u"sfsh"_s,   u"shrxm"_s,    u"sfzf"_s,       u"zfrxm"_s,
                                  u"czyxm"_s,  u"czrq"_s,   u"shrq"_s,   u"zfrq"_s,     u"bz"_s};
  // The four salesperson slots go together: printed where they lead the
  // rows (a report about salespersons), aside elsewhere, where one slot
  // alone would stand for a salesperson it is not.
  static const QStringList kSalespersons{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
  // The copies of a printed value, aside while it is printed: the line's
  // quantity again in the stock unit, with that unit; the base-currency
  // prices and the amounts with the tax taken off; the document's total
  // beside the amount of each of its lines. Where the value they copy is
  // not there (a summary has no line quantity), they are the report's own
  // and print.
  static const QList<QPair<QString, QStringList>> kCopies{
      {u"sl"_s, {u"sumsl"_s, u"kcdwmc"_s}},
      {u"je"_s, {u"ze"_s, u"avgwqsdj"_s, u"avgyqsdj"_s, u"sumyqsje"_s}}};
  const QStringList fields = grid::fieldsOf(columns);
  QStringList aside = kAside;
  // A report of partners prints whose each row is: the partner's code; so
  // does one whose rows the partner leads (its first column).
  if (subject == RowSubject::Partner || (!fields.isEmpty() && fields.first() == u"wldwbh"_s)) {
    aside.removeAll(u"wldwbh"_s);
  }
  if (fields.isEmpty() || !kSalespersons.contains(fields.first())) aside << kSalespersons;
  for (const auto& [amount, copies] : kCopies) {
    if (fields.contains(amount)) aside << copies;
  }
  // The currency and the amounts in the base currency print beside the
  // amounts they copy (the totals in the base currency add the documents
  // of every currency); aside with an amount that is aside.
  for (const auto& [amount, copies] : baseCopies()) {
    if (fields.contains(amount) && aside.contains(amount)) aside << copies;
  }
  QStringList printed;
  for (const QString& field : fields) {
    if (!aside.contains(field)) printed << field;
  }
  return printed;
}

QMap<QString, QString> baseCurrencyCopies(const QList<grid::GridColumn>& columns) {
  const QStringList fields = grid::fieldsOf(columns);
  QMap<QString, QString> found;
  for (const auto& [amount, copies] : baseCopies()) {
    if (!fields.contains(amount)) continue;
    for (const QString& copy : copies) {
      if (fields.contains(copy)) found.insert(copy, amount);
    }
  }
  return found;
}

ReportWindowDescriptor documentReportWindow(const DocumentReportDescriptor& r) {
  using ui::ListCommand;
  ReportPageDescriptor page{
      .subject = r.subject,
      .layoutKey = r.formName(),
      .title = r.caption,
      .name = r.caption,
      .columns = r.columns,
      .printedColumns = r.printedColumns.isEmpty() ? readerColumns(r.columns, r.subject) : r.printedColumns,
      .currencyCopies = baseCurrencyCopies(r.columns),
      .currencyField = r.currencyField,
      .printGroup = r.printGroup,
      .printLeadRows = r.printLeadRows,
      .statement = [&r](const ReportQuery& query) { return reportStatementSql(r.statement, *r.document, query); },
      .openingLimit = 0,
      .opensEmpty = true,
      .paging = r.paging,
      .filterClass = r.filterClass(),
      .filter = r.filter,
      .commands = r.rowAction ? QList<ListCommand>{ListCommand::Find, ListCommand::View, ListCommand::Print,
                                                   ListCommand::Export, ListCommand::Columns, ListCommand::Help,
                                                   ListCommand::Quit}
                              : QList<ListCommand>{ListCommand::Find, ListCommand::Print, ListCommand::Export,
                                                   ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
      .rowColors = r.rowColors,
      .rowAction = r.rowAction,
      .sortableTitles = r.sortableTitles,
      .discountSetting = r.discountColumn ? r.document->settingsPrefix() + u"zk"_s : QString(),
      .currencyColumns = r.currencyColumns,
      .hidesBaseCurrency = r.hidesBaseCurrency,
      .columnsOutOfUse =
          [&r] {
            QStringList hidden = r.document->headerColumnsOutOfUse();
            for (const QString& kept : r.keptColumns) hidden.removeAll(kept);
            return hidden;
          },
      .listFailure = r.listFailure,
  };
  return {.className = r.className(),
          .formName = r.formName(),
          .caption = r.caption,
          .helpFolder = r.helpFolder.isEmpty() ? r.document->helpFolder : r.helpFolder,
          .rights = numberedReportRights(r.subject, [&r](int operation) { return r.right(operation); }),
          .pages = {page}};
}

}  // namespace sd::document
