/*
 * Describes the stocktake to the general document windows: its header boxes, lines, settings and
 * texts, and the functions called around saving and auditing. stocktakes() builds the descriptor
 * once and hands out that one object. Saving checks the warehouse and asks about values below 0;
 * auditing refuses counts below 0 and asks when stock has moved since the count. That last
 * question reads the database through the table names of the same descriptor, so it can run only
 * after the descriptor is built.
 */
#include "stock/StocktakeDocument.h"

#include "core/data/NumberFormat.h"
#include "core/db/Connection.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "goods/DocumentLinePicks.h"
#include "goods/LinePickerFilters.h"
#include "goods/StockPickers.h"
#include "stock/StocktakeEntryForm.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

using R = document::HeaderRole;

// The save's questions: counts below 0 (the grid stands on the first) and
// prices below 0.
bool stocktakeLineQuestions(data::RecordSet& lines) {
  // The count question comes first, and a "no" to it ends the save without the price question. A
  // value of exactly 0 raises neither.
  if (grid::hasValueBelow(lines, u"pdsl"_s, u"0"_s) &&
      !ui::confirmInformation(u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s)) {
    return false;
  }
  return !grid::hasValueBelow(lines, u"dj"_s, u"0"_s) ||
         ui::confirmInformation(u"存在着一些商品的单价小于零,是否真的要保存?"_s);
}

// The goods a question names before it says how many there are in all.
constexpr int kNamedGoods = 5;

// An empty question means that no stock moved, and the audit goes on without asking.
bool stockMovedAccepted(const db::Connection& conn, const QString& djbh) {
  const QString question = stockMovedSinceCountQuestion(conn, djbh);
  return question.isEmpty() || ui::confirmInformation(question);
}

// The warehouse the form holds; a stocktake is never saved without one.
std::optional<document::HeaderRefusal> hasWarehouse(const QVariantMap& values) {
  // The test is on the warehouse code, but the refusal names ckmc, the field of the box the user
  // sees.
  if (!values.value(u"ckbh"_s).toString().isEmpty()) return std::nullopt;
  return document::HeaderRefusal{u"盘点仓库不能为空!"_s, u"ckmc"_s};
}

// "其它信息&B": the stock picker, appending stocktake lines of goods not
// counted yet.
void stocktakeOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false)});
}

// The internal header with the warehouse and the goods category the
// stocktake counts in read-only boxes of their own, set from its scope.
void describeHeader(document::DocumentDescriptor& d) {
  document::describeInternalHeader(
      d, {.date = u"盘点日期"_s, .warehouse = u"盘点仓库"_s, .category = u"商品分类名称"_s, .total = u"盘点总额"_s});
  // describeInternalHeader has to run first, as it makes the Warehouse box looked for here; the
  // code below relies on that box being found.
  const auto warehouse = std::find_if(d.header.begin(), d.header.end(),
                                      [](const document::HeaderBox& b) { return b.role == R::Warehouse; });
  // An index is kept because the insert below may move the boxes and leave the iterator invalid.
  // The category goes to at + 1, directly after the warehouse.
  const qsizetype at = warehouse - d.header.begin();
  d.header[at] = {R::Kept, u"盘点仓库"_s, u"ckmc"_s, u"Edit120"_s, u"ckbh"_s};
  d.header.insert(at + 1, {R::Kept, u"商品分类名称"_s, u"spflmc"_s, u"Edit121"_s, u"spflbh"_s});
  // This assigns the whole list, so a check set earlier by describeInternalHeader would not stay.
  d.checks = {hasWarehouse};
}

document::DocumentDescriptor buildStocktakes() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"sppd");
  d.name = u"商品盘点"_s;
  d.action = u"kcgl_sppdgl"_s;
  d.helpFolder = u"库存管理\\商品盘点"_s;
  d.rightsForm = u"f2"_s;
  d.pickers = goods::documentPickers();
  describeHeader(d);
  // A code typed into a line added in the grid always fills it.
  d.lines = {document::DocumentLines{.shape = &document::stocktakeLines(),
                                     .addedLineCode = document::AddedLineCode::None}};
  d.lineQuestions = stocktakeLineQuestions;
  // A count below 0 can be saved once the user confirms it, but here it is a refusal that no
  // answer gets past; moved stock is only a question.
  d.auditRefusal = negativeCountRefusal;
  d.auditQuestions = stockMovedAccepted;
  d.settings = document::internalKindSettings({}, false);
  d.settingsHelpOnLeft = true;
  d.texts = {
      .auditQuestion = u"审核过后,商品的库存数量将会相应的调整,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的调整,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的调整,单据将不能反审与删除,真的要作废吗?"_s,
      .documentNoun = u"商品盘点"_s,
  };
  d.openEntry = openStocktakeEntryForm;
  d.otherPicks = stocktakeOtherPicks;
  return d;
}

}  // namespace

QString negativeCountRefusal(data::RecordSet& lines) {
  // hasValueBelow also makes the first such line current, and the message reads its code from
  // currentRow(), so this call must come before it.
  if (!grid::hasValueBelow(lines, u"pdsl"_s, u"0"_s)) return {};
  return u"商品编号"_s + lines.value(lines.currentRow(), u"spbh"_s).toString() + u"的盘点数量不能小于0!"_s;
}

QString stockMovedSinceCountQuestion(const db::Connection& conn, const QString& djbh) {
  const document::DocumentDescriptor& d = stocktakes();
  const int decimals = data::NumberFormat::parse(session::sysSettings().qtyFormat).maxDecimals();
  // The left join keeps lines without a stock row, which count as stock 0: a book quantity of 3 is
  // then listed as moved. Both sides are rounded alike, so at 2 decimals 10.001 and 10.004 are
  // equal. count(*) over () is worked out before the limit, so each row carries the full number of
  // moved lines.
  const db::Rows rows = conn.query(
      u"select l.spbh, l.spmc, count(*) over () from "_s + d.lineTable() + u" as l join "_s + d.headerTable() +
          u" as h on h.djbh = l.djbh left join sp_spkcb as k on k.ckbh = h.ckbh and k.spbh = l.spbh"
          u" where h.djbh = ? and sp_round(coalesce(k.kcsl, 0), ?) <> sp_round(coalesce(l.kcsl, 0), ?)"
          u" order by l.id limit ?"_s,
      {djbh, decimals, decimals, kNamedGoods});
  if (rows.isEmpty()) return {};
  QStringList names;
  for (const db::Row& r : rows) {
    const QString code = r.value(0).toString();
    const QString name = r.value(1).toString();
    names << (name.isEmpty() ? code : name + u'(' + code + u')');
  }
  const int moved = rows.first().value(2).toInt();
  QString goods = names.join(u'、');
  // With 7 moved lines the text names five and adds "等7种商品"; with 5 or fewer all are named and
  // nothing is added. The number counts lines, so goods on two lines count twice.
  if (moved > names.size()) goods += u"等"_s + QString::number(moved) + u"种商品"_s;
  return u"以下商品的库存在盘点后发生了变动:"_s + goods +
         u"。\n审核将按盘点时的损溢数量调整库存,盘点后的出入库保留,是否继续?"_s;
}

// Built at the first call and kept until the program ends, so the reference can be held.
// buildStocktakes must not call this function, since the static would still be under construction.
const document::DocumentDescriptor& stocktakes() {
  static const document::DocumentDescriptor d = buildStocktakes();
  return d;
}

}  // namespace sd::stock
