// The default layout of columns whose widest values are known: names wrap
// before any column leaves the paper, a person's name stays whole, captions
// that wrap get the header's room, and when a further sheet cannot be
// avoided the key figures stay on the first one and the names leave first.

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "core/data/FieldRoles.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportEngine.h"

namespace sd::report {
namespace {

using namespace Qt::Literals::StringLiterals;

enum class Kind { Code, Name, Price, Amount };

ReportColumn column(Kind kind, int n) {
  const QString field = u"f%1"_s.arg(n);
  switch (kind) {
    case Kind::Code: return {.field = field, .caption = u"单据编号"_s, .width = 80, .longest = u"SP-20261201-849"_s, .whole = true};
    case Kind::Name:
      return {.field = field, .caption = u"客户名称"_s, .width = 150,
              .longest = u"上海浦东新区恒丰五金机电设备有限公司 张江分部"_s};
    case Kind::Price: return {.field = field, .caption = u"单价"_s, .width = 60, .format = u"0.00"_s, .longest = u"98765.43"_s};
    case Kind::Amount:
      return {.field = field, .caption = u"金额"_s, .width = 70, .format = u"0.00"_s, .sum = true,
              .longest = u"247367650.00"_s};
  }
  return {};
}

// The master band's cells by field.
QMap<QString, ReportObject> cells(const ReportLayout& layout) {
  QMap<QString, ReportObject> byField;
  for (const ReportObject& o : layout.findBand(BandType::MasterData)->objects) {
    if (!byField.contains(o.field)) byField.insert(o.field, o);
  }
  return byField;
}

TEST(FittedLayoutTest, NamesWrapBeforeAnyColumnLeavesAndKeyFiguresStayOnTheFirstSheet) {
  const struct {
    const char* name;
    QList<Kind> kinds;
    bool oneSheet;
  } cases[] = {
      // A detail report's line: codes, three names, prices and amounts.
      {"detail", {Kind::Code, Kind::Code, Kind::Name, Kind::Code, Kind::Name, Kind::Name, Kind::Price, Kind::Amount,
                  Kind::Price, Kind::Amount, Kind::Amount, Kind::Code},
       true},
      // Too wide even with names on three lines, the amounts last.
      {"too wide", {Kind::Code, Kind::Name, Kind::Name, Kind::Name, Kind::Name, Kind::Name, Kind::Name, Kind::Code,
                    Kind::Code, Kind::Code, Kind::Code, Kind::Code, Kind::Code, Kind::Price, Kind::Price,
                    Kind::Price, Kind::Amount, Kind::Amount, Kind::Amount, Kind::Amount, Kind::Amount},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDescriptor d;
    d.title = u"明细表"_s;
    for (int i = 0; i < c.kinds.size(); ++i) d.columns << column(c.kinds[i], i);
    const ReportLayout layout = defaultLayout(d);
    const double width = layout.page.contentRect().width();
    const Band* master = layout.findBand(BandType::MasterData);
    ASSERT_TRUE(master);
    QMap<QString, int> sheetOf;
    int sheets = 0;
    for (const ReportObject& o : master->objects) {
      const int sheet = static_cast<int>(o.rect.left() / width + 0.001);
      if (!sheetOf.contains(o.field)) sheetOf.insert(o.field, sheet);
      sheets = qMax(sheets, sheet + 1);
      EXPECT_GE(o.font.size, 7);
      EXPECT_LE(o.rect.right(), (sheet + 1) * width + 0.01) << o.field.toStdString();
      // Codes and numbers print whole in their cells.
      if (!o.wordWrap) { EXPECT_LE(textWidthMm(o.font, d.columns[o.field.mid(1).toInt()].longest), o.rect.width() + 0.01); }
    }
    EXPECT_EQ(sheets == 1, c.oneSheet) << sheets;
    // Every further sheet is led by the first column again.
    for (int sheet = 1; sheet < sheets; ++sheet) {
      const auto first = std::find_if(master->objects.begin(), master->objects.end(), [&](const ReportObject& o) {
        return o.rect.left() >= sheet * width - 0.001;
      });
      ASSERT_NE(first, master->objects.end());
      EXPECT_EQ(first->field, u"f0"_s);
    }
    // The key figures on the first sheet; names leave before codes, codes
    // before prices.
    int leastKept = 3;
    int mostMoved = -1;
    for (int i = 1; i < c.kinds.size(); ++i) {
      const Kind kind = c.kinds[i];
      const QString field = d.columns[i].field;
      if (kind == Kind::Amount) { EXPECT_EQ(sheetOf.value(field), 0) << field.toStdString(); }
      const int rank = kind == Kind::Name ? 0 : kind == Kind::Code ? 1 : 2;
      if (kind == Kind::Amount) continue;
      if (sheetOf.value(field) == 0) leastKept = qMin(leastKept, rank);
      else mostMoved = qMax(mostMoved, rank);
    }
    EXPECT_LE(mostMoved, leastKept);
    // On one sheet the names wrap rather than leave, and wrap to no more
    // than two lines where that fits.
    if (c.oneSheet) {
      const QMap<QString, ReportObject> byField = cells(layout);
      for (int i = 0; i < c.kinds.size(); ++i) {
        if (c.kinds[i] != Kind::Name) continue;
        const ReportObject& cell = byField.value(d.columns[i].field);
        EXPECT_TRUE(cell.wordWrap);
        EXPECT_LE(textHeightMm(cell, d.columns[i].longest), 2 * textHeightMm(cell, u"国"_s)) << i;
      }
    }
  }
}

TEST(FittedLayoutTest, APersonsNameStaysWholeAndWrappedCaptionsGetTheHeadersRoom) {
  ReportDescriptor d;
  d.title = u"明细表"_s;
  for (int i = 0; i < 14; ++i) d.columns << column(i % 3 == 1 ? Kind::Name : i % 3 == 2 ? Kind::Amount : Kind::Code, i);
  d.columns << ReportColumn{.field = u"f14"_s, .caption = u"已退货数量"_s, .width = 60, .format = u"0"_s, .longest = u"0"_s}
            << ReportColumn{.field = u"f15"_s, .caption = u"经办人"_s, .width = 60, .longest = u"欧阳建国"_s};
  const ReportLayout layout = defaultLayout(d);
  const QMap<QString, ReportObject> byField = cells(layout);
  const ReportObject& person = byField.value(u"f15"_s);
  EXPECT_LE(textWidthMm(person.font, u"欧阳建国"_s), person.rect.width() + 0.01);
  // Every caption fits its header cell, on as many lines as it takes.
  const Band* header = layout.findBand(BandType::ColumnHeader);
  ASSERT_TRUE(header);
  bool wrapped = false;
  for (const ReportObject& o : header->objects) {
    EXPECT_LE(textHeightMm(o, o.text), o.rect.height() + 0.01) << o.text.toStdString();
    wrapped = wrapped || o.text == u"已退货\n数量"_s;
  }
  EXPECT_TRUE(wrapped);  // the quantity's caption is wider than its values need
}

// A caption breaks only between its words, a short one never: its column
// is widened instead, taking room from the names beside it.
TEST(FittedLayoutTest, CaptionsBreakOnlyBetweenTheirWords) {
  const struct {
    QString caption;
    QString longest;
    QString format;
    QStringList printed;  // the caption as it may print
  } cases[] = {
      {u"单位"_s, u"盒"_s, {}, {u"单位"_s}},
      {u"折扣"_s, u"0.95"_s, u"0.00"_s, {u"折扣"_s}},
      {u"分类名称"_s, u"螺钉"_s, {}, {u"分类名称"_s}},
      {u"库存单位"_s, u"只"_s, {}, {u"库存单位"_s}},
      {u"转为库存数量"_s, u"12"_s, u"0"_s, {u"转为库存数量"_s, u"转为库存\n数量"_s, u"转为\n库存数量"_s}},
      {u"本位币出货金额"_s, u"9.5"_s, u"0.0"_s, {u"本位币出货金额"_s, u"本位币\n出货金额"_s, u"本位币出货\n金额"_s}},
      {u"折扣(0到1)"_s, u"0.9"_s, u"0.0"_s, {u"折扣(0到1)"_s, u"折扣\n(0到1)"_s}},
  };
  ReportDescriptor d;
  d.title = u"销售出货明细表"_s;
  // A firm's detail lines around them: codes of 15 characters, names of
  // 24 with spaces and amounts of 9 digits with decimals take the room.
  d.columns << ReportColumn{.field = u"djbh"_s, .caption = u"单据编号"_s, .width = 88, .longest = u"XC-20261201-0849"_s, .whole = true}
            << ReportColumn{.field = u"spbh"_s, .caption = u"商品编号"_s, .width = 80, .longest = u"SP-20261201-849"_s, .whole = true}
            << ReportColumn{.field = u"wldwmc"_s, .caption = u"客户名称"_s, .width = 150,
                            .longest = u"苏州工业园区 金鸡湖大道恒通机电 设备有限公司"_s}
            << ReportColumn{.field = u"spmc"_s, .caption = u"商品名称"_s, .width = 150,
                            .longest = u"铝合金 6061 六角法兰面螺栓 全牙 8.8级 M12"_s};
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    d.columns << ReportColumn{.field = u"c%1"_s.arg(i), .caption = cases[i].caption, .width = 50,
                              .format = cases[i].format, .longest = cases[i].longest,
                              .whole = !cases[i].format.isEmpty()};
  }
  d.columns << ReportColumn{.field = u"je"_s, .caption = u"金额"_s, .width = 84, .format = u"#,##0.00"_s, .sum = true,
                            .longest = u"247,367,650.00"_s};
  const ReportLayout layout = defaultLayout(d);
  const Band* header = layout.findBand(BandType::ColumnHeader);
  ASSERT_TRUE(header);
  bool broken = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    const auto cell = std::find_if(header->objects.begin(), header->objects.end(), [&](const ReportObject& o) {
      return QString(o.text).remove(u'\n') == c.caption;
    });
    ASSERT_NE(cell, header->objects.end());
    EXPECT_TRUE(c.printed.contains(cell->text)) << cell->text.toStdString();
    // Each line whole in its cell, in the header's font.
    for (const QString& line : cell->text.split(u'\n')) {
      EXPECT_LE(textWidthMm(cell->font, line), cell->rect.width() + 0.01) << line.toStdString();
    }
    EXPECT_LE(textHeightMm(*cell, cell->text), cell->rect.height() + 0.01);
    broken = broken || cell->text.contains(u'\n');
  }
  // The names wrap on two lines (the header then has two lines' room).
  const ReportObject name = cells(layout).value(u"wldwmc"_s);
  EXPECT_GT(textHeightMm(name, u"苏州工业园区 金鸡湖大道恒通机电 设备有限公司"_s), textHeightMm(name, u"字"_s) + 0.01);
  EXPECT_TRUE(broken);
}

// Rows of goods lines whose names and sizes (规格) have spaces between
// their words, as a firm's goods have: where a value breaks depends on its
// words, and the longest value is not the one that needs the widest column.
std::unique_ptr<QStandardItemModel> goodsLines(const QList<QPair<QString, QString>>& columns, int rows) {
  const QStringList names{u"铝合金 6061 六角法兰面螺栓 全牙 8.8级"_s, u"镀锌 Q235 内六角圆柱头 螺钉 12.9级"_s,
                          u"304不锈钢 化学锚栓 重载型 套装 M12"_s, u"尼龙 PA66 弹簧垫圈 标准型 65Mn 钢"_s,
                          u"黄铜 H62 平垫圈 加厚型 A级 镀锌彩色"_s};
  // The longest size breaks between any two characters; a shorter one of
  // Latin words breaks only at its spaces.
  const QStringList sizes{u"M10×45 每盒500只 GB 5789-86"_s, u"六角法兰面螺栓全牙型每盒五百只装"_s,
                          u"M16×40 每盒500只 GB 5789-86"_s, u"GB/T 5789-1986 ISO 4162 A2-70"_s};
  auto model = std::make_unique<QStandardItemModel>(rows, static_cast<int>(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    const QString field = columns[c].first;
    model->setHeaderData(c, Qt::Horizontal, field, data::kFieldNameRole);
    model->setHeaderData(c, Qt::Horizontal, columns[c].second, Qt::DisplayRole);
    for (int r = 0; r < rows; ++r) {
      QVariant v;
      if (field == u"spmc"_s) v = names[r % names.size()];
      else if (field == u"spgg"_s) v = sizes[r % sizes.size()];
      else if (field.startsWith(u"bh"_s)) v = u"SP-20261201-%1"_s.arg(800 + r);
      else if (field.startsWith(u"je"_s)) v = 123456789.25 + r;
      else v = u"盒"_s;
      auto* item = new QStandardItem;
      item->setData(v, data::kRawValueRole);
      item->setData(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString(),
                    Qt::DisplayRole);
      model->setItem(r, c, item);
    }
  }
  return model;
}

TEST(FittedLayoutTest, NamesAndSizesBreakAtTheirWordsOnTwoLinesAboveTheSmallestFont) {
  const QList<QPair<QString, QString>> names{{u"spmc"_s, u"商品名称"_s}, {u"spgg"_s, u"商品规格"_s}};
  const auto withCodes = [&](int codes, int amounts) {
    QList<QPair<QString, QString>> columns;
    for (int k = 0; k < codes; ++k) columns << qMakePair(u"bh%1"_s.arg(k), u"编号%1"_s.arg(k));
    columns << names << qMakePair(u"dw"_s, u"单位"_s);
    for (int k = 0; k < amounts; ++k) columns << qMakePair(u"je%1"_s.arg(k), u"金额%1"_s.arg(k));
    return columns;
  };
  const struct {
    const char* name;
    QList<QPair<QString, QString>> columns;
  } cases[] = {
      {"portrait", withCodes(1, 3)},
      {"landscape", withCodes(2, 5)},
      {"crowded", withCodes(3, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = goodsLines(c.columns, 12);
    ReportDescriptor d;
    d.title = u"明细表"_s;
    for (int i = 0; i < c.columns.size(); ++i) {
      const bool amount = c.columns[i].first.startsWith(u"je"_s);
      d.columns << ReportColumn{.field = c.columns[i].first, .caption = c.columns[i].second,
                                .width = amount ? 80 : 100, .format = amount ? u"#,##0.00"_s : QString(),
                                .sum = amount};
    }
    measureValues(d.columns, *rows);
    const PreparedReport printed = prepareReport(defaultLayout(d), rows.get());
    int wrapped = 0;
    for (const PreparedPage& page : printed.pages) {
      for (const PlacedObject& p : page.objects) {
        if (p.object.field != u"spmc"_s && p.object.field != u"spgg"_s) continue;
        ReportObject probe = p.object;
        // Two lines at 7.5 pt and more, at 7 pt as many as three before a
        // column leaves for a further sheet.
        const QString most = probe.font.size >= 7.5 ? u"字\n字"_s : u"字\n字\n字"_s;
        EXPECT_LE(textHeightMm(probe, p.text), textHeightMm(probe, most) + 0.01)
            << p.text.toStdString() << " at " << probe.font.size << " pt";
        wrapped += textHeightMm(probe, p.text) > textHeightMm(probe, u"字"_s) + 0.01;
      }
    }
    // Crowded, the names go to a further sheet rather than wrap past three
    // lines, and take the width they need there.
    if (std::string_view(c.name) == "landscape") {
      EXPECT_GT(wrapped, 0);
    }
  }
}

// A text with spaces wraps at its spaces: a short word never breaks, a long
// run of Chinese goes on to the line's end; a caption's words likewise.
TEST(FittedLayoutTest, TextWithSpacesBreaksAtItsSpaces) {
  const struct {
    QString text;
    double chars;  // the cell's inner width, in Chinese characters of 9 pt
    QStringList lines;
  } cases[] = {
      {u"紧固件 标准件"_s, 5, {u"紧固件"_s, u"标准件"_s}},
      {u"紧固件 标准件"_s, 4, {u"紧固件"_s, u"标准件"_s}},
      {u"黄铜 H62 内六角圆柱头 螺钉 12.9级"_s, 9, {u"黄铜 H62 内六角圆"_s, u"柱头 螺钉 12.9级"_s}},
      {u"M12×80 每盒200只 GB 5789-86"_s, 9, {u"M12×80 每盒200只"_s, u"GB 5789-86"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ReportObject o;
    o.kind = ObjectKind::Field;
    o.font.size = 9;
    o.wordWrap = true;
    o.stretch = true;
    o.rect = QRectF(0, 0, textWidthMm(o.font, QString(static_cast<int>(c.chars), QChar(0x56FD))), 5);
    const double line = textHeightMm(o, u"字"_s);
    QStringList lines;
    for (QString rest = c.text; !rest.isEmpty() && lines.size() < 10;) {
      const auto [head, tail] = splitTextAt(o, rest, line, true);
      lines << head;
      rest = tail;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(textHeightMm(o, c.text), textHeightMm(o, QStringList(c.lines.size(), u"字"_s).join(u'\n')), 0.01);
  }
}

// A name wrapped at any width never begins a line with a closing bracket or
// a closing mark: the character before it goes down with it, and nothing
// of the name is lost.
TEST(FittedLayoutTest, NoLineBeginsWithAClosingBracketOrMark) {
  const QString closing = u"，。、；：？！）》」』】〕〉］｝”’),.;:!?]}"_s;
  const QStringList names{u"上海（浦东）张江精密机械进出口有限公司 外贸部"_s,
                          u"宁波市北仑区（保税区）恒通紧固件有限公司"_s,
                          u"意大利 Milano 精密五金制品股份公司（华东）"_s,
                          u"《五金手册》所列标准件，含螺栓、螺母；垫圈！"_s,
                          u"杭州 Hangzhou (Xiaoshan) Fasteners, Ltd. 一部"_s};
  for (const QString& name : names) {
    for (int chars = 2; chars <= 14; ++chars) {
      SCOPED_TRACE((name + u" in "_s + QString::number(chars) + u" characters"_s).toStdString());
      ReportObject o;
      o.kind = ObjectKind::Field;
      o.font.size = 7.5;
      o.wordWrap = true;
      o.stretch = true;
      o.rect = QRectF(0, 0, textWidthMm(o.font, QString(chars, QChar(0x56FD))), 5);
      const double line = textHeightMm(o, u"字"_s);
      QStringList lines;
      for (QString rest = name; !rest.isEmpty() && lines.size() < 40;) {
        const auto [head, tail] = splitTextAt(o, rest, line, true);
        lines << head;
        rest = tail;
      }
      for (const QString& l : lines) {
        ASSERT_FALSE(l.isEmpty());
        EXPECT_FALSE(closing.contains(l.front())) << l.toStdString();
      }
      EXPECT_EQ(lines.join(QString()).remove(u' '), QString(name).remove(u' '));
    }
  }
}

// Columns too many for the paper even with names on four lines: every sheet
// carries the title and the conditions, is led by the key columns (the
// first and the row's names), and the figures stay beside them on the first.
TEST(FittedLayoutTest, SheetsAcrossCarryTitleConditionsAndTheRowsKeyColumns) {
  ReportDescriptor d;
  d.title = u"明细表"_s;
  d.conditions = true;
  const QList<Kind> kinds{Kind::Code, Kind::Name, Kind::Name, Kind::Name, Kind::Name, Kind::Name, Kind::Name,
                          Kind::Code, Kind::Code, Kind::Code, Kind::Code, Kind::Code, Kind::Code, Kind::Price,
                          Kind::Price, Kind::Price, Kind::Amount, Kind::Amount, Kind::Amount, Kind::Amount, Kind::Amount};
  for (int i = 0; i < kinds.size(); ++i) d.columns << column(kinds[i], i);
  d.columns[1].key = true;  // the partner's name
  const ReportLayout layout = defaultLayout(d);
  auto rows = std::make_unique<QStandardItemModel>(3, static_cast<int>(d.columns.size()));
  for (int c = 0; c < d.columns.size(); ++c) {
    rows->setHeaderData(c, Qt::Horizontal, d.columns[c].field, data::kFieldNameRole);
    for (int r = 0; r < 3; ++r) {
      auto* item = new QStandardItem(d.columns[c].longest);
      item->setData(d.columns[c].format.isEmpty() ? QVariant(d.columns[c].longest) : QVariant(98765.43), data::kRawValueRole);
      rows->setItem(r, c, item);
    }
  }
  const QString conditions = u"查询条件: 出货日期: 2026-12-01 至 2026-12-31"_s;
  const PreparedReport printed = prepareReport(layout, rows.get(), {{kConditionsObject, conditions}});
  ASSERT_GE(printed.pages.size(), 2);
  for (int n = 0; n < printed.pages.size(); ++n) {
    SCOPED_TRACE(n + 1);
    const QStringList texts = printed.pages[n].texts();
    EXPECT_TRUE(texts.contains(u"明细表"_s));
    EXPECT_TRUE(texts.contains(conditions));
    QStringList fields;
    for (const PlacedObject& p : printed.pages[n].objects) {
      if (!p.object.field.isEmpty() && !fields.contains(p.object.field)) fields << p.object.field;
    }
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(fields.mid(0, 2), (QStringList{u"f0"_s, u"f1"_s}));
    // Each sheet holds more than the key columns.
    if (n == 0) {
      for (int i = 16; i < kinds.size(); ++i) EXPECT_TRUE(fields.contains(u"f%1"_s.arg(i))) << i;
    }
  }
}

}  // namespace
}  // namespace sd::report

namespace sd::report {
namespace {

// Which values print whole: codes and numbers, also a telephone number
// written in groups; names, addresses and notes with spaces or Chinese wrap.
TEST(FittedLayoutTest, CodesAndGroupedNumbersPrintWholeNamesWrap) {
  const struct {
    const char* field;
    const char* value;
    bool whole;
  } cases[] = {
      {"spbh", "WJ-M12-304-0001", true},        {"dh", "0571 8765 4321", true},
      {"cz", "+86-21 5888 6666", true},         {"shouji", "(021) 6234-5678", true},
      {"dz", "浦东新区 张江路 88 号", false},   {"spgg", "M12 x 80 304", false},
      {"bz", "Box of 20", false},
  };
  QStandardItemModel model(1, int(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    model.setHeaderData(i, Qt::Horizontal, QString::fromLatin1(cases[i].field), data::kFieldNameRole);
    model.setHeaderData(i, Qt::Horizontal, QString::fromLatin1(cases[i].field), Qt::DisplayRole);
    model.setItem(0, i, new QStandardItem(QString::fromUtf8(cases[i].value)));
  }
  QList<ReportColumn> columns = columnsFromModel(model);
  measureValues(columns, model);
  ASSERT_EQ(columns.size(), qsizetype(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(columns[i].whole, cases[i].whole) << cases[i].value;
}

}  // namespace
}  // namespace sd::report
