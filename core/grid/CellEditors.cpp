#include "core/grid/CellEditors.h"

#include <QComboBox>
#include <QLineEdit>

namespace sd::grid {

QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxVisibleItems(20);
  box->addItems(items);
  if (maxLength > 0) box->lineEdit()->setMaxLength(maxLength);
  return box;
}

}  // namespace sd::grid
