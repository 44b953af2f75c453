#pragma once

#include <QDialog>
#include <functional>

#include "admin/SystemParameters.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sd::admin {

// "系统初始设置" (Tsp_xtcssz_frm): decimals, the goods panel, goods pictures
// and the three switches. Reads sp_szb when created; "确定&Y" checks, saves
// in one transaction, updates the client's settings and, when a switch that
// needs a restart changed, says so and restarts the client.
class SystemParameterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SystemParameterDialog(QWidget* parent = nullptr);

  // What the restart runs (the main window's re-login); replaceable in tests.
  std::function<void()> restart;
  // "Y" when the last save asked for a restart (restartNeeded).
  QString restartMarker = QStringLiteral("N");
  bool isReady() const { return ready_; }

  ParameterValues values() const;
  void setValues(const ParameterValues& values);
  void save();  // "确定&Y"

  QLineEdit* qtyBox() const { return qty_; }
  QLineEdit* priceBox() const { return price_; }
  QLineEdit* amountBox() const { return amount_; }
  QCheckBox* panelHiddenBox() const { return panelHidden_; }
  QComboBox* pageBox() const { return page_; }
  QCheckBox* hidePageBox(int page) const { return hidePage_[page]; }
  QCheckBox* noPicturesBox() const { return noPictures_; }
  QRadioButton* modeButton(int mode) const { return mode_[mode]; }
  QLineEdit* folderBox() const { return folder_; }
  QCheckBox* multiCurrencyBox() const { return multiCurrency_; }
  QCheckBox* negativeStockBox() const { return negativeStock_; }
  QCheckBox* salesPerformanceBox() const { return salesPerformance_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyEnabling();
  void chooseFolder();
  QWidget* boxOf(ParameterBox box) const;

  QLineEdit* qty_;
  QLineEdit* price_;
  QLineEdit* amount_;
  QCheckBox* panelHidden_;
  QLabel* pageLabel_;
  QComboBox* page_;
  QGroupBox* pagesGroup_;
  QCheckBox* hidePage_[4];
  QCheckBox* noPictures_;
  QGroupBox* modeGroup_;
  QRadioButton* mode_[3];
  QLabel* folderLabel_;
  QLineEdit* folder_;
  QPushButton* folderButton_;
  QCheckBox* multiCurrency_;
  QCheckBox* negativeStock_;
  QCheckBox* salesPerformance_;
  bool ready_ = false;
};

}  // namespace sd::admin
