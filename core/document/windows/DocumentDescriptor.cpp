#include "core/document/windows/DocumentDescriptor.h"

#include "core/data/SqlNames.h"
#include "core/session/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString numberPrefixCondition(const DocumentKind& kind, const QString& alias) {
  // Numbers are drawn in capitals; the comparison of the number's first
  // letters reads the index on them.
  const QString column = alias.isEmpty() ? u"djbh"_s : alias + u".djbh"_s;
  return u"left("_s + column + u"::text, "_s + QString::number(kind.prefix.size()) + u") = '"_s +
         kind.prefix.toString() + u"'"_s;
}

QString DocumentDescriptor::prefixCondition(const QString& alias) const { return numberPrefixCondition(*kind, alias); }

QString DocumentDescriptor::headerSql(const QString& condition, int limit) const {
  data::requireSqlIdentifier(headerTable());
  QString sql = u"select * from "_s + headerTable() + u" where "_s + prefixCondition();
  if (!condition.isEmpty()) sql += u" and "_s + condition;
  sql += u" order by id desc"_s;
  if (limit > 0) sql += u" limit "_s + QString::number(limit);
  return sql;
}

QString DocumentDescriptor::linesSql(bool none) const {
  data::requireSqlIdentifier(lineTable());
  return u"select a.* "_s + session::customColumnSelectList() + u" from "_s + lineTable() +
         u" as a left join sp_spb as hh on a.spbh = hh.spbh where "_s + (none ? u"1 = 2"_s : u"a.djbh = ?"_s) +
         u" order by a.id"_s;
}

const HeaderBox* DocumentDescriptor::box(HeaderRole role) const {
  for (const HeaderBox& b : header) {
    if (b.role == role) return &b;
  }
  return nullptr;
}

QList<const HeaderBox*> DocumentDescriptor::boxes(HeaderRole role) const {
  QList<const HeaderBox*> found;
  for (const HeaderBox& b : header) {
    if (b.role == role) found << &b;
  }
  return found;
}

bool ShownWhen::holds(const QString& other, bool hasLines) const {
  if ((lines == LinesCondition::Some && !hasLines) || (lines == LinesCondition::None && hasLines)) return false;
  return column.isEmpty() || values.contains(other.trimmed());
}

QStringList DocumentDescriptor::headerColumnsOutOfUse() const {
  QStringList columns;
  for (const HeaderBox& b : header) {
    if (!b.used()) columns << b.column;
  }
  return columns;
}

void DocumentDescriptor::setLines(const LineShape& shape) {
  lineShape = &shape;
  lineColumns = shape.listColumns;
  entryLineColumns = shape.entryColumns;
}

const HeaderBox* DocumentDescriptor::boxOfColumn(const QString& column) const {
  for (const HeaderBox& b : header) {
    if (b.column.compare(column, Qt::CaseInsensitive) == 0) return &b;
  }
  return nullptr;
}

const SettingItem* DocumentDescriptor::setting(SettingKind kind) const {
  for (const SettingItem& item : settings) {
    if (item.kind == kind) return &item;
  }
  return nullptr;
}

QString DocumentDescriptor::paymentGroupCaption() const {
  const SettingItem* item = setting(SettingKind::Voucher);
  return (item ? item->caption : voucher.name) + u"管理"_s;
}

}  // namespace sd::document
