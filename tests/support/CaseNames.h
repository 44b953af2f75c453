#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace sd::test {

// A parameterised case's name from the words that describe it ("the set
// closed" -> "TheSetClosed"): each word begun with a capital, letters and
// digits only, as GoogleTest's names must be.
inline std::string caseName(const char* words) {
  std::string name;
  bool capital = true;
  for (const char* c = words; *c; ++c) {
    const auto ch = static_cast<unsigned char>(*c);
    if (ch == '\'') continue;  // "the program's" -> "ThePrograms"
    if (std::isalnum(ch)) {
      name += capital ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
      capital = false;
    } else {
      capital = true;
    }
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table whose rows say
// what they are in `what`.
struct NamedByWhat {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return caseName(info.param.what);
  }
};

}  // namespace sd::test
