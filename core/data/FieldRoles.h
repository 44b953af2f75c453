#pragma once

#include <Qt>

namespace sd::data {

// Item-model roles shared by the record sets, grids, exports and reports.
// headerData(section, Qt::Horizontal, kFieldNameRole) gives a column's field
// name (spbh); Qt::DisplayRole gives its caption. data(index, kRawValueRole)
// gives the stored value (QVariant, null for NULL) where DisplayRole gives
// the formatted text.
inline constexpr int kFieldNameRole = Qt::UserRole + 1;
inline constexpr int kRawValueRole = Qt::UserRole + 2;
// headerData(section, Qt::Horizontal, kDisplayFormatRole): the column's number
// format ("0.##", "0.00"), empty for text.
inline constexpr int kDisplayFormatRole = Qt::UserRole + 3;

}  // namespace sd::data
