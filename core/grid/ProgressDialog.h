#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sd::grid {

// "进度" (Tsp_jdt_frm), shown while a long loop runs on the user-interface
// thread (imports, the export to a workbook, data clearing):
//
//   ProgressDialog progress(rows.size(), mainWindow);
//   progress.start();
//   for (const auto& row : rows) {
//     ... one step ...
//     if (!progress.step()) break;  // "中断&Q" was pressed
//   }
//   progress.finish();
//
// While it runs every other window is disabled, so "中断&Q" is the only input;
// pending events are handled after each step. The destructor finishes a run
// that was not finished.
class ProgressDialog : public QDialog {
  Q_OBJECT
 public:
  // `steps` is the bar's maximum; the dialog is centred on `centreOn`.
  explicit ProgressDialog(int steps, QWidget* centreOn = nullptr);
  ~ProgressDialog() override;

  // Shows the dialog (not modal), disables the other windows, handles
  // pending events.
  void start();
  // After a step: handles pending events, advances the bar by one; false once
  // the run was interrupted.
  bool step();
  // Enables the windows again and closes the dialog.
  void finish();
  // Runs `work` on a thread of its own while the dialog keeps painting and
  // returns when it has ended; an exception of the work is thrown again
  // here. The work touches no widget and opens its own database connections.
  void runAside(const std::function<void()>& work);

  // "N" until "中断&Q" was pressed, then "Y".
  QString cancelFlag() const { return cancelled_ ? QStringLiteral("Y") : QStringLiteral("N"); }
  bool cancelled() const { return cancelled_; }
  // What "中断&Q" does.
  void cancel() { cancelled_ = true; }
  int value() const;
  // The line beside the bar ("进度" until set).
  void setText(const QString& text);
  QString text() const;
  // Without "中断&Q", for work that cannot stop halfway (a backup, a restore).
  void setCancellable(bool cancellable);
  // Puts the bar at a position.
  void setValue(int value);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QProgressBar* bar_;
  QLabel* caption_;
  QPushButton* stop_;
  QPointer<QWidget> centreOn_;
  QList<QPointer<QWidget>> disabled_;
  bool cancelled_ = false;
  bool running_ = false;
};

}  // namespace sd::grid
