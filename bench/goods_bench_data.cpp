/*
 * Fills a PostgreSQL database with a made-up goods catalogue and works out which item a benchmark
 * opens. The server builds the rows itself from generate_series and modulo arithmetic, so the same
 * item count gives the same goods each time. The order of statements matters: custom columns and
 * lookup tables come first, because the goods insert names those columns and joins categories and
 * partners, and the side tables follow because they select from the goods. Only the pictures are
 * made on the client. Table statistics are refreshed once the data is committed.
 */
#include "bench/goods_bench_data.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "core/db/Transaction.h"
#include "goods/CustomColumnSchema.h"
#include "goods/CustomColumns.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

// The tree: 8 top categories, 5 below each and 5 below those; a code is its
// parent's code and four digits under the root "0000".
const QString kCategoriesSql =
    u"with l1 as (select a, '0000' || lpad(a::text, 4, '0') as code, "
    "(array['五金工具','电工电气','日用百货','厨房用品','办公文具','劳保用品','汽车配件','清洁用品'])[a] as name "
    "from generate_series(1, 8) a), "
    "l2 as (select l1.code || lpad(b::text, 4, '0') as code, "
    "(array['常用','精品','进口','工业','家用'])[b] || l1.name as name from l1, generate_series(1, 5) b), "
    "l3 as (select l2.code || lpad(c::text, 4, '0') as code, "
    "l2.name || (array['甲','乙','丙','丁','戊'])[c] || '组' as name from l2, generate_series(1, 5) c) "
    "insert into sp_flb (flbh, flmc) select code, name from l1 union all select code, name from l2 "
    "union all select code, name from l3"_s;

// Codes run from '01' to '10'. The stock statement builds the same two-digit codes with its own
// lpad, so the width and the count of ten have to change in both places.
const QString kWarehousesSql =
    u"insert into sp_ckb (ckbh, ckmc) select lpad(w::text, 2, '0'), "
    "(array['总仓','一号库','二号库','三号库','成品库','原料库','退货库','东区门店','西区门店','网店仓'])[w] "
    "from generate_series(1, 10) w"_s;

// Region and trade repeat after 25 partners, so the number at the end keeps names distinct: p = 7
// gives GYS007, 华北电器有限公司7. The goods insert and both link statements compute codes from 1 to 200,
// so lowering the count would drop goods from the inner join.
const QString kPartnersSql =
    u"insert into sp_wldwb (wldwbh, wldwmc, ty) select 'GYS' || lpad(p::text, 3, '0'), "
    "(array['华东','华南','华北','西南','东北'])[1 + p % 5] || "
    "(array['五金','电器','百货','塑料','包装'])[1 + p / 5 % 5] || '有限公司' || p::text, 'N' "
    "from generate_series(1, 200) p"_s;

// Names like "静音电机 C317": 20 words before 25 kinds of goods, then a model.
// Item g lies in the third-level category g % 200 and buys from supplier
// 1 + g % 200. Ordered by g, so that the newest item is the last one.
const QString kGoods =
    u"insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, "
    "spkcxx, spkcsx, sphlkcl, mrgysbh, mrgysmc, spzk, spbdz, spty, spms, cj_rbh, cj_rxm, cj_rq, "
    "zd0001, zd0002, zd0003) "
    "select 'SP' || lpad(g::text, greatest(5, length(g::text)), '0'), "
    "(array['不锈钢','铝合金','加厚','迷你','家用','工业','防水','便携','电动','手动','高压','耐磨','透明','黑色',"
    "'白色','双层','多功能','节能','静音','智能'])[1 + g % 20] || "
    "(array['螺栓','螺母','垫片','轴承','齿轮','弹簧','阀门','管件','电机','开关','插座','灯泡','水杯','饭盒','毛巾',"
    "'拖把','剪刀','胶带','电池','插头','水龙头','收纳箱','衣架','挂钩','锁扣'])[1 + g / 20 % 25] || ' ' || "
    "(array['A','B','C','D','E','F','G','H'])[1 + g % 8] || (100 + g % 900)::text, "
    "(array['M6×20','M8×30','M10×40','Φ12','Φ25','500ml','1L','2米','5米','10只装','20只装','标准型'])[1 + g % 12], "
    "case when g % 10 <> 3 then '69' || lpad((g::bigint * 7919 % 100000000000)::text, 11, '0') end, "
    "(array['个','箱','包','米','千克','套','只','瓶'])[1 + g % 8], f.flbh, f.flmc, "
    "p.cost, round(p.cost * 1.05, 2), round(p.cost * 1.6, 2), round(p.cost * 1.3, 2), round(p.cost * 1.4, 2), "
    "round(p.cost * 1.8, 2), 10, 1000, 200, s.wldwbh, s.wldwmc, 1, "
    "case when g % 17 = 0 then 'Y' else 'N' end, case when g % 97 = 0 then 'Y' else 'N' end, "
    "case when g % 3 = 0 then '常用件,整箱发货' end, '00000', '管理员', "
    "timestamp '2024-01-01' + (g % 900) * interval '1 day' + (g % 86400) * interval '1 second', "
    "round((g % 300) * 0.05 + 0.1, 2), (array['山东','浙江','广东','江苏','河北','上海'])[1 + g % 6], "
    "case when g % 4 = 0 then '材质符合国家标准,出厂前逐件检验,包装含说明书和合格证。' end "
    "from generate_series(1, ?) g "
    "cross join lateral (select round((g % 500 + 1) * 1.37, 2) as cost) p "
    "join sp_flb f on f.flbh = '0000' || lpad((1 + g % 200 / 25)::text, 4, '0') || "
    "lpad((1 + g % 200 / 5 % 5)::text, 4, '0') || lpad((1 + g % 5)::text, 4, '0') "
    "join sp_wldwb s on s.wldwbh = 'GYS' || lpad((1 + g % 200)::text, 3, '0') "
    "order by g"_s;

// Two of the ten warehouses hold each item and all ten every tenth item, a
// few of them below zero.
const QString kStock =
    u"insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) select lpad(w::text, 2, '0'), s.spbh, "
    "(s.id * 13 + w * 7) % 500 - 20, s.spcbj from sp_spb s cross join generate_series(1, 10) w "
    "where (s.id + w) % 10 < 2 or s.id % 10 = 0"_s;

// The multipliers share no factor with 10, so different ids give different remainders, and the
// prefixes 20 and 21 keep both sets apart from the 69 of the main barcodes. Id 25 gets
// 2000002618225 and 2100032492725.
const QString kExtraBarcodes =
    u"insert into sp_sp_txmb (spbh, sptxm) "
    "select spbh, '20' || lpad((id * 104729 % 100000000000)::text, 11, '0') from sp_spb where id % 5 = 0 "
    "union all "
    "select spbh, '21' || lpad((id * 1299709 % 100000000000)::text, 11, '0') from sp_spb where id % 25 = 0"_s;

// Id 10 gets only the 24 row, while id 20 meets both conditions and gets the 24 and the 6 row.
const QString kExtraUnits =
    u"insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) "
    "select spbh, 1, '整箱', 24 from sp_spb where id % 10 = 0 "
    "union all select spbh, 1, '中包', 6 from sp_spb where id % 20 = 0"_s;

// Three rows for every 50th id, with partners 37 apart so that they differ within an item: id 50
// gets GYS088, GYS125 and GYS162. Only the first row has a remark; the others leave it null.
const QString kCustomerLinks =
    u"insert into sp_sp_khb (spbh, khbh, jydw, spdj, khlh, bz) "
    "select s.spbh, 'GYS' || lpad((1 + (s.id + k * 37) % 200)::text, 3, '0'), s.spdwmc, s.spsj * 0.95, "
    "'KH-' || s.id::text || '-' || k::text, case when k = 1 then '长期客户' end "
    "from sp_spb s cross join generate_series(1, 3) k where s.id % 50 = 0"_s;

// Works like the customer links with two rows 53 apart: id 50 gets GYS104 and GYS157. The price is
// the item's spjj as it stands.
const QString kSupplierLinks =
    u"insert into sp_sp_gysb (spbh, gysbh, jydw, spdj, gyslh, bz) "
    "select s.spbh, 'GYS' || lpad((1 + (s.id + k * 53) % 200)::text, 3, '0'), s.spdwmc, s.spjj, "
    "'GY-' || s.id::text || '-' || k::text, case when k = 1 then '首选' end "
    "from sp_spb s cross join generate_series(1, 2) k where s.id % 50 = 0"_s;

// A product photograph stand-in: a 400 × 400 JPEG of some tens of KB.
QByteArray pictureBytes(int shade) {
  // A new QImage has undefined pixels; the gradient fill below covers the whole area before
  // anything else is drawn.
  QImage image(400, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 400, 400);
  // The shade is used here as a hue without wrapping, so callers must pass 0 to 359; the sums
  // further down wrap with % 360.
  gradient.setColorAt(0, QColor::fromHsv(shade, 120, 250));
  gradient.setColorAt(1, QColor::fromHsv((shade + 90) % 360, 200, 120));
  painter.fillRect(image.rect(), gradient);
  for (int i = 0; i < 40; ++i) {
    painter.setPen(QColor::fromHsv((shade + i * 9) % 360, 255, 200));
    // The radii grow to 195 by 127 at i = 39, so the largest ellipse still fits inside the 400
    // pixel square.
    painter.drawEllipse(QPoint(200, 200), 5 * i, 3 * i + 10);
  }
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Must run before the goods insert, which writes zd0001, zd0002 and zd0003 by name. Each entry is
// handled twice: addGoodsColumn gets its code and kind, then a row describing it goes into
// sp_sp_columnb.
void addCustomColumns(const db::Connection& conn) {
  const struct {
    const char* code;
    QString caption;
    const QString& kind;
    int width;
  } columns[] = {{"zd0001", u"重量(千克)"_s, goods::kNumberColumn, 70},
                 {"zd0002", u"产地"_s, goods::kText100Column, 80},
                 {"zd0003", u"材质说明"_s, goods::kText1000Column, 200}};
  int order = 0;
  for (const auto& c : columns) {
    const QString code = QString::fromLatin1(c.code);
    const std::optional<goods::CustomColumnType> type = goods::customColumnType(c.kind);
    goods::addGoodsColumn(conn, code, c.kind);
    conn.exec(
        u"insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, bt, bxwcyz, zdjzbxs) "
        "values (?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'N')"_s,
        {code, c.caption, c.kind, type->sqlType, type->length, c.width, ++order});
  }
}

}  // namespace

// Five is a minimum width, so 42 gives SP00042 and 100000 keeps its six digits. The goods insert
// pads by the same rule, and the two must stay alike for lookups by code to hit.
QString benchGoodsCode(int n) { return u"SP"_s + u"%1"_s.arg(n, 5, 10, QLatin1Char('0')); }

// Integer division rounds half the catalogue down to a thousand: 5000 items give 2000. With 1000
// items the quotient is 0, and qMax raises it to item 1000, which is why a smaller catalogue has
// no such item.
int benchOpenedItem(int goods) { return qMax(1, goods / 2 / 1000) * 1000; }

void seedGoodsCatalogue(const db::Connection& conn, int goods) {
  {
    // The inner block ends the transaction before the vacuum below, which PostgreSQL refuses to
    // run inside one.
    db::Transaction tx(conn);
    addCustomColumns(conn);
    for (const QString& sql : {kCategoriesSql, kWarehousesSql, kPartnersSql}) conn.exec(sql);
    // The first eight are the units the goods insert picks from; the last two are those of the
    // extra units.
    conn.exec(
        u"insert into sp_dwb (dwmc) values ('个'), ('箱'), ('包'), ('米'), ('千克'), ('套'), ('只'), ('瓶'), "
        "('整箱'), ('中包')"_s);
    // Item 137, for example, is 节能阀门 B237 in category 0000000600030003, bought from GYS138 at a
    // cost of 138 * 1.37 = 189.06.
    conn.exec(kGoods, {goods});
    // In the stock, id 7 is held by warehouses 03 and 04, where (7 + w) % 10 is 0 and 1, with 92
    // pieces in 03. Quantities range from -20 to 479.
    for (const QString& sql : {kStock, kExtraBarcodes, kExtraUnits, kCustomerLinks, kSupplierLinks}) conn.exec(sql);
    // The three pictures are encoded once and bound as parameters, so every chosen item stores the
    // same bytes.
    conn.exec(u"insert into sp_sp_gqtb (spbh, t01, t02, t03) select spbh, ?, ?, ? from sp_spb where id % 1000 = 0"_s,
              {pictureBytes(20), pictureBytes(140), pictureBytes(260)});
    tx.commit();
  }
  // Besides the statistics, the vacuum sets the visibility map that index-only scans depend on.
  conn.exec(u"vacuum analyze sp_spb"_s);
  conn.exec(
      u"analyze sp_flb, sp_spkcb, sp_sp_txmb, sp_spb_txms, sp_sp_dwb, sp_sp_khb, sp_sp_gysb, sp_sp_gqtb, sp_wldwb, sp_ckb"_s);
  goods::forgetCustomColumns();
}

}  // namespace sd::bench
