#include "core/dictionary/DictionaryDescriptor.h"

#include "core/data/SqlNames.h"

namespace sd::dictionary {

QList<DictionaryColumn> DictionaryDescriptor::gridColumns() const {
  if (!columns.isEmpty()) return columns;
  return {{nameColumn, nameLabel, 150}};
}

QString DictionaryDescriptor::entryCaption(const QString& mode) const {
  if (mode == kAddMode) return QStringLiteral("添加") + caption;
  if (mode == kUpdateMode) return QStringLiteral("修改") + caption;
  return QStringLiteral("查看") + caption;
}

QString DictionaryDescriptor::selectSql(const QString& condition) const {
  data::requireSqlIdentifier(table);
  QString sql = QStringLiteral("select * from ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  return sql + QStringLiteral(" order by ") + orderByText();
}

QString DictionaryDescriptor::listSql(bool limited) const {
  QString sql = selectSql({});
  if (limited) sql += QStringLiteral(" limit ") + QString::number(listLimit);
  return sql;
}

}  // namespace sd::dictionary
