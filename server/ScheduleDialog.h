#pragma once

#include <QDialog>
#include <array>

#include "core/db/Connection.h"
#include "server/AccountSetRegistry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace sd::server {

// "自动备份" (Tsp_zdbf_frm) and "自动压缩" (Tsp_zdys_frm): the schedule of one
// account set, daily, weekly or monthly at a time, or none; the backup's
// folder. Saving writes the row's schedule columns with the description the
// list shows.
class ScheduleDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Target { Backup, Shrink };

  ScheduleDialog(Target target, const db::Connection& master, const AccountSetRow& row, QWidget* parent = nullptr);

  // "确定&Y"; false when something was refused or could not be saved.
  bool save();

  // The options in order: daily, weekly, monthly, none.
  QRadioButton* option(ScheduleKind kind) const;
  QTimeEdit* timeBox(ScheduleKind kind) const;
  QComboBox* weekdayBox() const { return weekday_; }
  QComboBox* dayBox() const { return day_; }
  QLineEdit* folderBox() const { return folder_; }

 private:
  static int index(ScheduleKind kind);
  void optionChosen();
  void chooseFolder();

  Target target_;
  db::Connection master_;
  AccountSetRow row_;
  std::array<QRadioButton*, 4> options_{};
  std::array<QTimeEdit*, 3> times_{};
  QComboBox* weekday_;
  QComboBox* day_;
  QLineEdit* folder_ = nullptr;
  QPushButton* browse_ = nullptr;
};

}  // namespace sd::server
