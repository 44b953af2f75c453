/*
 * Asks for the warehouse and, if wanted, the goods category of a new stocktake. The constructor
 * builds the boxes and fills the warehouse list; choose() runs the dialog and hands out scope_
 * after an accepted run. The button and the Enter key both lead to confirm(), which leaves the
 * checking to chooseScope() and either stays open on a refusal or stores the scope and accepts.
 */
#include "stock/StocktakeScopeDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/ui/BoxRow.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

StocktakeScopeDialog::StocktakeScopeDialog(dictionary::FilterPicker categories, QWidget* parent)
    : QDialog(parent), categories_(categories) {
  setObjectName(u"Tsp_ckandspflselect_frm"_s);
  setWindowTitle(u"选择"_s);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* group = new QGroupBox(this);
  group->setObjectName(u"RadioGroup1"_s);
  whole_ = new QRadioButton(u"按整个仓库盘点"_s, group);
  byCategory_ = new QRadioButton(u"按仓库的商品分类盘点"_s, group);
  whole_->setChecked(true);
  auto* choice = new QVBoxLayout(group);
  choice->addWidget(whole_);
  choice->addWidget(byCategory_);

  warehouse_ = new QComboBox(this);
  warehouse_->setObjectName(u"ComboBox1"_s);
  warehouse_->setEditable(true);
  warehouse_->setMaxVisibleItems(20);
  // A name typed by hand is not added to the list; confirm() takes the box's text, whether typed
  // or picked.
  warehouse_->setInsertPolicy(QComboBox::NoInsert);
  warehouse_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  category_ = new QLineEdit(this);
  category_->setObjectName(u"Edit23"_s);
  // The name changes only through setCategory(), which keeps it in step with the code stored
  // beside it.
  category_->setReadOnly(true);
  categoryButton_ = new QPushButton(u"▼"_s, this);
  categoryButton_->setObjectName(u"SpeedButton23"_s);
  categoryButton_->setToolTip(u"选择"_s);
  categoryButton_->setAutoDefault(false);
  categoryButton_->setFixedWidth(24);
  ui::fitUsualValue(warehouse_, u"ckmc"_s);
  ui::fitUsualValue(category_, u"spflmc"_s);

  auto* warehouseLabel = new QLabel(u"盘点仓库"_s, this);
  categoryLabel_ = new QLabel(u"商品分类名称"_s, this);
  for (QLabel* l : {warehouseLabel, categoryLabel_}) l->setStyleSheet(u"color: red"_s);
  auto* boxes = new QGridLayout;
  boxes->addWidget(warehouseLabel, 0, 0);
  boxes->addWidget(warehouse_, 0, 1, 1, 2);
  boxes->addWidget(categoryLabel_, 1, 0);
  boxes->addWidget(category_, 1, 1);
  boxes->addWidget(categoryButton_, 1, 2);

  ok_ = new QPushButton(u"确定&Y"_s, this);
  ok_->setObjectName(u"SpeedButton1"_s);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  quit->setObjectName(u"SpeedButton2"_s);
  // Without this, Enter in a box could also press a button of the dialog; here the returnPressed
  // connections below handle Enter.
  for (QPushButton* b : {ok_, quit}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(quit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(boxes);
  layout->addLayout(buttons);

  // Every warehouse, open or closed; a list that cannot be read stays empty.
  try {
    for (const db::Row& r : db::accountSetConnection().query(u"select ckmc from sp_ckb order by ckmc"_s)) {
      warehouse_->addItem(r.value(0).toString());
    }
  } catch (const std::exception&) {
  }
  // A combo box selects its first item when filled. Clearing that makes the user name a warehouse,
  // since chooseScope() refuses an empty name.
  warehouse_->setCurrentIndex(-1);
  // Called by hand because the radio button was set before its signal is connected.
  showCategory(false);

  connect(byCategory_, &QRadioButton::toggled, this, &StocktakeScopeDialog::showCategory);
  connect(categoryButton_, &QPushButton::clicked, this, &StocktakeScopeDialog::pickCategory);
  connect(ok_, &QPushButton::clicked, this, &StocktakeScopeDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // While the drop-down list is open, Enter belongs to the choice in the list and must not confirm
  // the dialog.
  connect(warehouse_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (!warehouse_->view()->isVisible()) confirm();
  });
  connect(category_, &QLineEdit::returnPressed, this, &StocktakeScopeDialog::confirm);
}

StocktakeScopeDialog::~StocktakeScopeDialog() {
  // The picker's functions are optional, so each is tested before it is called.
  if (categories_.release) categories_.release();
}

std::optional<StocktakeScope> StocktakeScopeDialog::choose() {
  // scope_ still holds the scope of an earlier accepted run after a cancel, so the result of
  // exec() decides, not scope_.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return scope_;
}

// The completion list and the drop-down of the warehouse box are windows of
// their own: they go with the dialog rather than stay over the entry form.
void StocktakeScopeDialog::hideEvent(QHideEvent* event) {
  if (QCompleter* completer = warehouse_->completer(); completer && completer->popup()) completer->popup()->hide();
  warehouse_->hidePopup();
  QDialog::hideEvent(event);
}

// Hides the category boxes without emptying them: going to the whole warehouse and back finds the
// category again, and chooseScope() ignores it in between.
void StocktakeScopeDialog::showCategory(bool shown) {
  for (QWidget* w : std::initializer_list<QWidget*>{categoryLabel_, category_, categoryButton_}) w->setVisible(shown);
}

void StocktakeScopeDialog::pickCategory() {
  QString code;
  QString name;
  // A pick that returns false leaves the former category in place.
  if (categories_.pick && categories_.pick(code, name)) setCategory(code, name);
}

void StocktakeScopeDialog::setCategory(const QString& code, const QString& name) {
  categoryCode_ = code;
  category_->setText(name);
}

void StocktakeScopeDialog::confirm() {
  try {
    const auto chosen = chooseScope(db::accountSetConnection(), warehouse_->currentText(), byCategory_->isChecked(),
                                    categoryCode_, category_->text());
    // The dialog stays open with its boxes untouched, and the focus goes to the box the refusal is
    // about.
    if (const auto* refusal = std::get_if<ScopeRefusal>(&chosen)) {
      ui::information(refusal->message);
      (refusal->onCategory ? static_cast<QWidget*>(category_) : warehouse_)->setFocus();
      return;
    }
    // Stored before accept(), because choose() returns scope_ as soon as exec() ends. A refusal or
    // a database error leaves the earlier scope as it was.
    scope_ = std::get<StocktakeScope>(chosen);
    accept();
  } catch (const std::exception& e) {
    ui::databaseFailure(u"出现错误,可能是数据库连接中断引起的!"_s, e);
  }
}

}  // namespace sd::stock
