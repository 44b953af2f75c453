#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace sd::server {

// "登录" (Tsp_mmdl_frm): asks for the password again when the main window
// comes back from the notification area. `check` tries a connection with the
// typed password; the server decides, nothing stored is compared.
class ReloginDialog : public QDialog {
  Q_OBJECT
 public:
  ReloginDialog(const QString& login, std::function<bool(const QString& password)> check, QWidget* parent = nullptr);

  // "确定&O".
  void confirm();
  QLineEdit* passwordBox() const { return password_; }

 private:
  std::function<bool(const QString&)> check_;
  QLineEdit* password_;
};

}  // namespace sd::server
