#include "core/grid/CellEditors.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/ui/BoxRow.h"

namespace sd::grid {

QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  ui::listOpensWhileTyping(box);
  if (maxLength > 0) box->lineEdit()->setMaxLength(maxLength);
  return box;
}

}  // namespace sd::grid
