/*
 * Holds the program's menu as one compile-time table and turns it into the Qt lists that the rest
 * of the user interface can read. Each table row becomes an ActionEntry, and the lookup by name,
 * the list of menu items and the counts are all derived from those entries. The top-level menus
 * and the separators are separate hand-written lists that refer to the same menu texts. Every list
 * is built on the first call that needs it and is then shared as a constant, so the functions can
 * be called in any order.
 */
#include "core/ui/ActionCatalogue.h"

#include <QHash>
#include <algorithm>
#include <string_view>

namespace sd::ui {
namespace {

// One row of the catalogue as written below. A path is "menu" or
// "menu/submenu"; `window` is the class name of the window the action opens.
struct Row {
  // Key of the action: findAction() looks it up and each menu item carries it, so it has to be
  // unique in the table. The table uses designated initialisers, which C++ accepts only in
  // declaration order, so moving a member of Row stops the rows from compiling.
  std::u16string_view name;
  // Main place in the menus; entryOf() puts it first in the entry's paths, and the first pass of
  // menuItems() uses it. A path without a slash, such as "系统设置", puts the action directly in the
  // top-level menu.
  std::u16string_view path;
  // Second place of the same action, or empty when it has just one. The 20 rows that fill it all
  // point into "财务管理", and no row has that menu as its main path, so the whole finance menu comes
  // from this member.
  std::u16string_view alsoPath = {};
  // Text shown to the user. menuSeparators() names the item above a separator by this text, so a
  // changed caption has to be changed there as well.
  std::u16string_view caption;
  // Empty for the rows that open no window of their own, which here are the Restart row and the
  // Program rows. The leading "T" matters, because entryOf() drops the first character to get the
  // form name.
  std::u16string_view window = {};
  // How the action opens. Rows that leave it out get Mdi; the table spells out Modal, Restart or
  // Program where one of these applies.
  OpenMode mode = OpenMode::Mdi;
  // Code of the right that belongs to the action; an empty one makes catalogueCounts() leave the
  // action out of the guarded ones. For rows with a second path it is also the sort key of the
  // finance menu, so changing such a code can move the item.
  std::u16string_view rightCode = {};
  // Switch the action depends on, None for most rows. The currency row names MultiCurrency and the
  // four rows under "销售业绩分析" name SalesPerformance; the value is only carried along here and is
  // not evaluated.
  ActionSwitch obeys = ActionSwitch::None;
  // Says what to start when mode is Program. Each Program row sets it and the other rows keep
  // None, so the two members have to be changed together.
  ProgramTarget program = ProgramTarget::None;
};

// The actions in menu order. The finance actions of receipts and payments
// sit in the purchase or sales menu and again under "财务管理", where
// menuItems() orders them by their right codes.
constexpr Row kRows[] = {
    {.name = u"jcxx_ryxx", .path = u"基础信息/人员", .caption = u"人员信息", .window = u"Tsp_ry_frm", .rightCode = u"03a1f1z"},
    {.name = u"jcxx_bmxx", .path = u"基础信息/人员", .caption = u"部门信息", .window = u"Tsp_bm_frm", .rightCode = u"03a1f2z"},
    {.name = u"jcxx_wldwxx", .path = u"基础信息/往来单位", .caption = u"往来单位信息", .window = u"Tsp_wldw_frm", .rightCode = u"03a2f1z"},
    {.name = u"jcxx_dqxx", .path = u"基础信息/往来单位", .caption = u"地区信息", .window = u"Tsp_dq_frm", .rightCode = u"03a2f2z"},
    {.name = u"jcxx_hyxx", .path = u"基础信息/往来单位", .caption = u"行业信息", .window = u"Tsp_hy_frm", .rightCode = u"03a2f3z"},
    {.name = u"jcxx_jzfs", .path = u"基础信息/往来单位", .caption = u"结帐方式", .window = u"Tsp_jzfs_frm", .rightCode = u"03a2f4z"},
    {.name = u"jcxx_bbyhl", .path = u"基础信息/往来单位", .caption = u"币别与汇率", .window = u"Tsp_bbyhl_frm", .rightCode = u"03a2f5z", .obeys = ActionSwitch::MultiCurrency},
    {.name = u"jcxx_wldwly", .path = u"基础信息/往来单位", .caption = u"往来单位来源", .window = u"Tsp_wldwly_frm", .rightCode = u"03a2f6z"},
    {.name = u"jcxx_wldwfl", .path = u"基础信息/往来单位", .caption = u"往来单位分类", .window = u"Tsp_wldwfl_frm", .rightCode = u"03a2f7z"},
    {.name = u"jcxx_spxx", .path = u"基础信息/商品", .caption = u"商品信息", .window = u"Tsp_sp_frm", .rightCode = u"03a3f1z"},
    {.name = u"jcxx_spflxx", .path = u"基础信息/商品", .caption = u"商品分类信息", .window = u"Tsp_fl_frm", .rightCode = u"03a3f6z"},
    {.name = u"jcxx_spdwxx", .path = u"基础信息/商品", .caption = u"商品单位信息", .window = u"Tsp_dw_frm", .rightCode = u"03a3f7z"},
    {.name = u"jcxx_txmxx", .path = u"基础信息/商品", .caption = u"条码信息", .window = u"Tsp_txmxx_frm", .rightCode = u"03a3f8z"},
    {.name = u"jcxx_ckxx", .path = u"基础信息/仓库", .caption = u"仓库信息", .window = u"Tsp_ck_frm", .rightCode = u"03a4f1z"},
    {.name = u"jcxx_zffs", .path = u"基础信息/财务", .caption = u"支付方式", .window = u"Tsp_zffs_frm", .rightCode = u"03a5f1z"},
    {.name = u"jcxx_zhxx", .path = u"基础信息/财务", .caption = u"帐户信息", .window = u"Tsp_zhxx_frm", .rightCode = u"03a5f2z"},
    {.name = u"cggl_cgsqgl", .path = u"采购管理/采购申请", .caption = u"采购申请管理", .window = u"Tsp_cgsqgl_frm", .rightCode = u"04a1f1z"},
    {.name = u"cggl_cgsqmx", .path = u"采购管理/采购申请", .caption = u"采购申请明细表", .window = u"Tsp_cgsqmx_frm", .rightCode = u"04a1f2z"},
    {.name = u"cggl_cgsqhz", .path = u"采购管理/采购申请", .caption = u"采购申请汇总表", .window = u"Tsp_cgsqhz_frm", .rightCode = u"04a1f3z"},
    {.name = u"cggl_cgsqzxmx", .path = u"采购管理/采购申请", .caption = u"采购申请执行明细表", .window = u"Tsp_cgsqzxmx_frm", .rightCode = u"04a1f4z"},
    {.name = u"cggl_cgddgl", .path = u"采购管理/采购订单", .caption = u"采购订单管理", .window = u"Tsp_cgddgl_frm", .rightCode = u"04a2f1z"},
    {.name = u"cggl_cgddrbb", .path = u"采购管理/采购订单", .caption = u"采购订单日报表", .window = u"Tsp_cgddrbb_frm", .rightCode = u"04a2f2z"},
    {.name = u"cggl_cgddybb", .path = u"采购管理/采购订单", .caption = u"采购订单月报表", .window = u"Tsp_cgddybb_frm", .rightCode = u"04a2f3z"},
    {.name = u"cggl_cgddmx", .path = u"采购管理/采购订单", .caption = u"采购订单明细表", .window = u"Tsp_cgddmx_frm", .rightCode = u"04a2f4z"},
    {.name = u"cggl_cgddhz", .path = u"采购管理/采购订单", .caption = u"采购订单汇总表", .window = u"Tsp_cgddhz_frm", .rightCode = u"04a2f5z"},
    {.name = u"cggl_cgddzxmx", .path = u"采购管理/采购订单", .caption = u"采购订单执行明细表", .window = u"Tsp_cgddzxmx_frm", .rightCode = u"04a2f6z"},
    {.name = u"cggl_cgjhgl", .path = u"采购管理/采购进货", .caption = u"采购进货管理", .window = u"Tsp_cgjhgl_frm", .rightCode = u"04a3f1z"},
    {.name = u"cggl_cgjhrbb", .path = u"采购管理/采购进货", .caption = u"采购进货日报表", .window = u"Tsp_cgjhrbb_frm", .rightCode = u"04a3f2z"},
    {.name = u"cggl_cgjhybb", .path = u"采购管理/采购进货", .caption = u"采购进货月报表", .window = u"Tsp_cgjhybb_frm", .rightCode = u"04a3f3z"},
    {.name = u"cggl_cgjhmx", .path = u"采购管理/采购进货", .caption = u"采购进货明细表", .window = u"Tsp_cgjhmx_frm", .rightCode = u"04a3f4z"},
    {.name = u"cggl_cgjhhz", .path = u"采购管理/采购进货", .caption = u"采购进货汇总表", .window = u"Tsp_cgjhhz_frm", .rightCode = u"04a3f5z"},
    {.name = u"cggl_cgjhzxmx", .path = u"采购管理/采购进货", .caption = u"采购进货执行明细表", .window = u"Tsp_cgjhzxmx_frm", .rightCode = u"04a3f6z"},
    {.name = u"cggl_cgthgl", .path = u"采购管理/采购退货", .caption = u"采购退货管理", .window = u"Tsp_cgthgl_frm", .rightCode = u"04a4f1z"},
    {.name = u"cggl_cgthmx", .path = u"采购管理/采购退货", .caption = u"采购退货明细表", .window = u"Tsp_cgthmx_frm", .rightCode = u"04a4f2z"},
    {.name = u"cggl_cgthhz", .path = u"采购管理/采购退货", .caption = u"采购退货汇总表", .window = u"Tsp_cgthhz_frm", .rightCode = u"04a4f3z"},
    {.name = u"cggl_cghhgl", .path = u"采购管理/采购换货", .caption = u"采购换货管理", .window = u"Tsp_cghhgl_frm", .rightCode = u"04a5f1z"},
    {.name = u"cggl_cghhmx", .path = u"采购管理/采购换货", .caption = u"采购换货明细表", .window = u"Tsp_cghhmx_frm", .rightCode = u"04a5f2z"},
    {.name = u"cggl_cghhhz", .path = u"采购管理/采购换货", .caption = u"采购换货汇总表", .window = u"Tsp_cghhhz_frm", .rightCode = u"04a5f3z"},
    {.name = u"cwgl_fkdgl", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/付款单", .caption = u"付款单管理", .window = u"Tsp_fkdgl_frm", .rightCode = u"07a2f1z"},
    {.name = u"cwgl_fkdmx", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/付款单", .caption = u"付款单明细表", .window = u"Tsp_fkdmx_frm", .rightCode = u"07a2f2z"},
    {.name = u"cwgl_fkdhz", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/付款单", .caption = u"付款单汇总表", .window = u"Tsp_fkdhz_frm", .rightCode = u"07a2f3z"},
    {.name = u"cwgl_yfcyfgl", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/预付冲应付", .caption = u"预付冲应付管理", .window = u"Tsp_yfcyfgl_frm", .rightCode = u"07a4f1z"},
    {.name = u"cwgl_yfcyfmx", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/预付冲应付", .caption = u"预付冲应付明细表", .window = u"Tsp_yfcyfmx_frm", .rightCode = u"07a4f2z"},
    {.name = u"cwgl_yfcyfhz", .path = u"采购管理/采购付款", .alsoPath = u"财务管理/预付冲应付", .caption = u"预付冲应付汇总表", .window = u"Tsp_yfcyfhz_frm", .rightCode = u"07a4f3z"},
    {.name = u"cwgl_gysdzmx", .path = u"采购管理/采购付款", .alsoPath = u"财务管理", .caption = u"供应商对帐明细表", .window = u"Tsp_gysdzmx_frm", .rightCode = u"07a9z"},
    {.name = u"cwgl_cgdjfkfxb", .path = u"采购管理/采购付款", .alsoPath = u"财务管理", .caption = u"采购单据付款分析表", .window = u"Tsp_cgdjfkfxb_frm", .rightCode = u"07b1z"},
    {.name = u"cwgl_cgdjyfklb", .path = u"采购管理/采购付款", .alsoPath = u"财务管理", .caption = u"采购单据应付款列表", .window = u"Tsp_cgdjyfklb_frm", .rightCode = u"07b2z"},
    {.name = u"cwgl_cgdddjfkfxb", .path = u"采购管理/采购付款", .alsoPath = u"财务管理", .caption = u"采购订单订金付款分析表", .window = u"Tsp_cgdddjfkfxb_frm", .rightCode = u"07b3z"},
    {.name = u"cggl_cgjthhrbb", .path = u"采购管理/采购进退换货统计", .caption = u"采购进退换货日报表", .window = u"Tsp_cgjthhrbb_frm", .rightCode = u"04a6f1z"},
    {.name = u"cggl_cgjthhybb", .path = u"采购管理/采购进退换货统计", .caption = u"采购进退换货月报表", .window = u"Tsp_cgjthhybb_frm", .rightCode = u"04a6f2z"},
    {.name = u"cggl_cgjthhmx", .path = u"采购管理/采购进退换货统计", .caption = u"采购进退换货明细表", .window = u"Tsp_cgjthhmx_frm", .rightCode = u"04a6f3z"},
    {.name = u"cggl_cgjthhhz", .path = u"采购管理/采购进退换货统计", .caption = u"采购进退换货汇总表", .window = u"Tsp_cgjthhhz_frm", .rightCode = u"04a6f4z"},
    {.name = u"cggl_cgjhfxb", .path = u"采购管理", .caption = u"采购计划分析表", .window = u"Tsp_cgjhfxb_frm", .rightCode = u"04a7z"},
    {.name = u"cggl_cgjgfxb", .path = u"采购管理", .caption = u"采购价格分析表", .window = u"Tsp_cgjgfxb_frm", .rightCode = u"04a8z"},
    {.name = u"cggl_splsjgb", .path = u"采购管理", .caption = u"商品历史价格表", .window = u"Tsp_splsjgb_frm", .rightCode = u"04a9z"},
    {.name = u"xsgl_xsbjgl", .path = u"销售管理/销售报价", .caption = u"销售报价管理", .window = u"Tsp_xsbjgl_frm", .rightCode = u"05a1f1z"},
    {.name = u"xsgl_xsbjmx", .path = u"销售管理/销售报价", .caption = u"销售报价明细表", .window = u"Tsp_xsbjmx_frm", .rightCode = u"05a1f2z"},
    {.name = u"xsgl_xsbjhz", .path = u"销售管理/销售报价", .caption = u"销售报价汇总表", .window = u"Tsp_xsbjhz_frm", .rightCode = u"05a1f3z"},
    {.name = u"xsgl_xsddgl", .path = u"销售管理/销售订单", .caption = u"销售订单管理", .window = u"Tsp_xsddgl_frm", .rightCode = u"05a2f1z"},
    {.name = u"xsgl_xsddrbb", .path = u"销售管理/销售订单", .caption = u"销售订单日报表", .window = u"Tsp_xsddrbb_frm", .rightCode = u"05a2f2z"},
    {.name = u"xsgl_xsddybb", .path = u"销售管理/销售订单", .caption = u"销售订单月报表", .window = u"Tsp_xsddybb_frm", .rightCode = u"05a2f3z"},
    {.name = u"xsgl_xsddmx", .path = u"销售管理/销售订单", .caption = u"销售订单明细表", .window = u"Tsp_xsddmx_frm", .rightCode = u"05a2f4z"},
    {.name = u"xsgl_xsddhz", .path = u"销售管理/销售订单", .caption = u"销售订单汇总表", .window = u"Tsp_xsddhz_frm", .rightCode = u"05a2f5z"},
    {.name = u"xsgl_xsddzxmx", .path = u"销售管理/销售订单", .caption = u"销售订单执行明细表", .window = u"Tsp_xsddzxmx_frm", .rightCode = u"05a2f6z"},
    {.name = u"xsgl_xschgl", .path = u"销售管理/销售出货", .caption = u"销售出货管理", .window = u"Tsp_xschgl_frm", .rightCode = u"05a3f1z"},
    {.name = u"xsgl_xschrbb", .path = u"销售管理/销售出货", .caption = u"销售出货日报表", .window = u"Tsp_xschrbb_frm", .rightCode = u"05a3f2z"},
    {.name = u"xsgl_xschybb", .path = u"销售管理/销售出货", .caption = u"销售出货月报表", .window = u"Tsp_xschybb_frm", .rightCode = u"05a3f3z"},
    {.name = u"xsgl_xschmx", .path = u"销售管理/销售出货", .caption = u"销售出货明细表", .window = u"Tsp_xschmx_frm", .rightCode = u"05a3f4z"},
    {.name = u"xsgl_xschhz", .path = u"销售管理/销售出货", .caption = u"销售出货汇总表", .window = u"Tsp_xschhz_frm", .rightCode = u"05a3f5z"},
    {.name = u"xsgl_xschzxmx", .path = u"销售管理/销售出货", .caption = u"销售出货执行明细表", .window = u"Tsp_xschzxmx_frm", .rightCode = u"05a3f6z"},
    {.name = u"xsgl_xsthgl", .path = u"销售管理/销售退货", .caption = u"销售退货管理", .window = u"Tsp_xsthgl_frm", .rightCode = u"05a4f1z"},
    {.name = u"xsgl_xsthmx", .path = u"销售管理/销售退货", .caption = u"销售退货明细表", .window = u"Tsp_xsthmx_frm", .rightCode = u"05a4f2z"},
    {.name = u"xsgl_xsthhz", .path = u"销售管理/销售退货", .caption = u"销售退货汇总表", .window = u"Tsp_xsthhz_frm", .rightCode = u"05a4f3z"},
    {.name = u"xsgl_xshhgl", .path = u"销售管理/销售换货", .caption = u"销售换货管理", .window = u"Tsp_xshhgl_frm", .rightCode = u"05a5f1z"},
    {.name = u"xsgl_xshhmx", .path = u"销售管理/销售换货", .caption = u"销售换货明细表", .window = u"Tsp_xshhmx_frm", .rightCode = u"05a5f2z"},
    {.name = u"xsgl_xshhhz", .path = u"销售管理/销售换货", .caption = u"销售换货汇总表", .window = u"Tsp_xshhhz_frm", .rightCode = u"05a5f3z"},
    {.name = u"cwgl_skdgl", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/收款单", .caption = u"收款单管理", .window = u"Tsp_skdgl_frm", .rightCode = u"07a1f1z"},
    {.name = u"cwgl_skdmx", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/收款单", .caption = u"收款单明细表", .window = u"Tsp_skdmx_frm", .rightCode = u"07a1f2z"},
    {.name = u"cwgl_skdhz", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/收款单", .caption = u"收款单汇总表", .window = u"Tsp_skdhz_frm", .rightCode = u"07a1f3z"},
    {.name = u"cwgl_yscysgl", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/预收冲应收", .caption = u"预收冲应收管理", .window = u"Tsp_yscysgl_frm", .rightCode = u"07a3f1z"},
    {.name = u"cwgl_yscysmx", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/预收冲应收", .caption = u"预收冲应收明细表", .window = u"Tsp_yscysmx_frm", .rightCode = u"07a3f2z"},
    {.name = u"cwgl_yscyshz", .path = u"销售管理/销售收款", .alsoPath = u"财务管理/预收冲应收", .caption = u"预收冲应收汇总表", .window = u"Tsp_yscyshz_frm", .rightCode = u"07a3f3z"},
    {.name = u"cwgl_khdzmx", .path = u"销售管理/销售收款", .alsoPath = u"财务管理", .caption = u"客户对帐明细表", .window = u"Tsp_khdzmx_frm", .rightCode = u"07a5z"},
    {.name = u"cwgl_xsdjskfxb", .path = u"销售管理/销售收款", .alsoPath = u"财务管理", .caption = u"销售单据收款分析表", .window = u"Tsp_xsdjskfxb_frm", .rightCode = u"07a6z"},
    {.name = u"cwgl_xsdjysklb", .path = u"销售管理/销售收款", .alsoPath = u"财务管理", .caption = u"销售单据应收款列表", .window = u"Tsp_xsdjysklb_frm", .rightCode = u"07a7z"},
    {.name = u"cwgl_xsdddjskfxb", .path = u"销售管理/销售收款", .alsoPath = u"财务管理", .caption = u"销售订单订金收款分析表", .window = u"Tsp_xsdddjskfxb_frm", .rightCode = u"07a8z"},
    {.name = u"xsgl_xscthhrbb", .path = u"销售管理/销售出退换货统计", .caption = u"销售出退换货日报表", .window = u"Tsp_xscthhrbb_frm", .rightCode = u"05a6f1z"},
    {.name = u"xsgl_xscthhybb", .path = u"销售管理/销售出退换货统计", .caption = u"销售出退换货月报表", .window = u"Tsp_xscthhybb_frm", .rightCode = u"05a6f2z"},
    {.name = u"xsgl_xscthhmx", .path = u"销售管理/销售出退换货统计", .caption = u"销售出退换货明细表", .window = u"Tsp_xscthhmx_frm", .rightCode = u"05a6f3z"},
    {.name = u"xsgl_xscthhhz", .path = u"销售管理/销售出退换货统计", .caption = u"销售出退换货汇总表", .window = u"Tsp_xscthhhz_frm", .rightCode = u"05a6f4z"},
    {.name = u"xsgl_spxslphb", .path = u"销售管理/销售排行榜", .caption = u"商品销售量排行榜", .window = u"Tsp_spxslphb_frm", .rightCode = u"05a7f1z"},
    {.name = u"xsgl_spxsephb", .path = u"销售管理/销售排行榜", .caption = u"商品销售额排行榜", .window = u"Tsp_spxsephb_frm", .rightCode = u"05a7f2z"},
    {.name = u"xsgl_spxslrphb", .path = u"销售管理/销售排行榜", .caption = u"商品销售利润排行榜", .window = u"Tsp_spxslrphb_frm", .rightCode = u"05a7f3z"},
    {.name = u"xsgl_khxsephb", .path = u"销售管理/销售排行榜", .caption = u"客户销售额排行榜", .window = u"Tsp_khxsephb_frm", .rightCode = u"05a7f4z"},
    {.name = u"xsgl_khxslrphb", .path = u"销售管理/销售排行榜", .caption = u"客户销售利润排行榜", .window = u"Tsp_khxslrphb_frm", .rightCode = u"05a7f5z"},
    {.name = u"xsgl_spxsmx", .path = u"销售管理/销售明细与汇总", .caption = u"商品销售明细表", .window = u"Tsp_spxsmx_frm", .rightCode = u"05a8f1z"},
    {.name = u"xsgl_spxshz", .path = u"销售管理/销售明细与汇总", .caption = u"商品销售汇总表", .window = u"Tsp_spxshz_frm", .rightCode = u"05a8f2z"},
    {.name = u"xsgl_khxsmx", .path = u"销售管理/销售明细与汇总", .caption = u"客户销售明细表", .window = u"Tsp_khxsmx_frm", .rightCode = u"05a8f3z"},
    {.name = u"xsgl_khxshz", .path = u"销售管理/销售明细与汇总", .caption = u"客户销售汇总表", .window = u"Tsp_khxshz_frm", .rightCode = u"05a8f4z"},
    {.name = u"xsgl_ywyyjmx", .path = u"销售管理/销售业绩分析", .caption = u"业务员业绩明细表", .window = u"Tsp_ywyyjmx_frm", .rightCode = u"05a9f1z", .obeys = ActionSwitch::SalesPerformance},
    {.name = u"xsgl_ywyyjhz", .path = u"销售管理/销售业绩分析", .caption = u"业务员业绩汇总表", .window = u"Tsp_ywyyjhz_frm", .rightCode = u"05a9f2z", .obeys = ActionSwitch::SalesPerformance},
    {.name = u"xsgl_bmyjmx", .path = u"销售管理/销售业绩分析", .caption = u"部门业绩明细表", .window = u"Tsp_bmyjmx_frm", .rightCode = u"05a9f3z", .obeys = ActionSwitch::SalesPerformance},
    {.name = u"xsgl_bmyjhz", .path = u"销售管理/销售业绩分析", .caption = u"部门业绩汇总表", .window = u"Tsp_bmyjhz_frm", .rightCode = u"05a9f4z", .obeys = ActionSwitch::SalesPerformance},
    {.name = u"kcgl_lldgl", .path = u"库存管理/领料单", .caption = u"领料单管理", .window = u"Tsp_lldgl_frm", .rightCode = u"06a1f1z"},
    {.name = u"kcgl_lldmxb", .path = u"库存管理/领料单", .caption = u"领料单明细表", .window = u"Tsp_lldmx_frm", .rightCode = u"06a1f2z"},
    {.name = u"kcgl_lldhzb", .path = u"库存管理/领料单", .caption = u"领料单汇总表", .window = u"Tsp_lldhz_frm", .rightCode = u"06a1f3z"},
    {.name = u"kcgl_llghdgl", .path = u"库存管理/领料归还单", .caption = u"领料归还单管理", .window = u"Tsp_llghdgl_frm", .rightCode = u"06a2f1z"},
    {.name = u"kcgl_llghdmxb", .path = u"库存管理/领料归还单", .caption = u"领料归还单明细表", .window = u"Tsp_llghdmx_frm", .rightCode = u"06a2f2z"},
    {.name = u"kcgl_llghdhzb", .path = u"库存管理/领料归还单", .caption = u"领料归还单汇总表", .window = u"Tsp_llghdhz_frm", .rightCode = u"06a2f3z"},
    {.name = u"kcgl_scrkgl", .path = u"库存管理/生产入库", .caption = u"生产入库管理", .window = u"Tsp_scrkgl_frm", .rightCode = u"06a3f1z"},
    {.name = u"kcgl_scrkmxb", .path = u"库存管理/生产入库", .caption = u"生产入库明细表", .window = u"Tsp_scrkmx_frm", .rightCode = u"06a3f2z"},
    {.name = u"kcgl_scrkhzb", .path = u"库存管理/生产入库", .caption = u"生产入库汇总表", .window = u"Tsp_scrkhz_frm", .rightCode = u"06a3f3z"},
    {.name = u"kcgl_lydgl", .path = u"库存管理/领用单", .caption = u"领用单管理", .window = u"Tsp_lydgl_frm", .rightCode = u"06a4f1z"},
    {.name = u"kcgl_lydmxb", .path = u"库存管理/领用单", .caption = u"领用单明细表", .window = u"Tsp_lydmx_frm", .rightCode = u"06a4f2z"},
    {.name = u"kcgl_lydhzb", .path = u"库存管理/领用单", .caption = u"领用单汇总表", .window = u"Tsp_lydhz_frm", .rightCode = u"06a4f3z"},
    {.name = u"kcgl_lyghdgl", .path = u"库存管理/领用归还单", .caption = u"领用归还单管理", .window = u"Tsp_lyghdgl_frm", .rightCode = u"06a5f1z"},
    {.name = u"kcgl_lyghdmxb", .path = u"库存管理/领用归还单", .caption = u"领用归还单明细表", .window = u"Tsp_lyghdmx_frm", .rightCode = u"06a5f2z"},
    {.name = u"kcgl_lyghdhzb", .path = u"库存管理/领用归还单", .caption = u"领用归还单汇总表", .window = u"Tsp_lyghdhz_frm", .rightCode = u"06a5f3z"},
    {.name = u"kcgl_wfjgckgl", .path = u"库存管理/外发加工出库", .caption = u"外发加工出库管理", .window = u"Tsp_wfjgckgl_frm", .rightCode = u"06a6f1z"},
    {.name = u"kcgl_wfjgckmxb", .path = u"库存管理/外发加工出库", .caption = u"外发加工出库明细表", .window = u"Tsp_wfjgckmx_frm", .rightCode = u"06a6f2z"},
    {.name = u"kcgl_wfjgckhzb", .path = u"库存管理/外发加工出库", .caption = u"外发加工出库汇总表", .window = u"Tsp_wfjgckhz_frm", .rightCode = u"06a6f3z"},
    {.name = u"kcgl_wfjgrkgl", .path = u"库存管理/外发加工入库", .caption = u"外发加工入库管理", .window = u"Tsp_wfjgrkgl_frm", .rightCode = u"06a7f1z"},
    {.name = u"kcgl_wfjgrkmxb", .path = u"库存管理/外发加工入库", .caption = u"外发加工入库明细表", .window = u"Tsp_wfjgrkmx_frm", .rightCode = u"06a7f2z"},
    {.name = u"kcgl_wfjgrkhzb", .path = u"库存管理/外发加工入库", .caption = u"外发加工入库汇总表", .window = u"Tsp_wfjgrkhz_frm", .rightCode = u"06a7f3z"},
    {.name = u"kcgl_spdbgl", .path = u"库存管理/商品调拨", .caption = u"商品调拨管理", .window = u"Tsp_spdbgl_frm", .rightCode = u"06a8f1z"},
    {.name = u"kcgl_spdbmx", .path = u"库存管理/商品调拨", .caption = u"商品调拨明细表", .window = u"Tsp_spdbmx_frm", .rightCode = u"06a8f2z"},
    {.name = u"kcgl_spdbhz", .path = u"库存管理/商品调拨", .caption = u"商品调拨汇总表", .window = u"Tsp_spdbhz_frm", .rightCode = u"06a8f3z"},
    {.name = u"kcgl_kctzgl", .path = u"库存管理/库存调整", .caption = u"库存调整管理", .window = u"Tsp_kctzgl_frm", .rightCode = u"06a9f1z"},
    {.name = u"kcgl_kctzmxb", .path = u"库存管理/库存调整", .caption = u"库存调整明细表", .window = u"Tsp_kctzmx_frm", .rightCode = u"06a9f2z"},
    {.name = u"kcgl_kctzhzb", .path = u"库存管理/库存调整", .caption = u"库存调整汇总表", .window = u"Tsp_kctzhz_frm", .rightCode = u"06a9f3z"},
    {.name = u"kcgl_kctzyy", .path = u"库存管理/库存调整", .caption = u"库存调整原因", .window = u"Tsp_kctzyy_frm", .rightCode = u"06a9f4z"},
    {.name = u"kcgl_pdkqygb", .path = u"库存管理/商品盘点", .caption = u"盘点开启与关闭", .window = u"Tsp_pdkqygb_frm", .rightCode = u"06b1f1z"},
    {.name = u"kcgl_sppdgl", .path = u"库存管理/商品盘点", .caption = u"商品盘点管理", .window = u"Tsp_sppdgl_frm", .rightCode = u"06b1f2z"},
    {.name = u"kcgl_sppdmxb", .path = u"库存管理/商品盘点", .caption = u"商品盘点明细表", .window = u"Tsp_sppdmx_frm", .rightCode = u"06b1f3z"},
    {.name = u"kcgl_sppdhzb", .path = u"库存管理/商品盘点", .caption = u"商品盘点汇总表", .window = u"Tsp_sppdhz_frm", .rightCode = u"06b1f4z"},
    {.name = u"kcgl_jrdgl", .path = u"库存管理/借入单", .caption = u"借入单管理", .window = u"Tsp_jrdgl_frm", .rightCode = u"06b2f1z"},
    {.name = u"kcgl_jrdmxb", .path = u"库存管理/借入单", .caption = u"借入单明细表", .window = u"Tsp_jrdmx_frm", .rightCode = u"06b2f2z"},
    {.name = u"kcgl_jrdhzb", .path = u"库存管理/借入单", .caption = u"借入单汇总表", .window = u"Tsp_jrdhz_frm", .rightCode = u"06b2f3z"},
    {.name = u"kcgl_jrghdgl", .path = u"库存管理/借入归还单", .caption = u"借入归还单管理", .window = u"Tsp_jrghdgl_frm", .rightCode = u"06b3f1z"},
    {.name = u"kcgl_jrghdmxb", .path = u"库存管理/借入归还单", .caption = u"借入归还单明细表", .window = u"Tsp_jrghdmx_frm", .rightCode = u"06b3f2z"},
    {.name = u"kcgl_jrghdhzb", .path = u"库存管理/借入归还单", .caption = u"借入归还单汇总表", .window = u"Tsp_jrghdhz_frm", .rightCode = u"06b3f3z"},
    {.name = u"kcgl_jcdgl", .path = u"库存管理/借出单", .caption = u"借出单管理", .window = u"Tsp_jcdgl_frm", .rightCode = u"06b4f1z"},
    {.name = u"kcgl_jcdmxb", .path = u"库存管理/借出单", .caption = u"借出单明细表", .window = u"Tsp_jcdmx_frm", .rightCode = u"06b4f2z"},
    {.name = u"kcgl_jcdhzb", .path = u"库存管理/借出单", .caption = u"借出单汇总表", .window = u"Tsp_jcdhz_frm", .rightCode = u"06b4f3z"},
    {.name = u"kcgl_jcghdgl", .path = u"库存管理/借出归还单", .caption = u"借出归还单管理", .window = u"Tsp_jcghdgl_frm", .rightCode = u"06b5f1z"},
    {.name = u"kcgl_jcghdmxb", .path = u"库存管理/借出归还单", .caption = u"借出归还单明细表", .window = u"Tsp_jcghdmx_frm", .rightCode = u"06b5f2z"},
    {.name = u"kcgl_jcghdhzb", .path = u"库存管理/借出归还单", .caption = u"借出归还单汇总表", .window = u"Tsp_jcghdhz_frm", .rightCode = u"06b5f3z"},
    {.name = u"kcgl_zsdgl", .path = u"库存管理/赠送单", .caption = u"赠送单管理", .window = u"Tsp_zsdgl_frm", .rightCode = u"06b6f1z"},
    {.name = u"kcgl_zsdmxb", .path = u"库存管理/赠送单", .caption = u"赠送单明细表", .window = u"Tsp_zsdmx_frm", .rightCode = u"06b6f2z"},
    {.name = u"kcgl_zsdhzb", .path = u"库存管理/赠送单", .caption = u"赠送单汇总表", .window = u"Tsp_zsdhz_frm", .rightCode = u"06b6f3z"},
    {.name = u"kcgl_hzdgl", .path = u"库存管理/获赠单", .caption = u"获赠单管理", .window = u"Tsp_hzdgl_frm", .rightCode = u"06b7f1z"},
    {.name = u"kcgl_hzdmxb", .path = u"库存管理/获赠单", .caption = u"获赠单明细表", .window = u"Tsp_hzdmx_frm", .rightCode = u"06b7f2z"},
    {.name = u"kcgl_hzdhzb", .path = u"库存管理/获赠单", .caption = u"获赠单汇总表", .window = u"Tsp_hzdhz_frm", .rightCode = u"06b7f3z"},
    {.name = u"kcgl_zzycxgl", .path = u"库存管理/组装与拆卸", .caption = u"组装与拆卸管理", .window = u"Tsp_zzycxgl_frm", .rightCode = u"06b8f1z"},
    {.name = u"kcgl_zzycxmxb", .path = u"库存管理/组装与拆卸", .caption = u"组装与拆卸明细表", .window = u"Tsp_zzycxmx_frm", .rightCode = u"06b8f2z"},
    {.name = u"kcgl_zzycxhzb", .path = u"库存管理/组装与拆卸", .caption = u"组装与拆卸汇总表", .window = u"Tsp_zzycxhz_frm", .rightCode = u"06b8f3z"},
    {.name = u"kcgl_spgzb", .path = u"库存管理/组装与拆卸", .caption = u"商品构造表", .window = u"Tsp_spgz_frm", .rightCode = u"06b8f4z"},
    {.name = u"kcgl_sprkgl", .path = u"库存管理/其它入库", .caption = u"其它入库管理", .window = u"Tsp_sprkgl_frm", .rightCode = u"06b9f1z"},
    {.name = u"kcgl_sprkmxb", .path = u"库存管理/其它入库", .caption = u"其它入库明细表", .window = u"Tsp_sprkmx_frm", .rightCode = u"06b9f2z"},
    {.name = u"kcgl_sprkhzb", .path = u"库存管理/其它入库", .caption = u"其它入库汇总表", .window = u"Tsp_sprkhz_frm", .rightCode = u"06b9f3z"},
    {.name = u"kcgl_rklb", .path = u"库存管理/其它入库", .caption = u"入库类别", .window = u"Tsp_rklb_frm", .rightCode = u"06b9f4z"},
    {.name = u"kcgl_spckgl", .path = u"库存管理/其它出库", .caption = u"其它出库管理", .window = u"Tsp_spckgl_frm", .rightCode = u"06c1f1z"},
    {.name = u"kcgl_spckmxb", .path = u"库存管理/其它出库", .caption = u"其它出库明细表", .window = u"Tsp_spckmx_frm", .rightCode = u"06c1f2z"},
    {.name = u"kcgl_spckhzb", .path = u"库存管理/其它出库", .caption = u"其它出库汇总表", .window = u"Tsp_spckhz_frm", .rightCode = u"06c1f3z"},
    {.name = u"kcgl_cklb", .path = u"库存管理/其它出库", .caption = u"出库类别", .window = u"Tsp_cklb_frm", .rightCode = u"06c1f4z"},
    {.name = u"kcgl_spkc", .path = u"库存管理", .caption = u"商品库存信息", .window = u"Tsp_spkc_frm", .rightCode = u"06c2z"},
    {.name = u"kcgl_spkccbfxb", .path = u"库存管理", .caption = u"商品库存成本分析表", .window = u"Tsp_spkccbfxb_frm", .rightCode = u"06c3z"},
    {.name = u"kcgl_kcbj", .path = u"库存管理", .caption = u"库存报警信息", .window = u"Tsp_kcbj_frm", .rightCode = u"06c4z"},
    {.name = u"kcgl_spkclsls", .path = u"库存管理", .caption = u"商品库存历史流水表", .window = u"Tsp_spkclsls_frm", .rightCode = u"06c5z"},
    {.name = u"xtsz_sjqk", .path = u"系统设置", .caption = u"数据清空设置", .window = u"Tsp_sjqk_frm", .rightCode = u"09a1z"},
    {.name = u"xtsz_gsxx", .path = u"系统设置", .caption = u"公司信息设置", .window = u"Tsp_gsxx_frm", .rightCode = u"09a2z"},
    {.name = u"xtsz_xtcssz", .path = u"系统设置", .caption = u"系统初始设置", .window = u"Tsp_xtcssz_frm", .mode = OpenMode::Modal, .rightCode = u"09a3z"},
    {.name = u"xtsz_spcbjsfs", .path = u"系统设置", .caption = u"商品成本计算方式", .window = u"Tsp_spcbjsfs_frm", .mode = OpenMode::Modal, .rightCode = u"09a4z"},
    {.name = u"xtsz_qxsz", .path = u"系统设置", .caption = u"权限设置", .window = u"Tsp_qxsz_frm", .rightCode = u"09a5z"},
    {.name = u"xtsz_czrz", .path = u"系统设置", .caption = u"操作日志", .window = u"Tsp_czrz_frm", .rightCode = u"09a6z"},
    {.name = u"fzsz_mmxg", .path = u"辅助设置", .caption = u"修改密码", .window = u"Tsp_mmxg_frm", .mode = OpenMode::Modal},
    {.name = u"fzsz_zxdl", .path = u"辅助设置", .caption = u"重新登录", .mode = OpenMode::Restart},
    {.name = u"fzsz_jsq", .path = u"辅助设置", .caption = u"计算器", .mode = OpenMode::Program, .program = ProgramTarget::Calculator},
    {.name = u"fzsz_jsb", .path = u"辅助设置", .caption = u"记事本", .mode = OpenMode::Program, .program = ProgramTarget::TextEditor},
    {.name = u"fzsz_lxwm", .path = u"辅助设置", .caption = u"联系我们", .window = u"Tsp_lxwm_frm", .mode = OpenMode::Modal},
    {.name = u"fzsz_xtwz", .path = u"辅助设置", .caption = u"系统网站", .mode = OpenMode::Program, .program = ProgramTarget::Website},
    {.name = u"fzsz_help", .path = u"帮助文件", .caption = u"帮助文件", .mode = OpenMode::Program, .program = ProgramTarget::HelpFile},
};

// Copies a table text into a QString. The length is passed explicitly because a string_view does
// not promise a terminating zero, and without a length fromUtf16() would search for one. A member
// left at its default has length 0 and gives an empty string, which the isEmpty() tests below rely
// on.
QString text(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Splits a written path into menu and submenu at the first slash. "基础信息/人员" gives "基础信息" and "人员".
// Both the rows and the separators pass through here, so equal written paths give equal results in
// both lists.
MenuPath menuPath(std::u16string_view s) {
  const QString path = text(s);
  // Only the first slash counts: a text such as "a/b/c" would become "a" and "b/c", not three
  // levels.
  const qsizetype slash = path.indexOf(QLatin1Char('/'));
  // No slash means that the item sits directly in the top-level menu, and the empty second part
  // stands for "no submenu". "帮助文件" takes this way.
  if (slash < 0) return {path, {}};
  // left(slash) stops before the slash and mid(slash + 1) starts after it, so the slash itself
  // ends up in neither part.
  return {path.left(slash), path.mid(slash + 1)};
}

// Converts one row into the entry that callers see. The texts are copied into QStrings and the
// enum values are taken over unchanged; the form name is derived and the one or two written paths
// become a list.
ActionEntry entryOf(const Row& row) {
  ActionEntry e;
  e.name = text(row.name);
  e.caption = text(row.caption);
  // For a row without a window this is empty, and the form name is then left as the entry was
  // created instead of being cut from an empty text.
  e.className = text(row.window);
  // Tsp_ry_frm -> sp_ry_frm
  if (!e.className.isEmpty()) e.formName = e.className.mid(1);
  e.mode = row.mode;
  // Stays empty for a row without a code; emptiness is the mark that catalogueCounts() tests.
  e.rightCode = text(row.rightCode);
  e.obeys = row.obeys;
  e.program = row.program;
  // The main path has to be appended before the second one: menuItems() takes paths.first() as the
  // main place and paths.at(1) as the repeated one. Every entry therefore has at least one path,
  // which makes first() valid.
  e.paths.append(menuPath(row.path));
  // Appended only when it was written. An empty path in the list would make menuItems() add a
  // second item with no menu and would raise the count of bound menu items.
  if (!row.alsoPath.empty()) e.paths.append(menuPath(row.alsoPath));
  return e;
}

}  // namespace

// Returns all actions in table order. The reference stays valid for the rest of the program's run,
// and findAction() hands out pointers into this same list, so it must not be rebuilt or changed
// after the first call.
const QList<ActionEntry>& actionCatalogue() {
  // A function-local static is initialised once, on the first call, and C++ makes other threads
  // wait until that is done. Later calls only return the finished list.
  static const QList<ActionEntry> entries = [] {
    QList<ActionEntry> list;
    // The final size is known from the table, so the list can allocate once instead of growing
    // while the rows are appended.
    list.reserve(std::size(kRows));
    // The order of the rows is kept, so an entry's position equals its row's position; the index
    // in findAction() and the order of the menu items both build on this.
    for (const Row& row : kRows) list.append(entryOf(row));
    return list;
  }();
  return entries;
}

// Finds an action by its exact, case-sensitive name and returns null when there is none, so
// callers have to test the result. The pointer refers to the shared catalogue: the caller does not
// own it and must not delete it.
const ActionEntry* findAction(const QString& name) {
  // Built on the first lookup, which also builds the catalogue if nothing has asked for it yet.
  // After that a lookup costs one hash access instead of a walk through all the rows.
  static const QHash<QString, qsizetype> index = [] {
    QHash<QString, qsizetype> map;
    // Taken by reference, because the positions stored below are used later on this same shared
    // list.
    const auto& list = actionCatalogue();
    // Maps each name to its position, for example "jcxx_ryxx" to 0 and "jcxx_bmxx" to 1. insert()
    // replaces an existing key, so if two rows had the same name the later one would be found and
    // the earlier one could not be reached.
    for (qsizetype i = 0; i < list.size(); ++i) map.insert(list[i].name, i);
    return map;
  }();
  const auto it = index.constFind(name);
  // constEnd() marks an unknown name. Otherwise *it is the stored position, and since the
  // catalogue is returned as a constant reference, indexing it neither copies the list nor moves
  // its entries; the address is that of the shared entry.
  return it == index.constEnd() ? nullptr : &actionCatalogue()[*it];
}

// Lists every place where an action appears in the menus, as a path and an action name. Two passes
// make the list: first all main places in table order, then the second places sorted by right
// code. The finance items therefore stand at the end, after "帮助文件"; the order of the top-level
// menus has to be taken from topLevelMenus().
const QList<MenuItem>& menuItems() {
  static const QList<MenuItem> items = [] {
    QList<MenuItem> list;
    // Collects pointers to the entries that appear a second time. They point into the static
    // catalogue, which does not change while this runs, so sorting moves only pointers and copies
    // no entries.
    QList<const ActionEntry*> again;
    for (const ActionEntry& e : actionCatalogue()) {
      // The item keeps only the action's name; caption, window and the rest can be fetched with
      // findAction(), so they are stored in one place.
      list.append({e.paths.first(), e.name});
      // The item for the second place cannot be added here, because table order is not finance
      // order: the payment rows (07a2) come before the receipt rows (07a1), as the purchase menu
      // precedes the sales menu.
      if (e.paths.size() > 1) again.append(&e);
    }
    // The right codes number the families of the finance menu in its order
    // (07a1 receipts, 07a2 payments, 07a3 and 07a4 their offsets, ...).
    std::stable_sort(again.begin(), again.end(),
                     [](const ActionEntry* a, const ActionEntry* b) { return a->rightCode < b->rightCode; });
    // at(1) is valid because only entries with more than one path were collected. The sort puts
    // 07a1f1z before 07a2f1z, and 07a9z before 07b1z. The codes are compared as text, so this
    // works while each number has one digit: a code 07a10z would land ahead of 07a2z.
    for (const ActionEntry* e : again) list.append({e->paths.at(1), e->name});
    return list;
  }();
  return items;
}

// Gives the order of the menu bar from left to right, which the order of menuItems() does not
// supply. The texts have to match the first part of the paths in the table and in the separators;
// a menu renamed in one place has to be renamed in all of them.
const QStringList& topLevelMenus() {
  static const QStringList menus = {
      QStringLiteral("基础信息"), QStringLiteral("采购管理"), QStringLiteral("销售管理"),
      QStringLiteral("库存管理"), QStringLiteral("财务管理"), QStringLiteral("系统设置"),
      QStringLiteral("辅助设置"), kWindowMenuCaption, QStringLiteral("帮助文件"),
  };
  // Every caller gets the same list, created on the first call.
  return menus;
}

// Lists the separators, each as a menu path and the caption of the entry it follows. That entry
// can be an action or a whole submenu: "基础信息/商品" with "商品信息" means after that action, while "基础信息"
// with "商品" means after the submenu of that name.
const QList<MenuSeparator>& menuSeparators() {
  // A separator "before" an item is written as one after the item above it.
  static const QList<MenuSeparator> separators = [] {
    // The first text is the path, the second the caption above the line. Nothing here compares
    // them with the table, so they have to be kept equal to it by hand. The finance rows also
    // depend on the sorted order: the line after "销售订单订金收款分析表" (07a8z) divides it from the
    // supplier statement (07a9z) only because the codes put these two next to each other.
    const std::u16string_view rows[][2] = {
        {u"基础信息/人员", u"人员信息"},
        {u"基础信息/往来单位", u"往来单位信息"},
        {u"基础信息/商品", u"商品信息"},
        {u"基础信息/商品", u"商品单位信息"},
        {u"基础信息", u"商品"},
        {u"采购管理/采购付款", u"付款单汇总表"},
        {u"采购管理/采购付款", u"预付冲应付汇总表"},
        {u"采购管理", u"采购付款"},
        {u"销售管理/销售收款", u"收款单汇总表"},
        {u"销售管理/销售收款", u"预收冲应收汇总表"},
        {u"销售管理", u"销售收款"},
        {u"销售管理/销售排行榜", u"商品销售利润排行榜"},
        {u"销售管理/销售明细与汇总", u"商品销售汇总表"},
        {u"销售管理/销售业绩分析", u"业务员业绩汇总表"},
        {u"库存管理/库存调整", u"库存调整汇总表"},
        {u"库存管理/商品盘点", u"盘点开启与关闭"},
        {u"库存管理", u"商品盘点"},
        {u"库存管理/组装与拆卸", u"组装与拆卸汇总表"},
        {u"库存管理/其它入库", u"其它入库汇总表"},
        {u"库存管理/其它出库", u"其它出库汇总表"},
        {u"库存管理", u"其它出库"},
        {u"财务管理", u"付款单"},
        {u"财务管理", u"预付冲应付"},
        {u"财务管理", u"销售订单订金收款分析表"},
        {u"系统设置", u"商品成本计算方式"},
        {u"系统设置", u"权限设置"},
        {u"辅助设置", u"重新登录"},
        {u"辅助设置", u"记事本"},
    };
    // Receives copies of the texts as QStrings, so the result does not depend on the local array,
    // which is gone once the lambda returns.
    QList<MenuSeparator> list;
    // Uses the same split as the actions, so a row written as "采购管理" gets an empty submenu and its
    // line belongs to the top-level menu itself.
    for (const auto& row : rows) list.append({menuPath(row[0]), text(row[1])});
    return list;
  }();
  return separators;
}

// Adds up the catalogue anew on each call. With the table as it stands this gives 182 actions, 175
// of them guarded, and 202 bound menu items; adding or removing a row changes these totals.
CatalogueCounts catalogueCounts() {
  CatalogueCounts counts;
  for (const ActionEntry& e : actionCatalogue()) {
    ++counts.actions;
    // Seven rows have no right code, namely the six under "辅助设置" and the help file, so 182 - 7 =
    // 175 are counted.
    if (!e.rightCode.isEmpty()) ++counts.guardedActions;
    // Adds one for each place in the menus, so the sum equals the length of menuItems(): 182 main
    // places and 20 repeated ones make 202. The cast is needed to go from Qt's size type to int
    // without a narrowing warning, and the one or two paths of an entry fit easily.
    counts.boundMenuItems += int(e.paths.size());
  }
  return counts;
}

}  // namespace sd::ui
