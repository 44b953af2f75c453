#include "purchase/ReceiptDocument.h"

#include "basic/DocumentPickers.h"
#include "basic/PartnerWindows.h"
#include "basic/PersonnelWindows.h"
#include "core/document/windows/TradeColumns.h"
#include "core/document/windows/TradeEntryForm.h"
#include "core/session/SystemSettings.h"
#include "goods/LinePickerFilters.h"
#include "purchase/ReceiptPicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using dictionary::FilterKind;
using document::HeaderRole;
using document::SettingKind;
using grid::GridColumn;
using R = HeaderRole;

bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }

const QString kAmount = QStringLiteral("je");

document::DocumentDescriptor build() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgjh");
  d.name = QStringLiteral("采购进货");
  d.action = QStringLiteral("cggl_cgjhgl");
  d.helpFolder = QStringLiteral("采购管理\\采购进货");
  d.headerColumns = {
      {u"djbh"_s, u"单据编号"_s, 88},
      {u"kdrq"_s, u"进货日期"_s, 70, {}, {}, data::FieldKind::DateTime},
      {u"ckmc"_s, u"入库仓库"_s, 80},
      {u"wldwbh"_s, u"供应商编号"_s, 85},
      {u"wldwmc"_s, u"供应商名称"_s, 120},
      {u"ze"_s, u"总额"_s, 70, kAmount, u"sum"_s, data::FieldKind::Real},
      {u"bbmc"_s, u"交易币别"_s, 60},
      {u"hsl"_s, u"税率(%)"_s, 50, u"common"_s, {}, data::FieldKind::Real},
      {u"jzfs"_s, u"结帐方式"_s, 60},
      {u"fkqx"_s, u"付款期限"_s, 70, {}, {}, data::FieldKind::DateTime},
      {u"zffs"_s, u"支付方式"_s, 60},
      {u"zhmc"_s, u"帐户名称"_s, 60},
      {u"cxyje"_s, u"付款金额"_s, 70, kAmount, u"sum"_s, data::FieldKind::Real},
      {u"cwdh"_s, u"付款单号"_s, 88},
      {u"wldwdh"_s, u"供应商单号"_s, 88},
      {u"dz"_s, u"地址"_s, 120},
      {u"yb"_s, u"邮编"_s, 40},
      {u"dh"_s, u"座机"_s, 100},
      {u"shouji"_s, u"手机"_s, 100},
      {u"zk"_s, u"折扣"_s, 40, u"common"_s, {}, data::FieldKind::Real},
      {u"cz"_s, u"传真"_s, 100},
      {u"lxr_xm"_s, u"联系人"_s, 60},
      {u"lxr_bm"_s, u"部门"_s, 60},
      {u"lxr_lxdh"_s, u"座机"_s, 100},
      {u"lxr_shouji"_s, u"手机"_s, 100},
      {u"sfsh"_s, u"审核"_s, 40},
      {u"shrxm"_s, u"审核人"_s, 50},
      {u"sfzf"_s, u"作废"_s, 40},
      {u"zfrxm"_s, u"作废人"_s, 50},
      {u"jbrxm"_s, u"经办人"_s, 50},
      {u"czyxm"_s, u"操作员"_s, 50},
      {u"czrq"_s, u"操作日期"_s, 110, {}, {}, data::FieldKind::DateTime},
      {u"shrq"_s, u"审核日期"_s, 110, {}, {}, data::FieldKind::DateTime},
      {u"zfrq"_s, u"作废日期"_s, 110, {}, {}, data::FieldKind::DateTime},
      {u"bz"_s, u"备注"_s, 150},
  };
  d.lineColumns = document::tradeLineColumns();
  d.entryLineColumns = document::tradeEntryLineColumns();
  d.header = {
      {R::Date, u"进货日期"_s, u"kdrq"_s, u"DateTimePicker1"_s},
      {R::HandlerCode, u"经办人编号"_s, u"jbrbh"_s, u"Edit1"_s},
      {R::HandlerName, u"经办人姓名"_s, u"jbrxm"_s, u"Edit2"_s},
      {R::Warehouse, u"入库仓库"_s, u"ckmc"_s, u"ComboBox120"_s},
      {R::Text, u"供应商单号"_s, u"wldwdh"_s, u"Edit77"_s},
      {R::DueDate, u"付款期限"_s, u"fkqx"_s, u"DateTimePicker3"_s},
      {R::Number, u"单据编号"_s, u"djbh"_s, u"Edit6"_s, {}, 2},
      {R::PartnerCode, u"供应商编号"_s, u"wldwbh"_s, u"Edit3"_s},
      {R::PartnerField, u"供应商名称"_s, u"wldwmc"_s, u"Edit4"_s, u"wldwmc"_s, 3},
      {R::PartnerField, u"地址"_s, u"dz"_s, u"Edit50"_s, u"dz"_s, 2},
      {R::PartnerField, u"邮编"_s, u"yb"_s, u"Edit31"_s, u"yb"_s},
      {R::PartnerField, u"座机"_s, u"dh"_s, u"Edit51"_s, u"dh"_s},
      {R::PartnerField, u"手机"_s, u"shouji"_s, u"Edit32"_s, u"shouji"_s},
      {R::PartnerField, u"传真"_s, u"cz"_s, u"Edit52"_s, u"cz"_s},
      {R::PartnerField, u"折扣"_s, u"zk"_s, u"Edit35"_s, u"zk"_s},
      {R::Contact, u"联系人"_s, u"lxr_xm"_s, u"ComboBox51"_s},
      {R::ContactField, u"部门"_s, u"lxr_bm"_s, u"Edit56"_s, u"bm"_s},
      {R::ContactField, u"座机"_s, u"lxr_lxdh"_s, u"Edit58"_s, u"lxdh"_s},
      {R::ContactField, u"手机"_s, u"lxr_shouji"_s, u"Edit36"_s, u"shouji"_s},
      {R::TaxRate, u"税率(%)"_s, u"hsl"_s, u"Edit91"_s},
      {R::Settlement, u"结帐方式"_s, u"jzfs"_s, u"ComboBox92"_s},
      {R::Currency, u"交易币别"_s, u"bbmc"_s, u"ComboBox93"_s},
      {R::Text, u"备注"_s, u"bz"_s, u"Edit10"_s, {}, 3},
      {R::PaymentMethod, u"支付方式"_s, u"zffs"_s, u"ComboBox67"_s},
      {R::Account, u"帐户名称"_s, u"zhmc"_s, u"ComboBox68"_s},
      {R::PaidNow, u"付款金额"_s, u"cxyje"_s, u"Edit70"_s},
  };
  d.pickers = basic::documentHeaderPickers();
  d.settings = {
      {SettingKind::Handler, u"jbr"_s, u"经办人"_s},
      {SettingKind::Warehouse, u"ckmc"_s, u"入库仓库"_s},
      {SettingKind::Partner, u"wldw"_s, u"供应商"_s},
      {SettingKind::Contact, u"lxr"_s, u"联系人"_s},
      {SettingKind::TaxRate, u"hsl"_s, u"税率(%)"_s},
      {SettingKind::Settlement, u"jzfs"_s, u"结帐方式"_s},
      {SettingKind::Currency, u"bbmc"_s, u"交易币别"_s},
      {SettingKind::Quantity, u"sl"_s, u"数量"_s},
      {SettingKind::Price, u"dj"_s, u"单价"_s},
      {SettingKind::Discount, u"zk"_s, u"折扣"_s},
      {SettingKind::Voucher, u"cw"_s, u"付款"_s},
      {SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s},
      {SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s},
  };
  d.filter = {
      .sections = {
          {4,
           {
               {FilterKind::Equals, u"单据编号"_s, u"djbh"_s, {}, {}, true, {}, {}, -1, true},
               {FilterKind::Contains, u"备注%"_s, u"bz"_s},
               {FilterKind::Equals, u"供应商编号"_s, u"wldwbh"_s, {}, {}, true, basic::partnerFilterPicker()},
               {FilterKind::Contains, u"供应商名称%"_s, u"wldwmc"_s},
               {FilterKind::Equals, u"经办人编号"_s, u"jbrbh"_s, {}, {}, true, basic::personFilterPicker()},
               {FilterKind::Equals, u"经办人姓名"_s, u"jbrxm"_s},
               {FilterKind::Combo, u"结帐方式"_s, u"jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s, false},
               {.kind = FilterKind::Combo,
                .label = u"交易币别"_s,
                .column = u"bbmc"_s,
                .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
                .editable = false,
                .shown = severalCurrencies},
               {FilterKind::Flag, u"审核"_s, u"sfsh"_s, {u"Y"_s, u"N"_s}},
               {FilterKind::Flag, u"作废"_s, u"sfzf"_s, {u"Y"_s, u"N"_s}},
               {.kind = FilterKind::KindList,
                .label = u"入库仓库"_s,
                .column = u"ckmc"_s,
                .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
                .picker = goods::warehousesFilterPicker(),
                .pickCaption = u"多仓库"_s},
               {FilterKind::Contains, u"供应商单号%"_s, u"wldwdh"_s},
               {FilterKind::DateRange, u"进货日期"_s, u"kdrq"_s},
               {FilterKind::DateRange, u"付款期限"_s, u"fkqx"_s},
           }}}};
  d.voucher = {.headerTable = u"sp_fkdb"_s,
               .lineTable = u"sp_fkdjlb"_s,
               .counterKey = u"YF"_s,
               .name = u"付款单"_s,
               .typeText = u"应付款"_s};
  d.texts = {
      .negativeQuantityMeaning = u"代表商品出库的意思"_s,
      .negativeAmountMeaning = u"代表收款的意思"_s,
      .auditQuestion = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
      .paidNotAboveTotal = u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s,
      .paidNotBelowTotal = u"付款金额不正常,付款金额应为不小于单据总额的负数或零!"_s,
      .paidNotNumber = u"您输入的不是小数类型的付款金额!"_s,
  };
  d.openEntry = document::openTradeEntryForm;
  d.otherPicks = receiptOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseReceipts() {
  static const document::DocumentDescriptor d = build();
  return d;
}

}  // namespace sd::purchase
