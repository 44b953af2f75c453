/*
 * Lays two groups of widgets around one stretch; the layout returned has no parent until the
 * caller places it.
 */
#include "core/ui/ButtonRow.h"

#include <QHBoxLayout>

namespace sd::ui {

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : left) row->addWidget(w);
  row->addStretch();
  for (QWidget* w : right) row->addWidget(w);
  return row;
}

}  // namespace sd::ui
