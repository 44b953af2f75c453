/*
 * Turns the column layout of a grid into a text and back, and keeps such texts in the table
 * sp_jmwgxslb. gridLayout() and layoutText() produce the text for saveGridLayout();
 * loadGridLayout() reads it and hands it to applyLayoutText(). Both applyLayoutText() and
 * layoutTextReadable() read widths through widthAt(), so they agree on what counts as damaged.
 */
#include "core/grid/GridLayout.h"

#include <QHash>

#include "core/data/SqlNames.h"
#include "core/grid/DataGrid.h"

namespace sd::grid {
namespace {

constexpr int kWidthDigits = 5;
constexpr int kMaxWidth = 99999;

}  // namespace

void freezeByRule(DataGrid& grid) {
  grid.setFrozenColumns(grid.shownColumnCount() >= 4 ? 2 : 0);
}

QString layoutText(const QList<LayoutEntry>& entries) {
  QString text;
  for (const LayoutEntry& e : entries) {
    // The width is clamped and padded because widthAt() reads exactly five characters: 80 becomes
    // "00080" and 123456 becomes "99999".
    text += QLatin1Char(';') + e.field + QLatin1Char('/') +
            QStringLiteral("%1").arg(std::clamp(e.width, 0, kMaxWidth), kWidthDigits, 10, QLatin1Char('0')) +
            QLatin1Char(e.shown ? '1' : '0');
  }
  return text;
}

QList<LayoutEntry> gridLayout(const DataGrid& grid) {
  QList<LayoutEntry> entries;
  for (const QString& field : grid.columns()) {
    entries.append(LayoutEntry{field, grid.fieldWidth(field), grid.isColumnShown(field)});
  }
  return entries;
}

namespace {

// Where the width of `field` starts in a layout text: -1 when the text does
// not name it, -2 when its width cannot be read.
qsizetype widthAt(const QString& text, const QString& field, int* width) {
  // The separators on both sides keep "bh" from matching inside "spbh".
  const QString marker = QLatin1Char(';') + field + QLatin1Char('/');
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0) return -1;
  const qsizetype from = at + marker.size();
  // The shown flag after the digits must exist too. In ";spbh/000801" the width starts at 6 and
  // the flag stands at 11, within the 12 characters; without the flag the text counts as damaged.
  if (from + kWidthDigits >= text.size()) return -2;
  bool ok = false;
  *width = text.mid(from, kWidthDigits).toInt(&ok);
  if (!ok || *width < 0) return -2;
  return from;
}

}  // namespace

bool layoutTextReadable(const QStringList& columns, const QString& text) {
  int width = 0;
  for (const QString& field : columns) {
    // A column the text does not name (-1) is no damage; applyLayoutText() leaves its width and
    // visibility alone.
    if (widthAt(text, field, &width) == -2) return false;
  }
  return true;
}

bool applyLayoutText(DataGrid& grid, const QString& text, bool keepVisibility) {
  // Freezing is taken off before columns are hidden and moved, and set at the end from the number
  // then shown. A return on damaged text leaves it off.
  grid.setFrozenColumns(0);
  for (const QString& field : grid.columns()) {
    int width = 0;
    const qsizetype from = widthAt(text, field, &width);
    if (from == -1) continue;
    if (from == -2) return false;
    grid.setOperatorWidth(field, width);
    // "1" does not bring back a column that is already hidden; it merely leaves the visibility as
    // it is.
    if (!keepVisibility && text.at(from + kWidthDigits) == QLatin1Char('0')) grid.setColumnShown(field, false);
  }

  int position = 0;
  for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString field = entry.section(QLatin1Char('/'), 0, 0);
    // Unknown names use up no position: for "a", "x", "b" with no column "x", "a" goes to 0 and
    // "b" to 1.
    if (!grid.hasColumn(field)) continue;
    grid.moveColumnTo(field, position++);
  }
  freezeByRule(grid);
  return true;
}

std::optional<QString> storedGridLayout(const db::Connection& conn, const QString& layoutKey) {
  const auto row =
      conn.queryOne(QStringLiteral("select nr from sp_jmwgxslb where jmbh = ? limit 1"), {layoutKey});
  if (!row) return std::nullopt;
  return row->value(0).toString();
}

bool loadGridLayout(const db::Connection& conn, const QString& layoutKey, DataGrid& grid, bool keepVisibility) {
  try {
    grid.setFrozenColumns(0);
    const std::optional<QString> text = storedGridLayout(conn, layoutKey);
    // A stored but empty text is applied like another: it names no column, so just the freezing
    // rule takes effect.
    if (text) return applyLayoutText(grid, *text, keepVisibility);
    freezeByRule(grid);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QHash<QString, QString> storedGridLayouts(const db::Connection& conn, const QStringList& keys) {
  QHash<QString, QString> stored;
  for (const db::Row& r : conn.query(QStringLiteral("select jmbh, nr from sp_jmwgxslb where jmbh = any(?::citext[])"),
                                     {data::textArrayLiteral(keys)})) {
    // Look-ups in the result need the key in lower case, and a key without a row has no entry.
    stored.insert(r.value(0).toString().toLower(), r.value(1).toString());
  }
  return stored;
}

void saveGridLayout(const db::Connection& conn, const QString& layoutKey, const QString& layoutTitle,
                    const QString& text) {
  // Insert and update are one statement, so callers need not check for an existing row. The
  // conflict clause relies on a unique jmbh.
  conn.exec(QStringLiteral("insert into sp_jmwgxslb (jmbh, jmmc, nr) values (?, ?, ?) "
                           "on conflict (jmbh) do update set jmmc = excluded.jmmc, nr = excluded.nr"),
            {layoutKey, layoutTitle, text});
}

void deleteGridLayout(const db::Connection& conn, const QString& layoutKey) {
  conn.exec(QStringLiteral("delete from sp_jmwgxslb where jmbh = ?"), {layoutKey});
}

}  // namespace sd::grid
