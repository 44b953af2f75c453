/*
 * Lets the user edit a page setup in a form and hands back a new one, leaving the setup it was
 * given untouched. The constructor builds the editors, fills them from its argument and then links
 * the paper box to paperChosen(), which decides whether width and height can be typed. pageSetup()
 * reads the editors back, so the caller asks it once the dialog was accepted.
 */
#include "core/report/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace sd::report {
namespace {

QDoubleSpinBox* marginSpin(QWidget* parent, double min, double max) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setRange(min, max);
  spin->setDecimals(1);
  spin->setSuffix(QStringLiteral(" mm"));
  return spin;
}

}  // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& page, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("页面设置"));
  auto* form = new QFormLayout(this);
  paper_ = new QComboBox(this);
  // The visible text may be translated, but the item data holds the paper's name, which is what
  // findData() and pageSetup() work with.
  for (const QString& name : paperNames()) paper_->addItem(name == kCustomPaper ? QStringLiteral("自定义") : name, name);
  width_ = marginSpin(this, 10, 2000);
  height_ = marginSpin(this, 10, 5000);
  auto* orientation = new QWidget(this);
  auto* row = new QHBoxLayout(orientation);
  row->setContentsMargins(0, 0, 0, 0);
  portrait_ = new QRadioButton(QStringLiteral("纵向"), orientation);
  landscape_ = new QRadioButton(QStringLiteral("横向"), orientation);
  row->addWidget(portrait_);
  row->addWidget(landscape_);
  form->addRow(QStringLiteral("纸张"), paper_);
  form->addRow(QStringLiteral("宽度"), width_);
  form->addRow(QStringLiteral("高度"), height_);
  form->addRow(QStringLiteral("方向"), orientation);
  const char* const captions[] = {"左边距", "上边距", "右边距", "下边距"};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = marginSpin(this, 0, 100);
    form->addRow(QString::fromUtf8(captions[i]), margins_[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // A paper name missing from the list falls back to the custom entry, so pageSetup() then returns
  // kCustomPaper instead of that name.
  int index = paper_->findData(page.paper);
  paper_->setCurrentIndex(index >= 0 ? index : paper_->findData(kCustomPaper));
  width_->setValue(page.size.width());
  height_->setValue(page.size.height());
  (page.landscape ? landscape_ : portrait_)->setChecked(true);
  const double m[] = {page.margins.left(), page.margins.top(), page.margins.right(), page.margins.bottom()};
  for (int i = 0; i < 4; ++i) margins_[i]->setValue(m[i]);
  // Called by hand because the signal is connected only afterwards. A listed paper's own size thus
  // replaces the size just filled in.
  paperChosen();
  connect(paper_, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
}

void PageSetupDialog::paperChosen() {
  const QSizeF size = paperSizeMm(paper_->currentData().toString());
  // No valid size for the name means a custom paper: the boxes open and keep the numbers last
  // shown, so the user starts from the measures of the paper chosen before.
  const bool custom = !size.isValid();
  width_->setEnabled(custom);
  height_->setEnabled(custom);
  if (!custom) {
    width_->setValue(size.width());
    height_->setValue(size.height());
  }
}

PageSetup PageSetupDialog::pageSetup() const {
  PageSetup page;
  page.paper = paper_->currentData().toString();
  page.size = QSizeF(width_->value(), height_->value());
  page.landscape = landscape_->isChecked();
  page.margins = QMarginsF(margins_[0]->value(), margins_[1]->value(), margins_[2]->value(), margins_[3]->value());
  return page;
}

}  // namespace sd::report
