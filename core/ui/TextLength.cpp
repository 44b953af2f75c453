#include "core/ui/TextLength.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/db/Connections.h"
#include "core/db/TextLimits.h"

namespace sd::ui {

namespace {

// A memo has no maximum of its own: what goes over it is taken out again,
// the characters just typed or pasted before the cursor (or the end when a
// whole text was set).
void limitMemo(QPlainTextEdit* memo, int max) {
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, max] {
    const int excess = memo->document()->characterCount() - 1 - max;
    if (excess <= 0) return;
    QTextCursor cursor = memo->textCursor();
    const int end = cursor.position() >= excess ? cursor.position() : memo->document()->characterCount() - 1;
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
  });
}

}  // namespace

void limitLength(QWidget* box, int max) {
  if (max <= 0 || box == nullptr) return;
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->setMaxLength(max);
  } else if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setMaxLength(max);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
    limitMemo(memo, max);
  }
}

void limitLengths(const QString& table, const QMap<QString, QWidget*>& boxes) {
  const QHash<QString, int> limits = db::textLimits(db::accountSetConnection(), table);
  for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) limitLength(it.value(), limits.value(it.key()));
}

}  // namespace sd::ui
