/*
 * Turns benchmark figures into text for a console table, measuring width in columns rather than
 * bytes.
 */
#include "bench/BenchTable.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>

namespace sd::bench {

QByteArray padded(const QString& text, int width) {
  int used = 0;
  // Going by code points keeps a surrogate pair from counting twice. "总仓" uses 4 columns, so a
  // width of 10 adds 6 spaces; text wider than `width` is kept uncut.
  for (const char32_t c : text.toUcs4()) used += c >= 0x2E80 ? 2 : 1;
  return text.toUtf8() + QByteArray(qMax(0, width - used), ' ');
}

double ratio(double ours, double baseline) { return baseline > 0 ? ours / baseline : 0.0; }

QString runFigures(const std::vector<double>& figures, int decimals) {
  QStringList parts;
  for (double v : figures) parts << QString::number(v, 'f', decimals);
  return parts.join(QLatin1String(" / "));
}

void printRuns(const std::vector<double>& ours, const std::vector<double>& base, bool warmedUp, int decimals) {
  const auto counted = [warmedUp](const std::vector<double>& v) {
    // With a warm-up, 9, 5, 6 becomes 5, 6; the empty check keeps begin() + 1 valid.
    return warmedUp && !v.empty() ? std::vector<double>(v.begin() + 1, v.end()) : v;
  };
  std::printf("  runs  %s  |  %s\n", qPrintable(runFigures(counted(ours), decimals)),
              qPrintable(runFigures(counted(base), decimals)));
}

const char* buildKind(bool explained) {
#ifdef __OPTIMIZE__
  Q_UNUSED(explained);
  return "optimised";
#else
  return explained ? "unoptimised (-O0): the program's own code runs slower than the Qt and libpq underneath"
                   : "unoptimised (-O0)";
#endif
}

}  // namespace sd::bench
