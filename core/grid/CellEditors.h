#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace sd::grid {

// The editor of a cell chosen from a short list that also takes a typed
// text (a unit of the line's goods): editable, a typed text not added to the
// list, at most `maxLength` characters (0: no limit). While the operator
// types, its list drops down on the entries that begin with the text, 20 at
// a time.
QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength);

}  // namespace sd::grid
