/*
 * Declares the form whose editors hold the page setup between the constructor, which fills them,
 * and pageSetup(), which reads them.
 */
#pragma once

#include <QDialog>

#include "core/report/ReportLayout.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace sd::report {

// "页面设置": paper, orientation and margins of a layout.
class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PageSetupDialog(const PageSetup& page, QWidget* parent = nullptr);
  PageSetup pageSetup() const;

 private:
  void paperChosen();

  QComboBox* paper_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  // Left, top, right, bottom: the argument order of QMarginsF.
  QDoubleSpinBox* margins_[4] = {};
};

}  // namespace sd::report
