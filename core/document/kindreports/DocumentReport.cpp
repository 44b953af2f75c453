#include "core/document/kindreports/DocumentReport.h"

#include "core/data/SqlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString reportFrom(const DocumentDescriptor& kind, bool linesPerDocument, bool currency) {
  data::requireSqlIdentifier(kind.headerTable());
  data::requireSqlIdentifier(kind.lineTable());
  using data::codeKey;
  const QString lines =
      linesPerDocument
          ? u"left join lateral (select * from "_s + kind.lineTable() + u" as b where "_s + codeKey(u"b.djbh"_s) +
                u" = "_s + codeKey(u"a.djbh"_s) + u" offset 0) as b on true"_s
          : u"left join "_s + kind.lineTable() + u" as b on "_s + codeKey(u"b.djbh"_s) + u" = "_s +
                codeKey(u"a.djbh"_s);
  return kind.headerTable() + u" as a "_s + lines +
         (currency ? u" left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s : QString()) +
         u" left join sp_spb as hh on "_s + codeKey(u"hh.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s) +
         u" left join sp_sp_dwb as d on "_s + codeKey(u"d.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s) + u" and "_s +
         codeKey(u"d.dwmc"_s) + u" = "_s + codeKey(u"b.spdwmc"_s);
}

QString reportStockQuantity() { return u"b.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)"_s; }

QList<dictionary::FilterItem> reportStampFilters() {
  using dictionary::FilterKind;
  return {{.kind = FilterKind::Flag,
           .label = u"审核"_s,
           .column = u"a.sfsh"_s,
           .items = {u"Y"_s, u"N"_s},
           .upperCase = true,
           .initial = u"Y"_s},
          {.kind = FilterKind::Flag,
           .label = u"作废"_s,
           .column = u"a.sfzf"_s,
           .items = {u"Y"_s, u"N"_s},
           .upperCase = true,
           .initial = u"N"_s}};
}

QString listCaption(const DocumentDescriptor& kind, const QString& field) {
  for (const grid::GridColumn& c : kind.headerColumns) {
    if (c.field == field) return c.title;
  }
  return {};
}

QString reportStatementSql(const ReportStatement& s, const DocumentDescriptor& kind, const ReportQuery& query) {
  QStringList where{kind.prefixCondition(u"a"_s)};
  if (!s.condition.isEmpty()) where << s.condition;
  where << query.where;
  if (query.nothing) where << u"false"_s;
  QString inner = u"select "_s + s.select + query.customSelect + u" from "_s + s.from + u" where "_s +
                  where.join(u" and "_s);
  if (!s.groupBy.isEmpty()) inner += u" group by "_s + s.groupBy;
  QString sql = u"select a.*"_s + s.outer + u" from ("_s + inner + u") as a"_s;
  if (!query.anyOrder) sql += u" order by "_s + s.orderBy;
  if (query.limit > 0) sql += u" limit "_s + QString::number(query.limit);
  return sql;
}

QString DocumentReportDescriptor::right(int operation) const {
  return document->kind->rightsPrefix.toString() + u"f"_s + QString::number(form) + u"k"_s +
         QString::number(operation) + u"z"_s;
}

ReportWindowDescriptor documentReportWindow(const DocumentReportDescriptor& r) {
  using ui::ListCommand;
  ReportPageDescriptor page{
      .layoutKey = r.formName(),
      .title = r.caption,
      .name = r.caption,
      .columns = r.columns,
      .statement = [&r](const ReportQuery& query) { return reportStatementSql(r.statement, *r.document, query); },
      .openingLimit = 0,
      .opensEmpty = true,
      .paging = r.paging,
      .filterClass = r.filterClass(),
      .filter = r.filter,
      .commands = {ListCommand::Find, ListCommand::Print, ListCommand::Export, ListCommand::Columns, ListCommand::Help,
                   ListCommand::Quit},
      .rowColors = r.rowColors,
      .rowAction = r.rowAction,
      .discountSetting = r.discountColumn ? r.document->settingsPrefix() + u"zk"_s : QString(),
      .currencyColumns = r.currencyColumns,
      .columnsOutOfUse = [&r] { return r.document->headerColumnsOutOfUse(); },
  };
  return {.className = r.className(),
          .formName = r.formName(),
          .caption = r.caption,
          .helpFolder = r.document->helpFolder,
          .rights = {.find = r.right(1),
                     .print = r.right(2),
                     .design = r.right(3),
                     .exportPlain = r.right(4),
                     .exportPictures = r.right(5),
                     .columns = r.right(6)},
          .pages = {page}};
}

}  // namespace sd::document
