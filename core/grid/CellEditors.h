#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace sd::grid {

// The editor of a cell chosen from a short list that also takes a typed
// text (a unit of the line's goods): editable, 20 entries shown, a typed
// text not added to the list, at most `maxLength` characters (0: no limit).
QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength);

}  // namespace sd::grid
