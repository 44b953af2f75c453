#pragma once

#include <QDialog>

#include "admin/CostingMethod.h"

class QComboBox;
class QTableWidget;

namespace sd::admin {

// "商品成本计算方式" (Tsp_spcbjsfs_frm): the costing method and, for the
// moving average and the latest purchase price, which document kinds'
// audits recompute the cost. "确定&Y" saves both in one transaction and sets
// the client's costing method.
class CostingMethodDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CostingMethodDialog(QWidget* parent = nullptr);

  bool isReady() const { return ready_; }
  QComboBox* methodBox() const { return method_; }
  QTableWidget* checklist() const { return list_; }

  void save();  // "确定&Y"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showChecklistForMethod();

  QComboBox* method_;
  QTableWidget* list_;
  bool ready_ = false;
};

}  // namespace sd::admin
