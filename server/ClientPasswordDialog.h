#pragma once

#include <QDialog>

class QLabel;

namespace sd::server {

// "客户端密码": shows the clients' login and the new password the manager
// just gave it, in text the administrator can select and copy, with what
// every operator's computer has to do with it.
class ClientPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ClientPasswordDialog(const QString& text, QWidget* parent = nullptr);

  QString text() const;
  QLabel* textLabel() const { return text_; }

 private:
  QLabel* text_;
};

}  // namespace sd::server
