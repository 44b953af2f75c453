/*
 * Lets the operator set the copies and the price source that new labels start with. setUp has to
 * run before the dialog is shown: it reads the stored values into the controls and answers false
 * when that fails. confirm checks the copies, saves both values and closes only after the save has
 * worked, after which settings() holds what was stored.
 */
#include "goods/BarcodeLabelsSettingsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/ui/Messages.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

BarcodeLabelsSettingsDialog::BarcodeLabelsSettingsDialog(QWidget* parent)
    : QDialog(parent), quantity_(new QLineEdit(this)) {
  setObjectName(u"sp_txmxxsz_frm"_s);
  setWindowTitle(u"设置"_s);

  auto* defaults = new QGroupBox(u"默认项"_s, this);
  auto* defaultsLayout = new QHBoxLayout(defaults);
  defaultsLayout->addWidget(new QLabel(u"打印数量"_s, defaults));
  quantity_->setObjectName(u"Edit1"_s);
  // Limits the typing only; the range is checked by checkLabelQuantity.
  quantity_->setMaxLength(10);
  defaultsLayout->addWidget(quantity_, 1);

  auto* prices = new QGroupBox(u"单价"_s, this);
  auto* pricesLayout = new QGridLayout(prices);
  const QList<LabelPriceChoice>& choices = labelPriceChoices();
  for (int i = 0; i < choices.size(); ++i) {
    auto* choice = new QRadioButton(choices[i].caption, prices);
    // Appended in the order of labelPriceChoices, so that position i means the same choice in both
    // lists; chosenPriceSource depends on it.
    prices_ << choice;
    // Two choices to a row: the sixth, i = 5, lands in row 2, column 1.
    pricesLayout->addWidget(choice, i / 2, i % 2);
  }

  auto* ok = new QPushButton(u"确定&Y"_s, this);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  // Keeps Return from clicking a focused button, so that it runs confirm from there too.
  for (QPushButton* b : {ok, quit}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &BarcodeLabelsSettingsDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(defaults);
  layout->addWidget(prices);
  layout->addLayout(buttons);
}

QRadioButton* BarcodeLabelsSettingsDialog::priceChoice(const QString& caption) const {
  // Looks the button up by its exact caption; an unknown one gives a null pointer, which the
  // caller has to expect.
  for (QRadioButton* b : prices_) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

QString BarcodeLabelsSettingsDialog::chosenPriceSource() const {
  const QList<LabelPriceChoice>& choices = labelPriceChoices();
  for (int i = 0; i < prices_.size(); ++i) {
    if (prices_[i]->isChecked()) return choices[i].priceSource;
  }
  // Reached when no button is checked; the answer is then the default source.
  return kRetailPrice;
}

bool BarcodeLabelsSettingsDialog::setUp() {
  // The defaults stand in the controls before the read, so they hold sensible values even when it
  // throws.
  quantity_->setText(u"1"_s);
  priceChoice(labelPriceCaption(kRetailPrice))->setChecked(true);
  try {
    settings_ = readLabelSettings(db::accountSetConnection());
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    return false;
  }
  quantity_->setText(settings_.defaultQuantity);
  // labelPriceCaption answers a caption from the list in each case, so the lookup finds a button.
  // Checking it unchecks the retail price set above, as radio buttons of one parent exclude each
  // other.
  priceChoice(labelPriceCaption(settings_.priceSource))->setChecked(true);
  quantity_->setFocus();
  return true;
}

void BarcodeLabelsSettingsDialog::confirm() {
  const LabelQuantityCheck check = checkLabelQuantity(quantity_->text());
  if (!check.accepted()) {
    ui::information(check.refusal);
    quantity_->setFocus();
    quantity_->selectAll();
    return;
  }
  try {
    settings_ = saveLabelSettings(db::accountSetConnection(), check.quantity, chosenPriceSource());
  } catch (const std::exception& e) {
    ui::failure(u"保存数据时出现错误!"_s, e);
    // The dialog stays open with the typed values, and settings_ keeps its former content.
    return;
  }
  ui::information(u"数据保存成功!"_s);
  accept();
}

void BarcodeLabelsSettingsDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sd::goods
