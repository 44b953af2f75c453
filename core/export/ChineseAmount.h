#pragma once

#include <QString>

namespace sd::exporting {

// An amount of money in Chinese capital money words, as cheques, invoices and
// printed documents write it. The amount is first rounded to the fen
// (sd::data::roundTo, two places). The rules of financial practice:
//  - a run of zeros inside the amount is written as one "零": 1005 gives
//    壹仟零伍元整, 10.05 壹拾元零伍分, 1010101.01 壹佰零壹万零壹佰零壹元零壹分;
//  - zeros at the end of a section (before 万, 亿 or 元) are not written:
//    10000000 gives 壹仟万元整; a zero yuan place before the jiao or fen counts
//    as an inner zero: 100000.1 gives 壹拾万元零壹角整;
//  - "整" closes an amount without fen; below one yuan the amount starts at
//    its first digit (0.05 gives 伍分);
//  - zero is "零元整"; a negative amount gets "负" in front (−12.3 gives
//    负壹拾贰元叁角整).
// Amounts up to 9999 9999 9999 9999.99 yuan use the sections 万, 亿 and 万亿;
// larger amounts and non-finite values give the empty text.
QString moneyToChineseCapitals(double amount);

}  // namespace sd::exporting
