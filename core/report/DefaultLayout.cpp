#include "core/report/DefaultLayout.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "core/data/FieldRoles.h"
#include "core/report/NumberFormat.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportData.h"

namespace sd::report {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr double kMmPerPixel = 25.4 / 96;
const QColor kHeaderFill(0xED, 0xED, 0xED);
const QColor kGrey(0x55, 0x55, 0x55);
constexpr double kRule = 0.25;  // mm, the table's lines

ReportObject text(const QRectF& rect, const QString& content, double size = 9, bool bold = false,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  ReportObject o;
  o.kind = ObjectKind::Text;
  o.rect = rect;
  o.text = content;
  o.font.size = size;
  o.font.bold = bold;
  o.alignment = alignment;
  return o;
}

ReportObject cell(const QRectF& rect, const QString& content, double size, bool bold, Qt::Alignment alignment) {
  ReportObject o = text(rect, content, size, bold, alignment);
  o.frame = FrameAll;
  o.frameWidth = kRule;
  return o;
}

ReportObject named(const QString& name, const QRectF& rect, double size, bool bold, Qt::Alignment alignment) {
  ReportObject o = text(rect, QString(), size, bold, alignment);
  o.name = name;
  return o;
}

bool numeric(const ReportColumn& c) { return c.sum || !c.format.isEmpty(); }

QString topCaption(const ReportColumn& c) { return c.caption.section(QLatin1Char('|'), 0, 0); }
QString bottomCaption(const ReportColumn& c) {
  return c.caption.contains(QLatin1Char('|')) ? c.caption.section(QLatin1Char('|'), 1) : QString();
}

struct Geometry {
  QList<ReportColumn> columns;  // the columns sheet by sheet, each further sheet led by the first column
  QList<double> x;  // left edge of each column, from the first sheet's left edge
  QList<double> w;  // width of each column
  QList<int> sheet;  // the sheet of each column
  double fontSize = 9;
  double rowHeight = 6;
};

constexpr double kPortraitSqueeze = 1.15;  // portrait while the columns shrink by no more than this
constexpr double kSmallestScale = 0.6;  // share of its grid width a column keeps at least
const FontSpec kCaptionFont{QString(), 9, true};

// The narrowest a column may be and still be read: its caption (the lower
// one of a two-level caption) on one line in the header's largest font, and
// kSmallestScale of its grid width.
double readableWidth(const ReportColumn& c, double natural) {
  const QString caption = bottomCaption(c).isEmpty() ? c.caption : bottomCaption(c);
  return qMax(natural * kSmallestScale, textWidthMm(kCaptionFont, caption) + 0.5);
}

// Gives each column its share of `width` in proportion to its grid width, but
// no less than its readable width; the sum of those must not exceed `width`.
QList<double> spread(const QList<double>& natural, const QList<double>& readable, double width) {
  double least = 0;
  for (double r : readable) least += r;
  if (least > width) {  // a single column wider than the paper
    QList<double> w;
    for (double r : readable) w << r * width / least;
    return w;
  }
  QList<double> w(natural.size(), 0.0);
  QList<bool> fixed(natural.size(), false);
  for (bool changed = true; changed;) {
    changed = false;
    double free = width;
    double share = 0;
    for (int i = 0; i < natural.size(); ++i) {
      if (fixed[i]) free -= readable[i];
      else share += natural[i];
    }
    for (int i = 0; i < natural.size(); ++i) {
      w[i] = fixed[i] ? readable[i] : (share > 0 ? natural[i] * free / share : 0);
      if (!fixed[i] && w[i] < readable[i]) {
        fixed[i] = true;
        changed = true;
      }
    }
  }
  return w;
}

// Chooses the orientation and spreads the columns over the width: portrait
// when every column fits there at a readable width with little squeezing,
// else landscape with the leading columns that fit there on the first sheet
// and the others on further sheets across, each led by the first column
// again. A sheet is filled to the width, the last one only when its columns
// need it.
Geometry fitColumns(const QList<ReportColumn>& columns, PageSetup& page, std::optional<bool> landscape) {
  QList<double> natural;
  QList<double> readable;
  double total = 0;
  double totalReadable = 0;
  for (const ReportColumn& c : columns) {
    natural << qMax(c.width, 20) * kMmPerPixel;
    readable << readableWidth(c, natural.last());
    total += natural.last();
    totalReadable += readable.last();
  }
  page.landscape = false;
  const double portrait = page.contentRect().width();
  if (total > portrait * kPortraitSqueeze || totalReadable > portrait) page.landscape = true;
  if (landscape) page.landscape = *landscape;
  const double width = page.contentRect().width();
  Geometry g;
  double smallestScale = 1;
  for (int next = 0, sheet = 0; next < columns.size(); ++sheet) {
    QList<int> kept;
    double used = 0;
    if (sheet > 0) {
      kept << 0;
      used = readable[0];
    }
    const qsizetype leading = kept.size();
    while (next < columns.size() && (kept.size() == leading || used + readable[next] <= width)) {
      used += readable[next];
      kept << next++;
    }
    QList<double> keptNatural;
    QList<double> keptReadable;
    QList<double> unstretched;  // the grid width, or the readable one when that is wider
    double keptTotal = 0;
    double unstretchedTotal = 0;
    for (int i : kept) {
      keptNatural << natural[i];
      keptReadable << readable[i];
      unstretched << qMax(natural[i], readable[i]);
      keptTotal += natural[i];
      unstretchedTotal += unstretched.last();
    }
    const bool lastOfSeveral = next >= columns.size() && sheet > 0;
    const QList<double> w = lastOfSeveral && unstretchedTotal <= width ? unstretched
                                                                      : spread(keptNatural, keptReadable, width);
    if (keptTotal > 0) smallestScale = std::min(smallestScale, width / keptTotal);
    double x = sheet * width;
    for (int k = 0; k < kept.size(); ++k) {
      g.columns << columns[kept[k]];
      g.x << x;
      g.w << w[k];
      g.sheet << sheet;
      x += w[k];
    }
  }
  if (smallestScale < kSmallestScale)
    g.fontSize = 7;
  else if (smallestScale < 0.8)
    g.fontSize = 8;
  return g;
}

constexpr double kLargestFont = 9;
constexpr double kSmallestFont = 7;  // the smallest a report prints in and stays legible
constexpr double kWholeFont = 8;     // the smallest font names are kept on one line in
constexpr int kMostLines = 3;        // the most lines a name wraps to before a column moves to a further sheet
constexpr int kMostWrapped = 3;      // the most it wraps to rather than a further sheet adds a column or two

bool measured(const QList<ReportColumn>& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return !c.longest.isEmpty(); });
}

bool wraps(const ReportColumn& c) { return !c.whole && !numeric(c); }

// The narrowest width at which `text` in `font` takes no more than `lines`
// lines, as the table's cells break it: at its words.
double wrappedWidth(const FontSpec& font, const QString& text, int lines) {
  return lines <= 1 ? textWidthMm(font, text) : wordWrapWidthMm(font, text, lines);
}

// The words a caption is made of, as far as a column's caption can break
// between them: a caption of Chinese has no spaces, so it breaks only before
// or after one of these (the things a column holds and what they are of).
const QStringList& captionWords() {
  static const QStringList words{
      u"金额"_s, u"数量"_s, u"单价"_s, u"价格"_s, u"名称"_s, u"编号"_s, u"日期"_s, u"规格"_s, u"单位"_s,
      u"类别"_s, u"分类"_s, u"库存"_s, u"成本"_s, u"利润"_s, u"毛利"_s, u"比例"_s, u"仓库"_s, u"商品"_s,
      u"客户"_s, u"供应商"_s, u"往来"_s, u"地址"_s, u"电话"_s, u"手机"_s, u"传真"_s, u"备注"_s, u"折扣"_s,
      u"税率"_s, u"税额"_s, u"含税"_s, u"不含税"_s, u"本位币"_s, u"出货"_s, u"进货"_s, u"退货"_s, u"换货"_s,
      u"已收"_s, u"未收"_s, u"应收"_s, u"已付"_s, u"未付"_s, u"应付"_s, u"收款"_s, u"付款"_s, u"本次"_s,
      u"转为"_s, u"打印"_s, u"部门"_s, u"业务员"_s, u"经办人"_s, u"联系人"_s, u"单据"_s, u"订单"_s, u"订金"_s,
      u"预收"_s, u"预付"_s, u"余额"_s, u"合计"_s, u"小计"_s, u"总额"_s, u"平均"_s, u"期初"_s, u"期末"_s,
      u"入库"_s, u"出库"_s, u"调入"_s, u"调出"_s, u"盘点"_s, u"盈亏"_s, u"差异"_s, u"条形码"_s, u"账户"_s,
      u"帐户"_s, u"方式"_s, u"期限"_s, u"状态"_s, u"审核"_s, u"作废"_s, u"完成"_s, u"执行"_s, u"销售"_s,
      u"采购"_s, u"借入"_s, u"借出"_s, u"归还"_s, u"领料"_s, u"生产"_s, u"加工"_s, u"组装"_s, u"拆卸"_s,
      u"上限"_s, u"下限"_s, u"次数"_s, u"时间"_s, u"原因"_s, u"类型"_s, u"性质"_s, u"地区"_s, u"行业"_s,
      u"来源"_s, u"邮编"_s, u"网址"_s, u"开户行"_s, u"帐号"_s, u"账号"_s, u"币种"_s, u"汇率"_s, u"批号"_s};
  return words;
}

constexpr qsizetype kShortCaption = 4;  // a caption of this many characters or fewer never breaks

// The ways a caption may be set on two lines, each line at least two
// characters: after a space or a slash, before a bracket, between letters
// or digits and Chinese, and before or after one of captionWords(); never
// a caption of kShortCaption characters or fewer.
QList<QPair<QString, QString>> captionBreaks(const QString& caption) {
  QList<QPair<QString, QString>> breaks;
  if (caption.size() <= kShortCaption) return breaks;
  const auto wide = [](QChar ch) { return ch.unicode() >= 0x2E80; };
  for (qsizetype i = 2; i + 2 <= caption.size(); ++i) {
    const QChar before = caption[i - 1];
    const QChar at = caption[i];
    bool sensible = before == u' ' || at == u' ' || before == u'/' || at == u'(' || at == u'\uFF08' ||
                    (wide(before) != wide(at) && before.isLetterOrNumber() && at.isLetterOrNumber());
    for (const QString& w : captionWords()) {
      if (sensible) break;
      sensible = caption.mid(i, w.size()) == w || (i >= w.size() && caption.mid(i - w.size(), w.size()) == w);
    }
    if (!sensible) continue;
    const QString head = caption.left(i).trimmed();
    const QString tail = caption.mid(i).trimmed();
    if (head.size() >= 2 && tail.size() >= 2 && !breaks.contains(qMakePair(head, tail))) breaks << qMakePair(head, tail);
  }
  return breaks;
}

// The caption as its header cell prints it at `width`: on one line where it
// fits, else on the two lines of its narrowest sensible break (the later
// one of equals), else on one line (the cell then sets it smaller).
QString setCaption(const QString& caption, const FontSpec& font, double width) {
  if (textWidthMm(font, caption) <= width) return caption;
  QString best = caption;
  double narrowest = textWidthMm(font, caption);
  for (const auto& [head, tail] : captionBreaks(caption)) {
    const double w = qMax(textWidthMm(font, head), textWidthMm(font, tail));
    if (w <= narrowest) {
      narrowest = w;
      best = head + QLatin1Char('\n') + tail;
    }
  }
  return best;
}

// The narrowest width at which a caption prints whole: on one line, or on
// two at a sensible break where `lines` allows two.
double captionWidthMm(const FontSpec& font, const QString& caption, int lines) {
  double width = textWidthMm(font, caption);
  if (lines < 2) return width;
  for (const auto& [head, tail] : captionBreaks(caption)) {
    width = qMin(width, qMax(textWidthMm(font, head), textWidthMm(font, tail)));
  }
  return width;
}

// The width a column needs at `size`: its caption (the lower one of two) in
// bold and its widest value, each on one line or, when the names wrap to
// `lines` lines, the caption on up to two at a sensible break and a value
// that may wrap (a name, a note) on up to `lines`, yet no narrower than four
// characters of it, so that a person's name stays whole.
double neededWidth(const ReportColumn& c, double size, int lines) {
  const QString caption = bottomCaption(c).isEmpty() ? c.caption : bottomCaption(c);
  const double captionWidth = captionWidthMm(FontSpec{QString(), size, true}, caption, lines) + 0.5;
  const FontSpec font{QString(), size, numeric(c)};
  double value = textWidthMm(font, c.longest);
  if (wraps(c) && lines > 1) {
    double words = wrappedWidth(font, c.longest, lines);
    for (const QString& v : c.longValues) words = qMax(words, wrappedWidth(font, v, lines));
    value = qMax(words, qMin(value, textWidthMm(font, QStringLiteral("国国国国"))));
    if (!c.longestNumber.isEmpty()) value = qMax(value, textWidthMm(font, c.longestNumber));
  }
  return qMax(captionWidth, value + 0.5);
}

double sum(const QList<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

// Whether a column stays on the first sheet and leads every further one:
// the first column and those that name the row.
bool keyColumn(const QList<ReportColumn>& columns, int i) { return i == 0 || columns[i].key; }

// Which columns go to further sheets when the paper's width cannot hold them
// all: the least important first, and never a key column (keyColumn), a
// summed one (a quantity, an amount, a value: the report's key figures)
// nor the currency of the amounts. Names and notes matter least, then
// codes and dates, then prices and other numbers; among equals the later
// column goes first. Each further sheet repeats the key columns: what they
// take there is counted.
bool mayLeaveFirstSheet(const QList<ReportColumn>& columns, int i) {
  return !columns[i].sum && !columns[i].isCurrency && !keyColumn(columns, i);
}

QList<bool> movedAside(const QList<ReportColumn>& columns, const QList<double>& need, double width) {
  QList<bool> moved(columns.size(), false);
  const auto rank = [](const ReportColumn& c) { return numeric(c) ? 2 : c.whole ? 1 : 0; };
  QList<int> order;
  for (int i = 1; i < columns.size(); ++i) {
    if (mayLeaveFirstSheet(columns, i)) order << i;
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return rank(columns[a]) != rank(columns[b]) ? rank(columns[a]) < rank(columns[b]) : a > b;
  });
  double used = sum(need);
  for (int i : order) {
    if (used <= width) break;
    moved[i] = true;
    used -= need[i];
  }
  return moved;
}

// Fits columns of known values: portrait when they fit there at 7.5 pt or
// more, else landscape, in the largest font that fits, every value on one
// line when that fits at 8 pt or more and else with names and notes wrapping
// to two lines (three at 7 pt on landscape paper); each column gets what it
// needs and a share of the room left in proportion to its grid width. When
// even that is too wide, the least important columns go on further sheets,
// each led by the first column again; the key figures stay on the first.
Geometry fitValues(const QList<ReportColumn>& columns, PageSetup& page, std::optional<bool> landscape,
                   double largest = kLargestFont) {
  // The widths at `size` with names on `lines` lines; on the most lines
  // only the names that gain most by them take them, the others one line
  // fewer, until the columns fit `width`.
  const auto needs = [&columns](double size, int lines, double width) {
    QList<double> w;
    for (const ReportColumn& c : columns) w << neededWidth(c, size, lines < kMostLines ? lines : lines - 1);
    if (lines < kMostLines || sum(w) <= width) return w;
    QList<QPair<double, int>> gains;
    for (int i = 0; i < columns.size(); ++i) {
      if (wraps(columns[i])) gains << qMakePair(w[i] - neededWidth(columns[i], size, lines), i);
    }
    std::sort(gains.begin(), gains.end(), std::greater<>());
    for (const auto& [gain, i] : gains) {
      if (sum(w) <= width || gain <= 0) break;
      w[i] -= gain;
    }
    return w;
  };
  struct Attempt {
    bool landscape;
    int lines;
    double largest;
    double smallest;
  };
  static const Attempt kAttempts[] = {{false, 1, kLargestFont, kWholeFont},
                                      {false, 2, kLargestFont, 7.5},
                                      {true, 1, kLargestFont, kWholeFont},
                                      {true, 2, kLargestFont, kSmallestFont},
                                      {true, 3, kSmallestFont, kSmallestFont},
                                      {true, kMostLines, kSmallestFont, kSmallestFont}};
  double size = 0;
  int lines = kMostLines;
  for (const Attempt& a : kAttempts) {
    if (landscape && a.landscape != *landscape) continue;
    page.landscape = a.landscape;
    const double width = page.contentRect().width();
    // Below the largest font asked for, values on one line are tried in it too.
    const double top = qMin(a.largest, largest);
    for (double s = top; size == 0 && s >= qMin(a.smallest, top) - 0.01; s -= 0.5) {
      if (sum(needs(s, a.lines, width)) <= width) size = s;
    }
    if (size > 0) {
      lines = a.lines;
      break;
    }
  }
  const double width = page.contentRect().width();
  Geometry g;
  g.fontSize = size == 0 ? kSmallestFont : size;
  g.rowHeight = qMax(4.5, g.fontSize * 0.62);
  QList<double> need;
  QList<QList<int>> sheets;
  // Places the columns with names on `withLines` lines: the first sheet's
  // columns, then the others in their order on further sheets, each led by
  // the first sheet's key columns again, so that every sheet tells whose its
  // rows' values are. With `balanced`, the columns that may leave the first
  // sheet do so, least needed first, until the sheets hold about as much of
  // their own each. Answers whether a further sheet holds less of its own
  // than the key columns it repeats.
  const auto arrange = [&](int withLines, bool balanced) {
    need = needs(g.fontSize, withLines, width);
    QList<bool> moved = movedAside(columns, need, width);
    sheets = {{}};
    double firstUsed = 0;
    for (int i = 0; i < columns.size(); ++i) {
      if (moved[i]) continue;
      // Key figures too many for one sheet follow on the next.
      if (!sheets[0].isEmpty() && firstUsed + need[i] > width) {
        moved[i] = true;
        continue;
      }
      sheets[0] << i;
      firstUsed += need[i];
    }
    QList<int> leading;
    double leadingUsed = 0;
    for (int i : std::as_const(sheets[0])) {
      if (!keyColumn(columns, i) || (!leading.isEmpty() && leadingUsed + need[i] > width / 2)) continue;
      leading << i;
      leadingUsed += need[i];
    }
    // The currency of the rows leads, after the key columns, every further
    // sheet that prints a price or an amount in it.
    int currency = -1;
    for (int i : std::as_const(sheets[0])) {
      if (columns[i].isCurrency && !leading.contains(i)) currency = i;
    }
    const auto ofCurrency = [&](int i) { return currency >= 0 && columns[i].ofRowCurrency; };
    const auto roomAside = [&] {
      bool currencyAside = false;
      for (int i = 0; i < columns.size(); ++i) currencyAside = currencyAside || (moved[i] && ofCurrency(i));
      return qMax(1.0, width - leadingUsed - (currencyAside ? need[currency] : 0));
    };
    double room = roomAside();
    double asideUsed = 0;
    for (int i = 0; i < columns.size(); ++i) asideUsed += moved[i] ? need[i] : 0;
    if (balanced && asideUsed > 0) {
      const double own = firstUsed - leadingUsed;
      const int count = 1 + qMax(1, static_cast<int>(std::ceil(asideUsed / room - 1e-9)));
      const double target = (own + asideUsed) / count;
      QList<bool> keep(columns.size(), true);
      for (int i = 0; i < columns.size(); ++i) keep[i] = moved[i] || leading.contains(i);
      // Least needed first, as movedAside orders them.
      QList<int> order;
      for (int i = columns.size() - 1; i > 0; --i) {
        if (mayLeaveFirstSheet(columns, i) && !keep[i]) order << i;
      }
      const auto rank = [&](int i) { return numeric(columns[i]) ? 2 : columns[i].whole ? 1 : 0; };
      std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return rank(x) < rank(y); });
      double first = own;
      for (int i : std::as_const(order)) {
        if (first - need[i] / 2 < target) continue;
        moved[i] = true;
        sheets[0].removeAll(i);
        first -= need[i];
        asideUsed += need[i];
      }
    }
    room = roomAside();
    const int further = asideUsed <= 0 ? 0 : qMax(1, static_cast<int>(std::ceil(asideUsed / room - 1e-9)));
    const double share = asideUsed / qMax(1, further);
    for (int i = 0; i < columns.size(); ++i) {
      if (!moved[i]) continue;
      double used = 0;
      for (qsizetype k = leading.size(); k < sheets.last().size(); ++k) used += need[sheets.last()[k]];
      if (sheets.size() == 1 || (used > 0 && (used + need[i] > room || used >= share - 0.01))) sheets << leading;
      sheets.last() << i;
    }
    for (qsizetype sheet = 1; sheet < sheets.size(); ++sheet) {
      if (std::any_of(sheets[sheet].begin(), sheets[sheet].end(), ofCurrency)) {
        sheets[sheet].insert(leading.size(), currency);
      }
    }
    bool sparse = false;
    for (qsizetype sheet = 1; sheet < sheets.size(); ++sheet) {
      double own = 0;
      for (qsizetype k = leading.size(); k < sheets[sheet].size(); ++k) {
        if (sheets[sheet][k] != currency) own += need[sheets[sheet][k]];
      }
      sparse = sparse || own < leadingUsed;
    }
    return sparse;
  };
  // A further sheet is worth its paper only where it holds at least as
  // much of its own as the key columns it repeats: rather than add a column
  // or two there, the names wrap a line more (up to kMostWrapped lines) so
  // that those columns stay on the sheet of their row; where even that
  // leaves too little for a further sheet, the columns that may leave the
  // first sheet share the sheets evenly with it.
  if (arrange(lines, false)) {
    int more = lines + 1;
    while (more <= kMostWrapped && arrange(more, false)) ++more;
    if (more <= kMostWrapped) {
      lines = more;
    } else {
      arrange(lines, true);
    }
  }
  for (int sheet = 0; sheet < sheets.size(); ++sheet) {
    const QList<int>& kept = sheets[sheet];
    QList<double> w;
    double grid = 0;
    for (int i : kept) {
      w << need[i];
      grid += qMax(columns[i].width, 20);
    }
    const bool lastOfSeveral = sheet > 0 && sheet == sheets.size() - 1;
    double spare = qMax(0.0, width - sum(w));
    // The room left goes first to the names that wrap (on the last of
    // several sheets too), a line fewer at a
    // time for all of them, so that the rows take fewer lines; where it is
    // too little for that, to the names in proportion to what they lack.
    // What they do not need goes to them too, in proportion to their grid
    // widths: codes, numbers and dates print whole and need no more; only
    // a sheet without names shares it among all its columns alike.
    for (int target = lines - 1; target >= 1 && spare > 0; --target) {
      QList<QPair<double, int>> costs;
      double total = 0;
      for (int k = 0; k < kept.size(); ++k) {
        if (!wraps(columns[kept[k]])) continue;
        const double more = neededWidth(columns[kept[k]], g.fontSize, target) - w[k];
        if (more <= 0) continue;
        costs << qMakePair(more, k);
        total += more;
      }
      const double share = qMin(1.0, spare / qMax(total, 0.001));
      for (const auto& [more, k] : costs) w[k] += more * share;
      spare -= total * share;
      if (share < 1) break;
    }
    // The last of several sheets is as wide as its columns need.
    if (lastOfSeveral) spare = 0;
    double names = 0;
    for (int i : kept) names += wraps(columns[i]) ? qMax(columns[i].width, 20) : 0;
    double x = sheet * width;
    for (int k = 0; k < kept.size(); ++k) {
      const int i = kept[k];
      if (names > 0) {
        if (wraps(columns[i])) w[k] += spare * qMax(columns[i].width, 20) / names;
      } else {
        w[k] += spare * qMax(columns[i].width, 20) / grid;
      }
      g.columns << columns[i];
      g.x << x;
      g.w << w[k];
      g.sheet << sheet;
      x += w[k];
    }
  }
  return g;
}

Band titleBand(const ReportDescriptor& d, double width) {
  Band band;
  band.type = BandType::ReportTitle;
  double y = 0;
  if (d.companyName) {
    band.objects << named(kCompanyNameObject, QRectF(0, y, width, 7), 13, true, Qt::AlignCenter);
    y += 7.5;
  }
  band.objects << text(QRectF(0, y, width, 9), d.title, 16, true, Qt::AlignCenter);
  y += 9;
  ReportObject rule;
  rule.kind = ObjectKind::Line;
  rule.rect = QRectF(width / 2 - 30, y + 0.3, 60, 0);
  rule.frameWidth = 0.35;
  band.objects << rule;
  y += 2.5;
  if (d.conditions) {
    ReportObject conditions = named(kConditionsObject, QRectF(0, y, width, 5.5), 9, false, Qt::AlignCenter);
    conditions.wordWrap = true;
    conditions.stretch = true;
    band.objects << conditions;
    y += 5.5;
  }
  const int perRow = width > 230 ? 4 : 3;
  const double cellWidth = width / perRow;
  int row = 0;
  int place = 0;
  for (const HeaderField& f : d.headerFields) {
    const QString caption = f.caption + QStringLiteral("：");
    const double needed = textWidthMm(FontSpec{QString(), 9, false}, caption + f.value) + 1;
    const int places = f.value.isEmpty() ? 1 : qBound(1, static_cast<int>(std::ceil(needed / cellWidth)), perRow);
    if (place + places > perRow) {
      ++row;
      place = 0;
    }
    const QRectF rect(place * cellWidth, y + row * 5.5, places * cellWidth, 5.5);
    band.objects << text(rect, caption + QLatin1Char('[') + f.name + QLatin1Char(']'));
    place += places;
  }
  if (!d.headerFields.isEmpty()) y += (row + 1) * 5.5;
  band.height = y + 2;
  return band;
}

// The line of the header fields a further page repeats, from `y`: each
// field after the other as wide as its known value needs, in 9 pt or down to
// 7 pt where they take more than the width; fields of values not known yet
// share the width alike.
QList<ReportObject> repeatedFieldsLine(const ReportDescriptor& d, double y, double width) {
  QList<const HeaderField*> fields;
  for (const QString& name : d.pageHeaderFields) {
    for (const HeaderField& f : d.headerFields) {
      if (f.name == name) fields << &f;
    }
  }
  if (fields.isEmpty()) return {};
  constexpr double kGap = 6;
  const bool known = std::all_of(fields.cbegin(), fields.cend(), [](const HeaderField* f) { return !f->value.isEmpty(); });
  double size = 9;
  QList<double> widths;
  for (;; size -= 0.5) {
    widths.clear();
    for (const HeaderField* f : fields) {
      widths << (known ? textWidthMm(FontSpec{QString(), size, false}, f->caption + QStringLiteral("：") + f->value) + kGap
                       : width / fields.size());
    }
    if (!known || sum(widths) <= width || size <= 7) break;
  }
  QList<ReportObject> objects;
  double x = 0;
  for (qsizetype k = 0; k < fields.size(); ++k) {
    const double w = k == fields.size() - 1 ? width - x : qMin(widths[k], width - x);
    objects << text(QRectF(x, y, w, 5.5),
                    fields[k]->caption + QStringLiteral("：[") + fields[k]->name + QLatin1Char(']'), size);
    x += w;
  }
  return objects;
}

Band pageHeaderBand(const ReportDescriptor& d, double width, bool acrossSheets) {
  Band band;
  band.type = BandType::PageHeader;
  band.printOnFirstPage = false;
  band.height = 8;
  const QList<ReportObject> repeated = repeatedFieldsLine(d, 6, width);
  const double rule = repeated.isEmpty() ? 6 : 12;
  band.objects << repeated;
  band.height += rule - 6;
  // A group's further pages carry the conditions too: they may be handed on
  // alone; and so do the pages of a print across several sheets, each of
  // which is read alone.
  if (d.conditions && (d.group.newPage || acrossSheets)) {
    ReportObject conditions = named(kConditionsObject, QRectF(0, rule + 0.5, width, 5), 8, false, Qt::AlignCenter);
    conditions.wordWrap = true;
    conditions.stretch = true;
    band.objects << conditions;
    band.height = rule + 7;
  }
  if (d.companyName) {
    ReportObject company = text(QRectF(0, 0, width / 2, 5.5), QLatin1Char('[') + kCompanyNameObject + QLatin1Char(']'), 8);
    company.color = kGrey;
    band.objects << company;
  }
  ReportObject title = text(QRectF(width / 2, 0, width / 2, 5.5), d.title, 8, false, Qt::AlignRight | Qt::AlignVCenter);
  title.color = kGrey;
  band.objects << title;
  ReportObject line;
  line.kind = ObjectKind::Line;
  line.rect = QRectF(0, rule, width, 0);
  line.color = kGrey;
  band.objects << line;
  return band;
}

Band columnHeaderBand(const QList<ReportColumn>& columns, const Geometry& g) {
  Band band;
  band.type = BandType::ColumnHeader;
  bool twoLevels = false;
  for (const ReportColumn& c : columns) twoLevels = twoLevels || c.caption.contains(QLatin1Char('|'));
  // A caption wider than its column breaks at a sensible place, and the
  // rows grow to hold it.
  const FontSpec font{QString(), g.fontSize, true};
  const auto captionHeight = [&g](const QString& caption, double width) {
    const ReportObject probe = cell(QRectF(0, 0, width, 1), caption, g.fontSize, true, Qt::AlignCenter);
    return textHeightMm(probe, caption);
  };
  const double upper = twoLevels ? 5.5 : 0;
  double lower = twoLevels ? 5.5 : 7;
  for (int i = 0; i < columns.size(); ++i) {
    const QString caption = twoLevels ? bottomCaption(columns.at(i)) : columns.at(i).caption;
    if (!caption.isEmpty()) lower = qMax(lower, captionHeight(setCaption(caption, font, g.w[i]), g.w[i]));
  }
  band.height = upper + lower;
  auto headerCell = [&](const QRectF& rect, const QString& caption) {
    ReportObject o = cell(rect, setCaption(caption, font, rect.width()), g.fontSize, true, Qt::AlignCenter);
    o.fill = kHeaderFill;
    band.objects << o;
  };
  for (int i = 0; i < columns.size();) {
    const ReportColumn& c = columns.at(i);
    if (!twoLevels || bottomCaption(c).isEmpty()) {
      headerCell(QRectF(g.x[i], 0, g.w[i], band.height), c.caption);
      ++i;
      continue;
    }
    // Neighbours sharing the upper caption share one upper cell.
    int end = i;
    double spanWidth = 0;
    while (end < columns.size() && g.sheet[end] == g.sheet[i] && !bottomCaption(columns.at(end)).isEmpty() &&
           topCaption(columns.at(end)) == topCaption(c)) {
      spanWidth += g.w[end];
      ++end;
    }
    headerCell(QRectF(g.x[i], 0, spanWidth, upper), topCaption(c));
    for (int k = i; k < end; ++k) headerCell(QRectF(g.x[k], upper, g.w[k], lower), bottomCaption(columns.at(k)));
    i = end;
  }
  return band;
}

Band masterBand(const QList<ReportColumn>& columns, const Geometry& g, const LeadRows& lead) {
  Band band;
  band.type = BandType::MasterData;
  band.height = g.rowHeight;
  band.onlyWhen = lead.field;
  band.whenEmpty = !lead.field.isEmpty();
  for (int i = 0; i < columns.size(); ++i) {
    const ReportColumn& c = columns.at(i);
    ReportObject o;
    o.kind = ObjectKind::Field;
    o.field = c.field;
    o.format = c.format;
    o.rect = QRectF(g.x[i], 0, g.w[i], band.height);
    o.font.size = g.fontSize;
    o.frame = FrameAll;
    o.frameWidth = kRule;
    if (numeric(c)) {
      o.alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else if (!c.whole) {
      o.wordWrap = true;
      o.stretch = true;
    }
    band.objects << o;
  }
  return band;
}

const QColor kLeadFill(0xF4, 0xF4, 0xF4);
constexpr double kLeastLeadFont = 7.5;  // the smallest font rows step down to for a page of lead rows
constexpr double kLeadGap = 3;  // mm between the values of a lead line

QString leadCaption(const ReportColumn& c) { return QString(c.caption).remove(QLatin1Char('|')) + QStringLiteral("："); }

// Lays "caption：value" of each of `columns` left to right from `y` in lines
// `h` high, a new line where the next does not fit the width; `content`
// gives each one's value, and `after` what follows the widest value of an
// amount in its row's own currency (the currency's name), so that each
// prints whole in the size of the line. Answers the height the lines take.
double leadLine(Band& band, const QList<ReportColumn>& columns, double y, double width, double size, double h,
                bool bold, const std::function<QString(const ReportColumn&)>& content, const QString& after = {}) {
  double x = 0;
  double line = 0;
  for (const ReportColumn& c : columns) {
    const QString value = (c.longest.isEmpty() ? QString(qMax(4, c.width / 8), QLatin1Char('0')) : c.longest) +
                          (c.inCurrency ? after : QString());
    const double w = qMin(width, textWidthMm(FontSpec{QString(), size, true}, leadCaption(c) + value) + 0.5);
    if (x > 0 && x + w > width) {
      x = 0;
      line += h;
    }
    ReportObject o = text(QRectF(x, y + line, w, h), leadCaption(c) + content(c), size, bold);
    o.format = c.format;
    band.objects << o;
    x += w + kLeadGap;
  }
  return columns.isEmpty() ? 0 : line + h;
}

// A row of the lead kind: its values on a shaded line across the table.
Band leadBand(const QList<ReportColumn>& columns, const Geometry& g, double width, const LeadRows& lead) {
  Band band;
  band.type = BandType::MasterData;
  band.onlyWhen = lead.field;
  band.repeat = true;
  ReportObject shade = cell(QRectF(0, 0, width, g.rowHeight), QString(), g.fontSize, false, Qt::AlignLeft);
  shade.fill = kLeadFill;
  band.objects << shade;
  const double h = leadLine(band, columns, 0, width, g.fontSize, g.rowHeight, false,
                            [](const ReportColumn& c) { return QLatin1Char('[') + c.field + QLatin1Char(']'); });
  band.objects.first().rect.setHeight(h);
  band.height = h;
  return band;
}

// The totals of the summed columns from `y`: a row of the table, `label`
// over the columns before the first summed one of each sheet, and under it
// a line of the lead columns' totals. Answers the height they take and sets
// `labelWidth` to the label's width on the first sheet.
double totalRows(Band& band, const Geometry& g, const QList<ReportColumn>& lead, double y, double width,
                 const QString& label, double& labelWidth, const QString& currencyField = {}) {
  const QList<ReportColumn>& columns = g.columns;
  const double top = y;
  bool totals = false;
  const double h = g.rowHeight + 0.5;
  for (int begin = 0; begin < columns.size();) {
    int end = begin;
    int firstSum = -1;
    for (; end < columns.size() && g.sheet[end] == g.sheet[begin]; ++end) {
      if (firstSum < 0 && columns.at(end).sum) firstSum = end;
    }
    if (firstSum >= 0) {
      totals = true;
      const double sheetLeft = g.sheet[begin] * width;
      if (g.sheet[begin] == 0 && firstSum > begin) labelWidth = qMin(g.x[firstSum], width / 4);
      if (firstSum > begin) {
        band.objects << cell(QRectF(sheetLeft, y, g.x[firstSum] - sheetLeft, h), label, g.fontSize, true,
                             Qt::AlignCenter);
      }
      for (int i = firstSum; i < end; ++i) {
        const ReportColumn& c = columns.at(i);
        const QString summed = c.sumOncePer.isEmpty() ? c.field : c.field + QLatin1Char(',') + c.sumOncePer;
        const QString total = c.sum ? QStringLiteral("[SUM(%1)]").arg(summed) : QString();
        band.objects << cell(QRectF(g.x[i], y, g.w[i], h), total, g.fontSize, true, Qt::AlignRight | Qt::AlignVCenter);
      }
    }
    begin = end;
  }
  if (totals) y += h;
  QList<ReportColumn> summed;
  for (const ReportColumn& c : lead) {
    if (c.sum) summed << c;
  }
  // A total in the rows' own currency names it: the line stands apart from
  // the label of its row.
  // The widest name of a currency among the rows, as its column measured it.
  QString currency = QStringLiteral("人民币");
  for (const QList<ReportColumn>* list : {&columns, &lead}) {
    for (const ReportColumn& c : *list) {
      if (!currencyField.isEmpty() && c.field == currencyField && c.longest.trimmed().size() > currency.size()) {
        currency = c.longest.trimmed();
      }
    }
  }
  y += leadLine(
      band, summed, y, width, g.fontSize, g.rowHeight, true,
      [&currencyField](const ReportColumn& c) {
        const QString total = QStringLiteral("[SUM(%1)]").arg(c.sumOncePer.isEmpty() ? c.field
                                                                                       : c.field + QLatin1Char(',') +
                                                                                             c.sumOncePer);
        return c.inCurrency && !currencyField.isEmpty() ? total + QStringLiteral(" [%1]").arg(currencyField) : total;
      },
      currencyField.isEmpty() ? QString() : QLatin1Char(' ') + currency);
  return y - top;
}

// The total row of each sheet: "合计" over the columns before its first
// summed column, then the totals; the amount in words, the operator and
// the print date below on the first sheet.
Band summaryBand(const ReportDescriptor& d, const Geometry& g, const QList<ReportColumn>& lead, double width) {
  Band band;
  band.type = BandType::Summary;
  double labelWidth = qMin(30.0, width / 4);
  const double h = g.rowHeight + 0.5;
  const QString label = d.amountCurrency.isEmpty() ? QStringLiteral("合计")
                                                  : QStringLiteral("合计[%1]").arg(d.amountCurrency);
  double y = d.table ? totalRows(band, g, lead, 0, width, label, labelWidth) : 0;
  if (d.amountInWords) {
    band.objects << cell(QRectF(0, y, labelWidth, h), QStringLiteral("金额大写"), g.fontSize, true, Qt::AlignCenter);
    ReportObject words = named(kAmountInWordsObject, QRectF(labelWidth, y, width - labelWidth, h), g.fontSize + 1,
                               true, Qt::AlignLeft | Qt::AlignVCenter);
    words.frame = FrameAll;
    words.frameWidth = kRule;
    band.objects << words;
    y += h;
  }
  y += 2;
  if (d.operatorName) {
    band.objects << text(QRectF(0, y, 15, 5.5), QStringLiteral("制表人："));
    band.objects << named(kOperatorNameObject, QRectF(14, y, 50, 5.5), 9, false, Qt::AlignLeft | Qt::AlignVCenter);
  }
  band.objects << text(QRectF(width - 70, y, 70, 5.5), QStringLiteral("打印日期：[DATE]"), 9, false,
                       Qt::AlignRight | Qt::AlignVCenter);
  band.height = y + 5.5;
  return band;
}

Band groupHeaderBand(const PrintGroup& group, double width) {
  Band band;
  band.type = BandType::GroupHeader;
  band.groupField = group.field;
  band.newPage = group.newPage;
  band.ownPages = group.newPage;
  band.repeat = true;
  band.height = 7;
  band.objects << text(QRectF(0, 1, width, 6), group.text, 9, true, Qt::AlignLeft | Qt::AlignVCenter);
  return band;
}

// The group's subtotals under its rows, and a little room before the next group.
Band groupFooterBand(const PrintGroup& group, const Geometry& g, const QList<ReportColumn>& lead, double width) {
  Band band;
  band.type = BandType::GroupFooter;
  band.groupField = group.field;
  double labelWidth = 0;
  band.height = totalRows(band, g, lead, 0, width, QStringLiteral("小计"), labelWidth) + 2;
  return band;
}

// The height of the band's row for the longest values of `columns` (its
// cells' fields): a row of names that wrap grows to their lines.
double tallestRow(const Band& band, const QList<ReportColumn>& columns) {
  double height = band.height;
  for (const ReportObject& o : band.objects) {
    if (!o.stretch || o.field.isEmpty()) continue;
    for (const ReportColumn& c : columns) {
      if (c.field != o.field) continue;
      for (const QString& value : QStringList{c.longest} + c.longValues) {
        height = qMax(height, o.rect.top() + textHeightMm(o, value));
      }
    }
  }
  return height;
}

// The columns with only the totals of the amounts in the rows' own
// currency summed (`inCurrency`), or only the others.
QList<ReportColumn> summingOnly(QList<ReportColumn> columns, bool inCurrency) {
  for (ReportColumn& c : columns) c.sum = c.sum && c.inCurrency == inCurrency;
  return columns;
}

Geometry summingOnly(const Geometry& g, bool inCurrency) {
  Geometry kept = g;
  kept.columns = summingOnly(g.columns, inCurrency);
  return kept;
}

// The totals of rows that carry a currency, the label followed by it: over
// rows of one currency a row of every total ("合计 人民币"); over several, a
// row of the totals in the rows' own currency for each currency, then a
// row of the other totals (quantities, base-currency amounts) under the
// plain label. None where no amount in the rows' own currency prints.
QList<Band> currencyTotalBands(BandType type, const QString& groupField, const QString& currencyField,
                               const Geometry& g, const QList<ReportColumn>& lead, double width,
                               const QString& label) {
  const auto inCurrency = [](const ReportColumn& c) { return c.sum && c.inCurrency; };
  if (currencyField.isEmpty() || (std::none_of(g.columns.begin(), g.columns.end(), inCurrency) &&
                                  std::none_of(lead.begin(), lead.end(), inCurrency))) {
    return {};
  }
  const QString named = label + u" ["_s + currencyField + u"]"_s;
  const auto band = [&](ValuesRule rule, const Geometry& summed, const QList<ReportColumn>& leadSummed,
                        const QString& caption) {
    Band b;
    b.type = type;
    b.groupField = groupField;
    b.valuesOf = currencyField;
    b.valuesRule = rule;
    // Where no table row carries the label, it stands on a line of its own.
    double y = 0;
    if (std::none_of(summed.columns.begin(), summed.columns.end(), [](const ReportColumn& c) { return c.sum; })) {
      b.objects << text(QRectF(0, 0, width, g.rowHeight), caption, g.fontSize, true);
      y = g.rowHeight;
    }
    double labelWidth = 0;
    b.height = y + totalRows(b, summed, leadSummed, y, width, caption, labelWidth,
                             rule == ValuesRule::Several ? QString() : currencyField);
    return b;
  };
  return {band(ValuesRule::OneValue, g, lead, named),
          band(ValuesRule::EachOfSeveral, summingOnly(g, true), summingOnly(lead, true), named),
          band(ValuesRule::Several, summingOnly(g, false), summingOnly(lead, false), label)};
}

Band pageFooterBand(double width) {
  Band band;
  band.type = BandType::PageFooter;
  band.height = 7;
  ReportObject o = text(QRectF(0, 1.5, width, 5), QStringLiteral("第 [PAGE] 页 / 共 [PAGES] 页"), 8, false, Qt::AlignCenter);
  o.color = kGrey;
  band.objects << o;
  return band;
}

}  // namespace

ReportLayout defaultLayout(const ReportDescriptor& d) {
  ReportLayout layout;
  layout.page.paper = d.paper;
  if (const QSizeF size = paperSizeMm(d.paper); size.isValid()) layout.page.size = size;
  // The table holds the columns that rows of the lead kind leave to the others.
  QList<ReportColumn> table;
  QList<ReportColumn> lead;
  for (const ReportColumn& c : d.columns) {
    (!d.leadRows.field.isEmpty() && d.leadRows.columns.contains(c.field) ? lead : table) << c;
  }
  Geometry g = measured(table) ? fitValues(table, layout.page, d.landscape) : fitColumns(table, layout.page, d.landscape);
  const double width = layout.page.contentRect().width();
  for (;;) {
    layout.bands.clear();
    layout.bands << titleBand(d, width) << pageHeaderBand(d, width, !g.sheet.isEmpty() && g.sheet.constLast() > 0);
    if (d.table) layout.bands << columnHeaderBand(g.columns, g);
    if (!d.group.field.isEmpty()) layout.bands << groupHeaderBand(d.group, width);
    layout.bands << masterBand(g.columns, g, d.leadRows);
    if (!lead.isEmpty()) layout.bands << leadBand(lead, g, width, d.leadRows);
    // With a currency per row, the totals in rows of their own (the
    // currency's), the 小计 and 合计 bands keeping the room after them and
    // the amount in words, the operator and the date.
    const QList<Band> subtotals = currencyTotalBands(BandType::GroupFooter, d.group.field, d.currencyField, g, lead,
                                                     width, QStringLiteral("小计"));
    const QList<Band> totals =
        currencyTotalBands(BandType::Summary, QString(), d.currencyField, g, lead, width, QStringLiteral("合计"));
    const bool inCurrencies = !subtotals.isEmpty() || !totals.isEmpty();
    Geometry untotalled = g;
    QList<ReportColumn> leadUntotalled = lead;
    if (inCurrencies) {
      for (ReportColumn& c : untotalled.columns) c.sum = false;
      for (ReportColumn& c : leadUntotalled) c.sum = false;
    }
    if (!d.group.field.isEmpty() && d.group.subtotals) {
      layout.bands << subtotals << groupFooterBand(d.group, untotalled, leadUntotalled, width);
    }
    layout.bands << totals << summaryBand(d, untotalled, leadUntotalled, width) << pageFooterBand(width);
    if (lead.isEmpty() || d.leadRows.perPage <= 0 || g.fontSize <= kLeastLeadFont + 0.01) break;
    // The first page holds the title and every band but the page header
    // and the group's footer (a group of a page is the whole print, whose
    // totals the summary prints) besides the rows, each row as tall as its
    // longest values make it; the rows' font steps down, the columns fitted
    // again to it, until it holds as many as asked for.
    double height = 0;
    for (const Band& band : layout.bands) {
      if (band.type == BandType::MasterData) height += d.leadRows.perPage * tallestRow(band, g.columns);
      else if (band.type != BandType::PageHeader && band.type != BandType::GroupFooter) height += band.height;
    }
    if (height <= layout.page.contentRect().height()) break;
    const double size = g.fontSize - 0.5;
    if (measured(table)) {
      g = fitValues(table, layout.page, layout.page.landscape, size);
    } else {
      g.fontSize = size;
    }
    g.fontSize = qMin(g.fontSize, size);
    g.rowHeight = qMax(4.5, g.fontSize * 0.62);
  }
  return layout;
}

namespace {

// Leaves out the measured columns that none of `rowCount` rows fills, so
// that the others have their room on the page. Only a print of these rows
// does so: a layout the operator designs and keeps prints later rows too, so
// it keeps every column.
void leaveOutUnfilled(QList<ReportColumn>& columns, int rowCount) {
  if (rowCount <= 0) return;
  columns.removeIf([](const ReportColumn& c) { return c.longest.trimmed().isEmpty(); });
}

}  // namespace

OwnLayouts ownLayouts(ReportDescriptor descriptor, const QAbstractItemModel* rows) {
  if (!rows) {
    const ReportLayout layout = defaultLayout(descriptor);
    return {layout, layout};
  }
  measureValues(descriptor.columns, *rows);
  OwnLayouts own{defaultLayout(descriptor), {}};
  const qsizetype columns = descriptor.columns.size();
  leaveOutUnfilled(descriptor.columns, rows->rowCount());
  own.printed = descriptor.columns.size() == columns ? own.whole : defaultLayout(descriptor);
  return own;
}

ReportLayout printedLayout(ReportDescriptor descriptor, const QAbstractItemModel* rows) {
  if (rows) {
    measureValues(descriptor.columns, *rows);
    leaveOutUnfilled(descriptor.columns, rows->rowCount());
  }
  return defaultLayout(descriptor);
}

void measureValues(QList<ReportColumn>& columns, const QAbstractItemModel& model) {
  constexpr qsizetype kLongValues = 24;  // values of a wrapping column measured by their words
  const ReportData data(&model);
  // Wide characters count twice, enough to tell the widest value.
  const auto breadth = [](const QString& text) {
    return text.size() + std::count_if(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x2E80; });
  };
  // A code, or a number written in groups ("0571 8765 4321", "+86-139 0000 1111").
  const auto codeLike = [](const QString& text) {
    const bool grouped = std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); }) &&
                         std::all_of(text.begin(), text.end(), [](QChar ch) {
                           return ch.isDigit() || ch == u' ' || ch == u'-' || ch == u'+' || ch == u'(' || ch == u')';
                         });
    return grouped ||
           std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace() || ch.unicode() >= 0x2E80; });
  };
  // A number written in groups within a text ("0532-8765 4321 转 801").
  static const QRegularExpression groupedNumber(QStringLiteral("[+(]?[0-9][-0-9()]*(?: [-0-9()]*[0-9])+"));
  for (ReportColumn& c : columns) {
    const int column = data.column(c.field);
    if (column < 0) continue;
    const QString format = c.format.isEmpty() ? data.columnFormat(column) : c.format;
    bool whole = true;
    double total = 0;
    QString longest;
    QString longestNumber;
    QStringList longValues;  // the longest few, longest first
    for (int row = 0; row < data.rowCount(); ++row) {
      const QVariant value = data.value(row, column);
      const QString shown = c.format.isEmpty() ? data.displayText(row, column) : QString();
      const QString text = shown.isEmpty() ? formatValue(value, format) : shown;
      if (c.sum && isNumeric(value)) total += value.toDouble();
      whole = whole && codeLike(text);
      if (breadth(text) > breadth(longest)) longest = text;
      for (const QRegularExpressionMatch& m : groupedNumber.globalMatch(text)) {
        if (m.capturedLength() > longestNumber.size()) longestNumber = m.captured();
      }
      if ((longValues.size() < kLongValues || breadth(text) > breadth(longValues.last())) && !longValues.contains(text)) {
        const auto at = std::find_if(longValues.begin(), longValues.end(),
                                     [&](const QString& v) { return breadth(text) > breadth(v); });
        longValues.insert(at, text);
        if (longValues.size() > kLongValues) longValues.removeLast();
      }
    }
    c.longValues = whole || numeric(c) ? QStringList() : longValues;
    c.longestNumber = whole || numeric(c) ? QString() : longestNumber;
    if (c.sum) {
      const QString summed = formatValue(total, format);
      if (summed.size() > longest.size()) longest = summed;
    }
    c.longest = longest.isEmpty() ? QStringLiteral(" ") : longest;
    c.whole = whole;
  }
}

QList<ReportColumn> columnsFromModel(const QAbstractItemModel& model) {
  QList<ReportColumn> columns;
  for (int c = 0; c < model.columnCount(); ++c) {
    ReportColumn column;
    column.caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    column.field = model.headerData(c, Qt::Horizontal, data::kFieldNameRole).toString();
    if (column.field.isEmpty()) column.field = column.caption;
    column.format = model.headerData(c, Qt::Horizontal, data::kDisplayFormatRole).toString();
    column.width = qBound(50, static_cast<int>(column.caption.size()) * 16 + 16, 160);
    columns << column;
  }
  return columns;
}

ReportLayout defaultLabelLayout() {
  ReportLayout layout;
  layout.page.margins = QMarginsF(8, 10, 8, 10);
  const double cellWidth = layout.page.contentRect().width() / 3;
  const double w = cellWidth - 3;
  Band band;
  band.type = BandType::MasterData;
  band.columns = 3;
  band.height = 34;
  ReportObject frame;
  frame.kind = ObjectKind::Rectangle;
  frame.rect = QRectF(0.5, 0.5, w + 1, band.height - 2);
  frame.color = QColor(0x99, 0x99, 0x99);
  frame.frameWidth = 0.2;
  band.objects << frame;
  ReportObject name = text(QRectF(2, 2, w - 2, 6), QStringLiteral("[spmc]"), 10, true);
  band.objects << name;
  band.objects << text(QRectF(2, 8, w * 0.6, 4.5), QStringLiteral("[spgg]"), 8);
  band.objects << text(QRectF(2 + w * 0.6, 8, w * 0.4 - 2, 4.5), QStringLiteral("[spdwmc]"), 8, false,
                       Qt::AlignRight | Qt::AlignVCenter);
  band.objects << text(QRectF(2, 12.5, w - 2, 5.5), QStringLiteral("单价：¥[dj]"), 11, true);
  ReportObject barcode;
  barcode.kind = ObjectKind::Barcode;
  barcode.name = QStringLiteral("Barcode1");
  barcode.text = QStringLiteral("[sptxm]");
  barcode.rect = QRectF(3, 18.5, w - 4, 12.5);
  barcode.font.size = 8;
  band.objects << barcode;
  layout.bands << band;
  return layout;
}

}  // namespace sd::report
