#pragma once

#include <QDialog>

#include "admin/OperationLogQuery.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace sd::admin {

class OperationLogWindow;

// Tsp_czrzfind_frm "查询": filters the operation log window's list. It stays
// open after "确定&Y"; the dates start on 1 January and 31 December of this
// year, unticked, and keep what the user set between showings.
class OperationLogFilterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OperationLogFilterDialog(OperationLogWindow* target, QWidget* parent = nullptr);

  OperationLogFilter filter() const;
  // "确定&Y".
  void confirm();
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* addBox(const QString& caption);

  OperationLogWindow* target_;
  QList<QLineEdit*> boxes_;
  QCheckBox* fromOn_;
  QDateEdit* from_;
  QCheckBox* toOn_;
  QDateEdit* to_;
};

}  // namespace sd::admin
