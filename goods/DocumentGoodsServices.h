#pragma once

namespace sd::goods {

// Gives the document windows the goods area's panel and pickers: the goods
// information panel, the goods picker (with a caller's restricted list) and
// the freeing of the goods pickers when a document form closes.
void registerDocumentGoodsServices();

}  // namespace sd::goods
