#pragma once

#include "core/ui/MdiChild.h"

class QGroupBox;
class QCheckBox;

namespace sd::ui {

// "主界面" (Tsp_zjm_frm): the page the main window opens first. The
// administrator sees a reminder to make the first settings, until he turns it
// off; the choice is kept in the file "tx.txt" of the settings folder.
class StartPage : public MdiChild {
  Q_OBJECT
 public:
  // `setupAction` opens the system settings; `administrator` shows the reminder.
  StartPage(QAction* setupAction, bool administrator, QWidget* parent = nullptr);

  static QString reminderFile();
  // True when the reminder file asks for the reminder (missing, or "Y").
  static bool reminderWanted();
  QGroupBox* reminder() const { return reminder_; }
  QCheckBox* alwaysShow() const { return alwaysShow_; }

 private:
  QGroupBox* reminder_;
  QCheckBox* alwaysShow_;
};

}  // namespace sd::ui
