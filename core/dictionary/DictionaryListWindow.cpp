/*
 * Wraps a DictionaryBrowser in an MDI child window and ties its life to the dictionary's filter
 * dialog. Set-up runs in the constructor, and its result is kept in ready_.
 */
#include "core/dictionary/DictionaryListWindow.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/GlobalForms.h"

namespace sd::dictionary {

DictionaryListWindow::DictionaryListWindow(const DictionaryMember& member, QWidget* parent)
    : ui::MdiChild(member.descriptor().listClass(), member.descriptor().listForm(), parent),
      member_(member),
      browser_(new DictionaryBrowser(member, BrowserRole::List, this)) {
  setWindowTitle(member.descriptor().caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  connect(browser_, &DictionaryBrowser::closeRequested, this, &MdiChild::closeWindow);
  ready_ = browser_->setUp();
  // Closing waits for the event loop because the window is still under construction here.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

void DictionaryListWindow::closeEvent(QCloseEvent* e) {
  // The dialog may still point at this browser's rows through targetQuery, so it is freed before
  // the window goes.
  freeGlobalForm(member_.descriptor().filterClass());
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::dictionary
