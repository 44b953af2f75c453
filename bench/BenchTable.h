#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace sd::bench {

// The text as UTF-8, padded with spaces to `width` console columns (a CJK
// character takes two).
QByteArray padded(const QString& text, int width);

// ours / baseline, or 0 where no baseline was measured.
double ratio(double ours, double baseline);

// Each run's figure, in order, as "a / b / c", with `decimals` decimals.
QString runFigures(const std::vector<double>& figures, int decimals = 2);

// The line under a case's row that gives every run each way counted, in
// order: "  runs  a / b / c  |  x / y / z". `warmedUp`: the first of each
// only warmed up and is left out, as the case's median leaves it out.
void printRuns(const std::vector<double>& ours, const std::vector<double>& base, bool warmedUp, int decimals = 2);

// How this program was compiled, for the head of a table: "optimised" or
// "unoptimised (-O0)". `explained` adds, for an unoptimised build, that the
// program's own code then runs slower than the libraries underneath.
const char* buildKind(bool explained = false);

}  // namespace sd::bench
