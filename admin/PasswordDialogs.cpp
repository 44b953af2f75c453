/*
 * Shows the password dialogs, which share one base: it builds the operator boxes, the password
 * boxes and the buttons, and routes Enter and 确定 to the confirm() of the derived class. The
 * derived classes choose the labels and read the boxes by position, so label order and box index
 * belong together. The checks and messages come from the PasswordChange functions; the dialogs act
 * on the result by moving the focus, staying open or closing. The operator has to be set before
 * confirming, because the code is read back from its box.
 */
#include "admin/PasswordDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/PasswordChange.h"
#include "core/db/Connections.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/WindowPlacement.h"

namespace sd::admin {

namespace {

QLineEdit* readOnlyBox() {
  auto* box = new QLineEdit;
  box->setReadOnly(true);
  return box;
}

}  // namespace

PasswordDialogBase::PasswordDialogBase(const QString& objectName, const QString& caption,
                                       const QStringList& boxLabels, QWidget* parent)
    : QDialog(parent), code_(readOnlyBox()), name_(readOnlyBox()) {
  setObjectName(objectName);
  setWindowTitle(caption);
  auto* form = new QFormLayout;
  code_->setObjectName(QStringLiteral("czybh"));
  name_->setObjectName(QStringLiteral("czyxm"));
  form->addRow(QStringLiteral("操作员编号"), code_);
  form->addRow(QStringLiteral("操作员姓名"), name_);
  // Enter runs "确定&Y" in every box, the read-only ones too.
  for (QLineEdit* shown : {code_, name_}) connect(shown, &QLineEdit::returnPressed, this, [this] { confirm(); });
  for (const QString& label : boxLabels) {
    auto* box = new QLineEdit;
    box->setObjectName(label);
    ui::showAsPassword(box);
    form->addRow(label, box);
    connect(box, &QLineEdit::returnPressed, this, [this] { confirm(); });
    // The position in boxLabels becomes the index for box(), so reordering the labels changes
    // which text confirm() takes for which password.
    boxes_ << box;
  }
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Push buttons in a QDialog are auto-default unless told otherwise. Enter in a box would then
  // click one of them as well, on top of the returnPressed connection, and confirm() could run
  // twice.
  ok->setAutoDefault(false);
  quit->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // The boxes alone leave the window narrower than "输入选中的操作员密码".
  ui::fitTitle(*this);
}

void PasswordDialogBase::setOperator(const QString& code, const QString& name) {
  code_->setText(code);
  name_->setText(name);
}

QString PasswordDialogBase::operatorCode() const { return code_->text(); }

void PasswordDialogBase::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The read-only operator boxes come first in the form, so without this the typing would not
  // start in a password box.
  if (!boxes_.isEmpty()) boxes_.first()->setFocus();
}

NewOperatorPasswordDialog::NewOperatorPasswordDialog(int& status, QString& storedForm, QWidget* parent)
    : PasswordDialogBase(QStringLiteral("sp_mmsrjm_frm"), QStringLiteral("输入选中的操作员密码"),
                         {QStringLiteral("密码"), QStringLiteral("确认密码")}, parent),
      status_(status),
      storedForm_(storedForm) {}

void NewOperatorPasswordDialog::showEvent(QShowEvent* e) {
  // Reset at each showing, so a count from an earlier use cannot be taken for the result of this
  // one.
  status_ = 0;
  PasswordDialogBase::showEvent(e);
}

void NewOperatorPasswordDialog::confirm() {
  const std::optional<QString> stored = confirmNewOperatorPassword(box(0)->text(), box(1)->text());
  if (!stored) return;
  storedForm_ = *stored;
  // accept() goes on to done(), which adds one more: a confirmed dialog ends at 0+1+1 = 2, a
  // cancelled one at 0+1 = 1. The hash is stored before that, so it is ready once the dialog
  // closes.
  ++status_;
  accept();
}

void NewOperatorPasswordDialog::done(int result) {
  // Reached by accepting and rejecting alike, and so by Escape too, which QDialog treats as a
  // rejection.
  ++status_;
  QDialog::done(result);
}

OwnPasswordDialog::OwnPasswordDialog(QWidget* parent)
    : PasswordDialogBase(QStringLiteral("sp_mmxg_frm"), QStringLiteral("修改密码"),
                         {QStringLiteral("旧密码"), QStringLiteral("新密码"), QStringLiteral("确认新密码")},
                         parent) {
  // The operator is taken from the session when the dialog is built, so this dialog needs no
  // setOperator() call from outside.
  setOperator(session::curUser().czybh, session::curUser().czyxm);
}

void OwnPasswordDialog::confirm() {
  try {
    const PasswordResult r = changeOwnPassword(db::accountSetConnection(), operatorCode(), box(0)->text(),
                                               box(1)->text(), box(2)->text());
    if (r.focusOldPassword) box(0)->setFocus();
    // Closed is handled like Saved: when the operator's row is gone, the dialog closes without a
    // message.
    if (r.outcome != PasswordOutcome::Stay) accept();
  } catch (const db::DbError& e) {
    // After a database error the dialog stays open with the typed text, so the operator can try
    // again.
    ui::warning(db::operatorText(e));
  }
}

// No operator is filled in here, so the caller names one through setOperator() before showing the
// dialog.
OperatorPasswordDialog::OperatorPasswordDialog(QWidget* parent)
    : PasswordDialogBase(QStringLiteral("sp_mmxg03_frm"), QStringLiteral("修改密码"),
                         {QStringLiteral("新密码"), QStringLiteral("确认新密码")}, parent) {}

void OperatorPasswordDialog::confirm() {
  try {
    const PasswordResult r =
        setOperatorPassword(db::accountSetConnection(), operatorCode(), box(0)->text(), box(1)->text());
    // There is no old-password box to return to, so the outcome alone decides whether the dialog
    // closes.
    if (r.outcome != PasswordOutcome::Stay) accept();
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
  }
}

}  // namespace sd::admin
