/*
 * Builds a query form for persons and turns its filled boxes into a filtered list. The apply
 * method collects SQL conditions and their values side by side and hands both to reopen of the
 * base class. The department is held twice, as the name shown in a read-only box and as the code
 * the query uses, and chooseDepartment sets the two together. Opening the department picker also
 * marks it for release, which done carries out when the dialog closes.
 */
#include "admin/PersonFilterDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/Personnel.h"
#include "basic/TreeDictionaries.h"
#include "core/dictionary/DictionaryStore.h"

namespace sd::admin {

PersonFilterDialog::PersonFilterDialog(QWidget* parent)
    : dictionary::MasterFilter(personnelDescriptor(), parent),
      code_(new QLineEdit(this)),
      name_(new QLineEdit(this)),
      department_(new QLineEdit(this)),
      departmentButton_(new QPushButton(QStringLiteral("▼"), this)),
      position_(new QLineEdit(this)),
      disabled_(new QComboBox(this)),
      remark_(new QLineEdit(this)) {
  department_->setReadOnly(true);
  // Enter can click an auto-default button of a QDialog, but here it has to run apply, so the
  // other two buttons give up the property as well.
  departmentButton_->setAutoDefault(false);
  departmentButton_->setFixedWidth(28);
  disabled_->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});

  auto* departmentRow = new QHBoxLayout;
  departmentRow->setSpacing(0);
  departmentRow->addWidget(department_);
  departmentRow->addWidget(departmentButton_);

  auto* grid = new QGridLayout;
  const auto row = [&](int r, const QString& caption) { grid->addWidget(new QLabel(caption, this), r, 0); };
  row(0, QStringLiteral("人员编号%"));
  grid->addWidget(code_, 0, 1);
  row(1, QStringLiteral("人员姓名%"));
  grid->addWidget(name_, 1, 1);
  row(2, QStringLiteral("所在部门"));
  grid->addLayout(departmentRow, 2, 1);
  row(3, QStringLiteral("职位名称%"));
  grid->addWidget(position_, 3, 1);
  row(4, QStringLiteral("停用"));
  grid->addWidget(disabled_, 4, 1);
  row(5, QStringLiteral("备注%"));
  grid->addWidget(remark_, 5, 1);

  auto* ok = new QPushButton(QStringLiteral("确定&Y"), this);
  auto* quit = new QPushButton(QStringLiteral("退出&Q"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, quit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, department_, position_, disabled_, remark_}) {
    w->installEventFilter(this);
  }
  connect(ok, &QPushButton::clicked, this, &PersonFilterDialog::apply);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(departmentButton_, &QPushButton::clicked, this, &PersonFilterDialog::chooseDepartment);
}

void PersonFilterDialog::showEvent(QShowEvent* e) {
  if (!shownBefore_) {
    shownBefore_ = true;
    // Runs once; later showings keep the code, because the department box keeps its text too and
    // apply uses them as a pair.
    departmentCode_.clear();
  }
  dictionary::MasterFilter::showEvent(e);
}

void PersonFilterDialog::chooseDepartment() {
  // Set before the picker opens, so that done releases it after a cancelled pick as well.
  // Cancelling leaves the earlier department in place.
  usedDepartmentPicker_ = true;
  if (!basic::pickTreeEntry(basic::TreeDictionary::Departments)) return;
  departmentCode_ = basic::departmentPick().code;
  department_->setText(basic::departmentPick().name);
}

void PersonFilterDialog::apply() {
  using dictionary::DictionaryStore;
  QStringList where;
  QVariantList params;
  // Adds a condition and its value together or neither, which keeps the values in the order of the
  // conditions. With "王" as the name and "N" under "停用", params becomes "王", "N".
  const auto contains = [&](QLineEdit* box, const QString& column) {
    if (box->text().isEmpty()) return;
    where << DictionaryStore::containsCondition(column);
    params << box->text();
  };
  contains(code_, QStringLiteral("rybh"));
  contains(name_, QStringLiteral("ryxm"));
  // The visible name decides whether the department counts, but the code is compared, as a prefix:
  // "01" finds "01" and also "0102".
  if (!department_->text().isEmpty()) {
    where << QStringLiteral("bmbh::text like ? || '%'");
    params << departmentCode_;
  }
  contains(position_, QStringLiteral("ryzw"));
  // The empty first entry of the drop-down means no restriction on ryty.
  if (!disabled_->currentText().isEmpty()) {
    where << QStringLiteral("ryty = ?");
    params << disabled_->currentText();
  }
  contains(remark_, QStringLiteral("rybz"));
  reopen(where, params);
}

void PersonFilterDialog::done(int result) {
  if (usedDepartmentPicker_) {
    usedDepartmentPicker_ = false;
    basic::freeTreePicker(basic::TreeDictionary::Departments);
  }
  dictionary::MasterFilter::done(result);
}

bool PersonFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true stops the key here, so neither the box nor the dialog handles it a second
    // time.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      apply();
      return true;
    }
  }
  return dictionary::MasterFilter::eventFilter(watched, event);
}

}  // namespace sd::admin
