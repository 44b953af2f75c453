/*
 * Shows the activity log read once at construction, so entries written later do not appear in an
 * open viewer. After a confirmation, clear empties both the box and the file.
 */
#include "server/LogViewer.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ButtonRow.h"
#include "core/ui/Messages.h"
#include "server/ActivityLog.h"

namespace sd::server {

LogViewer::LogViewer(const QString& logFile, QWidget* parent) : QDialog(parent), logFile_(logFile) {
  setObjectName(QStringLiteral("sp_rz_frm"));
  setWindowTitle(QStringLiteral("日志"));
  text_ = new QPlainTextEdit(readActivityLog(logFile));
  text_->setReadOnly(true);
  // Each log entry stays on its own line however long it is; the box scrolls sideways instead.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* clearButton = new QPushButton(QStringLiteral("清空&D"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  QHBoxLayout* buttons = ui::buttonRow({}, {clearButton, quit});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  resize(640, 420);
  connect(clearButton, &QPushButton::clicked, this, &LogViewer::clear);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void LogViewer::clear() {
  if (!ui::confirm(QStringLiteral("真的要清空日志吗?"), ui::Answer::Yes, ui::kInformationTitle)) return;
  text_->clear();
  // The box is emptied first, so this message concerns the log file alone.
  if (!clearActivityLog(logFile_)) ui::information(QStringLiteral("清空日志时出现错误!"));
}

}  // namespace sd::server
