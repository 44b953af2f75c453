#pragma once

#include <QDialog>
#include <QStringList>

#include "core/data/RecordSet.h"

namespace sd::grid {
class DataGrid;
}

namespace sd::goods {

// "选择条码" (Tsp_txmselect_frm): the barcodes of one goods item (`txm`, 条码,
// read-only) with a tick each (`checkbox`, 选择), the record count under the
// list ("记录数"); a click on the barcode title sorts by barcode, the next the
// other way. "确定&Y" (or Enter in the list) keeps the ticked ones in the
// list's order and refuses an empty choice with "请至少选择一个条码!";
// "退出&Q" or Escape chooses nothing. "全选", "全空" and "反选" tick all,
// none, the others.
class BarcodeChecklist : public QDialog {
  Q_OBJECT
 public:
  // `ticked` barcodes start ticked.
  BarcodeChecklist(const QStringList& barcodes, const QStringList& ticked, QWidget* parent = nullptr);

  QStringList chosen() const { return chosen_; }
  // The barcodes and ticks, in the list's order.
  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() const { return *grid_; }
  void confirm();  // "确定&Y"
  void tickAll(bool ticked);
  void invert();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QStringList chosen_;
};

}  // namespace sd::goods
