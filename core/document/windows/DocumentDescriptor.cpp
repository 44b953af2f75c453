/*
 * Turns the constant description of a document kind into what its windows use: SQL text for
 * headers and lines, right codes for buttons, and line sets with their defaults filled in.
 * Statements over the header table carry the number prefix condition, while line statements select
 * by document number. lineSets() is the common source for the line side: linesSql() and
 * exportsPictures() go through it, and the latter decides how the button rights are numbered.
 * Results are computed anew on each call, and lookups return pointers into the descriptor's own
 * lists.
 */
#include "core/document/windows/DocumentDescriptor.h"

#include "core/data/SqlNames.h"
#include "core/session/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString numberPrefixCondition(const DocumentKind& kind, const QString& alias) {
  // Numbers are drawn in capitals; the comparison of the number's first
  // letters reads the index on them.
  const QString column = alias.isEmpty() ? u"djbh"_s : alias + u".djbh"_s;
  // For alias "a" and a two-letter prefix XY this gives left(a.djbh::text, 2) = 'XY'; the length
  // follows the prefix, so kinds may have prefixes of different lengths.
  return u"left("_s + column + u"::text, "_s + QString::number(kind.prefix.size()) + u") = '"_s +
         kind.prefix.toString() + u"'"_s;
}

QString DocumentDescriptor::prefixCondition(const QString& alias) const { return numberPrefixCondition(*kind, alias); }

QList<ListButtonRight> listButtonRights(bool pictures) {
  using B = ListButton;
  // The position in this table decides the code, so inserting or moving a button renumbers those
  // after it. Audit has to stay fifth, because auditRight() asks for "k5" directly.
  const std::pair<ListButton, QString> buttons[] = {
      {B::Add, u"添加"_s},   {B::Edit, u"修改"_s},        {B::Delete, u"删除"_s},         {B::FindAndView, u"查询与查看"_s},
      {B::Audit, u"审核"_s}, {B::Unaudit, u"反审"_s},     {B::Void, u"作废"_s},           {B::Print, u"打印"_s},
      {B::Design, u"设计"_s}, {B::Export, u"导出"_s},     {B::ExportPictures, u"导出(有图)"_s},
      {B::Settings, u"设置"_s}, {B::Columns, u"网格列"_s}};
  QList<ListButtonRight> rights;
  for (const auto& [button, caption] : buttons) {
    // Skipped before a number is taken, so no gap is left: Settings is l3 with the picture export
    // and l2 without it.
    if (button == B::ExportPictures && !pictures) continue;
    const qsizetype n = rights.size();
    // n counts the rights already added: 0 gives k1, 8 gives k9, and 9 starts the second series at
    // l1.
    const QString code = n < 9 ? u"k"_s + QString::number(n + 1) : u"l"_s + QString::number(n - 8);
    rights << ListButtonRight{button, code, caption};
  }
  return rights;
}

// One set with goods is enough, even if the others carry none.
bool DocumentDescriptor::exportsPictures() const {
  for (const DocumentLines& set : lineSets()) {
    if (set.carriesGoods()) return true;
  }
  return false;
}

QString DocumentDescriptor::buttonRight(ListButton button) const {
  for (const ListButtonRight& r : listButtonRights(exportsPictures())) {
    if (r.button == button) return right(r.code);
  }
  return {};
}

QString DocumentDescriptor::headerSql(const QString& condition, int limit) const {
  // The table name is joined into the text and cannot be a bound value, so it is checked first.
  data::requireSqlIdentifier(headerTable());
  QString sql = u"select * from "_s + headerTable() + u" where "_s + prefixCondition();
  // The condition is added without parentheses. One with an "or" at its top level must bring its
  // own, or it would list documents outside the prefix.
  if (!condition.isEmpty()) sql += u" and "_s + condition;
  sql += u" order by id desc"_s;
  if (limit > 0) sql += u" limit "_s + QString::number(limit);
  return sql;
}

QString DocumentLines::fieldCaption(const QString& field) const {
  for (const grid::GridColumn& c : shape->entryColumns) {
    if (c.field.compare(field, Qt::CaseInsensitive) == 0) return c.title;
  }
  return field;
}

QString DocumentLines::linesSql(bool none) const { return linesSql(none, u"a.*"_s); }

QString DocumentLines::linesSql(bool none, const QString& select) const {
  data::requireSqlIdentifier(table);
  // The variant listing no line has no placeholder, so it takes no bound value.
  const QString where = none ? u"1 = 2"_s : u"a.djbh = ?"_s;
  if (!carriesGoods()) return u"select "_s + select + u" from "_s + table + u" as a where "_s + where + u" order by a.id"_s;
  // The left join keeps lines whose goods code has no row in sp_spb. The custom column list
  // follows the select list directly, so it must bring its own leading comma when it is not empty.
  return u"select "_s + select + u" "_s + session::customColumnSelectList() + u" from "_s + table +
         u" as a left join sp_spb as hh on a.spbh = hh.spbh where "_s + where + u" order by a.id"_s;
}

QString DocumentDescriptor::linesSql(bool none) const { return lineSets().first().linesSql(none); }

// Works on copies, so the descriptor keeps its blanks and the defaults are derived again on each
// call.
QList<DocumentLines> DocumentDescriptor::lineSets() const {
  const HeaderBox* warehouse = box(HeaderRole::Warehouse);
  const QString firstWarehouse = warehouse ? warehouse->source : QString();
  QList<DocumentLines> sets;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    DocumentLines set = lines.at(i);
    // The catalogue's caption is taken only along with its table; a set that names its own table
    // keeps its caption even when empty. All sets after the first share the second line table
    // unless they name one.
    if (set.table.isEmpty()) {
      set.table = (i == 0 ? kind->lineTable : kind->secondLineTable).toString();
      if (set.caption.isEmpty()) set.caption = (i == 0 ? kind->linesName : kind->secondLinesName).toString();
    }
    // The kind can make a set required, but a set cannot opt out of the kind's rule.
    set.required = set.required || kind->linesRequired;
    if (set.layoutKey.isEmpty()) {
      // The number is padded to two digits: for the code cgjh the second set gets
      // "sp_cgjhgl_frmmx02".
      set.layoutKey = i == 0 ? lineLayoutKey() : lineLayoutKey() + u"%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    if (set.warehouseColumn.isEmpty()) set.warehouseColumn = firstWarehouse;
    // Numbers are added only while all the names are still the defaults. A set that changes a
    // single name gets none, so it must itself set every name that has to differ from the first
    // set's.
    if (i > 0 && set.names == LineBarNames{}) {
      const QString number = QString::number(i + 1);
      for (QString* name : {&set.names.codeBox, &set.names.barcodeBox, &set.names.addButton, &set.names.deleteButton,
                            &set.names.deleteAllButton, &set.names.goodsButton, &set.names.otherButton,
                            &set.names.otherMenu, &set.names.grid}) {
        *name += number;
      }
    }
    sets << set;
  }
  return sets;
}

// The pointer refers to an element of `header` and is valid only while that list is unchanged.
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
  // The lines condition is tested first and can refuse on its own; with no column named, passing
  // it is enough. Values are compared case-sensitively after trimming `other`.
  if ((lines == LinesCondition::Some && !hasLines) || (lines == LinesCondition::None && hasLines)) return false;
  return column.isEmpty() || values.contains(other.trimmed());
}

QStringList DocumentDescriptor::headerColumnsOutOfUse() const {
  QStringList columns;
  for (const HeaderBox& b : header) {
    // used() is asked on each call, so the answer follows the current settings.
    if (!b.used()) columns << b.column;
  }
  return columns;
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
  // Without a voucher item in the settings, the automatic voucher's own name stands in for the
  // caption.
  const SettingItem* item = setting(SettingKind::Voucher);
  return (item ? item->caption : voucher.name) + u"管理"_s;
}

}  // namespace sd::document
