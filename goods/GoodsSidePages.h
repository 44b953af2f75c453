#pragma once

#include <functional>

#include "core/dictionary/RecordPage.h"

class QLabel;
class QPlainTextEdit;

namespace sd::goods {

// The side records of a goods item as pages of its entry form: customer
// goods, supplier goods, extra barcodes and extra units. `stockUnit` gives
// the text of the form's stock-unit box.
using StockUnit = std::function<QString()>;

const dictionary::RecordPageDescriptor& customerGoodsPage();
const dictionary::RecordPageDescriptor& supplierGoodsPage();
const dictionary::RecordPageDescriptor& barcodePage();
const dictionary::RecordPageDescriptor& unitPage();

// Customer or supplier goods: a new row trades in the stock unit.
class RelationPage : public dictionary::RecordPage {
  Q_OBJECT
 public:
  RelationPage(const dictionary::RecordPageDescriptor& d, StockUnit stockUnit, QWidget* parent = nullptr);

 protected:
  void presetNew() override;

 private:
  StockUnit stockUnit_;
};

// Extra barcodes: "添加&N" takes several barcodes, one a line; a barcode the
// item has already is skipped with a message.
class BarcodePage : public dictionary::RecordPage {
  Q_OBJECT
 public:
  explicit BarcodePage(QWidget* parent = nullptr);

  void add() override;
  bool post() override;
  void cancel() override;
  QPlainTextEdit* linesBox() const { return (build(), lines_); }

 protected:
  void builtPanel() override;

 private:
  void showLines(bool shown);

  QPlainTextEdit* lines_ = nullptr;
};

// Extra units: "数量1" units of the unit equal "数量2" stock units; the stock
// unit itself is no extra unit.
class UnitPage : public dictionary::RecordPage {
  Q_OBJECT
 public:
  UnitPage(StockUnit stockUnit, QWidget* parent = nullptr);

  // The label after "数量2" follows the stock-unit box.
  void showStockUnit();
  QLabel* stockUnitLabel() const { return (build(), label_); }

 protected:
  void builtPanel() override;
  void presetNew() override;
  bool checkRow() override;

 private:
  StockUnit stockUnit_;
  QString shownUnit_;  // what the label shows
  QLabel* label_ = nullptr;
};

}  // namespace sd::goods
