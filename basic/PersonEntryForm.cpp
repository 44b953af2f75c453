#include "basic/PersonEntryForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "basic/PersonStore.h"
#include "basic/Personnel.h"
#include "basic/TreeDictionaries.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using dictionary::kAddMode;
using dictionary::kUpdateMode;

const QString kCode = QStringLiteral("rybh");
const QString kName = QStringLiteral("ryxm");

// A box's text as it is stored: an empty box gives an empty text, not NULL.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace

PersonEntryForm::PersonEntryForm(QWidget* parent)
    : dictionary::EntryForm(personEntryDescriptor(), parent),
      codeLabel_(new QLabel(QStringLiteral("人员编号"), this)),
      code_(new QLineEdit(this)),
      name_(new dictionary::NameBox(personEntryDescriptor(), this)),
      department_(new QLineEdit(this)),
      departmentButton_(new QPushButton(QStringLiteral("▼"), this)),
      position_(new QLineEdit(this)),
      disabled_(new QCheckBox(QStringLiteral("停用"), this)),
      remark_(new QPlainTextEdit(this)) {
  code_->setObjectName(QStringLiteral("codeBox"));
  name_->setObjectName(QStringLiteral("nameBox"));
  department_->setObjectName(QStringLiteral("departmentBox"));
  position_->setObjectName(QStringLiteral("positionBox"));
  disabled_->setObjectName(QStringLiteral("disabledBox"));
  remark_->setObjectName(QStringLiteral("remarkBox"));
  department_->setReadOnly(true);
  departmentButton_->setAutoDefault(false);
  departmentButton_->setFixedWidth(28);
  remark_->setTabChangesFocus(true);

  auto* nameLabel = new QLabel(QStringLiteral("人员姓名"), this);
  for (QLabel* required : {codeLabel_, nameLabel}) required->setStyleSheet(QStringLiteral("color: red"));

  auto* departmentRow = new QHBoxLayout;
  departmentRow->setSpacing(0);
  departmentRow->addWidget(department_);
  departmentRow->addWidget(departmentButton_);

  auto* grid = new QGridLayout;
  grid->addWidget(codeLabel_, 0, 0);
  grid->addWidget(code_, 0, 1);
  grid->addWidget(nameLabel, 1, 0);
  grid->addWidget(name_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("所在部门"), this), 2, 0);
  grid->addLayout(departmentRow, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("职位名称"), this), 3, 0);
  grid->addWidget(position_, 3, 1);
  grid->addWidget(disabled_, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("备注"), this), 5, 0, Qt::AlignTop);
  grid->addWidget(remark_, 5, 1);
  body()->addLayout(grid);

  setTabOrder(code_, name_);
  setTabOrder(name_, department_);
  setTabOrder(department_, position_);
  setTabOrder(position_, disabled_);
  setTabOrder(disabled_, remark_);

  for (QWidget* w : std::initializer_list<QWidget*>{code_, department_, position_, disabled_}) saveOnEnter(w);
  connect(name_, &dictionary::NameBox::enterPressed, this, &EntryForm::save);
  connect(departmentButton_, &QPushButton::clicked, this, &PersonEntryForm::chooseDepartment);
}

bool PersonEntryForm::autoCodes() { return session::sysSettings().personAutoNumber == 1; }

void PersonEntryForm::showEvent(QShowEvent* e) {
  if (entryMode == kAddMode && autoCodes()) {
    codeLabel_->setStyleSheet(QStringLiteral("color: blue"));
    code_->setStyleSheet(QStringLiteral("background-color: aqua"));
    code_->setReadOnly(true);
  } else if (entryMode == kUpdateMode) {
    codeLabel_->setEnabled(false);
    code_->setEnabled(false);
  }
  dictionary::EntryForm::showEvent(e);
}

void PersonEntryForm::chooseDepartment() {
  usedDepartmentPicker_ = true;
  if (!basic::pickTreeEntry(basic::TreeDictionary::Departments)) return;
  departmentCode_ = basic::departmentPick().code;
  department_->setText(basic::departmentPick().name);
}

void PersonEntryForm::done(int result) {
  if (usedDepartmentPicker_) {
    usedDepartmentPicker_ = false;
    basic::freeTreePicker(basic::TreeDictionary::Departments);
  }
  dictionary::EntryForm::done(result);
}

void PersonEntryForm::loadRow(const data::RecordSet& rows, int row) {
  const auto text = [&](const char* field) { return rows.value(row, QString::fromLatin1(field)).toString(); };
  code_->setText(text("rybh"));
  name_->setText(text("ryxm"));
  departmentCode_ = text("bmbh");
  department_->setText(text("rybm"));
  position_->setText(text("ryzw"));
  disabled_->setChecked(text("ryty") == QStringLiteral("Y"));
  remark_->setPlainText(text("rybz"));
}

void PersonEntryForm::clearUnkeptBoxes() { code_->clear(); }

void PersonEntryForm::clearBoxes() {
  name_->clear();
  department_->clear();
  departmentCode_.clear();
  position_->clear();
  remark_->clear();
  disabled_->setChecked(false);
}

QWidget* PersonEntryForm::firstBox() const {
  if (code_->isEnabled() && !code_->isReadOnly()) return code_;
  return name_;
}

void PersonEntryForm::hideSuggestions() { name_->hideSuggestions(); }

bool PersonEntryForm::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  box->setFocus();
  return false;
}

bool PersonEntryForm::validate() {
  const PersonStore store(db::accountSetConnection());
  const bool adding = entryMode == kAddMode;
  const QString code = code_->text().trimmed();
  if (adding && !autoCodes()) {
    if (code.isEmpty()) return refuse(QStringLiteral("人员编号不能为空!"), code_);
    if (store.codeExists(code)) return refuse(QStringLiteral("已经存在这个人员编号,请输入另外一个!"), code_);
  }
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) return refuse(QStringLiteral("人员姓名不能为空!"), name_);
  if (adding) {
    if (store.nameExists(name) &&
        !ui::confirm(QStringLiteral("已经存在这个人员姓名了,还要添加吗?"))) {
      name_->setFocus();
      return false;
    }
  } else {
    const QString stored = callerQuery->value(currentRow(), kName).toString();
    if (name.toUpper() != stored.toUpper() && store.nameExistsElsewhere(name, code) &&
        !ui::confirm(QStringLiteral("已经存在这个人员姓名了,还要修改吗?"))) {
      name_->setFocus();
      return false;
    }
  }
  if (!department_->text().isEmpty() && !store.departmentExists(departmentCode_)) {
    return refuse(QStringLiteral("没有这个所在部门!"), department_);
  }
  return true;
}

QVariantMap PersonEntryForm::values() const {
  return {{kCode, stored(code_->text().trimmed())},
          {kName, stored(name_->text().trimmed())},
          {QStringLiteral("bmbh"), stored(departmentCode_)},
          {QStringLiteral("rybm"), stored(department_->text())},
          {QStringLiteral("ryzw"), stored(position_->text())},
          {QStringLiteral("ryty"), disabled_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
          {QStringLiteral("rybz"), stored(remark_->toPlainText())}};
}

bool PersonEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (autoCodes()) {
    const QString code = PersonStore(conn).nextCode();
    if (code.isEmpty()) return refuse(QStringLiteral("生成编号时出现错误!"), firstBox());
    code_->setText(code);
    values.insert(kCode, code);
  }
  if (values.value(kCode).toString() == session::kAdministratorCode) {
    return refuse(kAdministratorCodeRefused, firstBox());
  }
  return true;
}

bool PersonEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  const int row = currentRow();
  const QString oldCode = callerQuery->value(row, kCode).toString();
  const QString oldName = callerQuery->value(row, kName).toString();
  const QString code = values.value(kCode).toString();
  const QString name = values.value(kName).toString();
  if (code != oldCode || name != oldName) PersonStore(conn).renameOperator(oldCode, code, name);
  if (code == session::kAdministratorCode) return refuse(kAdministratorCodeRefused, firstBox());
  return true;
}

}  // namespace sd::basic
