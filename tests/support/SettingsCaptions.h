#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

// The captions of an entry settings dialog's groups, as the operator reads
// them.
namespace sd::test {

inline QGroupBox* settingsGroup(const QWidget& dialog, const QString& title) {
  for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) {
    if (g->title() == title) return g;
  }
  return nullptr;
}

// The ticks of "必填项", in order.
inline QStringList requiredCaptions(const QWidget& dialog) {
  QStringList captions;
  QGroupBox* g = settingsGroup(dialog, QStringLiteral("必填项"));
  for (int i = 0; g && i < g->layout()->count(); ++i) {
    if (auto* tick = qobject_cast<QCheckBox*>(g->layout()->itemAt(i)->widget())) captions << tick->text();
  }
  return captions;
}

// The captions of "默认项", row by row, left to right.
inline QStringList defaultCaptions(const QWidget& dialog) {
  QStringList captions;
  QGroupBox* g = settingsGroup(dialog, QStringLiteral("默认项"));
  auto* grid = g ? qobject_cast<QGridLayout*>(g->layout()) : nullptr;
  for (int r = 0; grid && r < grid->rowCount(); ++r) {
    for (int c = 0; c < grid->columnCount(); ++c) {
      QLayoutItem* cell = grid->itemAtPosition(r, c);
      if (auto* label = cell ? qobject_cast<QLabel*>(cell->widget()) : nullptr) captions << label->text();
    }
  }
  return captions;
}

}  // namespace sd::test
