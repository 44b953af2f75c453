#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/db/Connection.h"

namespace sd::grid {

class DataGrid;

// A grid's saved layout, one row of sp_jmwgxslb per grid, keyed by the form
// name (plus a suffix for a further grid of the form: "sp_cgjhgl_frmmx"). The
// layout text lists the columns in display order, each as ";" + field + "/"
// + width in five digits + "1" shown or "0" hidden:
// ";spbh/000801;spmc/001500".
struct LayoutEntry {
  QString field;
  int width = 0;
  bool shown = true;
  friend bool operator==(const LayoutEntry&, const LayoutEntry&) = default;
};

QString layoutText(const QList<LayoutEntry>& entries);
// The grid's columns as they are now.
QList<LayoutEntry> gridLayout(const DataGrid& grid);

// Applies a layout text: widths of the columns it names, hidden where it says
// "0" (unless keepVisibility: entry forms keep their own), then the named
// columns in its order first, the others after them in their order; names the
// grid does not have are skipped. No frozen columns, then the first two
// frozen when four or more columns are shown. False for a damaged text (the
// grid is then partly changed).
bool applyLayoutText(DataGrid& grid, const QString& text, bool keepVisibility);

// The frozen columns of a grid without a stored layout: the first two when
// four or more columns are shown, else none.
void freezeByRule(DataGrid& grid);

// The stored text of a key; nothing when there is no row. Throws db::DbError.
std::optional<QString> storedGridLayout(const db::Connection& conn, const QString& layoutKey);
// Reads the key's layout and applies it (a grid without a stored layout only
// gets its frozen columns). False on any error, without a message: the
// caller reports kGridLayoutFailed.
bool loadGridLayout(const db::Connection& conn, const QString& layoutKey, DataGrid& grid, bool keepVisibility);
// The stored texts of several keys, read in one statement, by the key in
// lower case. Throws db::DbError.
QHash<QString, QString> storedGridLayouts(const db::Connection& conn, const QStringList& keys);
// Whether applyLayoutText() reads the whole text for a grid of these
// columns (false: it would find the text damaged).
bool layoutTextReadable(const QStringList& columns, const QString& text);
// Stores a layout under a key with the caption of its window; the last store
// of a key wins. Throws db::DbError.
void saveGridLayout(const db::Connection& conn, const QString& layoutKey, const QString& layoutTitle,
                    const QString& text);
// Deletes a key's layout, so the grid opens in its design layout again.
// Throws db::DbError.
void deleteGridLayout(const db::Connection& conn, const QString& layoutKey);

}  // namespace sd::grid
