/*
 * Works out which stored rows are shown and in what order, without moving the stored values.
 * order_ lists storage indexes by shown row, and sortedOrder() derives it from base_, the unsorted
 * order: filter first, then a stable sort on the ranks of each key. A filter change installs the
 * result through a model reset, a sort through a layout change that carries persistent indexes and
 * the current row along.
 */
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "core/data/RecordSet.h"
#include "core/data/RecordSetColumn.h"

namespace sd::data {
namespace {

QCollator chineseCollator() {
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

// Ranks the items from 1 in the order of `less`, equal items alike:
// rank[item] is the item's rank. Sorts `items`.
template <typename Less>
void rankItems(std::vector<int>& items, std::vector<int>& rank, Less less) {
  // Needs at least one item, since items[0] is read unconditionally. After the sort, equal items
  // are neighbours, so the rank rises only where `less` holds between two of them: the values 5,
  // 7, 5 get the ranks 1, 2, 1.
  std::sort(items.begin(), items.end(), less);
  int r = 1;
  rank[items[0]] = r;
  for (size_t i = 1; i < items.size(); ++i) {
    if (less(items[i - 1], items[i])) ++r;
    rank[items[i]] = r;
  }
}

}  // namespace

std::vector<int> RecordSet::ranks(int column) const {
  const Column& c = *columns_[column];
  const int n = storageSize();
  std::vector<int> rank(n, 0);  // NULL ranks lowest
  std::vector<int> rows;
  rows.reserve(n);
  for (int s = 0; s < n; ++s) {
    if (!c.nulls[s]) rows.push_back(s);
  }
  // A column of NULLs alone, or no rows, ends here, because rankItems() cannot take an empty list.
  if (rows.empty()) return rank;

  const auto assign = [&](auto less) { rankItems(rows, rank, less); };
  switch (c.kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime: assign([&](int a, int b) { return c.ints[a] < c.ints[b]; }); break;
    case FieldKind::Real: assign([&](int a, int b) { return c.reals[a] < c.reals[b]; }); break;
    case FieldKind::Text: {
      // Each distinct text gets one sort key (a column often repeats a few
      // texts), which makes each comparison a byte comparison; the texts
      // are ranked and every row takes its text's rank.
      QHash<QStringView, int> textOf;
      // The views, also those used as hash keys, point into the column's characters, so the column
      // must not change while they are in use.
      std::vector<QStringView> texts;
      // Stays -1 for NULL rows; the last loop skips them, and they keep rank 0.
      std::vector<int> slot(n, -1);
      for (int s : rows) {
        const QStringView text = c.textView(s);
        auto it = textOf.constFind(text);
        if (it == textOf.cend()) {
          it = textOf.insert(text, int(texts.size()));
          texts.push_back(text);
        }
        slot[s] = *it;
      }
      const QCollator collator = chineseCollator();
      std::vector<QCollatorSortKey> keys;
      keys.reserve(texts.size());
      for (const QStringView text : texts) keys.push_back(collator.sortKey(text.toString()));
      std::vector<int> order(texts.size());
      std::iota(order.begin(), order.end(), 0);
      std::vector<int> textRank(texts.size(), 0);
      // Texts that differ only in letter case are separate entries here, but their sort keys
      // compare equal, so they share a rank and the next sort key decides between their rows.
      rankItems(order, textRank, [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
      for (int s : rows) rank[s] = textRank[slot[s]];
      break;
    }
    default:
      assign([&](int a, int b) { return QVariant::compare(c.others[a], c.others[b]) == QPartialOrdering::Less; });
  }
  return rank;
}

int RecordSet::filterColumn() const { return filterTest_ ? fieldIndex(filterField_) : -1; }

// A negative column means no filter applies, and filterTest_ is then not called, as it may be
// empty.
bool RecordSet::kept(int s, int column) const { return column < 0 || filterTest_(columns_[column]->get(s)); }

// Makes the present shown order the new unsorted order, with the hidden rows behind it in their
// former order. With base_ 0, 1, 2, 3 and order_ 3, 1 the result is 3, 1, 0, 2.
void RecordSet::fixShownOrder() {
  std::vector<char> shown(storageSize(), 0);
  for (int s : order_) shown[s] = 1;
  std::vector<int> base = order_;
  for (int s : base_) {
    if (!shown[s]) base.push_back(s);
  }
  base_ = std::move(base);
}

void RecordSet::setRowFilter(const QString& field, RowTest keep) {
  filterField_ = field;
  filterTest_ = std::move(keep);
  applyFilter();
}

void RecordSet::clearRowFilter() {
  if (!isFiltered()) return;
  filterField_.clear();
  filterTest_ = nullptr;
  applyFilter();
}

void RecordSet::applyFilter() {
  beginResetModel();
  order_ = sortedOrder(clientKeys());
  // current_ is a row number in order_, so the old number means nothing once the order is
  // replaced.
  current_ = -1;
  endResetModel();
  moveCurrentTo(0);
}

std::vector<int> RecordSet::sortedOrder(const QList<SortKey>& keys) const {
  std::vector<int> order = base_;
  if (const int column = filterColumn(); column >= 0) {
    order.erase(std::remove_if(order.begin(), order.end(), [&](int s) { return !kept(s, column); }), order.end());
  }
  std::vector<std::vector<int>> rankOf;
  std::vector<bool> descending;
  for (const SortKey& k : keys) {
    const int column = fieldIndex(k.field);
    // A key whose field the record set does not have is skipped; the other keys still sort.
    if (column < 0) continue;
    // Ranking each key once leaves the sort with integer comparisons only.
    rankOf.push_back(ranks(column));
    descending.push_back(k.descending);
  }
  if (rankOf.empty()) return order;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < rankOf.size(); ++k) {
      const int ra = rankOf[k][a];
      const int rb = rankOf[k][b];
      // Descending turns the ranks round, so NULL with its rank 0 comes last; rows equal in every
      // key keep their order from base_.
      if (ra != rb) return descending[k] ? ra > rb : ra < rb;
    }
    return false;
  });
  return order;
}

void RecordSet::applySort(const QList<SortKey>& keys, bool keepPersistent) {
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<int> before = order_;
  order_ = sortedOrder(keys);
  sortKeys_ = keys;
  // Storage index to new row, -1 for rows not shown. An old row is followed through its storage
  // index: if order_ goes from 0, 1, 2 to 2, 0, 1, old row 1 held storage row 1 and is now row 2.
  std::vector<int> position(storageSize(), -1);
  for (int row = 0; row < int(order_.size()); ++row) position[order_[row]] = row;
  if (keepPersistent) {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to << index(position[before[i.row()]], i.column());
    changePersistentIndexList(from, to);
  }
  const int currentBefore = current_;
  if (current_ >= 0) current_ = position[before[current_]];
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  Q_EMIT sortKeysChanged();
  if (current_ != currentBefore) Q_EMIT currentRowChanged(current_);
}

void RecordSet::sortBy(const QList<SortKey>& keys) {
  if (sourceSort_) {
    // The source reads the rows anew in the order of the keys it takes.
    const QList<SortKey> before = sortKeys_;
    const bool ordered = sourceOrdered_;
    // Set before the source is called, so that code running during the call finds the new keys;
    // both values are put back when it declines, and the rows held here are sorted instead.
    sortKeys_ = keys;
    sourceOrdered_ = true;
    if (sourceSort_(keys)) {
      Q_EMIT sortKeysChanged();
      return;
    }
    sortKeys_ = before;
    sourceOrdered_ = ordered;
  }
  sourceOrdered_ = false;
  applySort(keys, true);
}

bool RecordSet::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && moreRows_.pending && moreRows_.pending();
}

void RecordSet::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) moreRows_.read();
}

void RecordSet::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= fieldCount()) {
    // A column outside the fields, such as -1, clears the keys, which brings back the unsorted
    // order.
    sortBy({});
    return;
  }
  sortBy({SortKey{fieldName(column), order == Qt::DescendingOrder}});
}

}  // namespace sd::data
