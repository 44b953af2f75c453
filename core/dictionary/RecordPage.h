#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/data/LineSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/FieldDescription.h"
#include "core/grid/GridColumn.h"

class QGridLayout;
class QPushButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

class FieldForm;

// What a page of side rows of an entry form is made of (the barcodes or the
// units of a goods item): the rows of `table` whose `keyColumn` holds the
// owner's code, the grid that lists them and the boxes of one row.
struct RecordPageDescriptor {
  QString caption;    // 多条码: the tab, and the start of "多条码没有保存!"
  QString table;      // sp_sp_txmb
  QString keyColumn;  // spbh
  // The rows of one owner (one bound value: the code), which may add shown
  // columns that are not stored (a partner's name), and the same without rows.
  QString selectSql;
  QString emptySql;
  QString layoutKey;  // sp_sp_frmdtxm
  QList<grid::GridColumn> columns;
  QList<FieldDescription> fields;
  // What a row writes besides the owner's code.
  QStringList storedColumns;
  // A second row with the same text in this column (letter case ignored):
  // `duplicateQuestion` asks whether to keep both, or `duplicateRefusal`
  // refuses it. The texts may hold "%1" for the value.
  QString duplicateColumn = {};
  QString duplicateQuestion = {};
  QString duplicateRefusal = {};
  // Label/box pairs a line of the edit panel; FieldForm::kOneLine: the boxes
  // on one line under their captions.
  int boxColumns = 1;
  bool gridBelow = false;  // the grid under the boxes rather than at their right

  QString unsavedMessage() const { return caption + QStringLiteral("没有保存!"); }
};

// A page of side rows held in memory inside an entry form: "添加&N" "修改&E"
// "删除&D" "保存&S" "取消&C" over the boxes of one row, and a read-only grid
// of the rows whose current row the boxes show while browsing. "保存&S"
// checks the boxes (and the member's own checks) and puts the row into the
// page; nothing reaches the table until the form saves (saveTo, inside its
// transaction). A member subclasses it for checks and presets of its own.
//
// The rows are held from the start; the widgets (grid, buttons, boxes) are
// built when the page is first shown or one of them is asked for, so that a
// form opening on another page pays for none of them. A page built after its
// form was made read-only (grid::setFormReadOnly) is made read-only too.
class RecordPage : public QWidget {
  Q_OBJECT
 public:
  explicit RecordPage(const RecordPageDescriptor& descriptor, QWidget* parent = nullptr);
  ~RecordPage() override;

  const RecordPageDescriptor& descriptor() const { return d_; }

  // Arranges the grid (its saved layout) once it is built: at once when it
  // is built already.
  void arrangeGrid(std::function<void(grid::DataGrid&)> arrange);
  // The saved layouts of the pages' grids (by their descriptors' layout
  // keys), read in one statement, each applied when its grid is built (the
  // columns' visibility stays the page's own).
  // False when they cannot be read or one of them is damaged (the pages
  // after it keep their designed columns), without a message.
  static bool loadGridLayouts(const db::Connection& conn, const QList<RecordPage*>& pages);

  // The rows of an owner (none for an empty code), browsing. Throws; when a
  // list of the boxes could not be read, `failure` (when given) holds its
  // own message.
  // `lists`, when given, keeps the lists read for the boxes, so that pages
  // loaded together read a list once (FieldForm::readItems).
  void load(const db::Connection& conn, const QString& code, QString* failure = nullptr,
            QHash<QString, QStringList>* lists = nullptr);
  // Drops every row (a new owner).
  void clear();
  // The rows of owner `code` as new rows of the page (a copy for a new
  // owner). Throws.
  void copyFrom(const db::Connection& conn, const QString& code);
  // A row is being added or changed: the form's save stops with
  // unsavedMessage().
  bool isEditing() const { return editing_; }
  // Look mode: rows can be browsed, nothing changed.
  void setReadOnly(bool readOnly);

  // Writes the added, changed and removed rows for the owner `code` inside
  // the caller's transaction; rows kept for another new owner are new rows
  // again, so they are written again. Throws db::DbError, also when a
  // changed or removed row is no longer stored. The rows stay as they are
  // until the next load, so a save that rolled back can be tried again.
  void saveTo(const db::Connection& conn, const QString& code);

  virtual void add();     // "添加&N"
  void edit();            // "修改&E"
  void remove();          // "删除&D"
  virtual bool post();    // "保存&S"
  virtual void cancel();  // "取消&C"

  data::RecordSet& rows() { return rows_; }
  // The widgets, built when first asked for.
  grid::DataGrid& grid() const { return (build(), *grid_); }
  FieldForm& fields() const { return (build(), *fields_); }
  QWidget* box(const QString& column) const;
  QPushButton* addButton() const { return (build(), add_); }
  QPushButton* editButton() const { return (build(), edit_); }
  QPushButton* removeButton() const { return (build(), remove_); }
  QPushButton* saveButton() const { return (build(), save_); }
  QPushButton* cancelButton() const { return (build(), cancel_); }
  void setVisible(bool visible) override;

 protected:
  // Fills the boxes of a new row after they were emptied.
  virtual void presetNew() {}
  // The member's checks after the boxes' own; false after its message.
  virtual bool checkRow() { return true; }
  // The row being changed, or -1 while adding.
  int editedRow() const { return editedRow_; }
  bool adding() const { return editing_ && editedRow_ < 0; }
  // A row other than `except` whose duplicate column holds `value`, or -1.
  int findRow(const QString& column, const QString& value, int except) const;
  // Puts `values` into a new row or into the edited one and browses again.
  void store(const QVariantMap& values);
  void setEditing(bool editing);
  void showCurrent();
  bool refuse(const QString& message, QWidget* box);
  // Where a subclass puts widgets of its own beside the boxes: the panel,
  // and the grid of the boxes in it.
  QWidget* panel() const { return (build(), panel_); }
  QGridLayout* boxGrid() const { return (build(), boxGrid_); }
  // Builds the widgets when they are not built yet; then builtPanel() runs.
  void build() const;
  bool isBuilt() const { return grid_ != nullptr; }
  // The member adds its widgets to the panel, once, as the page is built.
  virtual void builtPanel() {}
  void showEvent(QShowEvent* e) override;

 private:
  void buildWidgets();
  void takeFocusPlace();

  const RecordPageDescriptor& d_;
  data::LineSet rows_;
  grid::DataGrid* grid_ = nullptr;
  QWidget* panel_ = nullptr;
  FieldForm* fields_ = nullptr;
  QGridLayout* boxGrid_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  // The items of the drop-downs read by the last load, for boxes built after it.
  std::optional<QMap<QString, QStringList>> items_;
  QList<std::function<void(grid::DataGrid&)>> arrangements_;
  bool building_ = false;
  bool focusPlaced_ = false;  // the widgets stand after the page in the focus chain
  bool editing_ = false;
  bool readOnly_ = false;
  int editedRow_ = -1;
};

}  // namespace sd::dictionary
