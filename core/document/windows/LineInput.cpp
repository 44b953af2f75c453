/*
 * Chooses an editor's line input by `shape.goods` alone; every shape without goods gets the
 * document-number input.
 */
#include "core/document/windows/LineInput.h"

namespace sd::document {

std::unique_ptr<LineInput> lineInputFor(const LineShape& shape, LineInputHost& host) {
  return shape.goods ? goodsLineInput(host) : referenceLineInput(host);
}

}  // namespace sd::document
