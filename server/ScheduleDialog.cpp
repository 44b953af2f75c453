/*
 * Lets the operator choose when one account set is backed up or shrunk, and stores the choice. The
 * constructor builds the controls for the target, connects them and then fills in the row's
 * present schedule; optionChosen afterwards keeps just the fields of the chosen option enabled.
 * The OK button runs save, which reads the controls, refuses incomplete input with a message and
 * writes through saveBackupSchedule or saveShrinkSchedule. The dialog closes as accepted only when
 * save returns true. The folder controls exist for a backup only, so code shared by both targets
 * tests folder_ first.
 */
#include "server/ScheduleDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/ui/ButtonRow.h"
#include "core/ui/Messages.h"

namespace sd::server {

// The position in options_, and for values below 3 also in times_. None gives 3, which has a radio
// button but no time box, so callers check for i < 3 before they use times_.
int ScheduleDialog::index(ScheduleKind kind) {
  switch (kind) {
    case ScheduleKind::Daily: return 0;
    case ScheduleKind::Weekly: return 1;
    case ScheduleKind::Monthly: return 2;
    case ScheduleKind::None: break;
  }
  return 3;
}

ScheduleDialog::ScheduleDialog(Target target, const db::Connection& master, const AccountSetRow& row, QWidget* parent)
    : QDialog(parent), target_(target), master_(master), row_(row) {
  const bool backup = target == Target::Backup;
  setObjectName(backup ? QStringLiteral("sp_zdbf_frm") : QStringLiteral("sp_zdys_frm"));
  setWindowTitle(backup ? QStringLiteral("自动备份") : QStringLiteral("自动压缩"));
  const QString verb = backup ? QStringLiteral("备份") : QStringLiteral("压缩");

  const QStringList captions = {QStringLiteral("每天"), QStringLiteral("每周"), QStringLiteral("每月"),
                                backup ? QStringLiteral("不备份") : QStringLiteral("不压缩")};
  for (int i = 0; i < 4; ++i) options_[i] = new QRadioButton(captions[i]);
  for (int i = 0; i < 3; ++i) {
    times_[i] = new QTimeEdit;
    times_[i]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  }
  weekday_ = new QComboBox;
  // Text can be typed as well as picked, which is why save checks it against the list again.
  weekday_->setEditable(true);
  weekday_->addItems(weekdayNames());
  day_ = new QComboBox;
  day_->setEditable(true);
  for (int d = 1; d <= 31; ++d) day_->addItem(QString::number(d));

  auto* grid = new QGridLayout;
  grid->addWidget(options_[0], 0, 0);
  grid->addWidget(times_[0], 0, 2);
  grid->addWidget(new QLabel(verb), 0, 3);
  grid->addWidget(options_[1], 1, 0);
  grid->addWidget(weekday_, 1, 1);
  grid->addWidget(times_[1], 1, 2);
  grid->addWidget(new QLabel(verb), 1, 3);
  grid->addWidget(options_[2], 2, 0);
  auto* dayRow = new QHBoxLayout;
  dayRow->addWidget(day_);
  dayRow->addWidget(new QLabel(QStringLiteral("号")));
  grid->addLayout(dayRow, 2, 1);
  grid->addWidget(times_[2], 2, 2);
  grid->addWidget(new QLabel(verb), 2, 3);
  grid->addWidget(options_[3], 3, 0);
  // The manager itself keeps the schedule, not a service of the system:
  // the operator is told so where it is set.
  auto* note = new QLabel(QStringLiteral("自动备份与自动压缩只在数据库管理程序运行时进行。"));
  note->setObjectName(QStringLiteral("scheduleNote"));
  grid->setRowMinimumHeight(4, 6);
  grid->addWidget(note, 5, 0, 1, 4);
  auto* timeGroup = new QGroupBox(QStringLiteral("时间设置"));
  // The radio buttons were made without a parent; setting the layout gives them all the group box
  // as parent. Qt makes radio buttons of one parent exclusive, so choosing one clears the others.
  timeGroup->setLayout(grid);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(timeGroup);
  if (backup) {
    folder_ = new QLineEdit(row.backupFolder);
    folder_->setObjectName(QStringLiteral("bf_lj_EDT"));
    browse_ = new QPushButton(QStringLiteral("选择路径"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("数据库备份路径")));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* folderGroup = new QGroupBox(QStringLiteral("备份路径"));
    folderGroup->setLayout(folderRow);
    layout->addWidget(folderGroup);
    connect(browse_, &QPushButton::clicked, this, &ScheduleDialog::chooseFolder);
  }
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  QHBoxLayout* buttons = ui::buttonRow({}, {ok, quit});
  layout->addLayout(buttons);
  // A refused or failed save leaves the dialog open with the input as it was, so the operator can
  // correct it.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (save()) accept();
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Each change of choice toggles two buttons, the one cleared and the one set, so optionChosen
  // can run twice. It derives everything from the present state, so the last run leaves the right
  // fields enabled.
  for (QRadioButton* o : options_) connect(o, &QRadioButton::toggled, this, &ScheduleDialog::optionChosen);

  // The row's schedule.
  const Schedule& current = backup ? row.backup : row.shrink;
  const int chosen = index(current.kind);
  options_[chosen]->setChecked(true);
  // Without a valid stored time the box keeps its default, and the None option has no box to fill.
  if (chosen < 3 && current.time.isValid()) times_[chosen]->setTime(current.time);
  // In an editable box this shows the stored text even when the list lacks it. An unknown weekday
  // therefore stays visible, and save refuses it until it is corrected.
  if (current.kind == ScheduleKind::Weekly) weekday_->setCurrentText(current.day);
  if (current.kind == ScheduleKind::Monthly) day_->setCurrentText(current.day);
  optionChosen();
}

QRadioButton* ScheduleDialog::option(ScheduleKind kind) const { return options_[index(kind)]; }

// Null for None, which has no time.
QTimeEdit* ScheduleDialog::timeBox(ScheduleKind kind) const {
  const int i = index(kind);
  return i < 3 ? times_[i] : nullptr;
}

void ScheduleDialog::optionChosen() {
  for (int i = 0; i < 3; ++i) times_[i]->setEnabled(options_[i]->isChecked());
  weekday_->setEnabled(options_[1]->isChecked());
  day_->setEnabled(options_[2]->isChecked());
  if (folder_) {
    // With no backup chosen the folder is of no use; save relies on this disabled state to skip
    // the folder checks.
    const bool scheduled = !options_[3]->isChecked();
    folder_->setEnabled(scheduled);
    browse_->setEnabled(scheduled);
  }
}

void ScheduleDialog::chooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("请选择一个文件夹"), folder_->text());
  // An empty result means the operator cancelled the choice, and the folder entered before stays.
  if (!folder.isEmpty()) folder_->setText(QDir::toNativeSeparators(folder));
}

bool ScheduleDialog::save() {
  // The kind starts as None, so the fourth option needs no line of its own below.
  Schedule schedule;
  if (options_[0]->isChecked()) schedule.kind = ScheduleKind::Daily;
  if (options_[1]->isChecked()) schedule.kind = ScheduleKind::Weekly;
  if (options_[2]->isChecked()) schedule.kind = ScheduleKind::Monthly;
  const int i = index(schedule.kind);
  if (i < 3) {
    // Takes over digits typed but not yet committed by the box; time() could otherwise still give
    // the earlier value.
    times_[i]->interpretText();
    schedule.time = times_[i]->time();
  }
  // The tests run from general to special: a blank path, then one that is no directory, then a
  // root. "/" passes the first two and is stopped by the third.
  if (folder_ && folder_->isEnabled()) {
    const QString folder = folder_->text().trimmed();
    QString refusal;
    if (folder.isEmpty()) {
      refusal = QStringLiteral("数据库备份路径不能为空");
    } else if (!QFileInfo(folder).isDir()) {
      refusal = QStringLiteral("数据库备份路径不存在,请重新设置!");
    } else if (QDir(folder).isRoot()) {
      refusal = QStringLiteral("请将数据库备份到一个文件夹里面,不要备份到盘符根目录!");
    }
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      folder_->setFocus();
      return false;
    }
  }
  if (schedule.kind == ScheduleKind::Weekly) {
    schedule.day = weekday_->currentText().trimmed();
    // runsOn compares this text with the weekday names, so any other spelling would give a
    // schedule that never falls due.
    if (schedule.day.isEmpty() || !weekdayNames().contains(schedule.day)) {
      ui::information(schedule.day.isEmpty() ? QStringLiteral("每周填写不完整")
                                             : QStringLiteral("每周填写不正确,请从下拉框中选择!"));
      weekday_->setFocus();
      return false;
    }
  }
  if (schedule.kind == ScheduleKind::Monthly) {
    schedule.day = day_->currentText().trimmed();
    // The text must equal one of the entries "1" to "31": "5" is accepted, while "05" and "32" are
    // refused.
    if (schedule.day.isEmpty() || day_->findText(schedule.day, Qt::MatchExactly) < 0) {
      ui::information(schedule.day.isEmpty() ? QStringLiteral("每月填写不完整")
                                             : QStringLiteral("每月填写不正确,请从下拉框中选择!"));
      day_->setFocus();
      return false;
    }
  }
  try {
    if (target_ == Target::Backup) {
      // The folder goes along for None too, although its checks were skipped then.
      saveBackupSchedule(master_, row_.sjkmc, schedule, folder_->text().trimmed());
    } else {
      saveShrinkSchedule(master_, row_.sjkmc, schedule);
    }
  } catch (const std::exception& e) {
    // A database error is shown here and becomes false, so no exception leaves the button's
    // handler.
    ui::failure(QStringLiteral("保存数据时出现错误!"), e);
    return false;
  }
  return true;
}

}  // namespace sd::server
