#pragma once

#include <QStringView>
#include <span>

namespace sd::document {

struct DocumentKind;

// Kinds of counter in sp_lsh.
inline constexpr int kCodeCounter = 1;      // dictionary codes: prefix + serial
inline constexpr int kDocumentCounter = 2;  // documents: prefix + yymmdd + serial, monthly restart

// Serial width of document numbers (five digits once a month passes 9999).
inline constexpr int kDocumentSerialWidth = 4;

// One counter of sp_lsh and the table whose column its numbers go into.
// Code counters carry no prefix: the prefix and the width of a code come
// from the code numbering settings and are passed by the caller.
struct Counter {
  QStringView key;
  int kind;
  QStringView prefix;
  QStringView caption;
  QStringView table;
  QStringView column;
};

// The counter of a kind's documents: keyed and prefixed by the kind's prefix,
// its numbers going into the djbh of the kind's header table.
Counter documentCounter(const DocumentKind& kind);

// Every counter the program draws from.
std::span<const Counter> counters();

// The counter of a key ("CJ", "SPBH"); nullptr when there is none.
const Counter* findCounter(QStringView key);

}  // namespace sd::document
