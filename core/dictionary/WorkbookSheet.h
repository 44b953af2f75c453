#pragma once

#include <QHash>
#include <QString>

namespace sd::dictionary {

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
