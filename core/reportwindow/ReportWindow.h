#pragma once

#include <QList>

#include "core/reportwindow/ReportDescriptor.h"
#include "core/reportwindow/ReportPage.h"
#include "core/ui/MdiChild.h"

class QTabWidget;

namespace sd::document {

// A report window (Tsp_spkc_frm): an MDI child holding the pages of its
// descriptor, in tabs when it has more than one. Each page is set up when
// the window is created and lists its opening rows the first time it is
// shown; the first page therefore lists as the window opens. A set-up that
// fails shows its message and the window closes itself. Closing the window
// frees the filter dialogs of its pages.
class ReportWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit ReportWindow(const ReportWindowDescriptor& descriptor, QWidget* parent = nullptr);

  bool isReady() const { return ready_; }
  const ReportWindowDescriptor& descriptor() const { return descriptor_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  ReportPage& page(int index) const { return *pages_.at(index); }
  // The tabs; null for a window of one page.
  QTabWidget* tabs() const { return tabs_; }
  // Brings a page to the front (and lists it the first time).
  void showPage(int index);

 private:
  const ReportWindowDescriptor& descriptor_;
  QList<ReportPage*> pages_;
  QTabWidget* tabs_ = nullptr;
  bool ready_ = false;
};

}  // namespace sd::document
