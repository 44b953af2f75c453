#pragma once

#include <QString>

#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/LineTarget.h"

namespace sd::goods {

struct LinePickerDescriptor;

// An entry of an entry form's "其它信息&B" menu that runs the line picker
// `descriptor` over the form's lines of line set `lineSet`, with that set's
// pick context; with `partner` the picker is handed the form's partner code.
document::OtherPick linePick(const QString& caption, const LinePickerDescriptor& (*descriptor)(),
                             document::DocumentTarget& form, bool partner, int lineSet = 0);

}  // namespace sd::goods
