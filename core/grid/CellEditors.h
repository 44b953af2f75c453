#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace sd::grid {

// The editor of a cell chosen from a short list that also takes a typed
// text (a unit of the line's goods): editable, a typed text not added to the
// list, at most `maxLength` characters (0: no limit). It opens with the
// cell's text selected, so that what the operator types replaces it, as in
// a cell of figures. While he types, its list drops down on the entries
// that begin with the text, 20 at a time, the first current (Enter and Tab
// take it) and the list as wide as its longest entry.
QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength);

}  // namespace sd::grid
