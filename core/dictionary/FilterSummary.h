#pragma once

#include <QStringList>

#include "core/dictionary/FilterDescription.h"

namespace sd::dictionary {

// What the values of a filter ask for, in words, one line per condition in
// the order of the items and then of the frame's rows, for a reader of the
// rows it listed (a printed report): "开单日期: 2026-12-01 至 2026-12-31",
// "仓库: 总仓、东仓". Only what asks for something is said: empty boxes,
// hidden items, unticked dates and a choice that asks for nothing are left
// out. A label loses its trailing "%", a flag reads "是" or "否", a tree
// entry its name as the box showed it, a list of names "a、b" or "除 a、b 以外",
// a day "2026-12-15" and a month "2026年12月 (2026-12-01 至 2026-12-31)".
QStringList filterSummary(const FilterDescription& description, const FilterValues& values);

}  // namespace sd::dictionary
