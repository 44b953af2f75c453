#pragma once

#include <QWidget>

class QCheckBox;
class QTableWidget;

namespace sd::platform {
class SettingsStore;
}

namespace sd::startup {

// "数据库信息" (Tsp_zt_select_frm): the account sets of the connected server
// for this program and version. "确定&Y" opens the chosen one and hands over
// to the login.
class AccountSetPicker : public QWidget {
  Q_OBJECT
 public:
  explicit AccountSetPicker(platform::SettingsStore& settings, QWidget* parent = nullptr);

  // Re-reads the list and selects the last used account set.
  void reload();
  // "确定&Y".
  void accept();
  QTableWidget* grid() const { return grid_; }

 Q_SIGNALS:
  void chosen();
  void otherServer();
  void abandoned();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  platform::SettingsStore& settings_;
  QTableWidget* grid_;
  QCheckBox* dontShow_;
  bool listOpen_ = false;
  bool done_ = false;
};

}  // namespace sd::startup
