#pragma once

#include <QDialog>
#include <QList>

#include "goods/BarcodeLabelsSettings.h"

class QLineEdit;
class QRadioButton;

namespace sd::goods {

// "设置" (Tsp_txmxxsz_frm) of the label window: group "默认项" with the copies
// of new labels ("打印数量") and group "单价" with their price source. Enter
// in any control runs "确定&Y", which checks the copies (a refusal puts the
// focus back into the box), stores both in one transaction and closes;
// Escape and "退出&Q" close without storing.
class BarcodeLabelsSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BarcodeLabelsSettingsDialog(QWidget* parent = nullptr);

  // Shows the stored settings; a failure shows its message and answers
  // false, and the dialog is not to be shown.
  bool setUp();
  // "确定&Y".
  void confirm();
  // The settings as stored by the last confirm.
  const LabelSettings& settings() const { return settings_; }

  QLineEdit* quantityBox() const { return quantity_; }
  // The choice of "单价" with this caption.
  QRadioButton* priceChoice(const QString& caption) const;
  QString chosenPriceSource() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLineEdit* quantity_;
  QList<QRadioButton*> prices_;
  LabelSettings settings_;
};

}  // namespace sd::goods
