/*
 * Words the values of a filter as lines of text, computed from the two arguments alone.
 * filterSummary walks the shown items in order and hands them to itemLine, which picks the value
 * by the item's kind and answers an empty string when nothing is asked for; such lines are
 * dropped. Rows of custom columns follow when the description shows them.
 */
#include "core/dictionary/FilterSummary.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::dictionary {
namespace {

const QString kDateFormat = u"yyyy-MM-dd"_s;
const QString kTo = u" 至 "_s;

QString caption(const QString& label) { return label.endsWith(u'%') ? label.chopped(1) : label; }

QString line(const QString& label, const QString& value) { return caption(label) + u": "_s + value; }

// "/a/b/" and "\a\b\" name several; anything else is one plain name.
QString namesText(const QString& text) {
  for (const QChar delimiter : {u'/', u'\\'}) {
    // The size test keeps a lone "/" a plain name, since one character both starts and ends with
    // itself. "/a/b/" splits into a and b and gives "a、b".
    if (text.size() < 2 || !text.startsWith(delimiter) || !text.endsWith(delimiter)) continue;
    const QString names = text.split(delimiter, Qt::SkipEmptyParts).join(u"、"_s);
    return delimiter == u'\\' ? u"除 "_s + names + u" 以外"_s : names;
  }
  return text;
}

QString flagText(const QString& text) {
  if (text.compare(u"Y"_s, Qt::CaseInsensitive) == 0) return u"是"_s;
  if (text.compare(u"N"_s, Qt::CaseInsensitive) == 0) return u"否"_s;
  return text;
}

// "a 至 b", or one bound alone: "a 起", "至 b".
QString rangeText(const QString& from, const QString& to) {
  if (!from.isEmpty() && !to.isEmpty()) return from + kTo + to;
  // Expects at least one bound: the callers return before this when both are missing.
  return from.isEmpty() ? u"至 "_s + to : from + u" 起"_s;
}

QString dateText(const QDate& date) { return date.toString(kDateFormat); }

// The line of one item, or nothing when it asks for nothing.
QString itemLine(const FilterItem& item, const FilterValues& values) {
  switch (item.kind) {
    case FilterKind::Day:
    case FilterKind::Month: {
      const QDate picked = values.dates.value(item.column);
      if (!picked.isValid()) return {};
      if (item.kind == FilterKind::Day) return line(item.label, dateText(picked));
      // Counting from the first day makes the month's end come out right: 2026-02-17 gives
      // 2026-02-01, a month on is 2026-03-01, and a day back is 2026-02-28.
      const QDate first(picked.year(), picked.month(), 1);
      return line(item.label, first.toString(u"yyyy年MM月"_s) + u" ("_s + dateText(first) + kTo +
                                  dateText(first.addMonths(1).addDays(-1)) + u')');
    }
    case FilterKind::DateRange: {
      const QDate from = values.dates.value(item.column);
      const QDate to = values.dates.value(item.column + kUpperBound);
      if (!from.isValid() && !to.isValid()) return {};
      return line(item.label, rangeText(from.isValid() ? dateText(from) : QString(), to.isValid() ? dateText(to) : QString()));
    }
    case FilterKind::NumberRange: {
      const QString from = values.texts.value(item.column).trimmed();
      const QString to = values.texts.value(item.column + kUpperBound).trimmed();
      if (from.isEmpty() && to.isEmpty()) return {};
      // The unit goes only on a filled bound; added to an empty one it would make rangeText take
      // that bound as given.
      return line(item.label, rangeText(from.isEmpty() ? from : from + item.unit, to.isEmpty() ? to : to + item.unit));
    }
    default: break;
  }
  const QString text = values.texts.value(item.column);
  if (text.isEmpty()) return {};
  switch (item.kind) {
    case FilterKind::Flag: return line(item.label, flagText(text));
    case FilterKind::KindList: return line(item.label, namesText(text));
    // Falls back to the text itself when no shown name is recorded for the column.
    case FilterKind::Subtree: return line(item.label, values.shown.value(item.column, text));
    case FilterKind::Choice: {
      // The values and their labels run in parallel, so the position of the value finds its label.
      // A value that is not listed (-1), or has no label at its position, is shown as it stands.
      const qsizetype i = item.itemValues.indexOf(text);
      return line(item.label, i >= 0 && i < item.items.size() ? item.items[i] : text);
    }
    default: return line(item.label, text);
  }
}

}  // namespace

QStringList filterSummary(const FilterDescription& description, const FilterValues& values) {
  QStringList lines;
  for (const FilterItem& item : description.items()) {
    if (!item.isShown()) continue;
    if (const QString l = itemLine(item, values); !l.isEmpty()) lines << l;
  }
  if (description.customColumns.shown) {
    for (const CustomColumnRow& row : values.custom) {
      // A value of blanks alone counts as empty.
      if (!row.value.trimmed().isEmpty()) lines << line(row.caption, row.value.trimmed());
    }
  }
  return lines;
}

}  // namespace sd::dictionary
