/*
 * Collects the conditions for the operation log and passes them as a query to the log window that
 * owns the list. The text boxes live in one list whose order is set by the calls to addBox() in
 * the constructor, and filter() reads them back by position. Enter in a text or date box and the
 * confirm button all end in confirm(), which leaves the dialog open, while closing goes through
 * done().
 */
#include "admin/OperationLogFilterDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/OperationLogWindow.h"
#include "admin/PersonnelWindows.h"

namespace sd::admin {

// The order of the addBox() calls is the order filter() counts on, so a new box belongs after the
// existing ones or the positions there must change too. The dates are worked out once, at
// construction: in 2024 they are 2024-01-01 and 2024-12-31.
OperationLogFilterDialog::OperationLogFilterDialog(OperationLogWindow* target, QWidget* parent)
    : QDialog(parent),
      target_(target),
      fromOn_(new QCheckBox),
      from_(new QDateEdit(QDate(QDate::currentDate().year(), 1, 1))),
      toOn_(new QCheckBox),
      to_(new QDateEdit(QDate(QDate::currentDate().year(), 12, 31))) {
  setObjectName(QStringLiteral("Tsp_czrzfind_frm"));
  setWindowTitle(QStringLiteral("查询"));
  auto* form = new QFormLayout;
  auto* codeRow = new QHBoxLayout;
  QLineEdit* code = addBox(QStringLiteral("操作员编号"));
  auto* pick = new QPushButton(QStringLiteral("▼"));
  // In a dialog a push button is an auto-default button and would react to Enter; Enter is meant
  // to run the query instead.
  pick->setAutoDefault(false);
  connect(pick, &QPushButton::clicked, this, [code] {
    // A cancelled choice leaves the typed code as it was.
    if (pickPerson()) code->setText(personPick().rybh);
  });
  codeRow->addWidget(code);
  codeRow->addWidget(pick);
  form->addRow(QStringLiteral("操作员编号"), codeRow);
  form->addRow(QStringLiteral("操作员姓名"), addBox(QStringLiteral("操作员姓名")));
  QLineEdit* content = addBox(QStringLiteral("内容描述%"));
  // Turns typing into capitals. textEdited fires for user edits only, so the setText() below does
  // not call this again.
  connect(content, &QLineEdit::textEdited, content, [content](const QString& text) {
    if (text != text.toUpper()) {
      // setText() moves the cursor to the end, so its place is kept: typing b into "AC" gives
      // "AbC", then "ABC" with the cursor still at 2.
      const int at = content->cursorPosition();
      content->setText(text.toUpper());
      content->setCursorPosition(at);
    }
  });
  form->addRow(QStringLiteral("内容描述%"), content);
  form->addRow(QStringLiteral("计算机名称%"), addBox(QStringLiteral("计算机名称%")));
  form->addRow(QStringLiteral("IP地址%"), addBox(QStringLiteral("IP地址%")));
  for (QDateEdit* date : {from_, to_}) {
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    // A date box has no returnPressed signal like that of a line edit, so Enter is caught in
    // eventFilter().
    date->installEventFilter(this);
  }
  fromOn_->setObjectName(QStringLiteral("fromOn"));
  toOn_->setObjectName(QStringLiteral("toOn"));
  from_->setObjectName(QStringLiteral("from"));
  to_->setObjectName(QStringLiteral("to"));
  auto* dates = new QHBoxLayout;
  dates->addWidget(fromOn_);
  dates->addWidget(from_);
  dates->addWidget(new QLabel(QStringLiteral("到")));
  dates->addWidget(toOn_);
  dates->addWidget(to_);
  form->addRow(QStringLiteral("操作日期"), dates);

  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  ok->setAutoDefault(false);
  quit->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &OperationLogFilterDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

bool OperationLogFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == from_ || watched == to_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      confirm();
      // The key is used up here, so neither the date box nor the dialog handles it again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QLineEdit* OperationLogFilterDialog::addBox(const QString& caption) {
  auto* box = new QLineEdit;
  box->setObjectName(caption);
  connect(box, &QLineEdit::returnPressed, this, &OperationLogFilterDialog::confirm);
  boxes_ << box;
  return box;
}

// The positions are 0 code, 1 name, 2 content, 3 computer name and 4 address, matching the field
// order of OperationLogFilter. A date counts only while its box is ticked.
OperationLogFilter OperationLogFilterDialog::filter() const {
  OperationLogFilter f{boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text(), boxes_[3]->text(),
                       boxes_[4]->text(), std::nullopt, std::nullopt};
  if (fromOn_->isChecked()) f.from = from_->date();
  if (toOn_->isChecked()) f.to = to_->date();
  return f;
}

// Accepting, rejecting and closing a QDialog all pass through here, so the picker is released on
// each of those ways out.
void OperationLogFilterDialog::done(int result) {
  // The person picker of "▼" lives as long as the dialog is shown.
  freePersonPicker();
  QDialog::done(result);
}

void OperationLogFilterDialog::confirm() {
  for (QDateEdit* date : {from_, to_}) {
    // Enter is taken before the date box has handled it, so text still being typed is turned into
    // a date first.
    if (date->hasFocus()) date->interpretText();
  }
  target_->showQuery(filteredLogQuery(filter()));
}

}  // namespace sd::admin
