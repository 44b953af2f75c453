#include "stock/PartnerStockFilterOrder.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

using dictionary::FilterItem;

qsizetype indexOf(const QList<FilterItem>& items, const QString& column) {
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items[i].column == column) return i;
  }
  return -1;
}

std::optional<FilterItem> take(QList<FilterItem>& items, const QString& column) {
  const qsizetype at = indexOf(items, column);
  if (at < 0) return std::nullopt;
  return items.takeAt(at);
}

// Moves the boxes of `columns`, in that order, next to the box of `anchor`
// (after it, or before it with `before`); a box or an anchor the filter
// lacks leaves the boxes where they are.
void place(QList<FilterItem>& items, const QStringList& columns, const QString& anchor, bool before) {
  if (indexOf(items, anchor) < 0) return;
  QList<FilterItem> moved;
  for (const QString& column : columns) {
    if (std::optional<FilterItem> item = take(items, column)) moved << *item;
  }
  qsizetype at = indexOf(items, anchor) + (before ? 0 : 1);
  for (const FilterItem& item : moved) items.insert(at++, item);
}

}  // namespace

dictionary::FilterDescription inPartnerStockOrder(dictionary::FilterDescription filter, bool handlerFirst) {
  for (dictionary::FilterSection& section : filter.sections) {
    QList<FilterItem>& items = section.items;
    place(items, {u"a.jzfs"_s}, u"a.djbh"_s, false);
    place(items, {u"a.jbrbh"_s, u"a.jbrxm"_s}, u"a.wldwmc"_s, false);
    place(items, {u"a.bbmc"_s}, u"a.sfsh"_s, true);
  }
  // The partner stands before the handler on screen; the keyboard takes the
  // handler first.
  if (handlerFirst) filter.tabOrder = {u"a.jbrbh"_s, u"a.jbrxm"_s, u"a.wldwbh"_s, u"a.wldwmc"_s};
  return filter;
}

}  // namespace sd::stock
