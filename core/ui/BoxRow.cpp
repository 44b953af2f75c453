#include "core/ui/BoxRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sd::ui {

void keepReadableWidth(QLineEdit* box) {
  constexpr int kFrameAndMargins = 8;
  const int eightDigits = box->fontMetrics().horizontalAdvance(QString(8, QLatin1Char('0')));
  box->setMinimumWidth(std::max(box->minimumSizeHint().width(), eightDigits + kFrameAndMargins));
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
