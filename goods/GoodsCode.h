#pragma once

#include <QString>

namespace sd::goods {

// A goods code names the folder and the files of the item's pictures, so it
// must be usable as one file name on every system: no "/" or "\", none of
// :*?"<>|, no control or format characters, not "." or "..", and no point or
// space at its end. The refusal's text, or empty when the code is fine.
QString goodsCodeProblem(const QString& code);

}  // namespace sd::goods
