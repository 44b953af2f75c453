/*
 * Builds a menu entry whose closure keeps pointers to the lines and, if wanted, the form, so that
 * context and partner code are read at the click; the form must outlive the entry.
 */
#include "goods/DocumentLinePicks.h"

#include "goods/LinePicker.h"

namespace sd::goods {

document::OtherPick linePick(const QString& caption, const LinePickerDescriptor& (*descriptor)(),
                             document::DocumentTarget& form, bool partner, int lineSet) {
  document::LineTarget* lines = &form.lineTargetOf(lineSet);
  document::DocumentTarget* target = partner ? &form : nullptr;
  return {caption, [lines, descriptor, target] {
            runLinePicker(descriptor(), lines->pickContext(lines->lineMode()),
                          target ? target->partnerCode().trimmed() : QString(), lines->discountShown());
          }};
}

}  // namespace sd::goods
