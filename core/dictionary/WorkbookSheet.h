#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace sd::dictionary {

// One row of a worksheet as the texts a user sees, trimmed: its number (from
// 1, as the sheet shows it) and the cells that hold a text, in column order.
struct WorkbookRow {
  struct Cell {
    int column = 0;
    QString text;
  };
  int number = 0;
  QList<Cell> cells;

  // The text of a cell; null when the row holds none in that column.
  QString cell(int column) const;
  // Stores a cell's text, trimmed; an empty text stores nothing and drops
  // an earlier text of the column.
  void setCell(int column, const QString& text);
};

// The cells of one worksheet as the texts a user sees, trimmed. Rows and
// columns count from 1 as the sheet shows them; the sheet's size is the last
// row and the last column that hold a non-empty text (its used range).
class WorkbookSheet {
 public:
  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }
  // The text of a cell; empty outside the used range.
  QString cell(int row, int column) const;
  // Stores a cell's text, trimmed; an empty text stores nothing.
  void setCell(int row, int column, const QString& text);
  // The cells of one row.
  WorkbookRow row(int row) const;

 private:
  static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

  QHash<quint64, QString> cells_;
  int rows_ = 0;
  int columns_ = 0;
};

// A number as the sheet shows it in its general format: whole numbers without
// decimals ("12", not "12.0"), others with up to 15 significant digits.
QString workbookNumberText(double value);

}  // namespace sd::dictionary
