#pragma once

#include <QList>
#include <QWidget>

#include "core/dictionary/CustomColumnFilter.h"

class QComboBox;
class QTableWidget;

namespace sd::dictionary {

// The frame of user-defined goods columns (Tsp_sp_zdyl_find_frm) that filter
// dialogs place under their boxes: a grid with one row per column, its
// caption "列名称" (read-only; "%" marks a part-of-the-text match) and its
// value "列内容" in a drop-down box that takes typed text and offers an empty
// entry and the column's common values. Rows are neither added nor removed
// by the operator.
class CustomColumnFrame : public QWidget {
  Q_OBJECT
 public:
  explicit CustomColumnFrame(QWidget* parent = nullptr);

  // Replaces the rows; their values start empty.
  void setRows(const QList<CustomColumnRow>& rows);
  // The rows with what their boxes hold now.
  QList<CustomColumnRow> rows() const;
  int rowCount() const { return static_cast<int>(rows_.size()); }

  QTableWidget* grid() const { return grid_; }
  // The value box of a row; null when there is none.
  QComboBox* valueBox(int row) const { return boxes_.value(row); }
  QComboBox* valueBox(const QString& code) const;
  const QList<QComboBox*>& valueBoxes() const { return boxes_; }

  void setValueWidth(int width);
  // Shows the row of a column code and puts the focus into its value.
  void focusValue(const QString& code);

 private:
  QTableWidget* grid_;
  QList<CustomColumnRow> rows_;
  QList<QComboBox*> boxes_;
};

}  // namespace sd::dictionary
