/*
 * Creates a page for each entry of the descriptor, sets the pages up in turn and shows the first.
 * showPage() is the one way to a page's opening rows, whether the window opens or the operator
 * changes tabs.
 */
#include "core/reportwindow/ReportWindow.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sd::document {

ReportWindow::ReportWindow(const ReportWindowDescriptor& descriptor, QWidget* parent)
    : ui::MdiChild(descriptor.className, descriptor.formName, parent), descriptor_(descriptor) {
  setWindowTitle(descriptor_.caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (descriptor_.pages.size() > 1) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(tabs_);
  }
  for (const ReportPageDescriptor& d : descriptor_.pages) {
    auto* page = new ReportPage(descriptor_, d, this);
    if (!d.tabName.isEmpty()) page->setObjectName(d.tabName);
    connect(page, &ReportPage::closeRequested, this, &MdiChild::closeWindow);
    pages_ << page;
    if (tabs_) {
      tabs_->addTab(page, d.tabCaption);
    } else {
      layout->addWidget(page);
    }
  }
  ready_ = !pages_.isEmpty();
  // The window opens in the first page's grid, where Escape closes it, and
  // not in its row of tabs.
  if (ready_) setOpeningFocus(&pages_.first()->grid());
  // After the first failure the remaining pages are not set up, so just one message appears.
  for (ReportPage* page : std::as_const(pages_)) ready_ = ready_ && page->setUp();
  if (!ready_) {
    // Closing waits for the event loop, because the constructor is still running here.
    QTimer::singleShot(0, this, &MdiChild::closeWindow);
    return;
  }
  if (tabs_) {
    // The first tab is selected before the signal is connected, so the listing comes from the
    // explicit showPage(0) below, which also serves a window without tabs.
    tabs_->setCurrentIndex(0);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { showPage(index); });
  }
  showPage(0);
}

void ReportWindow::showPage(int index) {
  if (index < 0 || index >= pageCount()) return;
  // Changing the tab calls this method again through currentChanged; the index then matches and
  // the page lists.
  if (tabs_ && tabs_->currentIndex() != index) {
    tabs_->setCurrentIndex(index);  // lists through currentChanged
    return;
  }
  pages_[index]->showFirstTime();
}

}  // namespace sd::document
