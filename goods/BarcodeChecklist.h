#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace sd::goods {

// "选择条码" (Tsp_txmselect_frm): the barcodes of one goods item with a tick
// each; "确定&Y" (or Enter) keeps the ticked ones in the list's order and
// refuses an empty choice with "请至少选择一个条码!"; "退出&Q" or Escape
// chooses nothing. "全选", "全空" and "反选" tick all, none, the others. A
// click on the barcode title sorts the list by barcode.
class BarcodeChecklist : public QDialog {
  Q_OBJECT
 public:
  // `ticked` barcodes start ticked.
  BarcodeChecklist(const QStringList& barcodes, const QStringList& ticked, QWidget* parent = nullptr);

  QStringList chosen() const { return chosen_; }
  QTableWidget& table() const { return *table_; }
  void confirm();  // "确定&Y"
  void tickAll(bool ticked);
  void invert();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QTableWidget* table_;
  QStringList chosen_;
};

}  // namespace sd::goods
