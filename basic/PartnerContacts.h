#pragma once

#include <QWidget>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::basic {

// The contacts tab of the partner entry form: the partner's contacts held in
// memory, a read-only grid of them and boxes bound to the current one.
// "添加&N" and "修改&E" switch to editing one contact until "保存&S" (which
// checks the name and the sex) or "取消&C"; "删除&D" removes the current
// contact after a question. Nothing reaches the table until the partner is
// saved (saveTo).
class PartnerContacts : public QWidget {
  Q_OBJECT
 public:
  explicit PartnerContacts(QWidget* parent = nullptr);

  // The contacts of a partner (none for an empty code), browsing.
  void load(const db::Connection& conn, const QString& partnerCode);
  // Drops every contact (a new partner).
  void clear();
  // A contact is being added or changed.
  bool isEditing() const { return editing_; }
  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() const { return *grid_; }

  // Writes the contacts of the partner `partnerCode` inside the caller's
  // transaction: every contact when `insertAll` (a new partner), otherwise
  // the added, changed and removed ones. Throws db::DbError.
  void saveTo(const db::Connection& conn, const QString& partnerCode, bool insertAll) const;

  void add();     // "添加&N"
  void edit();    // "修改&E"
  void remove();  // "删除&D"
  bool post();    // "保存&S"
  void cancel();  // "取消&C"

  QPushButton* addButton() const { return add_; }
  QPushButton* editButton() const { return edit_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLineEdit* nameBox() const { return name_; }
  QComboBox* sexBox() const { return sex_; }
  QLineEdit* box(const QString& column) const;
  QPlainTextEdit* remarkBox() const { return remark_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setEditing(bool editing);
  void showCurrent();
  bool refuse(const QString& message, QWidget* box);

  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QPushButton* add_;
  QPushButton* edit_;
  QPushButton* remove_;
  QPushButton* save_;
  QPushButton* cancel_;
  QLineEdit* name_;
  QComboBox* sex_;
  QList<QPair<QString, QLineEdit*>> texts_;  // bm, zw, lxdh, shouji, wangwang, E_mail
  QPlainTextEdit* remark_;
  bool editing_ = false;
  bool adding_ = false;
  QList<QVariant> removedIds_;
};

}  // namespace sd::basic
