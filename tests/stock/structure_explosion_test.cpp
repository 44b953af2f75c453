// A structure exploded for a typed quantity: the parent line to one side,
// the components scaled and priced to the other.

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/session/SystemSettings.h"
#include "stock/StructureExplosion.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class StructureExplosionTest : public ::testing::Test {
 protected:
  void SetUp() override { session::sysSettings() = session::defaultSystemSettings(); }
};

TEST_F(StructureExplosionTest, ComponentQuantitiesScaleAndRound) {
  const struct {
    double structure, component, entered, expected;
  } cases[] = {
      {2, 3, 5, 7.5},         // 3 / 2 × 5
      {3, 1, 1, 0.33},        // rounded to two quantity decimals
      {2, 3, 0, 0},           // nothing entered
      {0.004, 3, 5, 0},       // the structure quantity rounds to zero: no division
      {2.004, 3.004, 2, 3},   // both rounded before the division
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.structure << ' ' << c.component << ' ' << c.entered);
    EXPECT_DOUBLE_EQ(explodedQuantity(c.structure, c.component, c.entered), c.expected);
  }
}

TEST_F(StructureExplosionTest, ParentAndComponentsArePricedBySourceAndSide) {
  const auto goods = [](const char* code, double cost, double purchase) {
    return document::GoodsValues{{u"spbh"_s, QString::fromLatin1(code)}, {u"spmc"_s, QString::fromLatin1(code)},
                                 {u"spcbj"_s, cost}, {u"spjj"_s, purchase}};
  };
  const StructureRow lamp{goods("P", 50, 60), u"台"_s, 2};
  const QList<StructureRow> parts{{goods("C1", 1.236, 2), u"个"_s, 3}, {goods("C2", 4, 5), u"箱"_s, 1}};
  // The stock cost of each side's warehouse.
  const CostPriceLookup received = [](const QString&) { return std::optional<double>(70); };
  const CostPriceLookup issued = [](const QString& code) {
    return code == u"C2"_s ? std::nullopt : std::optional<double>(8);
  };

  const struct {
    const char* source;
    double parentPrice;
    double c1Price;
    double c1Amount;  // 7.5 × the price rounded to two decimals
  } cases[] = {
      {"1", 50, 1.236, 9.3},  // 7.5 × 1.24 = 9.3: the price kept as read, valued rounded
      {"2", 60, 2, 15},
      {"7", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto lines = explodeStructure(lamp, parts, 5, QString::fromLatin1(c.source), received, issued);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->parent.value(u"spbh"_s).toString(), u"P"_s);
    EXPECT_EQ(lines->parent.value(u"spdwmc"_s).toString(), u"台"_s);
    EXPECT_DOUBLE_EQ(lines->parent.value(u"sl"_s).toDouble(), 5);
    EXPECT_DOUBLE_EQ(lines->parent.value(u"dj"_s).toDouble(), c.parentPrice);
    EXPECT_DOUBLE_EQ(lines->parent.value(u"je"_s).toDouble(), 5 * c.parentPrice);
    ASSERT_EQ(lines->components.size(), 2);
    const QVariantMap& c1 = lines->components[0];
    EXPECT_EQ(c1.value(u"spdwmc"_s).toString(), u"个"_s);
    EXPECT_DOUBLE_EQ(c1.value(u"sl"_s).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(c1.value(u"dj"_s).toDouble(), c.c1Price);
    EXPECT_DOUBLE_EQ(c1.value(u"je"_s).toDouble(), c.c1Amount);
    EXPECT_DOUBLE_EQ(lines->components[1].value(u"sl"_s).toDouble(), 2.5);
  }

  // Stock cost prices come from each side's warehouse; a component without
  // one stops the explosion, keeping the parent and the components before
  // it; a parent without one gives nothing.
  const auto byCost = explodeStructure(lamp, {parts[0]}, 5, u"8"_s, received, issued);
  ASSERT_TRUE(byCost);
  EXPECT_TRUE(byCost->complete);
  EXPECT_DOUBLE_EQ(byCost->parent.value(u"dj"_s).toDouble(), 70);
  EXPECT_DOUBLE_EQ(byCost->components[0].value(u"dj"_s).toDouble(), 8);
  const auto stopped = explodeStructure(lamp, {parts[0], parts[1], parts[0]}, 5, u"8"_s, received, issued);
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(stopped->complete);
  EXPECT_DOUBLE_EQ(stopped->parent.value(u"dj"_s).toDouble(), 70);
  ASSERT_EQ(stopped->components.size(), 1);
  EXPECT_EQ(stopped->components[0].value(u"spbh"_s).toString(), u"C1"_s);
  const CostPriceLookup none = [](const QString&) { return std::optional<double>(); };
  EXPECT_FALSE(explodeStructure(lamp, parts, 5, u"8"_s, none, issued));

  // A lookup that fails (an empty price) stops at its component, which it
  // names; the parent's failure goes on to the caller.
  const CostPriceLookup failing = [](const QString& code) -> std::optional<double> {
    if (code == u"C2"_s) throw std::runtime_error("no stock cost price");
    return 8;
  };
  const auto named = explodeStructure(lamp, {parts[0], parts[1], parts[0]}, 5, u"8"_s, received, failing);
  ASSERT_TRUE(named);
  EXPECT_FALSE(named->complete);
  EXPECT_EQ(named->failedComponent, u"C2"_s);
  ASSERT_EQ(named->components.size(), 1);
  EXPECT_TRUE(stopped->failedComponent.isEmpty()) << "a price that said why names nothing";
  const CostPriceLookup parentFails = [](const QString&) -> std::optional<double> {
    throw std::runtime_error("no stock cost price");
  };
  EXPECT_THROW(explodeStructure(lamp, parts, 5, u"8"_s, parentFails, issued), std::runtime_error);
}

}  // namespace
}  // namespace sd::stock::test
