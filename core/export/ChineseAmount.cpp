#include "core/export/ChineseAmount.h"

#include <cmath>

#include "core/data/Rounding.h"

namespace sd::exporting {
namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kPlaces[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                            QStringLiteral("仟")};
const QString kSections[4] = {QString(), QStringLiteral("万"), QStringLiteral("亿"),
                              QStringLiteral("万亿")};
const QChar kZero = QChar(0x96F6);  // 零

constexpr double kLimitYuan = 1e16;  // first amount of yuan beyond 万亿 sections

// The yuan part: sections of four digits from the highest, each followed by
// its section word; one 零 for each run of zeros between written digits.
QString yuanWords(qint64 yuan) {
  int sections[4] = {};
  for (int& s : sections) {
    s = int(yuan % 10000);
    yuan /= 10000;
  }
  QString out;
  bool zeroPending = false;
  for (int s = 3; s >= 0; --s) {
    const int section = sections[s];
    if (section == 0) {
      if (!out.isEmpty()) zeroPending = true;
      continue;
    }
    int divisor = 1000;
    for (int place = 3; place >= 0; --place, divisor /= 10) {
      const int digit = section / divisor % 10;
      if (digit == 0) {
        if (!out.isEmpty()) zeroPending = true;
        continue;
      }
      if (zeroPending) out += kZero;
      zeroPending = false;
      out += kDigits.at(digit) + kPlaces[place];
    }
    out += kSections[s];
    // Zeros at the end of a section are not read.
    zeroPending = false;
  }
  return out;
}

}  // namespace

QString moneyToChineseCapitals(double amount) {
  if (!std::isfinite(amount)) return {};
  const double rounded = data::roundTo(std::fabs(amount), 2);
  if (rounded >= kLimitYuan) return {};
  const qint64 fen = std::llround(rounded * 100.0);
  if (fen == 0) return QStringLiteral("零元");

  const qint64 yuan = fen / 100;
  const int jiao = int(fen / 10 % 10);
  const int cents = int(fen % 10);
  QString out = yuanWords(yuan);
  if (yuan > 0) out += QStringLiteral("元");
  // A zero yuan place, or a zero jiao between yuan and fen, is one inner 零.
  bool zeroPending = yuan > 0 && yuan % 10 == 0;
  if (jiao > 0) {
    if (zeroPending) out += kZero;
    out += kDigits.at(jiao) + QStringLiteral("角");
    zeroPending = false;
  } else if (yuan > 0) {
    zeroPending = true;
  }
  if (cents > 0) {
    if (zeroPending) out += kZero;
    out += kDigits.at(cents) + QStringLiteral("分");
  }
  return amount < 0 ? QStringLiteral("负") + out : out;
}

QString moneyToChineseCapitals(double amount, const QString& currency) {
  const QString words = moneyToChineseCapitals(amount);
  if (words.isEmpty() || currency.trimmed().isEmpty()) return words;
  return currency.trimmed() + words;
}

}  // namespace sd::exporting
