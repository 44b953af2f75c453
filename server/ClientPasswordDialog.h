#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace sd::server {

// "客户端密码": shows the clients' login and its current password, in text
// the administrator can select and copy, with what every operator's
// computer has to do with it. "设置新密码&N" runs `renew`, which asks and
// sets a new password and yields the text that replaces the shown one
// (nothing when the administrator declined or it failed).
class ClientPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  using Renew = std::function<std::optional<QString>()>;
  ClientPasswordDialog(const QString& text, Renew renew, QWidget* parent = nullptr);

  QString text() const;
  QLabel* textLabel() const { return text_; }
  // "设置新密码&N".
  QPushButton* renewButton() const { return renewButton_; }

 private:
  QLabel* text_;
  QPushButton* renewButton_;
  Renew renew_;
};

}  // namespace sd::server
