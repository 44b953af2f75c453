/*
 * Describes the document kinds as data: their tables, windows, stock effect, source and
 * settlement. A row starts in kind with neutral values and passes through small constexpr
 * functions, innermost first, that take it by value and return it with a few fields changed. The
 * lookups return pointers into static arrays, and documentKindRowsSql writes the same arrays out
 * as INSERT statements, so the database rows follow from the tables here. Offsets have an array of
 * their own and reuse the prefixes of their vouchers.
 */
#include "core/kinds/DocumentKinds.h"

#include <array>

namespace sd::document {
namespace {

using F = DocumentFamily;
using S = StockShape;
using N = NegativeCheck;

// The rows a kind shares with every other kind of its design; each kind
// below names only what is its own.
constexpr DocumentKind kind(QStringView code, QStringView prefix, QStringView caption, F family, QStringView header,
                            QStringView lines, QStringView listWindow, QStringView entryWindow, QStringView rights) {
  // The neutral row posts, has shape None and sign 0, and names no source or settlement; its empty
  // views and its costingOrder of 0 become NULL in documentKindRowsSql. Views are stored, not
  // text, so the arguments must outlive the row, as the literals below do.
  return {.code = code,
          .prefix = prefix,
          .caption = caption,
          .clearingCaption = caption,
          .family = family,
          .headerTable = header,
          .lineTable = lines,
          .secondLineTable = {},
          .linesName = {},
          .secondLinesName = {},
          .linesRequired = false,
          .linesNeverNegative = false,
          .listWindow = listWindow,
          .entryWindow = entryWindow,
          .rightsPrefix = rights,
          .posts = true,
          .shape = S::None,
          .sign = 0,
          .check = N::None,
          .costingOrder = 0,
          .recostsByDefault = false,
          .costColumn = {},
          .sourceKind = {},
          .executedColumn = {},
          .completionFlag = {},
          .settledBy = {},
          .moneySign = 0,
          .settledInAdvance = false,
          .paidColumn = {},
          .settledColumn = {}};
}

// In the table, rows with sign 1 pass a costingOrder and rows with -1 leave it 0: cgjh gets 1 and
// xsth 2, while xsch stays 0. Together with the rows made by shaped the numbers run from 1 to 14
// and none is used twice.
constexpr DocumentKind stock(DocumentKind k, int sign, int costingOrder = 0) {
  k.shape = S::HeaderWarehouse;
  k.sign = sign;
  k.check = N::Reminder;
  k.costingOrder = costingOrder;
  return k;
}

// For kinds whose direction is not one fixed sign, so sign stays 0. The check varies and is
// therefore an argument: Always for spdb and zzycx, Reminder for kctz, None for sppd.
constexpr DocumentKind shaped(DocumentKind k, S shape, N check, int costingOrder) {
  k.shape = shape;
  k.check = check;
  k.costingOrder = costingOrder;
  return k;
}

// Kinds that share a source name different columns and flags: cgth and cghh both come from cgjh,
// one with thsl and sfone, the other with hhsl and sftwo, which keeps their progress apart.
constexpr DocumentKind from(DocumentKind k, QStringView source, QStringView executed, QStringView flag) {
  k.sourceKind = source;
  k.executedColumn = executed;
  k.completionFlag = flag;
  return k;
}

constexpr DocumentKind withCost(DocumentKind k) {
  k.costColumn = u"cbj";
  return k;
}

// Settled by the allocation lines of vouchers of kind `voucher`.
constexpr DocumentKind settledBy(DocumentKind k, QStringView voucher, int sign) {
  // The money sign is passed separately because it does not follow from the stock sign: cgjh has 1
  // for both, xsch has stock -1 and money 1, xsth has stock 1 and money -1.
  k.settledBy = voucher;
  k.moneySign = sign;
  k.paidColumn = u"yje";
  k.settledColumn = u"sfcw";
  return k;
}

// Settled in advance: vouchers of kind `voucher` whose dddh names the
// document count toward its deposit.
constexpr DocumentKind settledInAdvanceBy(DocumentKind k, QStringView voucher) {
  // Unlike settledBy this leaves settledColumn empty and names cwyje instead of yje, so a reader
  // of settledColumn has to expect an empty name here.
  k.settledBy = voucher;
  k.moneySign = 1;
  k.settledInAdvance = true;
  k.paidColumn = u"cwyje";
  return k;
}

constexpr DocumentKind clearedAs(DocumentKind k, QStringView caption) {
  // kind has already copied the caption here, so only rows whose two names differ need this call:
  // sprk stays 其它入库 but is cleared as 其它入库管理. The SQL rows carry only the caption.
  k.clearingCaption = caption;
  return k;
}

constexpr DocumentKind stampsOnly(DocumentKind k) {
  // Applied to cgsq and xsbj; a new row posts unless it is wrapped in this.
  k.posts = false;
  return k;
}

constexpr DocumentKind recostsAtFirst(DocumentKind k) {
  k.recostsByDefault = true;
  return k;
}

constexpr DocumentKind secondLines(DocumentKind k, QStringView table) {
  // Used by twoSides and directly by skd and fkd, which take the extra table without names for the
  // line sets and without linesRequired.
  k.secondLineTable = table;
  return k;
}

// Two sets of lines, named `first` and `second`, each of which a document
// must hold a line in.
constexpr DocumentKind twoSides(DocumentKind k, QStringView table, QStringView first, QStringView second) {
  // The order of the names matters: `first` labels the lines already in lineTable, `second` those
  // in `table`. For zzycx, sp_zzycxjlb holds 出库商品 and sp_zzycxjl02b holds 入库商品.
  k = secondLines(k, table);
  k.linesName = first;
  k.secondLinesName = second;
  k.linesRequired = true;
  return k;
}

// Lines never below zero in quantity or amount.
constexpr DocumentKind neverNegative(DocumentKind k) {
  k.linesNeverNegative = true;
  return k;
}

// The order is that of the counters (sp_lsh keys) of the numbering routine.
constexpr std::array kKinds = {
    stampsOnly(kind(u"cgsq", u"CS", u"采购申请", F::Order, u"sp_cgsqb", u"sp_cgsqjlb", u"Tsp_cgsqgl_frm",
                    u"Tsp_cgsqgladd_frm", u"04a1")),
    settledInAdvanceBy(from(kind(u"cgdd", u"CD", u"采购订单", F::Order, u"sp_cgddb", u"sp_cgddjlb",
                                 u"Tsp_cgddgl_frm", u"Tsp_cgddgladd_frm", u"04a2"),
                            u"cgsq", u"ddsl", u"sfone"),
                       u"fkd"),
    settledBy(recostsAtFirst(from(stock(kind(u"cgjh", u"CJ", u"采购进货", F::Trade, u"sp_cgjhb", u"sp_cgjhjlb",
                                             u"Tsp_cgjhgl_frm", u"Tsp_cgjhgladd_frm", u"04a3"),
                                        1, 1),
                                  u"cgdd", u"jhsl", u"sfone")),
              u"fkd", 1),
    neverNegative(settledBy(from(stock(kind(u"cgth", u"CT", u"采购退货", F::Trade, u"sp_cgjhb", u"sp_cgjhjlb",
                                            u"Tsp_cgthgl_frm", u"Tsp_cgthgladd_frm", u"04a4"),
                                       -1),
                                 u"cgjh", u"thsl", u"sfone"),
                            u"fkd", -1)),
    neverNegative(settledBy(from(stock(kind(u"cghh", u"CH", u"采购换货", F::Trade, u"sp_cgjhb", u"sp_cgjhjlb",
                                            u"Tsp_cghhgl_frm", u"Tsp_cghhgladd_frm", u"04a5"),
                                       -1),
                                 u"cgjh", u"hhsl", u"sftwo"),
                            u"fkd", -1)),
    stampsOnly(kind(u"xsbj", u"XB", u"销售报价", F::Order, u"sp_xsbjb", u"sp_xsbjjlb", u"Tsp_xsbjgl_frm",
                    u"Tsp_xsbjgladd_frm", u"05a1")),
    settledInAdvanceBy(from(kind(u"xsdd", u"XD", u"销售订单", F::Order, u"sp_xsddb", u"sp_xsddjlb",
                                 u"Tsp_xsddgl_frm", u"Tsp_xsddgladd_frm", u"05a2"),
                            u"xsbj", u"ddsl", u"sfone"),
                       u"skd"),
    settledBy(withCost(from(stock(kind(u"xsch", u"XC", u"销售出货", F::Trade, u"sp_xschb", u"sp_xschjlb",
                                       u"Tsp_xschgl_frm", u"Tsp_xschgladd_frm", u"05a3"),
                                  -1),
                            u"xsdd", u"chsl", u"sfone")),
              u"skd", 1),
    neverNegative(settledBy(withCost(from(stock(kind(u"xsth", u"XT", u"销售退货", F::Trade, u"sp_xschb", u"sp_xschjlb",
                                                     u"Tsp_xsthgl_frm", u"Tsp_xsthgladd_frm", u"05a4"),
                                                1, 2),
                                          u"xsch", u"thsl", u"sfone")),
                            u"skd", -1)),
    neverNegative(settledBy(withCost(from(stock(kind(u"xshh", u"XH", u"销售换货", F::Trade, u"sp_xschb", u"sp_xschjlb",
                                                     u"Tsp_xshhgl_frm", u"Tsp_xshhgladd_frm", u"05a5"),
                                                -1),
                                          u"xsch", u"hhsl", u"sftwo")),
                            u"skd", 1)),
    clearedAs(stock(kind(u"sprk", u"KR", u"其它入库", F::PartnerStock, u"sp_sprkb", u"sp_sprkjlb", u"Tsp_sprkgl_frm",
                         u"Tsp_sprkgladd_frm", u"06b9"),
                    1, 3),
              u"其它入库管理"),
    clearedAs(stock(kind(u"spck", u"KC", u"其它出库", F::PartnerStock, u"sp_spckb", u"sp_spckjlb", u"Tsp_spckgl_frm",
                         u"Tsp_spckgladd_frm", u"06c1"),
                    -1),
              u"其它出库管理"),
    neverNegative(shaped(kind(u"spdb", u"KB", u"商品调拨", F::InternalStock, u"sp_spdbb", u"sp_spdbjlb",
                              u"Tsp_spdbgl_frm", u"Tsp_spdbgladd_frm", u"06a8"),
                         S::Transfer, N::Always, 11)),
    clearedAs(shaped(kind(u"kctz", u"KM", u"库存调整", F::InternalStock, u"sp_kctzb", u"sp_kctzjlb", u"Tsp_kctzgl_frm",
                          u"Tsp_kctzgladd_frm", u"06a9"),
                     S::SignedLines, N::Reminder, 12),
              u"库存调整管理"),
    shaped(kind(u"sppd", u"KF", u"商品盘点", F::InternalStock, u"sp_sppdb", u"sp_sppdjlb", u"Tsp_sppdgl_frm",
                u"Tsp_sppdgladd_frm", u"06b1"),
           S::Stocktake, N::None, 13),
    neverNegative(stock(kind(u"lld", u"KS", u"领料单", F::InternalStock, u"sp_lldb", u"sp_lldjlb", u"Tsp_lldgl_frm",
                             u"Tsp_lldgladd_frm", u"06a1"),
                        -1)),
    neverNegative(stock(kind(u"llghd", u"KY", u"领料归还单", F::InternalStock, u"sp_llghdb", u"sp_llghdjlb",
                             u"Tsp_llghdgl_frm", u"Tsp_llghdgladd_frm", u"06a2"),
                        1, 4)),
    neverNegative(stock(kind(u"lyd", u"KL", u"领用单", F::InternalStock, u"sp_lydb", u"sp_lydjlb", u"Tsp_lydgl_frm",
                             u"Tsp_lydgladd_frm", u"06a4"),
                        -1)),
    neverNegative(stock(kind(u"lyghd", u"KT", u"领用归还单", F::InternalStock, u"sp_lyghdb", u"sp_lyghdjlb",
                             u"Tsp_lyghdgl_frm", u"Tsp_lyghdgladd_frm", u"06a5"),
                        1, 5)),
    neverNegative(stock(kind(u"jrd", u"KJ", u"借入单", F::PartnerStock, u"sp_jrdb", u"sp_jrdjlb", u"Tsp_jrdgl_frm",
                             u"Tsp_jrdgladd_frm", u"06b2"),
                        1, 6)),
    neverNegative(stock(kind(u"jrghd", u"KK", u"借入归还单", F::PartnerStock, u"sp_jrghdb", u"sp_jrghdjlb",
                             u"Tsp_jrghdgl_frm", u"Tsp_jrghdgladd_frm", u"06b3"),
                        -1)),
    neverNegative(stock(kind(u"jcd", u"KD", u"借出单", F::PartnerStock, u"sp_jcdb", u"sp_jcdjlb", u"Tsp_jcdgl_frm",
                             u"Tsp_jcdgladd_frm", u"06b4"),
                        -1)),
    neverNegative(stock(kind(u"jcghd", u"KE", u"借出归还单", F::PartnerStock, u"sp_jcghdb", u"sp_jcghdjlb",
                             u"Tsp_jcghdgl_frm", u"Tsp_jcghdgladd_frm", u"06b5"),
                        1, 7)),
    neverNegative(stock(kind(u"zsd", u"KZ", u"赠送单", F::PartnerStock, u"sp_zsdb", u"sp_zsdjlb", u"Tsp_zsdgl_frm",
                             u"Tsp_zsdgladd_frm", u"06b6"),
                        -1)),
    neverNegative(stock(kind(u"hzd", u"KH", u"获赠单", F::PartnerStock, u"sp_hzdb", u"sp_hzdjlb", u"Tsp_hzdgl_frm",
                             u"Tsp_hzdgladd_frm", u"06b7"),
                        1, 8)),
    neverNegative(stock(kind(u"wfjgrk", u"KW", u"外发加工入库", F::PartnerStock, u"sp_wfjgrkb", u"sp_wfjgrkjlb",
                             u"Tsp_wfjgrkgl_frm", u"Tsp_wfjgrkgladd_frm", u"06a7"),
                        1, 9)),
    neverNegative(stock(kind(u"wfjgck", u"KQ", u"外发加工出库", F::PartnerStock, u"sp_wfjgckb", u"sp_wfjgckjlb",
                             u"Tsp_wfjgckgl_frm", u"Tsp_wfjgckgladd_frm", u"06a6"),
                        -1)),
    neverNegative(clearedAs(twoSides(shaped(kind(u"zzycx", u"KX", u"组装与拆卸", F::InternalStock, u"sp_zzycxb",
                                                 u"sp_zzycxjlb", u"Tsp_zzycxgl_frm", u"Tsp_zzycxgladd_frm", u"06b8"),
                                            S::Assembly, N::Always, 14),
                                     u"sp_zzycxjl02b", u"出库商品", u"入库商品"),
                            u"组装与拆卸管理")),
    neverNegative(stock(kind(u"scrk", u"KA", u"生产入库", F::InternalStock, u"sp_scrkb", u"sp_scrkjlb",
                             u"Tsp_scrkgl_frm", u"Tsp_scrkgladd_frm", u"06a3"),
                        1, 10)),
    // A voucher's second lines: the offsets of an advance against documents.
    secondLines(kind(u"skd", u"YS", u"收款单", F::Voucher, u"sp_skdb", u"sp_skdjlb", u"Tsp_skdgl_frm",
                     u"Tsp_skdgladd_frm", u"07a1"),
                u"sp_skdjl02b"),
    secondLines(kind(u"fkd", u"YF", u"付款单", F::Voucher, u"sp_fkdb", u"sp_fkdjlb", u"Tsp_fkdgl_frm",
                     u"Tsp_fkdgladd_frm", u"07a2"),
                u"sp_fkdjl02b"),
};

// An offset shows a voucher's second lines and is no document of its own: yscys has the header
// table sp_skdb of skd, and its lineTable is sp_skdjl02b, the secondLineTable of skd.
constexpr DocumentKind offsetView(DocumentKind k) {
  k.posts = false;
  return k;
}

// Kept out of kKinds, so findKind("yscys") gives nullptr, the prefix "YS" leads to skd, and no
// second counter arises for that prefix.
constexpr std::array kOffsets = {
    OffsetKind{offsetView(kind(u"yscys", u"YS", u"预收冲应收", F::Voucher, u"sp_skdb", u"sp_skdjl02b",
                               u"Tsp_yscysgl_frm", u"Tsp_yscysglck_frm", u"07a3")),
               u"skd", u"预收款", u"销售单据", u"出货日期"},
    OffsetKind{offsetView(kind(u"yfcyf", u"YF", u"预付冲应付", F::Voucher, u"sp_fkdb", u"sp_fkdjl02b",
                               u"Tsp_yfcyfgl_frm", u"Tsp_yfcyfglck_frm", u"07a4")),
               u"fkd", u"预付款", u"采购单据", u"进货日期"},
};

// An empty view becomes the bare word NULL, so an absent name is stored as null and not as an
// empty string. Apostrophes are doubled before the outer quotes are added: a'b becomes 'a''b'.
QString quoted(QStringView text) {
  if (text.isEmpty()) return QStringLiteral("NULL");
  QString t = text.toString();
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace

std::span<const DocumentKind> documentKinds() { return kKinds; }

std::span<const OffsetKind> offsetKinds() { return kOffsets; }

// Searches by the voucher's code, not the view's: "skd" finds the yscys row, "yscys" gives
// nullptr.
const OffsetKind* offsetOfVoucher(QStringView voucherCode) {
  for (const OffsetKind& o : kOffsets) {
    if (o.voucher == voucherCode) return &o;
  }
  return nullptr;
}

// The code identifies a kind where a table cannot: cgjh, cgth and cghh share sp_cgjhb.
const DocumentKind* findKind(QStringView code) {
  for (const DocumentKind& k : kKinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

const DocumentKind* findKindByPrefix(QStringView prefix) {
  for (const DocumentKind& k : kKinds) {
    if (k.prefix == prefix) return &k;
  }
  return nullptr;
}

const DocumentKind* kindOfNumber(QStringView djbh) {
  if (djbh.size() < 2) return nullptr;
  // Upper-casing is needed because findKindByPrefix compares case-sensitively and the table's
  // prefixes are upper case: "cj2405070001" gives "CJ" and so cgjh. The temporary string may end
  // with this statement, since the result points into kKinds.
  return findKindByPrefix(djbh.left(2).toString().toUpper());
}

// Only HeaderWarehouse rows carry a sign of their own. Transfer and Assembly rows hold 0 there and
// answer -1, the rest answer 1: cgth gives -1 from its field, spdb gives -1 despite its 0, and
// kctz gives 1.
int displaySign(const DocumentKind& kind) {
  switch (kind.shape) {
    case StockShape::HeaderWarehouse: return kind.sign;
    case StockShape::Transfer:
    case StockShape::Assembly: return -1;
    default: return 1;
  }
}

// These texts are written into sp_doc_kinds, so renaming one changes stored data. Without a
// default in the switch the compiler can warn about an enumerator that has no name yet; the return
// after it serves values outside the enumeration, which quoted turns into NULL.
QString shapeName(StockShape shape) {
  switch (shape) {
    case StockShape::None: return QStringLiteral("none");
    case StockShape::HeaderWarehouse: return QStringLiteral("warehouse");
    case StockShape::SignedLines: return QStringLiteral("signed");
    case StockShape::Transfer: return QStringLiteral("transfer");
    case StockShape::Stocktake: return QStringLiteral("stocktake");
    case StockShape::Assembly: return QStringLiteral("assembly");
  }
  return {};
}

// Built like shapeName, for the family column. The words are not just the enumerators in lower
// case: PartnerStock becomes partner_stock.
QString familyName(DocumentFamily family) {
  switch (family) {
    case DocumentFamily::Trade: return QStringLiteral("trade");
    case DocumentFamily::Order: return QStringLiteral("order");
    case DocumentFamily::PartnerStock: return QStringLiteral("partner_stock");
    case DocumentFamily::InternalStock: return QStringLiteral("internal_stock");
    case DocumentFamily::Voucher: return QStringLiteral("voucher");
  }
  return {};
}

// Returns a script of two INSERT statements. Nothing in it clears the tables, so rows already
// present have to be dealt with before it is run.
QString documentKindRowsSql() {
  QString sql = QStringLiteral(
      "-- The document kinds, written from the program's catalogue of kinds.\n"
      "INSERT INTO sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, line_table2, posts,\n"
      "  shape, sign, costing_px, recost_default, cost_column, source_djh, source_column, source_flag,\n"
      "  voucher_djh, money_sign, advance, paid_column, settled_column, line_name, line_name2,\n"
      "  lines_required, lines_never_negative) VALUES\n");
  QStringList rows;
  for (const DocumentKind& k : kKinds) {
    // Chained arg calls fill the lowest markers still open, so their order must match the column
    // list above: the first nine values take %1 to %9, sign takes %10 and linesNeverNegative ends
    // at %25. A new column has to go into the list, the markers and the chain at the same
    // position. A costingOrder of 0, as for cgth, is written as NULL in %11.
    rows << QStringLiteral(
                "  (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18, "
                "%19, %20, %21, %22, %23, %24, %25)")
                .arg(quoted(k.code), quoted(k.prefix), quoted(k.caption), quoted(familyName(k.family)),
                     quoted(k.headerTable), quoted(k.lineTable), quoted(k.secondLineTable),
                     k.posts ? QStringLiteral("true") : QStringLiteral("false"), quoted(shapeName(k.shape)))
                .arg(k.sign)
                .arg(k.costingOrder > 0 ? QString::number(k.costingOrder) : QStringLiteral("NULL"))
                .arg(k.recostsByDefault ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(quoted(k.costColumn), quoted(k.sourceKind), quoted(k.executedColumn), quoted(k.completionFlag),
                     quoted(k.settledBy))
                .arg(moneySign(k))
                .arg(k.settledInAdvance ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(quoted(k.paidColumn), quoted(k.settledColumn), quoted(k.linesName), quoted(k.secondLinesName))
                .arg(k.linesRequired ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(k.linesNeverNegative ? QStringLiteral("true") : QStringLiteral("false"));
  }
  // Joining puts commas only between rows. VALUES without a row would be invalid SQL, so kKinds
  // must not be empty.
  sql += rows.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
  sql += QStringLiteral(
      "INSERT INTO sp_offset_kinds (djh, voucher_djh, caption, advance_type, documents, date_caption) VALUES\n");
  QStringList offsets;
  // Only code and caption are taken from the view; its tables, windows and rights prefix are not
  // written. The yscys row is stored with skd as its voucher_djh, which links it to the row of
  // that kind in sp_doc_kinds.
  for (const OffsetKind& o : kOffsets) {
    offsets << QStringLiteral("  (%1, %2, %3, %4, %5, %6)")
                   .arg(quoted(o.view.code), quoted(o.voucher), quoted(o.view.caption), quoted(o.advanceType),
                        quoted(o.documents), quoted(o.dateCaption));
  }
  sql += offsets.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
  return sql;
}

}  // namespace sd::document
