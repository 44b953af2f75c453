#include "core/ui/BoxRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QPushButton>

namespace sd::ui {

void listOpensWhileTyping(QComboBox* combo) {
  combo->setMaxVisibleItems(kListRows);
  if (!combo->isEditable()) return;
  combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
  combo->completer()->setMaxVisibleItems(kListRows);
}

void keepReadableWidth(QLineEdit* box, const QString& usual) {
  constexpr int kFrameAndMargins = 8;
  const int needed = box->fontMetrics().horizontalAdvance(usual.isEmpty() ? QString(8, QLatin1Char('0')) : usual);
  box->setMinimumWidth(std::max(box->minimumSizeHint().width(), needed + kFrameAndMargins));
}

namespace {

QString usualValueOf(const QString& column) {
  if (column.endsWith(QLatin1String("bh"), Qt::CaseInsensitive)) return QStringLiteral("SP00000000");
  if (column.endsWith(QLatin1String("mc"), Qt::CaseInsensitive)) return QStringLiteral("汉字汉字汉字汉字汉字");
  return {};
}

}  // namespace

void fitUsualValue(QWidget* box, const QString& column) {
  const QString usual = usualValueOf(column);
  if (!box || usual.isEmpty()) return;
  // The frame and the text margins of a line box; a drop-down adds its arrow.
  int room = QFontMetrics(box->font()).horizontalAdvance(usual) + 12;
  if (qobject_cast<QComboBox*>(box)) room += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
  box->setMinimumWidth(std::max(box->minimumWidth(), room));
}

QPushButton* pickerButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption.isEmpty() ? QStringLiteral("▼") : caption, parent);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  if (caption.isEmpty()) {
    button->setToolTip(QStringLiteral("选择"));
    button->setFixedWidth(24);
  } else {
    // A small button, no taller than a caption line needs.
    constexpr int kFrame = 6;
    button->setFixedHeight(button->fontMetrics().height() + kFrame);
  }
  return button;
}

QWidget* boxRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  for (QWidget* w : widgets) {
    w->setParent(row);
    const bool fixed = qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w);
    if (auto* box = qobject_cast<QLineEdit*>(w)) keepReadableWidth(box);
    line->addWidget(w, fixed ? 0 : 1);
  }
  return row;
}

}  // namespace sd::ui
