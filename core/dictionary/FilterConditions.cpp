/*
 * Turns the values typed into a filter dialog into SQL conditions with "?" placeholders and the
 * list of values bound to them. filterConditions first checks the number and list items and the
 * user-defined column rows, and returns the first refusal before it has written to the caller's
 * lists. Then it goes through the items again: ranges go to rangeCondition, single values to
 * textCondition, and items with `exists` or `anyOf` are collected and written after the others.
 * Placeholders match by position, so conditions and values must be appended in the same order.
 */
#include <algorithm>

#include "core/data/SqlNames.h"
#include "core/data/NumberInput.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FilterDescription.h"
#include "core/dictionary/KindFilter.h"

namespace sd::dictionary {
namespace {

QString sqlColumn(const QString& column) { return data::sqlName(column); }

// The column an item matches: `match` where the key is not the column.
QString matchedColumn(const FilterItem& item) { return item.match.isEmpty() ? item.column : item.match; }

QString escapedPattern(const QString& text) { return QLatin1Char('%') + data::likeLiteral(text) + QLatin1Char('%'); }

// Drops one trailing "%", so the label "人员编号%" is quoted in a message as "人员编号".
QString labelWithoutPercent(const QString& label) {
  return label.endsWith(QLatin1Char('%')) ? label.chopped(1) : label;
}

// An empty text passes. Otherwise it has to parse, be zero or more and not exceed `maximum`,
// unless that is negative: with a maximum of 100, "100" passes while "100.5" and "-1" are refused.
// The key comes apart from the item because a range has two boxes and the refusal names one of
// them.
std::optional<FilterRefusal> checkNumber(const FilterItem& item, const QString& key, const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const std::optional<double> typed = data::parseNumber(text);
  const QString caption = labelWithoutPercent(item.label);
  if (!typed) return FilterRefusal{key, QStringLiteral("您输入的不是小数类型的") + caption + QStringLiteral("!")};
  const double v = *typed;
  if (v < 0) return FilterRefusal{key, caption + QStringLiteral("不能小于零!")};
  if (item.maximum >= 0 && v > item.maximum) {
    return FilterRefusal{key, caption + QStringLiteral("不能大于") + QString::number(item.maximum) + QStringLiteral("!")};
  }
  return std::nullopt;
}

// A list of names begins and ends with its delimiter ("/a/b/", "\a\").
// A KindList whose items stand for values matches the values in `match`.
bool kindListCondition(const FilterItem& item, const QString& column, const QString& text, QString* condition,
                       QVariantList* values) {
  if (!item.itemValues.isEmpty()) {
    return namedValuesCondition(matchedColumn(item), item.items, item.itemValues, text, condition, values);
  }
  return kindFilterCondition(sqlColumn(column), text, condition, values);
}

std::optional<FilterRefusal> checkKindList(const FilterItem& item, const QString& text) {
  QString condition;
  QVariantList values;
  if (kindListCondition(item, matchedColumn(item), text, &condition, &values)) return std::nullopt;
  return FilterRefusal{item.column, labelWithoutPercent(item.label) + QStringLiteral("不规范!")};
}

// The condition of a text item on one column.
void textCondition(const FilterItem& item, const QString& column, const QString& text, QStringList& where,
                   QVariantList& params) {
  if (item.kind == FilterKind::Combo && item.itemsOnly && !item.items.contains(text)) return;
  // The overrides are tried before the kind: related rows first, then the item's own condition,
  // and only then the match on `column`, which an item taking one of these branches leaves unused.
  if (!item.related.isEmpty() && item.kind == FilterKind::Contains) {
    where << item.related.condition(text, params);
    return;
  }
  if (!item.condition.isEmpty() && item.kind == FilterKind::Contains) {
    where << DictionaryStore::patternCondition(item.condition, text, params);
    return;
  }
  // Every "?" of the condition receives the same value, so "a = ? or b = ?" takes it twice. The
  // parentheses keep an "or" inside it from spreading over the neighbouring conditions joined by
  // "and".
  if (!item.condition.isEmpty()) {
    QString value = text;
    if (item.kind == FilterKind::ContainsLiteral) value = escapedPattern(text);
    where << QLatin1Char('(') + item.condition + QLatin1Char(')');
    for (qsizetype n = item.condition.count(QLatin1Char('?')); n > 0; --n) params << value;
    return;
  }
  switch (item.kind) {
    case FilterKind::Contains:
      where << DictionaryStore::containsCondition(column, text, item.shortIndex, params);
      break;
    case FilterKind::ContainsLiteral:
      where << sqlColumn(column) + QStringLiteral("::text ilike ?");
      params << escapedPattern(text);
      break;
    case FilterKind::Number:
      where << sqlColumn(column) + QStringLiteral(" = ?");
      params << data::parseNumber(text).value_or(0);
      break;
    case FilterKind::KindList: {
      QString condition;
      QVariantList values;
      // A malformed list asks for nothing rather than everything.
      if (!kindListCondition(item, column, text, &condition, &values)) {
        where << QStringLiteral("false");
      } else if (!condition.isEmpty()) {
        where << condition;
        params << values;
      }
      break;
    }
    // The code is bound as it stands and the "%" is added in SQL: "0102" finds "0102" and
    // "010203". This relies on the codes below an entry beginning with that entry's code.
    case FilterKind::Subtree:
      where << sqlColumn(column) + QStringLiteral("::text like ? || '%'");
      params << text;
      break;
    default:
      where << sqlColumn(column) + QStringLiteral(" = ?");
      params << text;
      break;
  }
}

// Each bound limits its own side and is written only when it is given. Upper date bounds stop
// before the next midnight, so that a time of day on the last date still counts; numeric bounds
// include both ends.
void rangeCondition(const FilterItem& item, const FilterValues& values, QStringList& where, QVariantList& params) {
  const QString column = sqlColumn(matchedColumn(item));
  if (item.kind == FilterKind::Day || item.kind == FilterKind::Month) {
    const QDate picked = values.dates.value(item.column, QDate::currentDate());
    // Picking 2026-12-17 gives 2026-12-17 up to 2026-12-18 for Day, and 2026-12-01 up to
    // 2027-01-01 for Month. A date missing from `values` was replaced by today above.
    const QDate from = item.kind == FilterKind::Day ? picked : QDate(picked.year(), picked.month(), 1);
    const QDate to = item.kind == FilterKind::Day ? from.addDays(1) : from.addMonths(1);
    where << column + QStringLiteral(" >= ?") << column + QStringLiteral(" < ?");
    params << QDateTime(from, QTime(0, 0)) << QDateTime(to, QTime(0, 0));
    return;
  }
  if (item.kind == FilterKind::DateRange) {
    if (const auto from = values.dates.find(item.column); from != values.dates.end()) {
      where << column + QStringLiteral(" >= ?");
      params << QDateTime(*from, QTime(0, 0));
    }
    if (const auto to = values.dates.find(item.column + kUpperBound); to != values.dates.end()) {
      where << column + QStringLiteral(" < ?");
      params << QDateTime(to->addDays(1), QTime(0, 0));
    }
    return;
  }
  const QString from = values.texts.value(item.column).trimmed();
  const QString to = values.texts.value(item.column + kUpperBound).trimmed();
  double low = data::parseNumber(from).value_or(0);
  double high = data::parseNumber(to).value_or(0);
  // Swaps only when both boxes are filled. An empty box reads as 0 here, so with 50 as the lower
  // bound and no upper one a swap would turn ">= 50" into ">= 0".
  if (!from.isEmpty() && !to.isEmpty() && high < low) std::swap(low, high);
  if (!from.isEmpty()) {
    where << column + QStringLiteral(" >= ?");
    params << low;
  }
  if (!to.isEmpty()) {
    where << column + QStringLiteral(" <= ?");
    params << high;
  }
}

// The items in the order their conditions are asked: that of the boxes,
// except an item asked before another one (conditionBefore).
QList<FilterItem> inConditionOrder(QList<FilterItem> items) {
  // Items whose target is present are taken out first, then put back in front of it. Those naming
  // the same target keep their order: with A and B both before D, the boxes A, B, C, D are asked
  // as C, A, B, D.
  QList<FilterItem> moved;
  for (qsizetype i = 0; i < items.size();) {
    const QString before = items[i].conditionBefore;
    const bool found = !before.isEmpty() && std::any_of(items.cbegin(), items.cend(), [&before](const FilterItem& o) {
      return o.column == before;
    });
    if (found) {
      moved << items.takeAt(i);
    } else {
      ++i;
    }
  }
  for (const FilterItem& item : std::as_const(moved)) {
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (items[i].column != item.conditionBefore) continue;
      items.insert(i, item);
      break;
    }
  }
  return items;
}

}  // namespace

QList<FilterItem> FilterDescription::items() const {
  QList<FilterItem> list;
  for (const FilterSection& s : sections) list << s.items;
  return list;
}

std::optional<FilterRefusal> filterConditions(const FilterDescription& description, const FilterValues& values,
                                              QStringList& where, QVariantList& params) {
  const QList<FilterItem> items = inConditionOrder(description.items());
  for (const FilterItem& item : items) {
    if (!item.isShown()) continue;
    if (item.kind == FilterKind::Number) {
      if (auto r = checkNumber(item, item.column, values.texts.value(item.column).trimmed())) return r;
    } else if (item.kind == FilterKind::NumberRange) {
      for (const QString& key : {item.column, item.column + kUpperBound}) {
        if (auto r = checkNumber(item, key, values.texts.value(key).trimmed())) return r;
      }
    } else if (item.kind == FilterKind::KindList) {
      if (auto r = checkKindList(item, values.texts.value(item.column))) return r;
    }
  }
  // The frame's rows come last, after the boxes above them.
  QStringList customWhere;
  QVariantList customParams;
  if (description.customColumns.shown) {
    if (auto r = customColumnConditions(description.customColumns, values.custom, customWhere, customParams)) return r;
  }
  QList<const FilterItem*> group;
  QStringList statements;  // of the `exists` items, in the order first filled
  // The pointers in `group` and `inside` point into `items`, which stays unchanged until the
  // function returns. QMap sorts its keys, hence the separate list for the order of the
  // statements.
  QMap<QString, QList<const FilterItem*>> inside;
  for (const FilterItem& item : items) {
    if (!item.isShown()) continue;
    // Ranges come before the test for empty text, since their values can lie in `dates` or under
    // the upper bound's key alone.
    if (item.kind == FilterKind::NumberRange || item.kind == FilterKind::DateRange || item.kind == FilterKind::Day ||
        item.kind == FilterKind::Month) {
      rangeCondition(item, values, where, params);
      continue;
    }
    const QString text = values.texts.value(item.column);
    if (text.isEmpty()) continue;
    if (!item.anyOf.isEmpty()) {
      group << &item;
      continue;
    }
    if (!item.exists.isEmpty()) {
      if (!inside.contains(item.exists)) statements << item.exists;
      inside[item.exists] << &item;
      continue;
    }
    textCondition(item, matchedColumn(item), text, where, params);
  }
  for (const QString& statement : std::as_const(statements)) {
    QStringList all;
    for (const FilterItem* item : inside.value(statement)) {
      textCondition(*item, matchedColumn(*item), values.texts.value(item->column), all, params);
    }
    where << QStringLiteral("exists (") + statement + QStringLiteral(" and ") + all.join(QStringLiteral(" and ")) +
                 QLatin1Char(')');
  }
  if (!group.isEmpty()) {
    QStringList anySlot;
    // Each slot binds the texts again: a code and a name over four slots give "(code1 and name1)
    // or (code2 and name2)" and so on, with both texts bound once a slot. The first item's list
    // sets the number of slots, so the lists in the group need the same length.
    for (qsizetype slot = 0; slot < group.first()->anyOf.size(); ++slot) {
      QStringList both;
      for (const FilterItem* item : group) textCondition(*item, item->anyOf.value(slot), values.texts.value(item->column), both, params);
      anySlot << QStringLiteral("(") + both.join(QStringLiteral(" and ")) + QStringLiteral(")");
    }
    where << QStringLiteral("(") + anySlot.join(QStringLiteral(" or ")) + QStringLiteral(")");
  }
  where << customWhere;
  params << customParams;
  return std::nullopt;
}

}  // namespace sd::dictionary
