/*
 * Runs work on another thread behind a progress dialog and carries its step calls back to the
 * dialog as queued events.
 */
#include "server/BackgroundTask.h"

#include <QPointer>

#include "core/grid/ProgressDialog.h"

namespace sd::server {

void runWithProgress(QWidget* centreOn, const QString& text, int steps, int first,
                     const std::function<void(const StepFunction& step)>& work) {
  grid::ProgressDialog progress(steps, centreOn);
  progress.setObjectName(QStringLiteral("sp_jd_frm"));
  progress.setText(text);
  progress.setCancellable(false);
  progress.setValue(first);
  progress.start();

  QPointer<grid::ProgressDialog> bar(&progress);
  // The increment is queued to the dialog's own thread, because a widget may not be touched from
  // the work's thread.
  const StepFunction step = [bar] {
    QMetaObject::invokeMethod(
        bar.data(),
        [bar] {
          if (bar) bar->setValue(bar->value() + 1);
        },
        Qt::QueuedConnection);
  };
  try {
    progress.runAside([&] { work(step); });
  } catch (...) {
    // The dialog is finished on this way out too, before the caller handles the exception.
    progress.finish();
    throw;
  }
  progress.finish();
}

}  // namespace sd::server
