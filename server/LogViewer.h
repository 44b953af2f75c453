#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace sd::server {

// "日志" (Tsp_rz_frm): the log of the scheduled work as it stood when the
// viewer opened; "清空&D" empties it.
class LogViewer : public QDialog {
  Q_OBJECT
 public:
  explicit LogViewer(const QString& logFile, QWidget* parent = nullptr);

  // "清空&D".
  void clear();
  QPlainTextEdit* text() const { return text_; }

 private:
  QString logFile_;
  QPlainTextEdit* text_;
};

}  // namespace sd::server
