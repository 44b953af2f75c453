#include "server/ClientPasswordDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ButtonRow.h"

namespace sd::server {

ClientPasswordDialog::ClientPasswordDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sp_clientpassword_frm"));
  setWindowTitle(QStringLiteral("客户端密码"));
  text_ = new QLabel(text);
  text_->setObjectName(QStringLiteral("password_LBL"));
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(ui::buttonRow({}, {ok}));
  setMinimumWidth(520);
}

QString ClientPasswordDialog::text() const { return text_->text(); }

}  // namespace sd::server
