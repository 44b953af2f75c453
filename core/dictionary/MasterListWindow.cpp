/*
 * Puts a list-role browser into an MDI child, ties its close request to the window, and keeps the
 * result of its set-up.
 */
#include "core/dictionary/MasterListWindow.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"

namespace sd::dictionary {

MasterListWindow::MasterListWindow(const MasterMember& member, QWidget* parent)
    : ui::MdiChild(member.descriptor().listClass(), member.descriptor().listForm(), parent),
      member_(member),
      browser_(new MasterBrowser(member, MasterRole::List, this)) {
  setWindowTitle(member.descriptor().caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  connect(browser_, &MasterBrowser::closeRequested, this, &MdiChild::closeWindow);
  ready_ = browser_->setUp();
  // The zero timer runs the close from the event loop, once the constructor has returned.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

void MasterListWindow::showEvent(QShowEvent* e) {
  ui::MdiChild::showEvent(e);
  browser_->focusQuickFind();
}

void MasterListWindow::changeEvent(QEvent* e) {
  ui::MdiChild::changeEvent(e);
  // ActivationChange is sent on losing activation too; isActiveWindow lets only the gain move the
  // focus.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) browser_->focusQuickFind();
}

void MasterListWindow::closeEvent(QCloseEvent* e) {
  freeGlobalForm(member_.descriptor().filterClass());
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::dictionary
