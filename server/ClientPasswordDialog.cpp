/*
 * Shows a text to copy, with a button that runs the caller's callback and puts the text it yields
 * in place of the old one.
 */
#include "server/ClientPasswordDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ButtonRow.h"

namespace sd::server {

ClientPasswordDialog::ClientPasswordDialog(const QString& text, Renew renew, QWidget* parent)
    : QDialog(parent), renew_(std::move(renew)) {
  setObjectName(QStringLiteral("sp_clientpassword_frm"));
  setWindowTitle(QStringLiteral("客户端密码"));
  text_ = new QLabel(text);
  text_->setObjectName(QStringLiteral("password_LBL"));
  text_->setWordWrap(true);
  // As plain text, a password with "<" or "&" in it is shown literally and not read as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  renewButton_ = new QPushButton(QStringLiteral("设置新密码&N"));
  // In a dialog an auto-default button takes over Enter when it has the focus; without this, Enter
  // there would start a password change.
  renewButton_->setAutoDefault(false);
  connect(renewButton_, &QPushButton::clicked, this, [this] {
    if (!renew_) return;
    if (const std::optional<QString> renewed = renew_()) text_->setText(*renewed);
  });
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(ui::buttonRow({renewButton_}, {ok}));
  setMinimumWidth(520);
}

QString ClientPasswordDialog::text() const { return text_->text(); }

}  // namespace sd::server
