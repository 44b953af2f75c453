/*
 * Joins the document kinds and the dictionary codes into one list of counters, which findCounter
 * searches by key and counters hands out whole.
 */
#include "core/kinds/DocumentCounters.h"

#include <array>
#include <vector>

#include "core/kinds/DocumentKinds.h"

namespace sd::document {
namespace {

constexpr Counter code(QStringView key, QStringView caption, QStringView table,
                       QStringView column) {
  return {key, kCodeCounter, {}, caption, table, column};
}

constexpr std::array kCodeCounters = {
    code(u"RYBH", u"人员编号", u"sp_ryb", u"rybh"),
    code(u"WLDWBH", u"往来单位编号", u"sp_wldwb", u"wldwbh"),
    code(u"SPBH", u"商品编号", u"sp_spb", u"spbh"),
    code(u"GZBH", u"构造编号", u"sp_spgzb", u"gzbh"),
};

// One counter per document kind, keyed and prefixed by the kind's prefix,
// then the dictionary code counters.
std::vector<Counter> makeCounters() {
  std::vector<Counter> all;
  for (const DocumentKind& k : documentKinds()) {
    all.push_back(documentCounter(k));
  }
  all.insert(all.end(), kCodeCounters.begin(), kCodeCounters.end());
  return all;
}

const std::vector<Counter>& allCounters() {
  // Built at the first call and not changed afterwards, so the span and the pointers handed out
  // stay valid until the program ends.
  static const std::vector<Counter> all = makeCounters();
  return all;
}

}  // namespace

Counter documentCounter(const DocumentKind& kind) {
  return {kind.prefix, kDocumentCounter, kind.prefix, kind.caption, kind.headerTable, u"djbh"};
}

std::span<const Counter> counters() { return allCounters(); }

const Counter* findCounter(QStringView key) {
  // The match is exact and case-sensitive: "CJ" finds the counter of cgjh, "cj" gives nullptr.
  for (const Counter& c : allCounters()) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

}  // namespace sd::document
