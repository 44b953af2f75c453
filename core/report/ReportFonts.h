#pragma once

#include <QString>
#include <QStringList>

namespace sd::report {

// A PDF file keeps the text it shows as one character for each glyph of a
// font: the lowest code point that the font's character map shows with that
// glyph. The CJK fonts show several characters with one glyph (人 and the
// radical ⼈, 〈 and 〈, ～ and 〜), so a PDF viewer would find and copy the
// other character. Reports therefore print with a copy of the font whose
// character map keeps one character for each glyph (an ideograph before a
// radical, ASCII first, otherwise the higher code point) and fall back to the
// installed font for the characters left out, each of which is there the
// lowest of its glyph. The copy has the same glyphs and metrics, so the print
// looks the same on screen and on paper.

// The families to print `family` with, in order: the copy ("<family> Print"),
// then the installed font; only `family` when its glyphs each have one
// character or no copy can be made. The first call for a family makes the
// copies of its regular, bold and italic faces and adds them to the
// application's fonts (GUI thread). The name of a copy stands for its font.
QStringList printFamilies(const QString& family);

}  // namespace sd::report
