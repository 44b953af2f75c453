// Entry point of every test program: a QApplication on the offscreen
// platform, settings and data folders of its own, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace {

// Every test leaves the process-wide records (operator, company, system
// parameters, user-defined columns) as it found them, so that what one test
// sets up never decides the outcome of the next.
class ProcessRecordsGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    user_ = sd::session::curUser();
    company_ = sd::session::curCompany();
    settings_ = sd::session::sysSettings();
    goodsColumns_ = sd::session::customGoodsColumns();
    filterColumns_ = sd::session::customFilterColumns();
    selectList_ = sd::session::customColumnSelectList();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    sd::session::curUser() = user_;
    sd::session::curCompany() = company_;
    sd::session::sysSettings() = settings_;
    sd::session::customGoodsColumns() = goodsColumns_;
    sd::session::customFilterColumns() = filterColumns_;
    sd::session::customColumnSelectList() = selectList_;
  }

  sd::session::User user_;
  sd::session::Company company_;
  sd::session::SystemSettings settings_;
  QList<sd::session::CustomGoodsColumn> goodsColumns_;
  QList<sd::session::CustomFilterColumn> filterColumns_;
  QString selectList_;
};

// Whether `name` passes a GoogleTest filter ("A.*:B.c-D.*"): it matches one
// of the positive patterns (all, when there are none) and none of the
// negative ones.
bool passesFilter(const std::string& name, const std::string& filter) {
  const auto matchesAny = [&name](const std::string& patterns) {
    std::size_t from = 0;
    while (from <= patterns.size()) {
      const std::size_t end = std::min(patterns.find(':', from), patterns.size());
      const std::string pattern = patterns.substr(from, end - from);
      if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
      from = end + 1;
    }
    return false;
  };
  const std::size_t dash = filter.find('-');
  const std::string positive = filter.substr(0, dash);
  const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
  return (positive.empty() || matchesAny(positive)) && !matchesAny(negative);
}

// A program run as several entries side by side (GTEST_TOTAL_SHARDS) gives
// each entry a share of its cases by how long each case took in a full run
// (the costs file: "Suite.Case seconds" a line), the longest first to the
// entry with the least so far, so that no two long cases end up in one entry
// while others finish early. Every process of the program computes the same
// shares from the same list. A case the file does not know counts as
// `kUnknownSeconds`. Without the file, GoogleTest's own sharding stands.
void shareCasesByCost() {
  constexpr double kUnknownSeconds = 2.0;
  const QByteArray total = qgetenv("GTEST_TOTAL_SHARDS");
  const QByteArray index = qgetenv("GTEST_SHARD_INDEX");
  QFile costs(QStringLiteral(STOCKDESK_CASE_COSTS));
  if (total.isEmpty() || index.isEmpty() || !costs.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  const int shards = total.toInt();
  const int own = index.toInt();
  if (shards < 2 || own < 0 || own >= shards) return;
  QHash<QByteArray, double> seconds;
  while (!costs.atEnd()) {
    const QList<QByteArray> parts = costs.readLine().simplified().split(' ');
    if (parts.size() == 2 && !parts[0].startsWith('#')) seconds.insert(parts[0], parts[1].toDouble());
  }

  const std::string filter = GTEST_FLAG_GET(filter);
  struct Case {
    std::string name;
    double cost;
  };
  std::vector<Case> cases;
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name();
      if (!passesFilter(name, filter)) continue;
      cases.push_back({name, seconds.value(QByteArray::fromStdString(name), kUnknownSeconds)});
    }
  }
  std::stable_sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.cost > b.cost; });
  std::vector<double> load(shards, 0.0);
  std::string mine;
  for (const Case& c : cases) {
    const int to = int(std::min_element(load.begin(), load.end()) - load.begin());
    load[to] += c.cost;
    if (to == own) mine += (mine.empty() ? "" : ":") + c.name;
  }
  // An entry left without a case runs none (a name no case has).
  GTEST_FLAG_SET(filter, mine.empty() ? std::string("-*") : mine);
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  if (qEnvironmentVariableIsEmpty("STOCKDESK_CONFIG_DIR")) {
    qputenv("STOCKDESK_CONFIG_DIR", (scratch.path() + QStringLiteral("/config")).toUtf8());
  }
  if (qEnvironmentVariableIsEmpty("STOCKDESK_DATA_DIR")) {
    qputenv("STOCKDESK_DATA_DIR", (scratch.path() + QStringLiteral("/data")).toUtf8());
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  shareCasesByCost();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessRecordsGuard);
  return RUN_ALL_TESTS();
}
