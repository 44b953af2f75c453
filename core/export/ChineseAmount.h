#pragma once

#include <QString>

namespace sd::exporting {

// An amount of money in Chinese capital money words, as cheques, invoices and
// printed documents write it. The amount is first rounded to the fen
// (sd::data::roundTo, two places). The rules of financial practice:
//  - a run of zeros inside the amount is written as one "零": 1005 gives
//    壹仟零伍元, 10.05 壹拾元零伍分, 1010101.01 壹佰零壹万零壹佰零壹元零壹分;
//  - zeros at the end of a section (before 万, 亿 or 元) are not written:
//    10000000 gives 壹仟万元; a zero yuan place before the jiao or fen counts
//    as an inner zero: 100000.1 gives 壹拾万元零壹角;
//  - nothing closes the amount after 元 or 角 (10 gives 壹拾元, 0.5 伍角);
//    below one yuan the amount starts at its first digit (0.05 gives 伍分);
//  - zero is "零元"; a negative amount gets "负" in front (−12.3 gives
//    负壹拾贰元叁角).
// Amounts up to 9999 9999 9999 9999.99 yuan use the sections 万, 亿 and 万亿;
// larger amounts and non-finite values give the empty text.
QString moneyToChineseCapitals(double amount);

// The same words for an amount in `currency`, where that is not the base
// currency: led by the currency's name, as bank forms write a foreign
// amount ("美元叁仟叁佰肆拾肆万陆仟陆佰陆拾元零捌角玖分"). An empty currency is
// the base currency, whose words are the plain ones above.
QString moneyToChineseCapitals(double amount, const QString& currency);

}  // namespace sd::exporting
