#pragma once

#include <QDialog>

#include "admin/CompanyInfoStore.h"
#include "core/data/RecordSet.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sd::admin {

// Tsp_gsxxadd_frm: adds, changes or shows one company of the list window's
// rows (`callerRows`, on its current row in "update" and "look").
class CompanyInfoEntryForm : public QDialog {
  Q_OBJECT
 public:
  CompanyInfoEntryForm(CompanyEntryMode mode, data::RecordSet& callerRows, QWidget* parent = nullptr);

  CompanyValues values() const;
  void setValues(const CompanyValues& values);
  QCheckBox* keepValues() const { return keep_; }
  QCheckBox* editNext() const { return editNext_; }

  // "确定&Y", "上一笔&F", "下一笔&N".
  void save();
  void previous();
  void next();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void clear();
  void updateMoveButtons();

  CompanyEntryMode mode_;
  data::RecordSet& rows_;
  QList<QLineEdit*> boxes_;
  QPlainTextEdit* remark_;
  QCheckBox* keep_;
  QCheckBox* editNext_;
  QPushButton* ok_;
  QPushButton* previous_;
  QPushButton* next_;
};

}  // namespace sd::admin
