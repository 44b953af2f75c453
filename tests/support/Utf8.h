#pragma once

#include <QString>

namespace sd::test {

// A QString from UTF-8 text, for tables of expected captions.
inline QString s(const char* text) { return QString::fromUtf8(text); }

}  // namespace sd::test
