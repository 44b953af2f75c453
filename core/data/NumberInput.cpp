#include "core/data/NumberInput.h"

#include <cmath>

namespace sd::data {

bool isValidNumber(double value) { return std::isfinite(value) && std::fabs(value) <= kNumberLimit; }

std::optional<double> parseNumber(QStringView text) {
  bool ok = false;
  // QStringView::toDouble reads the C locale's form and takes "nan" and
  // "inf" as numbers; an overflow is not ok.
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !isValidNumber(value)) return std::nullopt;
  return value == 0.0 ? 0.0 : value;
}

}  // namespace sd::data
