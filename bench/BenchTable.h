#pragma once

#include <QByteArray>
#include <QString>

namespace sd::bench {

// The text as UTF-8, padded with spaces to `width` console columns (a CJK
// character takes two).
QByteArray padded(const QString& text, int width);

// ours / baseline, or 0 where no baseline was measured.
double ratio(double ours, double baseline);

// How this program was compiled, for the head of a table: "optimised" or
// "unoptimised (-O0)". `explained` adds, for an unoptimised build, that the
// program's own code then runs slower than the libraries underneath.
const char* buildKind(bool explained = false);

}  // namespace sd::bench
