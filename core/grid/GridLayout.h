#pragma once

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

// The stored text of a key; nothing when there is no row. Throws db::DbError.
std::optional<QString> storedGridLayout(const db::Connection& conn, const QString& layoutKey);
// Reads the key's layout and applies it (a grid without a stored layout only
// gets its frozen columns). False on any error, without a message: the
// caller reports kGridLayoutFailed.
bool loadGridLayout(const db::Connection& conn, const QString& layoutKey, DataGrid& grid, bool keepVisibility);
// The same for several grids of one window, their layouts read in one
// statement: each grid is given its key's layout, in order. False when the
// layouts cannot be read or one of them is damaged (the grids after it keep
// their designed columns).
bool loadGridLayouts(const db::Connection& conn, const QList<std::pair<QString, DataGrid*>>& grids,
                     bool keepVisibility);
// Stores a layout under a key with the caption of its window; the last store
// of a key wins. Throws db::DbError.
void saveGridLayout(const db::Connection& conn, const QString& layoutKey, const QString& layoutTitle,
                    const QString& text);
// Deletes a key's layout, so the grid opens in its design layout again.
// Throws db::DbError.
void deleteGridLayout(const db::Connection& conn, const QString& layoutKey);

}  // namespace sd::grid
