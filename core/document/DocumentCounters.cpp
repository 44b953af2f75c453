/*
 * Keeps a constant table of number counters and finds an entry by its key. Document counters use
 * their key as the number prefix too and count in the column djbh; code counters have no prefix
 * and name their own column. Callers get a view of the table or a pointer into it, valid for the
 * whole run.
 */
#include "core/document/DocumentCounters.h"

#include <array>

namespace sd::document {
namespace {

constexpr Counter doc(QStringView key, QStringView caption, QStringView table) {
  return {key, kDocumentCounter, key, caption, table, u"djbh"};
}

constexpr Counter code(QStringView key, QStringView caption, QStringView table,
                       QStringView column) {
  return {key, kCodeCounter, {}, caption, table, column};
}

// Keys must stay unique, since the first match wins. Tables need not be: CJ, CT and CH all number
// sp_cgjhb, so a table alone doesn't identify a counter.
constexpr std::array kCounters = {
    doc(u"CS", u"采购申请", u"sp_cgsqb"),
    doc(u"CD", u"采购订单", u"sp_cgddb"),
    doc(u"CJ", u"采购进货", u"sp_cgjhb"),
    doc(u"CT", u"采购退货", u"sp_cgjhb"),
    doc(u"CH", u"采购换货", u"sp_cgjhb"),
    doc(u"XB", u"销售报价", u"sp_xsbjb"),
    doc(u"XD", u"销售订单", u"sp_xsddb"),
    doc(u"XC", u"销售出货", u"sp_xschb"),
    doc(u"XT", u"销售退货", u"sp_xschb"),
    doc(u"XH", u"销售换货", u"sp_xschb"),
    doc(u"KR", u"其它入库", u"sp_sprkb"),
    doc(u"KC", u"其它出库", u"sp_spckb"),
    doc(u"KB", u"商品调拨", u"sp_spdbb"),
    doc(u"KM", u"库存调整", u"sp_kctzb"),
    doc(u"KF", u"商品盘点", u"sp_sppdb"),
    doc(u"KS", u"领料单", u"sp_lldb"),
    doc(u"KY", u"领料归还单", u"sp_llghdb"),
    doc(u"KL", u"领用单", u"sp_lydb"),
    doc(u"KT", u"领用归还单", u"sp_lyghdb"),
    doc(u"KJ", u"借入单", u"sp_jrdb"),
    doc(u"KK", u"借入归还单", u"sp_jrghdb"),
    doc(u"KD", u"借出单", u"sp_jcdb"),
    doc(u"KE", u"借出归还单", u"sp_jcghdb"),
    doc(u"KZ", u"赠送单", u"sp_zsdb"),
    doc(u"KH", u"获赠单", u"sp_hzdb"),
    doc(u"KW", u"外发加工入库", u"sp_wfjgrkb"),
    doc(u"KQ", u"外发加工出库", u"sp_wfjgckb"),
    doc(u"KX", u"组装与拆卸", u"sp_zzycxb"),
    doc(u"KA", u"生产入库", u"sp_scrkb"),
    doc(u"YS", u"收款单", u"sp_skdb"),
    doc(u"YF", u"付款单", u"sp_fkdb"),
    code(u"RYBH", u"人员编号", u"sp_ryb", u"rybh"),
    code(u"WLDWBH", u"往来单位编号", u"sp_wldwb", u"wldwbh"),
    code(u"SPBH", u"商品编号", u"sp_spb", u"spbh"),
    code(u"GZBH", u"构造编号", u"sp_spgzb", u"gzbh"),
};

}  // namespace

std::span<const Counter> counters() { return kCounters; }

// Matches the key exactly, case included, and gives null for an unknown one, so callers must test
// the result.
const Counter* findCounter(QStringView key) {
  for (const Counter& c : kCounters) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

}  // namespace sd::document
