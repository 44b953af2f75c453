/*
 * Puts the conditions set in a filter into words, one line for each, and compares them with the
 * expected lines. All cases share one description holding an item of each kind, so every case also
 * shows that the items left unset stay silent. Lines follow the order of the items, with the
 * custom rows after them.
 */
#include <gtest/gtest.h>

#include "core/dictionary/FilterSummary.h"

namespace sd::dictionary::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using enum FilterKind;

// Hides the 币别 item, so that a value set for it gives no line.
bool never() { return false; }

// One filter with an item of each kind that reads differently in words.
FilterDescription everyKind() {
  // Items and itemValues of the choice pair up by position: the stored N is the third value and
  // reads as the third caption, 未完成. The first value is empty and stands for no condition. A
  // label's closing % is dropped in the summary.
  return {.sections = {{.items = {
                            {Contains, u"商品名称%"_s, u"spmc"_s},
                            {.kind = Flag, .label = u"审核"_s, .column = u"sfsh"_s, .items = {u"Y"_s, u"N"_s}},
                            {KindList, u"仓库"_s, u"ckmc"_s},
                            {Subtree, u"分类名称"_s, u"spflbh"_s},
                            {.kind = Choice,
                             .label = u"执行情况"_s,
                             .column = u"wcbz"_s,
                             .items = {u"全部"_s, u"已完成"_s, u"未完成"_s},
                             .itemValues = {u""_s, u"Y"_s, u"N"_s}},
                            {.kind = NumberRange, .label = u"人数"_s, .column = u"rs"_s, .unit = u"人"_s},
                            {DateRange, u"开单日期"_s, u"kdrq"_s},
                            {Day, u"日期"_s, u"rq"_s},
                            {Month, u"月份"_s, u"yf"_s},
                            {.kind = Equals, .label = u"币别"_s, .column = u"bbmc"_s, .shown = never},
                        }}},
          .customColumns = {.shown = true}};
}

TEST(FilterSummaryTest, SaysWhatEachSetConditionAsksForAndNothingElse) {
  // A range with both ends joins them with 至; a lower end alone is followed by 起, and an upper end
  // alone has 至 in front. For a month the day within it does not matter: 10 February 2024 gives
  // the 1st to the 29th, that being a leap year.
  struct Case {
    const char* what;
    // Texts and dates are keyed by column, with "_to" for an upper end. The category stores a
    // code, 00010002, and its line comes from the shown text instead, 五金.
    FilterValues values;
    // Empty when nothing is asked; a box with only a space counts as unset. Custom values are
    // trimmed, so " 上海 " reads 上海, and a custom row without a value, such as 重量, adds no line.
    QStringList lines;
  } cases[] = {
      {"nothing set", {}, {}},
      {"empty boxes and the choice of all",
       {.texts = {{u"spmc"_s, u""_s}, {u"wcbz"_s, u""_s}, {u"rs"_s, u" "_s}}},
       {}},
      {"a part of a name loses its %", {.texts = {{u"spmc"_s, u"螺丝"_s}}}, {u"商品名称: 螺丝"_s}},
      {"flags read yes and no",
       {.texts = {{u"sfsh"_s, u"Y"_s}}},
       {u"审核: 是"_s}},
      {"one warehouse", {.texts = {{u"ckmc"_s, u"总仓"_s}}}, {u"仓库: 总仓"_s}},
      {"warehouses of a list", {.texts = {{u"ckmc"_s, u"/总仓/东仓/"_s}}}, {u"仓库: 总仓、东仓"_s}},
      {"warehouses left out", {.texts = {{u"ckmc"_s, u"\\东仓\\"_s}}}, {u"仓库: 除 东仓 以外"_s}},
      {"a category by the name its box shows",
       {.texts = {{u"spflbh"_s, u"00010002"_s}}, .shown = {{u"spflbh"_s, u"五金"_s}}},
       {u"分类名称: 五金"_s}},
      {"a choice by its caption", {.texts = {{u"wcbz"_s, u"N"_s}}}, {u"执行情况: 未完成"_s}},
      {"a number range with its unit", {.texts = {{u"rs"_s, u"2"_s}, {u"rs_to"_s, u"5"_s}}}, {u"人数: 2人 至 5人"_s}},
      {"a lower bound alone", {.texts = {{u"rs"_s, u"2"_s}}}, {u"人数: 2人 起"_s}},
      {"a date range",
       {.dates = {{u"kdrq"_s, QDate(2026, 12, 1)}, {u"kdrq_to"_s, QDate(2026, 12, 31)}}},
       {u"开单日期: 2026-12-01 至 2026-12-31"_s}},
      {"an upper date alone", {.dates = {{u"kdrq_to"_s, QDate(2026, 12, 31)}}}, {u"开单日期: 至 2026-12-31"_s}},
      {"a day", {.dates = {{u"rq"_s, QDate(2026, 12, 15)}}}, {u"日期: 2026-12-15"_s}},
      {"a month to its last day",
       {.dates = {{u"yf"_s, QDate(2024, 2, 10)}}},
       {u"月份: 2024年02月 (2024-02-01 至 2024-02-29)"_s}},
      {"December",
       {.dates = {{u"yf"_s, QDate(2026, 12, 31)}}},
       {u"月份: 2026年12月 (2026-12-01 至 2026-12-31)"_s}},
      {"a hidden item says nothing", {.texts = {{u"bbmc"_s, u"美元"_s}}}, {}},
      {"the frame's rows after the boxes",
       {.texts = {{u"ckmc"_s, u"总仓"_s}},
        .custom = {{.code = u"zd0001"_s, .caption = u"产地%"_s, .value = u" 上海 "_s},
                   {.code = u"zd0002"_s, .caption = u"重量"_s}}},
       {u"仓库: 总仓"_s, u"产地: 上海"_s}},
  };
  const FilterDescription d = everyKind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(filterSummary(d, c.values), c.lines);
  }
}

}  // namespace
}  // namespace sd::dictionary::test
