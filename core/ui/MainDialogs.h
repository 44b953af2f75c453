#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;

namespace sd::ui {

// "提示信息" (Tsp_aab_frm): the account-set connection was lost. "连接&O"
// tries `reconnect` and closes on success; "退出&Q" ends the program.
class ConnectionLostDialog : public QDialog {
  Q_OBJECT
 public:
  ConnectionLostDialog(std::function<bool()> reconnect, QWidget* parent = nullptr);
  // "连接&O".
  void tryReconnect();

 Q_SIGNALS:
  void quitRequested();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::function<bool()> reconnect_;
};

// "提示信息" (Tsp_aad_frm): the program has run for more than three days.
class RestReminderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RestReminderDialog(QWidget* parent = nullptr);

 Q_SIGNALS:
  void quitRequested();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// "联系我们" (Tsp_lxwm_frm). A click on its picture opens the product's web
// page, as "系统网站" does.
class ContactDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ContactDialog(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* picture_;
};

}  // namespace sd::ui
