/*
 * Masks a line edit's text, replacing any style sheet set on it before.
 */
#include "core/ui/PasswordBox.h"

#include <QLineEdit>

namespace sd::ui {

void showAsPassword(QLineEdit* box) {
  box->setEchoMode(QLineEdit::Password);
  box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

}  // namespace sd::ui
