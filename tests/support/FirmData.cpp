/*
 * Fills an account set with a firm's sample trade. Master rows go in by direct SQL, while
 * documents are built as a header map and a LineSet, added through DocumentStore and then audited
 * under the number it returns. seedFirm comes first, and the functions that take a FirmData build
 * on the masters, codes and stock it leaves behind. seedLongShapedFirm stands apart, since it
 * seeds its own masters. Receipts are audited before the shipments that draw on them, and a
 * refused audit throws, which ends the seeding. Amounts, dates and partners follow from loop
 * counters, so each run asks for the same data.
 */
#include "tests/support/FirmData.h"

#include <QVariantMap>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/data/LineSet.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentStore.h"
#include "core/session/Session.h"
#include "finance/VoucherDocument.h"
#include "purchase/ReceiptDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/ShipmentDocument.h"

namespace sd::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The position of a name gives its code in seedMasters, so these six become KH-2026-0001 to
// KH-2026-0006. A seventh name would take KH-2026-0007, the code seedOneLineMonth inserts for its
// own customer.
const QStringList kCustomerNames = {
    u"北京市朝阳区永辉超市连锁股份有限公司第三分公司"_s, u"上海浦东新区恒丰五金机电设备有限公司 张江分部"_s,
    u"广州市天河区华南建材装饰工程有限公司五金部"_s,     u"深圳市南山区腾飞精密机械制造有限公司 采购部"_s,
    u"杭州萧山经济开发区鸿运紧固件贸易有限公司一部"_s,   u"成都高新技术产业开发区蜀都五金批发市场东门店"_s};
const QStringList kSupplierNames = {
    u"浙江温州瓯海区永嘉标准件制造有限公司 销售部"_s, u"江苏无锡惠山经济开发区宏达精密五金有限公司"_s,
    u"河北邯郸永年区中国紧固件城鑫源螺丝批发部"_s,   u"宁波北仑区东海不锈钢制品股份有限公司 华东区"_s};
// Goods names of 22 to 24 characters and sizes (规格) of 23 and 24, both
// with spaces between their words.
const QStringList kMaterials = {u"304不锈钢"_s, u"镀锌 Q235"_s, u"黄铜 H62"_s, u"尼龙 PA66"_s, u"铝合金 6061"_s};
const QStringList kItems = {u"六角法兰面螺栓 全牙 8.8级"_s, u"十字槽盘头自攻螺钉 ST4.2"_s, u"内六角圆柱头 螺钉 12.9级"_s,
                            u"平垫圈 加厚型 A级 镀锌彩色"_s, u"弹簧垫圈 标准型 65Mn 钢"_s,  u"化学锚栓 重载型 套装 M12"_s};

// Derives a size from the goods index alone: the remainder by five picks the material and the
// length, the quotient picks the item and the diameter. Goods 7 gives m = 2 and i = 1, hence
// M8×30. Indexes 0 to 29 give thirty different pairs of material and item, and index 30 starts
// again at the first. seedMasters and storeGoodsDocument repeat this arithmetic for the name, so a
// change here has to be made there too.
QString sizeOf(int goods) {
  const int m = goods % kMaterials.size();
  const int i = goods / kMaterials.size() % kItems.size();
  return u"M%1×%2 每盒500只 GB 5789-86"_s.arg(6 + 2 * i).arg(20 + 5 * m);
}

// One goods line as the seeding loops write it. The amount is not kept here, because
// storeGoodsDocument works it out as sl times dj, rounded to two decimals.
struct Line {
  int goods;     // index into the goods
  double sl;
  double dj;
};

// Rounds to two decimals, with halves going away from zero. A line of 12500.25 at 9876.5432 comes
// to 123459259.1358 and is stored as 123459259.14.
double money(double v) { return std::round(v * 100) / 100; }

// Stores a document of kind `d` with goods lines, and audits it when asked.
QString storeGoodsDocument(const db::Connection& conn, const document::DocumentDescriptor& d,
                           const QVariantMap& header, const std::vector<Line>& lines, const FirmData& firm,
                           bool audit = true) {
  document::DocumentStore store(conn, d);
  data::LineSet set;
  store.openLines(set, {});
  for (const Line& l : lines) {
    const int row = set.appendRow();
    // The index has to lie within firm.goods. Only the code is read from that list, while name and
    // size come from the index itself, so a caller may pass a FirmData with other codes as long as
    // its goods rows were inserted with the same arithmetic.
    const QString code = firm.goods.at(l.goods);
    const int m = l.goods % kMaterials.size();
    const int i = l.goods / kMaterials.size() % kItems.size();
    const QVariantMap values{{u"spbh"_s, code},
                             {u"spmc"_s, kMaterials.at(m) + u' ' + kItems.at(i)},
                             {u"spgg"_s, sizeOf(l.goods)},
                             {u"spdwmc"_s, u"盒"_s},
                             {u"sl"_s, l.sl},
                             {u"dj"_s, l.dj},
                             {u"zk"_s, 1.0},
                             {u"je"_s, money(l.sl * l.dj)}};
    // One map serves each kind of goods document: a key that the lines of this kind have no field
    // for is passed over by hasField instead of being set.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
      if (set.hasField(it.key())) set.setValue(row, it.key(), it.value());
    }
  }
  // The number exists only once the document has been added, and the audit below needs it.
  const QString djbh = store.add(header, set).djbh;
  if (audit) {
    const document::PostingResult result =
        document::postDocument(conn, *d.kind, document::DocumentOperation::Audit, djbh);
    // The exception leaves the document just added where it is, as nothing here takes it back. It
    // carries the number and the refusal message, so a failing test shows which document was
    // turned down.
    if (!result.ok()) throw std::runtime_error(("audit of " + djbh + " refused: " + result.message).toStdString());
  }
  return djbh;
}

// Builds the header fields the documents share. The person in jbrbh is picked by the remainder by
// three and the one in ywybh is the next in the ring: person 2 gives RY-0003 and RY-0001. The
// value must not be negative, since it indexes the array below. Callers that need another
// warehouse, department or currency insert the same key again, which replaces the value set here.
QVariantMap partnerHeader(const QDate& date, const QString& code, const QString& name, int person) {
  // The order matters: entry n has to be the name that seedMasters inserts under RY-000 followed
  // by n + 1, or the headers would pair a code with another person's name.
  const QString people[] = {u"欧阳建国"_s, u"司马光明"_s, u"诸葛晓峰"_s};
  return {{u"kdrq"_s, date},
          {u"wldwbh"_s, code},
          {u"wldwmc"_s, name},
          {u"ckbh"_s, u"CK-01"_s},
          {u"ckmc"_s, u"华东一号中心仓库 A区"_s},
          {u"jbrbh"_s, u"RY-000%1"_s.arg(person % 3 + 1)},
          {u"jbrxm"_s, people[person % 3]},
          {u"ywybh"_s, u"RY-000%1"_s.arg((person + 1) % 3 + 1)},
          {u"ywyxm"_s, people[(person + 1) % 3]},
          {u"bmbh"_s, u"01"_s},
          {u"bmmc"_s, u"华东大区销售部"_s},
          {u"jzfs"_s, u"月结30天"_s},
          {u"bbmc"_s, u"人民币"_s},
          {u"hsl"_s, 1.0},
          {u"zffs"_s, u"银行转账"_s},
          {u"zhmc"_s, u"中国工商银行上海张江支行基本户"_s},
          {u"bz"_s, u"按合同约定分批交货 验收后付款"_s}};
}

// Inserts the rows the document headers and lines refer to, and appends the codes it makes to
// firm. The caller has to set firm.company beforehand, because the first insert stores it. The
// literal texts for warehouse, department, people, terms and currency repeat those of
// partnerHeader and have to be changed together with them.
void seedMasters(const db::Connection& conn, FirmData& firm) {
  conn.exec(u"insert into sp_gsxxb (gsmc, lxdh, gscz, gsdz) values (?, '021-58881234', '021-58881235', ?)"_s,
            {firm.company, u"上海市浦东新区张江高科技园区碧波路 690 号"_s});
  conn.exec(u"insert into sp_ckb (ckbh, ckmc) values ('CK-01', '华东一号中心仓库 A区'), "
            "('CK-02', '华南二号周转仓库 B区')"_s);
  conn.exec(u"insert into sp_bmb (bmbh, bmmc) values ('01', '华东大区销售部')"_s);
  conn.exec(u"insert into sp_ryb (rybh, ryxm, bmbh, rybm) values ('RY-0001', '欧阳建国', '01', '华东大区销售部'), "
            "('RY-0002', '司马光明', '01', '华东大区销售部'), ('RY-0003', '诸葛晓峰', '01', '华东大区销售部')"_s);
  conn.exec(u"insert into sp_jzfsb (jzfs) values ('月结30天')"_s);
  conn.exec(u"insert into sp_zffsb (zffs) values ('银行转账')"_s);
  conn.exec(u"insert into sp_zhxxb (zhmc, zh) values ('中国工商银行上海张江支行基本户', '1001 2345 6789 0123 456')"_s);
  conn.exec(u"insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y')"_s);
  conn.exec(u"insert into sp_dwb (dwmc) values ('盒')"_s);
  for (int k = 0; k < kCustomerNames.size(); ++k) {
    // The number is padded to four digits, so k = 0 gives KH-2026-0001. The list grows in the
    // order of kCustomerNames, which lets seedFirm find a code and its name by the same index.
    firm.customers << u"KH-2026-%1"_s.arg(k + 1, 4, 10, QLatin1Char('0'));
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, cz, shouji, dz, jzfs, bbmc, hsl) "
              "values (?, ?, '0571-86123456', '0571-86123457', '13905718888', ?, '月结30天', '人民币', 1)"_s,
              {firm.customers.last(), kCustomerNames.at(k), u"浙江省杭州市萧山区经济技术开发区建设四路 1688 号"_s});
  }
  for (int k = 0; k < kSupplierNames.size(); ++k) {
    firm.suppliers << u"GY-2026-%1"_s.arg(k + 1, 4, 10, QLatin1Char('0'));
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '0577-88776655', '月结30天', "
              "'人民币', 1)"_s,
              {firm.suppliers.last(), kSupplierNames.at(k)});
  }
  for (int k = 0; k < 30; ++k) {
    // The two digits in the middle run from 01 to 09 and repeat, so it is the falling tail that
    // keeps the codes apart: k = 0 gives SP-20261201-849 and k = 29 gives SP-20261203-646.
    firm.goods << u"SP-202612%1-%2"_s.arg(k % 9 + 1, 2, 10, QLatin1Char('0')).arg(849 - 7 * k);
    const int m = k % kMaterials.size();
    const int i = k / kMaterials.size() % kItems.size();
    // The cost price the stock is valued at: a little under what the receipts pay.
    conn.exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spcbj) "
              "values (?, ?, ?, '盒', ?, '紧固件', ?)"_s,
              {firm.goods.last(), kMaterials.at(m) + u' ' + kItems.at(i),
               sizeOf(k), u"69%1"_s.arg(1234567890 + k),
               1187.35 + 3.71 * k});
  }
}

// Line counts 1, 2, … 8, 1, 2, … until `lines` lines.
std::vector<int> documentSizes(int lines) {
  std::vector<int> sizes;
  for (int n = 0, k = 0; n < lines; ++k) {
    // The last document is cut to what is still missing, so the sizes add up to exactly the number
    // asked for. For 12 lines they are 1, 2, 3, 4 and 2. For 100 lines nothing is cut: two rounds
    // of 36 and then 1 to 7 make 23 documents. Zero lines give an empty list.
    const int size = std::min(k % 8 + 1, lines - n);
    sizes.push_back(size);
    n += size;
  }
  return sizes;
}

// Stores and audits a receipt voucher of `date` settling 60 % of the
// shipment `djbh`; answers its number.
QString settleShipment(const db::Connection& conn, const QString& djbh, const QDate& date, int person) {
  // The result is dereferenced without a test, so the number has to belong to a stored shipment.
  // Partner, currency, date and total are read back from that row, which saves the callers from
  // passing them and keeps the voucher in step with what was stored.
  const db::Row shipment =
      *conn.queryOne(u"select ze, kdrq, wldwbh, wldwmc, bbmc from sp_xschb where djbh = ?"_s, {djbh});
  const double total = shipment.value(u"ze"_s).toDouble();
  QVariantMap header = partnerHeader(date, shipment.value(u"wldwbh"_s).toString(),
                                     shipment.value(u"wldwmc"_s).toString(), person);
  // Replaces the yuan that partnerHeader puts in. Without it the vouchers of seedForeignMonth for
  // dollar and euro shipments would name the wrong currency.
  header.insert(u"bbmc"_s, shipment.value(u"bbmc"_s));
  header.insert(u"lx"_s, u"应收款"_s);
  const document::DocumentDescriptor& d = finance::receiptVouchers();
  document::DocumentStore store(conn, d);
  data::LineSet set;
  store.openLines(set, {});
  const int row = set.appendRow();
  const double paid = money(total * 0.6);
  // The line describes the shipment as not yet paid at all: nothing in yje, the whole total in
  // wje, and this payment in bckje. It therefore suits one voucher for a shipment that has had no
  // earlier payment. The shipment of 247367650.00 gets a payment of 148420590.00.
  const QVariantMap values{{u"dh"_s, djbh},     {u"rq"_s, shipment.value(u"kdrq"_s)}, {u"ze"_s, total},
                           {u"yje"_s, 0.0},     {u"wje"_s, total},                    {u"bckje"_s, paid},
                           {u"bz"_s, u"货款"_s}};
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (set.hasField(it.key())) set.setValue(row, it.key(), it.value());
  }
  // ze means two things here: in the header it is the sum paid, in the line above it is the
  // shipment's full total.
  header.insert(u"ze"_s, paid);
  const QString voucher = store.add(header, set).djbh;
  const document::PostingResult result =
      document::postDocument(conn, *d.kind, document::DocumentOperation::Audit, voucher);
  if (!result.ok()) throw std::runtime_error(("audit of " + voucher + " refused: " + result.message).toStdString());
  return voucher;
}

}  // namespace

FirmData seedFirm(const db::Connection& conn) {
  FirmData firm;
  firm.first = QDate(2026, 12, 1);
  firm.last = QDate(2026, 12, 31);
  firm.company = u"上海恒丰五金机电设备有限公司"_s;
  // The session's company is global state, set to the same name and address that seedMasters
  // stores. seedLongShapedFirm sets it as well, so the function called last decides which company
  // the session holds.
  session::curCompany() = {firm.company, u"上海市浦东新区张江高科技园区碧波路 690 号"_s, u"021-58881234"_s,
                           u"021-58881235"_s};
  seedMasters(conn, firm);

  // Receipts first, so that every goods item has stock to ship: 100 lines
  // of 8-digit amounts.
  int goods = 0;
  int doc = 0;
  for (int size : documentSizes(100)) {
    std::vector<Line> lines;
    // The goods counter runs on across documents, so the 100 lines go round the thirty goods: each
    // is received at least three times and the first ten a fourth time. The first line is 20000 at
    // 1234.56, or 24691200.00. These quantities also supply the January month, which receives
    // nothing of its own, and part of the May shipments.
    for (int k = 0; k < size; ++k, ++goods) lines.push_back({goods % 30, 20000.0 + 37 * (goods % 11), 1234.56 + goods});
    const QString supplier = firm.suppliers.at(doc % firm.suppliers.size());
    QVariantMap header = partnerHeader(firm.first.addDays(doc % 14), supplier,
                                       kSupplierNames.at(doc % kSupplierNames.size()), doc);
    firm.receipts << storeGoodsDocument(conn, purchase::purchaseReceipts(), header, lines, firm);
    ++doc;
  }

  // The shipments: 100 lines, one of them worth 247 367 625.00 in a
  // document of 247 367 650.00.
  goods = 0;
  doc = 0;
  for (int size : documentSizes(100)) {
    std::vector<Line> lines;
    for (int k = 0; k < size; ++k, ++goods) lines.push_back({goods % 30, 120.0 + 13 * (goods % 9), 98765.43 - goods});
    // The two ordinary lines of the second document are thrown away and replaced by two others, so
    // the total stays at 100 lines. The counter has already moved past them, which leaves the
    // later documents as they would have been.
    if (doc == 1) lines = {{3, 12500, 19789.41}, {4, 5, 5}};
    // Code and name are picked by the same remainder from lists of equal length, and that is what
    // keeps the two matched in the header.
    const QString customer = firm.customers.at(doc % firm.customers.size());
    QVariantMap header = partnerHeader(firm.first.addDays(doc % 15), customer,
                                       kCustomerNames.at(doc % kCustomerNames.size()), doc);
    header.insert(u"wldwdh"_s, u"PO-2026-12-%1"_s.arg(1000 + doc));
    firm.shipments << storeGoodsDocument(conn, sales::salesShipments(), header, lines, firm);
    if (doc == 1) firm.largestShipment = firm.shipments.last();
    ++doc;
  }

  // A return of two lines from the first customer.
  firm.returns << storeGoodsDocument(
      conn, sales::salesReturns(),
      partnerHeader(QDate(2026, 12, 18), firm.customers.first(), kCustomerNames.first(), 0),
      {{0, 12, 98765.43}, {1, 3, 98764.43}}, firm);

  // Receipt vouchers settling a part of each of the first six shipments.
  for (int k = 0; k < 6; ++k) firm.vouchers << settleShipment(conn, firm.shipments.at(k), QDate(2026, 12, 20 + k), k);
  return firm;
}

OneLineMonth seedOneLineMonth(const db::Connection& conn, const FirmData& firm) {
  OneLineMonth month{QDate(2027, 1, 1), QDate(2027, 1, 31), u"KH-2026-0007"_s,
                     u"苏州工业园区金鸡湖大道恒通机电设备安装工程有限公司"_s, {}};
  conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '0512-62881234', '月结30天', "
            "'人民币', 1)"_s,
            {month.customer, month.name});
  // No receipts are made here. The twenty goods shipped are the first twenty of the firm, and they
  // come out of the stock that seedFirm received in December into the same warehouse CK-01.
  for (int k = 0; k < 20; ++k) {
    // 1 250 to 1 345 boxes at 98 765.43 less k: 123 456 787.50 and up.
    const std::vector<Line> lines{{k % 30, 1250.0 + 5 * k, 98765.43 - k}};
    QVariantMap header = partnerHeader(month.first.addDays(k), month.customer, month.name, k);
    header.insert(u"wldwdh"_s, u"PO-2027-01-%1"_s.arg(2000 + k));
    month.shipments << storeGoodsDocument(conn, sales::salesShipments(), header, lines, firm);
  }
  return month;
}

LongCodeMonth seedLongCodeMonth(const db::Connection& conn, const FirmData& firm) {
  LongCodeMonth month{.first = QDate(2027, 2, 1),
                      .last = QDate(2027, 2, 28),
                      .warehouse = u"华东一号中心仓库 A区 立体货架三号库"_s,
                      .customer = u"KH-HD-2027-0000001"_s,
                      .supplier = u"GY-HD-2027-0000001"_s};
  const QString warehouse = u"CK-HD-2027-0000001"_s;
  const QString customerName = u"南京市江宁经济技术开发区 金陵五金机电城有限公司"_s;
  const QString supplierName = u"温州市瓯海经济开发区 东方标准件制造有限公司"_s;
  conn.exec(u"insert into sp_ckb (ckbh, ckmc) values (?, ?)"_s, {warehouse, month.warehouse});
  for (const auto& [code, name] : {std::pair{month.customer, customerName}, std::pair{month.supplier, supplierName}}) {
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '025-52101234', '月结30天', "
              "'人民币', 1)"_s,
              {code, name});
  }
  // The goods of the firm again under 18-character codes, after the firm's
  // own in the list the documents index.
  FirmData longFirm = firm;
  for (int k = 0; k < 12; ++k) {
    month.goods << u"SP-20270215-%1"_s.arg(849 - 7 * k, 6, 10, QLatin1Char('0'));
    const int m = k % kMaterials.size();
    const int i = k / kMaterials.size() % kItems.size();
    conn.exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spcbj) "
              "values (?, ?, ?, '盒', ?, '紧固件', ?)"_s,
              {month.goods.last(), kMaterials.at(m) + u' ' + kItems.at(i), sizeOf(k), u"69%1"_s.arg(1234568890 + k),
               1187.35 + 3.71 * k});
  }
  // This replaces the list, so from here on an index means one of the month's twelve codes and has
  // to stay below 12. Index 7 is now SP-20270215-000800, with the same name and size that goods 7
  // of the firm has.
  longFirm.goods = month.goods;
  // Puts the month's own warehouse in place of CK-01, for receipts and shipments alike, so that
  // the goods leave from the warehouse they were received into.
  const auto header = [&](int k, const QString& code, const QString& name) {
    QVariantMap h = partnerHeader(month.first.addDays(k % 20), code, name, k);
    h.insert(u"ckbh"_s, warehouse);
    h.insert(u"ckmc"_s, month.warehouse);
    return h;
  };
  // Receipts of 6 000 to 6 055 boxes at 98 765.43: 592 592 580.00 and up;
  // shipments of 1 250 to 1 286 boxes at 99 876.57 less k: 124 845 712.50
  // and up.
  for (int k = 0; k < 12; ++k) {
    month.receipts << storeGoodsDocument(conn, purchase::purchaseReceipts(), header(k, month.supplier, supplierName),
                                         {{k, 6000.0 + 5 * k, 98765.43}}, longFirm);
  }
  // The number of shipments is bounded by the receipts above. Goods 0 is shipped at k = 0, 12, 24
  // and 36, together 1250 + 1262 + 1274 + 1286 = 5072 out of 6000 received. A fifth round at k =
  // 48 would bring it to 6370, more than there is.
  for (int k = 0; k < 37; ++k) {
    QVariantMap h = header(k, month.customer, customerName);
    h.insert(u"wldwdh"_s, u"PO-2027-02-%1"_s.arg(3000 + k));
    month.shipments << storeGoodsDocument(conn, sales::salesShipments(), h, {{k % 12, 1250.0 + k, 99876.57 - k}},
                                          longFirm);
  }
  // The shipments settled are dated 1 to 6 February and the vouchers 21 to 26 February, so the
  // dates stay inside the month.
  for (int k = 0; k < 6; ++k) month.vouchers << settleShipment(conn, month.shipments.at(k), month.first.addDays(20 + k), k);
  return month;
}

LongNameMonth seedLongNameMonth(const db::Connection& conn, const FirmData& firm) {
  LongNameMonth month{.first = QDate(2027, 3, 1),
                      .last = QDate(2027, 3, 31),
                      .customers = {u"KH-HD-2027-0000007"_s, u"KH-HD-2027-0000008"_s, u"KH-HD-2027-0000009"_s},
                      .names = {u"无锡市新吴区硕放街道 恒通机电设备安装工程有限公司"_s,
                                u"常州市武进区 湖塘镇永安五金交电批发商行一部"_s,
                                u"苏州市吴中区 木渎镇鑫盛建材五金经营部 二部"_s},
                      .category = u"紧固件 标准件"_s,
                      .longName = u"304不锈钢 六角法兰面螺栓 全牙 8.8级 加长型 达克罗表面处理 防松自锁 外贸出口专用包装"_s};
  for (int k = 0; k < month.customers.size(); ++k) {
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '0510-85281234', '月结30天', "
              "'人民币', 1)"_s,
              {month.customers[k], month.names[k]});
  }
  // Codes of 15 to 18 characters; names and sizes of 22 to 26 with spaces.
  const QStringList codes{u"SP-20270301-000849"_s, u"GB5789-M12X80-304"_s, u"SP-HD-2027030001"_s,
                          u"SP-20270301-849"_s,    u"SPX-20270301-0007"_s, u"SP-2027030112345"_s,
                          u"SP-20270301-000850"_s};
  const QStringList names{u"304不锈钢 六角法兰面螺栓 全牙 8.8级 加长型"_s, u"镀锌 Q235 十字槽盘头自攻螺钉 ST4.2 黑色"_s,
                          u"黄铜 H62 内六角圆柱头 螺钉 12.9级"_s,        u"尼龙 PA66 平垫圈 加厚型 A级 镀锌彩色"_s,
                          u"铝合金 6061 弹簧垫圈 标准型 65Mn 钢材"_s,     u"不锈钢316L 化学锚栓 重载型 套装 M12"_s,
                          month.longName};
  const QStringList sizes{u"M12×80 每盒200只 GB 5789-86"_s, u"M8×25 每盒500只 GB 70.1-2008"_s,
                          u"ST4.2×19 每盒1000只 GB 845"_s,  u"Φ12 每包100只 GB 97.1-2002"_s,
                          u"Φ10 每盒300只 GB 93-87 国标"_s, u"M12×160 每套10只 JG 160-2004"_s,
                          u"M12×80 每盒200只 GB 5789-86"_s};
  for (int k = 0; k < codes.size(); ++k) {
    month.goods << codes[k];
    conn.exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spcbj) values (?, ?, ?, '盒', ?, ?, ?)"_s,
              {codes[k], names[k], sizes[k], u"69%1"_s.arg(1234569890 + k), month.category, 1187.35 + 3.71 * k});
  }
  // Stock for the shipments.
  const auto store = [&](const document::DocumentDescriptor& d, const QVariantMap& header,
                         const QList<std::pair<int, std::pair<double, double>>>& lines) {
    document::DocumentStore docs(conn, d);
    data::LineSet set;
    docs.openLines(set, {});
    for (const auto& [goods, amount] : lines) {
      const int row = set.appendRow();
      const QVariantMap values{{u"spbh"_s, codes[goods]}, {u"spmc"_s, names[goods]},     {u"spgg"_s, sizes[goods]},
                               {u"spflmc"_s, month.category}, {u"spdwmc"_s, u"盒"_s},     {u"sl"_s, amount.first},
                               {u"dj"_s, amount.second},  {u"zk"_s, 1.0},
                               {u"je"_s, money(amount.first * amount.second)}};
      for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (set.hasField(it.key())) set.setValue(row, it.key(), it.value());
      }
    }
    const QString djbh = docs.add(header, set).djbh;
    const document::PostingResult result = document::postDocument(conn, *d.kind, document::DocumentOperation::Audit, djbh);
    if (!result.ok()) throw std::runtime_error(("audit of " + djbh + " refused: " + result.message).toStdString());
    return djbh;
  };
  // Each of the seven goods gets its own receipt of 40000, all dated the first of the month, so no
  // shipment below is dated before its goods came in. The numbers of these receipts are not kept.
  for (int k = 0; k < codes.size(); ++k) {
    store(purchase::purchaseReceipts(), partnerHeader(month.first, firm.suppliers.first(), kSupplierNames.first(), k),
          {{k, {40000.0, 1234.56 + k}}});
  }
  // The first customer: twenty one-line shipments of 7-, 8- and 9-digit amounts.
  for (int k = 0; k < 20; ++k) {
    // The three quantities in turn produce the three lengths of amount. k = 0 ships 1250 for
    // 123456787.50, k = 1 ships 126 for 12444318.18 and k = 2 ships 14 for 1382688.02.
    const double sl = k % 3 == 0 ? 1250.0 + 5 * k : k % 3 == 1 ? 125.0 + k : 12.0 + k;
    QVariantMap h = partnerHeader(month.first.addDays(k), month.customers[0], month.names[0], k);
    h.insert(u"wldwdh"_s, u"PO-2027-03-%1"_s.arg(4000 + k));
    // The remainder by six leaves out index 6, so the goods with the long name are never sold to
    // the first customer and appear only with the second.
    month.shipments << store(sales::salesShipments(), h, {{k % 6, {sl, 98765.43 - k}}});
  }
  // The second: the goods of the long name among others.
  month.shipments << store(sales::salesShipments(), partnerHeader(month.first.addDays(3), month.customers[1], month.names[1], 1),
                           {{6, {150.0, 98765.43}}, {1, {12.0, 98765.43}}});
  month.shipments << store(sales::salesShipments(), partnerHeader(month.first.addDays(4), month.customers[1], month.names[1], 2),
                           {{2, {1250.0, 98765.43}}});
  // The third: a few shipments of two lines.
  for (int k = 0; k < 3; ++k) {
    // The pairs are goods 0 and 3, 1 and 4, 2 and 5. A higher count of shipments would run k + 3
    // into index 6, the long name, and then past the end of the lists.
    month.shipments << store(sales::salesShipments(),
                             partnerHeader(month.first.addDays(5 + k), month.customers[2], month.names[2], k),
                             {{k, {1250.0 + k, 98765.43}}, {k + 3, {125.0, 9876.54}}});
  }
  return month;
}

LongShapedFirm seedLongShapedFirm(const db::Connection& conn) {
  LongShapedFirm shaped{.first = QDate(2027, 4, 1),
                        .last = QDate(2027, 4, 30),
                        .warehouse = u"华南二号周转仓库 B区 立体货架五号库"_s,
                        .customers = {u"KH-HN-2027-0000011"_s, u"KH-HN-2027-0000012"_s, u"KH-HN-2027-0000013"_s,
                                      u"KH-HN-2027-0000014"_s},
                        .names = {u"佛山市顺德区北滘镇美达五金机电设备有限公司 一部"_s,
                                  u"东莞市长安镇霄边村恒达精密五金制品有限公司 采购部"_s,
                                  u"中山市小榄镇永宁工业区 鸿运紧固件贸易有限公司"_s,
                                  u"珠海市香洲区前山街道宏图建材五金有限公司 二部"_s}};
  shaped.firm.first = shaped.first;
  shaped.firm.last = shaped.last;
  shaped.firm.company = u"广州市恒达五金机电设备有限公司"_s;
  session::curCompany() = {shaped.firm.company, u"广州市天河区珠江新城花城大道 85 号"_s, u"020-38881234"_s,
                           u"020-38881235"_s};
  // Needs an account set that seedFirm has not filled, because it inserts the same partner and
  // goods codes again. It also leaves thirty goods in shaped.firm.goods, which are not traded
  // here: the documents below use the six in shaped.goods.
  seedMasters(conn, shaped.firm);
  const QString warehouse = u"CK-HD-2027-0000002"_s;
  conn.exec(u"insert into sp_ckb (ckbh, ckmc) values (?, ?)"_s, {warehouse, shaped.warehouse});
  conn.exec(u"insert into sp_dwb (dwmc) values ('千克')"_s);
  for (int k = 0; k < shaped.customers.size(); ++k) {
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '0757-26681234', '月结30天', "
              "'人民币', 1)"_s,
              {shaped.customers[k], shaped.names[k]});
  }
  const QStringList codes{u"SP-20270401-000849"_s, u"GB5789-M12X80-304"_s, u"SP-HN-2027040001"_s,
                          u"SP-20270401-851"_s,    u"SPX-20270401-0007"_s, u"SP-2027040112345"_s};
  const QStringList names{u"304不锈钢 六角法兰面螺栓 全牙 8.8级 加长型"_s, u"镀锌 Q235 十字槽盘头自攻螺钉 ST4.2 黑色"_s,
                          u"黄铜 H62 内六角圆柱头 螺钉 12.9级 国标"_s,   u"尼龙 PA66 平垫圈 加厚型 A级 镀锌彩色"_s,
                          u"铝合金 6061 弹簧垫圈 标准型 65Mn 钢材"_s,     u"不锈钢316L 化学锚栓 重载型 套装 M12"_s};
  const QStringList sizes{u"M12×80 每盒200只 GB 5789-86"_s, u"M8×25 每盒500只 GB 70.1-2008"_s,
                          u"ST4.2×19 每盒1000只 GB 845 国标"_s, u"Φ12 每包100只 GB 97.1-2002"_s,
                          u"Φ10 每盒300只 GB 93-87 国标"_s,  u"M12×160 每套10只 JG 160-2004"_s};
  for (int k = 0; k < codes.size(); ++k) {
    shaped.goods << codes[k];
    conn.exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spcbj) "
              "values (?, ?, ?, '千克', ?, '紧固件', ?)"_s,
              {codes[k], names[k], sizes[k], u"69%1"_s.arg(1234570890 + k), 1187.35 + 3.71 * k});
  }
  // The header is taken by value because the lambda writes the month's warehouse into it. That way
  // receipts and shipments share one stock without each caller having to name the warehouse.
  const auto store = [&](const document::DocumentDescriptor& d, QVariantMap header,
                         const QList<std::pair<int, std::pair<double, double>>>& lines) {
    header.insert(u"ckbh"_s, warehouse);
    header.insert(u"ckmc"_s, shaped.warehouse);
    document::DocumentStore docs(conn, d);
    data::LineSet set;
    docs.openLines(set, {});
    for (const auto& [goods, amount] : lines) {
      const int row = set.appendRow();
      const QVariantMap values{{u"spbh"_s, codes[goods]}, {u"spmc"_s, names[goods]}, {u"spgg"_s, sizes[goods]},
                               {u"spdwmc"_s, u"千克"_s},     {u"sl"_s, amount.first},   {u"dj"_s, amount.second},
                               {u"zk"_s, 1.0},            {u"je"_s, money(amount.first * amount.second)}};
      for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (set.hasField(it.key())) set.setValue(row, it.key(), it.value());
      }
    }
    const QString djbh = docs.add(header, set).djbh;
    const document::PostingResult result = document::postDocument(conn, *d.kind, document::DocumentOperation::Audit, djbh);
    if (!result.ok()) throw std::runtime_error(("audit of " + djbh + " refused: " + result.message).toStdString());
    return djbh;
  };
  // 400000 of each goods covers the sales below. The 126 lines go round six goods, so each is sold
  // 21 times; the last of them adds up to 263870.25.
  for (int k = 0; k < codes.size(); ++k) {
    store(purchase::purchaseReceipts(),
          partnerHeader(shaped.first, shaped.firm.suppliers.first(), kSupplierNames.first(), k),
          {{k, {400000.0, 1234.56 + k}}});
  }
  // Shipments of one, two and three lines in turn, the goods sold by
  // weight: 12 500.25 to 12 625.25 kg at 9 876.5432 less a little,
  // 123 456 xxx.xx and up.
  for (int doc = 0; shaped.lines < 126; ++doc) {
    QList<std::pair<int, std::pair<double, double>>> lines;
    // shaped.lines is counted up inside the inner loop and tested in both, so the total can never
    // pass 126, even in the middle of a document. With sizes of 1, 2 and 3 the limit falls exactly
    // at the end of document 63; another limit may cut the last document short.
    for (int k = 0; k <= doc % 3 && shaped.lines < 126; ++k, ++shaped.lines) {
      lines.push_back({int(shaped.lines % codes.size()), {12500.25 + shaped.lines, 9876.5432 - 0.37 * shaped.lines}});
    }
    const int c = doc % shaped.customers.size();
    QVariantMap h = partnerHeader(shaped.first.addDays(doc % 28), shaped.customers[c], shaped.names[c], doc);
    h.insert(u"bmmc"_s, u"华南大区 五金机电事业部 销售二组"_s);
    h.insert(u"wldwdh"_s, u"PO-2027-04-%1"_s.arg(5000 + doc));
    // Most shipments are paid for in part as they leave: 9-digit receipts.
    double total = 0;
    // The amounts are rounded line by line before they are added, as the lambda does for je, so
    // the total agrees with the stored lines to the cent.
    for (const auto& [goods, amount] : lines) total += money(amount.first * amount.second);
    // The first shipment, of 123459259.14, gets 74075555.48 plus 0.07, that is 74075555.55. The
    // remainder by four also picks the customer, so all 15 shipments without cxyje belong to the
    // fourth customer. A change in the number of customers would spread them over the others.
    if (doc % 4 != 3) h.insert(u"cxyje"_s, money(total * 0.6) + 0.07);
    shaped.shipments << store(sales::salesShipments(), h, lines);
  }
  return shaped;
}

ForeignMonth seedForeignMonth(const db::Connection& conn, const FirmData& firm) {
  ForeignMonth month{.first = QDate(2027, 5, 1),
                     .last = QDate(2027, 5, 31),
                     .customers = {u"KH-US-2027-0001"_s, u"KH-EU-2027-0001"_s, u"KH-CN-2027-0001"_s},
                     .names = {u"上海（浦东）张江精密机械进出口有限公司 外贸部"_s,
                               u"德国 Rhein 五金工具贸易有限公司 欧洲采购中心"_s,
                               u"宁波市北仑区（保税区）恒通紧固件有限公司"_s},
                     .suppliers = {u"GY-US-2027-0001"_s, u"GY-EU-2027-0001"_s, u"GY-CN-2027-0001"_s},
                     .currencies = {u"美元"_s, u"欧元"_s, u"人民币"_s}};
  const QStringList supplierNames{u"美国 Pacific 工业紧固件制造有限公司 亚太区"_s,
                                  u"意大利 Milano 精密五金制品股份公司（华东）"_s,
                                  u"苏州工业园区（星海街）宏达标准件有限公司"_s};
  // Only the two foreign currencies are added, since seedMasters has already stored the yuan row,
  // the one marked Y in bwb.
  conn.exec(u"insert into sp_bbyhlb (bbmc, hl, bwb) values ('美元', 7.1234, 'N'), ('欧元', 7.8567, 'N')"_s);
  for (int k = 0; k < 3; ++k) {
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '021-50801234', '月结30天', ?, 1)"_s,
              {month.customers[k], month.names[k], month.currencies[k]});
    conn.exec(u"insert into sp_wldwb (wldwbh, wldwmc, dh, jzfs, bbmc, hsl) values (?, ?, '0512-62501234', '月结30天', ?, 1)"_s,
              {month.suppliers[k], supplierNames[k], month.currencies[k]});
  }
  // currency indexes month.currencies, whose order is the same as that of the customers, the
  // suppliers and both lists of names. Passing one index for partner and currency therefore keeps
  // them together.
  const auto header = [&](int day, const QString& code, const QString& name, int currency, int person) {
    QVariantMap h = partnerHeader(month.first.addDays(day), code, name, person);
    h.insert(u"bbmc"_s, month.currencies[currency]);
    h.insert(u"bmmc"_s, u"华东大区（上海）国际贸易事业部"_s);
    return h;
  };
  // Receipts of 30 000.5 and more boxes of each of the first twelve goods,
  // in each currency in turn.
  for (int k = 0; k < 12; ++k) {
    const int c = k % 3;
    month.receipts << storeGoodsDocument(conn, purchase::purchaseReceipts(),
                                         header(k % 10, month.suppliers[c], supplierNames[c], c, k),
                                         {{k, 30000.5 + 11 * k, 4321.0987 + 1.13 * k}}, firm);
  }
  // Shipments of one to three lines: 12 500.25 and more boxes at 9 876.5432
  // less a little, 123 456 xxx.xx and up in each line's currency.
  for (int doc = 0; month.lines < 40; ++doc) {
    std::vector<Line> lines;
    // The 40 lines make 21 shipments, and the last, due three lines, is cut to one. Size and
    // currency hang on the same remainder: dollar shipments have one line, euro shipments two, and
    // yuan shipments three apart from that last one.
    for (int k = 0; k <= doc % 3 && month.lines < 40; ++k, ++month.lines) {
      lines.push_back({month.lines % 12, 12500.25 + 3.5 * month.lines, 9876.5432 - 0.37 * month.lines});
    }
    const int c = doc % 3;
    QVariantMap h = header(10 + doc % 20, month.customers[c], month.names[c], c, doc);
    h.insert(u"wldwdh"_s, u"PO-2027-05-%1"_s.arg(7000 + doc));
    month.shipments << storeGoodsDocument(conn, sales::salesShipments(), h, lines, firm);
  }
  month.returns << storeGoodsDocument(conn, sales::salesReturns(), header(28, month.customers[0], month.names[0], 0, 0),
                                      {{0, 12.75, 9876.5432}, {1, 3.5, 9875.1234}}, firm);
  // The first three shipments are one in each currency, so there is one voucher for each of
  // dollars, euros and yuan.
  for (int k = 0; k < 3; ++k) {
    month.vouchers << settleShipment(conn, month.shipments.at(k), month.first.addDays(29), k);
  }
  return month;
}

QString seedLongDocument(const db::Connection& conn, const FirmData& firm, const document::DocumentDescriptor& d,
                         const QString& partner, int lines) {
  // The name is read from the partner table, which holds customers and suppliers alike, so the
  // function serves purchase and sales documents. The caller passes only the code, which has to be
  // in that table.
  const QString name = conn.scalar(u"select wldwmc from sp_wldwb where wldwbh = ?"_s, {partner}).toString();
  std::vector<Line> goods;
  // The goods repeat after thirty lines, so firm.goods needs at least thirty codes once lines
  // reaches that number. The first line is 150 at 98765.43, or 14814814.50. The price falls by 11
  // a line, and the amounts still have 8 digits well past a thousand lines.
  for (int k = 0; k < lines; ++k) goods.push_back({k % 30, 150.0 + 7 * (k % 5), 98765.43 - 11 * k});
  return storeGoodsDocument(conn, d, partnerHeader(QDate(2026, 12, 17), partner, name, 1), goods, firm);
}

}  // namespace sd::test
