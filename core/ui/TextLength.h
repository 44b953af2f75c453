#pragma once

#include <QMap>
#include <QString>

class QWidget;

namespace sd::ui {

// Lets a one-line box, the line of an editable drop-down or a memo take no
// more than `max` characters: typing stops there and a paste is cut. Other
// widgets and max <= 0 are left alone.
void limitLength(QWidget* box, int max);

// Each box takes the length of its column of `table` in the account set.
void limitLengths(const QString& table, const QMap<QString, QWidget*>& boxes);

}  // namespace sd::ui
