#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace sd::platform {
class SettingsStore;
}

namespace sd::startup {

// "连接数据库" (Tsp_server_frm): where the user tells the client which
// database server to use: the private engine of this computer ("自动连接"),
// a PostgreSQL instance of this computer ("手动连接"), or a server on another
// computer. A successful connection saves the settings and emits connected().
class ServerConnectionForm : public QWidget {
  Q_OBJECT
 public:
  explicit ServerConnectionForm(platform::SettingsStore& settings, QWidget* parent = nullptr);

  // Runs "连接&O" as if pressed.
  void connectToServer();
  // Fills the instance box from this computer's instances.
  void fillInstanceList();
  // After the server refused the saved login: the tab and boxes of the saved
  // settings filled in (server, port, login) for the operator to type the
  // new password, which has the focus.
  void fillSavedLogin();

 Q_SIGNALS:
  void connected();
  // Closed without a connection.
  void abandoned();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void updateManualPanel();
  void lastSettingsToggled(int tab, bool on);
  void showHelp();

  platform::SettingsStore& settings_;
  bool connectDone_ = false;
  QTabWidget* tabs_;
  QRadioButton* automatic_;
  QRadioButton* manual_;
  QWidget* manualPanel_;
  QComboBox* instances_;
  QLineEdit* localLogin_;
  QLineEdit* localPassword_;
  QCheckBox* localLast_;
  QLineEdit* address_;
  QLineEdit* port_;
  QLineEdit* remoteLogin_;
  QLineEdit* remotePassword_;
  QCheckBox* remoteLast_;
};

}  // namespace sd::startup
