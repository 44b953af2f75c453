/*
 * Builds a repeatable table of sales lines for report tests. Quantity, price, amount, goods and
 * warehouse are all computed from the row number, so a test can know texts and sums in advance.
 * The column table drives the headers, the cell loop and the field lookup through which amounts
 * are summed, so its order binds them all.
 */
#include "tests/report/SampleData.h"

#include "core/data/FieldRoles.h"

namespace sd::test {
namespace {

struct Column {
  const char* field;
  const char* caption;
  const char* format;
};

// The order matters: salesLines fills its raw values by position and treats index 5 onwards as
// numbers.
constexpr Column kColumns[] = {
    {"ckmc", "仓库", ""},         {"spbh", "商品编号", ""}, {"spmc", "商品名称", ""}, {"spgg", "规格", ""},
    {"spdwmc", "单位", ""},       {"sl", "数量", "0.##"},   {"dj", "单价", "0.00"},   {"je", "金额", "0.00"},
};

// Name, specification and unit. The ten entries match the `r % 10` in the goods number, which
// keeps each number paired with one name.
const char* const kGoods[][3] = {
    {"东北五常大米", "5kg/袋", "袋"},          {"金龙鱼调和油", "5L/桶", "桶"},
    {"康师傅红烧牛肉面", "105g×24", "箱"},     {"蒙牛纯牛奶", "250ml×24", "箱"},
    {"海天金标生抽酱油", "500ml", "瓶"},       {"农夫山泉饮用天然水", "550ml×24", "箱"},
    {"洁柔抽纸", "3层×10包", "提"},            {"立白洗衣粉", "2kg", "袋"},
    {"雀巢咖啡1+2原味", "15g×30条", "盒"},     {"青岛啤酒经典", "500ml×12", "箱"},
};

const char* const kWarehouses[] = {"总仓", "东区仓库", "西区仓库", "南区仓库", "北区仓库", "门市部"};

}  // namespace

// Compares the exact field name and gives -1 for an unknown one.
int salesColumn(const QString& field) {
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
    if (field == QLatin1String(kColumns[c].field)) return c;
  }
  return -1;
}

std::unique_ptr<QStandardItemModel> salesLines(int rows, int groups) {
  auto model = std::make_unique<QStandardItemModel>(rows, static_cast<int>(std::size(kColumns)));
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
    model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumns[c].caption), Qt::DisplayRole);
    model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColumns[c].field), data::kFieldNameRole);
    model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColumns[c].format), data::kDisplayFormatRole);
  }
  // Rounds up, so 10 rows in 3 groups fall 4, 4 and 2. `groups` divides here and must not be 0;
  // more groups than warehouses start again at the first.
  const int perGroup = qMax(1, (rows + groups - 1) / groups);
  for (int r = 0; r < rows; ++r) {
    const auto& goods = kGoods[r % std::size(kGoods)];
    const double sl = 1 + (r * 7) % 23;
    // Prices step in quarters, which a double holds exactly. Row 1 has quantity 8 and price 16.75,
    // so its amount is 134.
    const double dj = 3.5 + (r * 13) % 97 + 0.25 * (r % 4);
    const double je = sl * dj;
    const QVariant raw[] = {QString::fromUtf8(kWarehouses[(r / perGroup) % std::size(kWarehouses)]),
                            QStringLiteral("SP%1").arg(1001 + r % 10),
                            QString::fromUtf8(goods[0]),
                            QString::fromUtf8(goods[1]),
                            QString::fromUtf8(goods[2]),
                            sl,
                            dj,
                            je};
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
      auto* item = new QStandardItem;
      item->setData(raw[c], data::kRawValueRole);
      QString shown = raw[c].toString();
      if (c >= 5) shown = QString::number(raw[c].toDouble(), 'f', c == 5 ? 0 : 2);
      item->setData(shown, Qt::DisplayRole);
      model->setItem(r, c, item);
    }
  }
  return model;
}

// Both ends are included, and the raw values are added, not the rounded texts. The rows must
// exist; `first` above `last` gives 0.
double salesAmount(const QStandardItemModel& model, int first, int last) {
  double sum = 0;
  for (int r = first; r <= last; ++r) sum += model.item(r, salesColumn(QStringLiteral("je")))->data(data::kRawValueRole).toDouble();
  return sum;
}

report::ReportObject textObject(const QString& text, const QRectF& rect, const QString& name) {
  report::ReportObject o;
  o.text = text;
  o.rect = rect;
  o.name = name;
  return o;
}

}  // namespace sd::test
