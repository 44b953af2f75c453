// Cost of the goods catalogue's windows over a large catalogue (100 000 goods
// by default, bench/goods_bench_data.h): the list window's "全部&A", a double
// click on a category of the tree, the quick find, "%text%" searches on code,
// name and barcode, and the entry form opening one item to look at. Each is
// timed beside the plain way of reading the same rows on the same server in
// the same run (goods_bench_plain.h); every figure is the median of several
// runs after one run to warm up. Then searches of one to four characters in
// the code, name and barcode boxes, to screen and on the server, each with
// every run's figure and the time of the looks at the newest goods that
// choose how the statement reads (among them a word some 5 % of the newest
// goods hold and few old ones), beside a plain statement of the same rows
// (whose ids are compared in order), in as many passes as --analyses asks, each after
// a fresh ANALYZE of the goods and their barcodes: the plans must not follow
// the sample the last ANALYZE drew. The server's plans of the searches
// follow. Every case with a goal prints its runs, and the program ends with
// 1 when a goal was missed, rows differed or a message came up.
// Run by hand through scripts/bench --goods: it needs the throwaway server
// and its template.
#include <QApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_data.h"
#include "bench/goods_bench_plain.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/grid/CodeTrees.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsEntryForm.h"
#include "goods/GoodsPictureEditor.h"
#include "goods/GoodsSidePages.h"
#include "goods/LinePickerFilters.h"
#include "core/data/LineSet.h"
#include "core/data/NumberFormat.h"
#include "core/data/Paging.h"
#include "core/document/LinePick.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr double kGoalMs = 50;

// A word in the names of some 5 % of the newest goods (every 19th of the
// newest thousand) and of a few old ones (every 20 000th): the newest goods
// say many hold it, which the whole catalogue belies.
const QString kRareNewText = u"限量款"_s;
const QString kRareNewSql =
    u"update sp_spb set spmc = spmc || ' ' || ? where id > (select max(id) - 1000 from sp_spb) and id % 19 = 0 "
    "or id % 20000 = 7"_s;

// The statements the goods list runs, as a plain program would run them for
// the page the list shows at once: the newest rows of the list, at most as
// many as its first page holds (the rest is read while the operator looks).
const QString kFirstPage = u" order by id desc limit "_s + QString::number(data::kFirstPageRows);
const QString kAllGoods = u"select * from sp_spb"_s + kFirstPage;
const QString kSubtree = u"select * from sp_spb where spflbh::text like ? || '%'"_s + kFirstPage;
// A barcode search as a plain program writes it over the two barcode
// tables, the ids of both collected through their trigram indexes.
const QString kPlainBarcodeCondition =
    u"id in (select id from sp_spb where sptxm::text ilike ? "
    "union select s.id from sp_spb s join sp_sp_txmb t on t.spbh = s.spbh where t.sptxm::text ilike ?)"_s;
const QString kPlainBarcodeSearch = u"select * from sp_spb where "_s + kPlainBarcodeCondition + kFirstPage;
QString containsSql(const QString& column) {
  return u"select * from sp_spb where "_s + column + u"::text ilike '%' || ? || '%'"_s + kFirstPage;
}

struct Measured {
  QString caption;
  qint64 rows = 0;
  qint64 plainRows = 0;
  double ours = 0;
  double plain = 0;
  double raw = 0;        // libpq
  bool goal = false;     // held to kGoalMs
  bool sameRows = true;  // the plain fetch reads the rows the window lists
  std::vector<double> oursRuns;  // every timed run of ours
};

using Work = std::function<qint64()>;

// Runs each way once to warm up, then each in turn `runs` times; `after`
// (outside the timing) puts away what a run of ours left on screen. `raw`
// may be empty.
Measured measure(
    int runs, const QString& caption, const Work& ours, const Work& plain, const Work& raw,
    const std::function<void()>& after = [] { QApplication::processEvents(); }) {
  Measured m{caption};
  ours();
  after();
  plain();
  if (raw) raw();
  std::vector<double> a;
  std::vector<double> b;
  std::vector<double> c;
  for (int i = 0; i < runs; ++i) {
    m.rows = timed(a, ours);
    after();
    m.plainRows = timed(b, plain);
    if (raw && timed(c, raw) != m.plainRows) m.plainRows = -1;
  }
  m.oursRuns = a;
  m.ours = median(a);
  m.plain = median(b);
  m.raw = raw ? median(c) : 0;
  return m;
}

QTreeWidgetItem* treeNode(QTreeWidget& tree, const QString& code) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    if (grid::nodeCode(*it) == code) return *it;
  }
  throw std::runtime_error("no tree node " + code.toStdString());
}

// A "%text%" search of the goods list, for the plans and the index section.
struct Search {
  QString caption;
  QString sql;
  QVariantList params;
  QStringList tables;  // whose LIKE should an index answer
};

// The quick find's statement for a text in the goods code or name box.
Search quickFindSearch(const QString& caption, const QString& column, const QString& text) {
  Search s{caption, {}, {}, {u"sp_spb"_s}};
  s.sql = u"select * from sp_spb where "_s +
          dictionary::DictionaryStore::containsCondition(column, text, true, s.params) + kFirstPage;
  return s;
}

void printPlan(const QSqlDatabase& db, const Search& s, bool full) {
  const QStringList plan = explainPlan(db, s.sql, s.params);
  QStringList verdicts;
  for (const QString& table : s.tables) {
    verdicts << table + (likeAnsweredByIndex(plan, table) ? u" 用索引"_s : u" 逐行过滤"_s);
  }
  QString server;
  for (const QString& line : plan) {
    if (line.startsWith(u"Execution Time"_s)) server = line.section(QLatin1Char(':'), 1).trimmed();
  }
  std::printf("  %s  [%s; 服务器 %s]\n", padded(s.caption, 34).constData(), qPrintable(verdicts.join(u", "_s)),
              qPrintable(server));
  if (!full) return;
  for (const QString& line : plan) {
    if (!line.startsWith(u"Planning"_s) && !line.startsWith(u"Execution"_s))
      std::printf("      %s\n", qPrintable(line));
  }
}

class GoodsBench {
 public:
  GoodsBench(const QString& database, int goods, int runs, int analyses)
      : goods_(goods), runs_(runs), analyses_(analyses) {
    plain_ = openPlainConnection(database);
  }

  int run();

 private:
  void listCases();
  void formCase();
  void printTable() const;
  void printPlans(const QList<Search>& searches) const;
  void pickCase();
  void barcodeGrowth();
  void shortCases();
  void printShortCases(int pass);
  Work quickFind(int box, const QString& text);

  int goods_;
  int runs_;
  int analyses_;
  QSqlDatabase plain_;
  std::unique_ptr<dictionary::MasterListWindow> window_;
  QList<Measured> results_;
  QString codeText_ = u"4567"_s;
  QString nameText_ = u"静音电机"_s;
  QString broadText_ = u"轴承"_s;
  QString barcodeText_;
  QString formPhases_;
  bool barcodeRowsSame_ = true;
  // The searches of one to four characters: the quick find to screen and
  // on the server, beside the plain statement of the same rows.
  struct Short {
    Measured measured;
    double probe = 0;        // building the statement: the looks at the newest rows that choose its reading
    double server = 0;       // the quick find's statement, EXPLAIN ANALYZE
    double plainServer = 0;  // the plain statement, EXPLAIN ANALYZE
    QString way;             // how the server read sp_spb
  };
  QList<Short> shorts_;
  bool shortRowsSame_ = true;
  int missed_ = 0;  // cases that missed their goal
};

Work GoodsBench::quickFind(int box, const QString& text) {
  return [this, box, text] {
    dictionary::MasterBrowser& b = window_->browser();
    for (int i = 0; i < 3; ++i) b.quickFindBox(i)->setText(i == box ? text : QString());
    b.quickFind();
    return static_cast<qint64>(b.rows().rowCount());
  };
}

void GoodsBench::listCases() {
  dictionary::MasterBrowser& b = window_->browser();
  // The plain fetch and the libpq one of a statement.
  const auto plain = [this](const QString& sql, const QVariantList& params = {}) {
    return std::pair<Work, Work>{[this, sql, params] { return plainFetch(plain_, sql, params); },
                                 [this, sql, params] { return libpqFetch(plain_, sql, params); }};
  };
  const auto add = [this](const QString& caption, const Work& ours, const std::pair<Work, Work>& plain,
                          bool goal = false) {
    results_ << measure(runs_, caption, ours, plain.first, plain.second);
    results_.last().goal = goal;
  };
  const auto listed = [&b](const std::function<void()>& command) -> Work {
    return [&b, command] {
      command();
      return static_cast<qint64>(b.rows().rowCount());
    };
  };
  const QString level1 = u"00000001"_s;
  const QString level3 = u"0000000100010001"_s;
  const QString barcode = u"%"_s + barcodeText_ + u"%"_s;

  add(u"全部&A: 全部商品"_s, listed([&b] { b.showAll(); }), plain(kAllGoods));
  QTreeWidgetItem* top = treeNode(b.tree(), level1);
  QTreeWidgetItem* leaf = treeNode(b.tree(), level3);
  add(u"分类树双击: 一级分类"_s, listed([&b, top] { b.showSubtree(top); }), plain(kSubtree, {level1}));
  add(u"分类树双击: 三级分类"_s, listed([&b, leaf] { b.showSubtree(leaf); }), plain(kSubtree, {level3}));
  add(u"快速查询: 名称 \""_s + broadText_ + u"\""_s, quickFind(1, broadText_),
      plain(containsSql(u"spmc"_s), {broadText_}));
  add(u"%文字%: 编号 \""_s + codeText_ + u"\""_s, quickFind(0, codeText_), plain(containsSql(u"spbh"_s), {codeText_}),
      true);
  add(u"%文字%: 名称 \""_s + nameText_ + u"\""_s, quickFind(1, nameText_), plain(containsSql(u"spmc"_s), {nameText_}),
      true);
  add(u"%文字%: 条码 \""_s + barcodeText_ + u"\""_s, quickFind(2, barcodeText_),
      plain(kPlainBarcodeSearch, {barcode, barcode}), true);
  for (Measured& m : results_) m.sameRows = m.rows == m.plainRows;
}

// The form reads its side pages and pictures; the plain way reads the goods
// row itself as well, which the form takes from the list.
void GoodsBench::formCase() {
  dictionary::MasterBrowser& b = window_->browser();
  const QString code = benchGoodsCode(benchOpenedItem(goods_));
  // The item is found by its code, as an operator finds it: the whole list
  // shows only its newest rows at once.
  quickFind(0, code)();
  b.rows().setCurrentRow(b.rows().findRow(u"spbh"_s, code));
  if (b.rows().currentRow() < 0) throw std::runtime_error("the quick find did not list " + code.toStdString());
  QApplication::processEvents();

  std::unique_ptr<goods::GoodsEntryForm> form;
  std::vector<double> built;
  std::vector<double> shown;
  std::vector<double> painted;
  bool loaded = true;
  const Work ours = [&] {
    timed(built, [&] {
      form = std::make_unique<goods::GoodsEntryForm>();
      form->entryMode = dictionary::kLookMode;
      form->callerQuery = &b.rows();
    });
    timed(shown, [&] { form->show(); });
    timed(painted, [] { QApplication::processEvents(); });
    return qint64{1};
  };
  const auto after = [&] {
    loaded = loaded && form->codeBox()->text() == code && form->barcodes().rows().rowCount() == 2 &&
             form->units().rows().rowCount() == 2 && form->customers().rows().rowCount() == 3 &&
             form->pictures().box(1)->hasPicture() && form->pictures().box(3)->hasPicture();
    form->close();
    form.reset();
    QApplication::processEvents();
  };
  QStringList pictureColumns;
  for (int n = 1; n <= pictures::kPictureCount; ++n) pictureColumns << pictures::pictureColumn(n);
  QStringList statements{u"select * from sp_spb where spbh = ?"_s};
  for (const dictionary::RecordPageDescriptor* page :
       {&goods::customerGoodsPage(), &goods::supplierGoodsPage(), &goods::barcodePage(), &goods::unitPage()}) {
    statements << page->selectSql;
  }
  statements << u"select "_s + pictureColumns.join(u", "_s) + u" from sp_sp_gqtb where spbh = ? limit 1"_s;
  const auto reading = [&](qint64 (*fetch)(const QSqlDatabase&, const QString&, const QVariantList&)) -> Work {
    return [&, fetch] {
      qint64 rows = 0;
      for (const QString& sql : statements) rows += fetch(plain_, sql, {code});
      return rows;
    };
  };
  Measured m = measure(runs_, u"商品资料 查看: "_s + code, ours, reading(&plainFetch), reading(&libpqFetch), after);
  m.goal = true;
  m.sameRows = loaded;
  results_ << m;
  formPhases_ = u"构造窗体 %1 ms, show() (读取附页和图片) %2 ms, 绘制 %3 ms"_s.arg(warmMedian(built), 0, 'f', 1)
                    .arg(warmMedian(shown), 0, 'f', 1)
                    .arg(warmMedian(painted), 0, 'f', 1);
}

void GoodsBench::printTable() const {
  std::printf("%s %7s %13s %13s %6s %9s %6s  %s\n", padded(u"case"_s, 34).constData(), "rows", "stockdesk ms",
              "QSqlQuery ms", "ratio", "libpq ms", "ratio", "goal");
  for (const Measured& m : results_) {
    const QString goal = m.goal ? (m.ours < kGoalMs ? u"< 50 ms 达到"_s : u"< 50 ms 未达到"_s) : QString();
    std::printf("%s %7lld %13.1f %13.1f %6.2f %9.1f %6.1f  %s%s\n", padded(m.caption, 34).constData(),
                static_cast<long long>(m.rows), m.ours, m.plain, ratio(m.ours, m.plain), m.raw, ratio(m.ours, m.raw),
                qPrintable(goal), m.sameRows ? "" : "  (!) 行数或内容不符");
    if (m.goal) std::printf("  runs  %s\n", qPrintable(runFigures(m.oursRuns, 1)));
  }
  std::printf("\n商品资料 查看: %s (中位数); 直接读取另读商品行本身, 窗体从列表取得\n", qPrintable(formPhases_));
}

void GoodsBench::printPlans(const QList<Search>& searches) const {
  std::printf("\n查询计划 (EXPLAIN ANALYZE, 与快速查询同一语句):\n");
  for (const Search& s : searches) printPlan(plain_, s, true);
}

// 500 goods picked into a document's lines through the line-pick protocol,
// beside a program that computes the same priced lines itself and appends
// them.
void GoodsBench::pickCase() {
  QList<document::GoodsValues> goods;
  for (const db::Row& r : db::accountSetConnection().query(u"select * from sp_spb order by id limit 500"_s)) {
    document::GoodsValues values;
    for (int c = 0; c < r.count(); ++c) values.insert(r.fieldName(c), r.value(c));
    goods << values;
  }
  const auto fields = [] {
    return QList<data::Field>{{u"spbh"_s, data::FieldKind::Text}, {u"spmc"_s, data::FieldKind::Text},
                              {u"spdwmc"_s, data::FieldKind::Text}, {u"spflbh"_s, data::FieldKind::Text},
                              {u"spflmc"_s, data::FieldKind::Text}, {u"spgg"_s, data::FieldKind::Text},
                              {u"sptxm"_s, data::FieldKind::Text}, {u"sl"_s, data::FieldKind::Real},
                              {u"dj"_s, data::FieldKind::Real},     {u"zk"_s, data::FieldKind::Real},
                              {u"je"_s, data::FieldKind::Real}};
  };
  const db::Connection conn = db::accountSetConnection();
  const Work ours = [&] {
    data::LineSet lines;
    lines.setFields(fields());
    const document::PickContext context{.mode = document::PickMode::Priced,
                                        .priceSource = u"6"_s,
                                        .defaultQuantity = u"1"_s,
                                        .target = &lines};
    for (const document::GoodsValues& g : goods) document::pickLine(context, g, conn);
    return static_cast<qint64>(lines.rowCount());
  };
  const Work plain = [&] {
    data::LineSet lines;
    lines.setFields(fields());
    const QString priceFormat = session::sysSettings().priceFormat;
    const QString amountFormat = session::sysSettings().amountFormat;
    for (const document::GoodsValues& g : goods) {
      const double price = g.value(u"spsj"_s).toDouble();
      lines.appendRow({{u"spbh"_s, g.value(u"spbh"_s)}, {u"spmc"_s, g.value(u"spmc"_s)},
                       {u"spdwmc"_s, g.value(u"spdwmc"_s)}, {u"spflbh"_s, g.value(u"spflbh"_s)},
                       {u"spflmc"_s, g.value(u"spflmc"_s)}, {u"spgg"_s, g.value(u"spgg"_s)},
                       {u"sptxm"_s, g.value(u"sptxm"_s)}, {u"sl"_s, 1.0}, {u"dj"_s, price}, {u"zk"_s, 1.0},
                       {u"je"_s, data::formatNumber(data::formatNumber(price, priceFormat).toDouble(), amountFormat)
                                     .toDouble()}});
    }
    return static_cast<qint64>(lines.rowCount());
  };
  results_ << measure(runs_, u"500 行选入单据明细"_s, ours, plain, {}, [] {});
}

// The barcode search as extra barcodes are added (none merged into the
// indexes by a vacuum yet): the goods list's quick find beside its
// statement read plainly, and the line pickers' barcode box beside the same
// match written row by row, with the server's times and how sp_sp_txmb was
// read. The text is a piece of a main barcode, so every size finds the
// same goods.
void GoodsBench::barcodeGrowth() {
  const db::Connection conn = db::accountSetConnection();
  const QString main = conn.scalar(u"select sptxm from sp_spb where spbh = ?"_s,
                                    {benchGoodsCode(benchOpenedItem(goods_))}).toString();
  const QString text = main.size() >= 11 ? main.mid(4, 7) : barcodeText_;
  const QString pattern = u"%"_s + text + u"%"_s;
  const QString listSql = kPlainBarcodeSearch;
  QVariantList pickerParams;
  const QString pickerSql = u"select hh.* from sp_spb hh where "_s +
                            goods::kGoodsBarcodeSearch.condition(text, pickerParams) + u" order by hh.id desc"_s;
  const QString rowByRowSql =
      u"select hh.* from sp_spb hh where hh.sptxm like ? or exists (select 1 from sp_sp_txmb t "
      "where t.spbh = hh.spbh and t.sptxm like ?) order by hh.id desc"_s;
  const auto server = [this](const QString& sql, const QVariantList& params, QString* txmb, const QString& table) {
    const QStringList plan = explainPlan(plain_, sql, params);
    if (txmb) *txmb = likeAnsweredByIndex(plan, table) ? u"用索引"_s : u"逐行过滤"_s;
    for (const QString& line : plan) {
      if (line.startsWith(u"Execution Time"_s)) return line.section(u':', 1).remove(u"ms"_s).trimmed().toDouble();
    }
    return 0.0;
  };
  std::printf("\n条码搜索 \"%s\" 随附加条码增长 (新增后未 vacuum; 中位数 ms; 服务器 = EXPLAIN ANALYZE):\n",
              qPrintable(text));
  std::printf("%8s %5s | %9s %9s %6s %8s %8s | %9s %9s %6s %8s %8s %8s\n", "extra", "rows", "list ms", "plain ms",
              "ratio", "server", "txmb", "picker", "row-row", "ratio", "server", "server0", "txmb");
  for (const int extra : {0, 24000, 240000}) {
    conn.exec(u"delete from sp_sp_txmb"_s);
    conn.exec(u"insert into sp_sp_txmb (spbh, sptxm) select s.spbh, '20' || lpad((n::bigint * 104729 % "
              "100000000000)::text, 11, '0') from generate_series(1, ?) n join sp_spb s on s.id = "
              "(select min(id) from sp_spb) + n % ?"_s,
              {extra, goods_});
    conn.exec(u"analyze sp_sp_txmb, sp_spb_txms"_s);
    const Measured list = measure(runs_, {}, quickFind(2, text),
                                  [&] { return plainFetch(plain_, listSql, {pattern, pattern}); }, {});
    const Measured picker = measure(runs_, {}, [&] { return plainFetch(plain_, pickerSql, pickerParams); },
                                    [&] { return plainFetch(plain_, rowByRowSql, {pattern, pattern}); }, {});
    QString listTxmb;
    QString pickerTxmb;
    const double listServer = server(listSql, {pattern, pattern}, &listTxmb, u"sp_sp_txmb"_s);
    const double pickerServer = server(pickerSql, pickerParams, &pickerTxmb, u"sp_spb_txms"_s);
    const double rowByRowServer = server(rowByRowSql, {pattern, pattern}, nullptr, {});
    const bool same = list.rows == list.plainRows && picker.rows == picker.plainRows && list.rows == picker.rows;
    std::printf("%8d %5lld | %9.2f %9.2f %6.2f %8.2f %8s | %9.2f %9.2f %6.2f %8.2f %8.2f %8s%s\n", extra,
                static_cast<long long>(list.rows), list.ours, list.plain, ratio(list.ours, list.plain), listServer,
                padded(listTxmb, 8).constData(), picker.ours, picker.plain, ratio(picker.ours, picker.plain),
                pickerServer, rowByRowServer, padded(pickerTxmb, 8).constData(), same ? "" : "  (!) 行数不符");
    barcodeRowsSame_ = barcodeRowsSame_ && same;
  }
  std::printf("list: 商品信息 快速查询 (条码%%) 上屏; plain: 两个条码表的 union 语句 QSqlQuery, server 与 txmb\n"
              "为其计划; picker: 选择商品的条码%% 条件, txmb 为 sp_spb_txms 的读法; row-row: 同一匹配逐行写法\n"
              "(citext like / exists), server0 为其服务器时间\n");
}

// The quick find's statement for a text in box `box` (0 code, 1 name, 2
// barcode), as the list builds it for its first page.
Search boxSearch(const dictionary::QuickFindBox& q, const QString& text) {
  Search s{{}, {}, {}, {u"sp_spb"_s}};
  QString condition;
  if (!q.related.isEmpty()) {
    condition = q.related.condition(text, s.params);
  } else if (q.condition.isEmpty()) {
    condition = dictionary::DictionaryStore::listSearchCondition(sd::db::accountSetConnection(), u"sp_spb"_s, q.column,
                                                                 text, q.shortIndex, s.params);
  } else {
    condition = dictionary::DictionaryStore::patternCondition(q.condition, text, s.params);
  }
  s.sql = u"select * from sp_spb where "_s + condition + kFirstPage;
  return s;
}

double serverMs(const QStringList& plan) {
  for (const QString& line : plan) {
    if (line.startsWith(u"Execution Time"_s)) return line.section(u':', 1).remove(u"ms"_s).trimmed().toDouble();
  }
  return 0;
}

// How a plan reads sp_spb: walking its ids backwards, or another way (the
// holders gathered through an index, their page then read by id, is an
// index's reading).
QString readingOf(const QStringList& plan) {
  for (const QString& line : plan) {
    if (line.contains(u"id = ANY"_s)) return u"索引"_s;
  }
  for (const QString& line : plan) {
    if (line.contains(u"Index Scan Backward using sp_spb_pkey"_s) && !plan.join(u' ').contains(u" Sort "_s))
      return u"id 倒序逐行"_s;
  }
  for (const QString& line : plan) {
    if (line.contains(u"Bitmap Index Scan on sp_spb_"_s)) return u"索引"_s;
  }
  return u"其他"_s;
}

// Texts of one to four characters in the code, name and barcode boxes,
// some held by most goods and some by few or none. The plain statement is
// a plain ILIKE on the column (code, name) or the barcode box's condition
// over both barcode tables (its ids collected first), with the same rows;
// the rows' ids are compared in order.
void GoodsBench::shortCases() {
  shorts_.clear();
  const dictionary::MasterDescriptor& d = goods::goodsDescriptor();
  const struct {
    int box;
    QString text;
  } cases[] = {{0, u"9"_s},   {0, u"12"_s},  {0, u"P0"_s},  {0, u"Z"_s},   {0, u"123"_s}, {0, u"9999"_s},
               // The first characters of a code, shared by the newest goods, by old ones only, by a tenth.
               {0, u"SP9"_s}, {0, u"SP09"_s}, {0, u"SP0"_s}, {0, u"SP1"_s},
               {1, u"钢"_s},  {1, u"A"_s},   {1, u"1"_s},   {1, u"轴"_s},  {1, u"Q"_s},   {1, u"静音"_s},
               // A text some 5 % of the newest goods hold and a few old ones (kRareNewText).
               {1, u"静音电"_s}, {1, kRareNewText}, {2, u"6"_s}, {2, u"69"_s}, {2, u"12"_s},  {2, u"Z"_s},   {2, u"123"_s},
               {2, u"690"_s}, {2, u"1234"_s}};
  static const QString kBoxes[] = {u"编号"_s, u"名称"_s, u"条码"_s};
  for (const auto& c : cases) {
    const dictionary::QuickFindBox& q = d.quickFind[c.box];
    const Search ours = boxSearch(q, c.text);
    const QString pattern = u"%"_s + c.text + u"%"_s;
    const QString plainSql = c.box == 2 ? kPlainBarcodeSearch : containsSql(q.column);
    const QVariantList plainParams = c.box == 2 ? QVariantList{pattern, pattern} : QVariantList{c.text};
    Short s;
    s.measured = measure(runs_, kBoxes[c.box] + u" \""_s + c.text + u"\""_s, quickFind(c.box, c.text),
                         [&] { return plainFetch(plain_, plainSql, plainParams); },
                         [&] { return libpqFetch(plain_, plainSql, plainParams); });
    std::vector<double> probes;
    for (int i = 0; i <= runs_; ++i) timed(probes, [&] { return boxSearch(q, c.text).sql.size(); });
    s.probe = warmMedian(probes);
    const QStringList plan = explainPlan(plain_, ours.sql, ours.params);
    s.server = serverMs(plan);
    s.plainServer = serverMs(explainPlan(plain_, plainSql, plainParams));
    s.way = readingOf(plan);
    // The same ids in the same order.
    QStringList listed;
    const data::RecordSet& rows = window_->browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) listed << rows.value(r, u"id"_s).toString();
    QStringList plain;
    QSqlQuery query(plain_);
    query.prepare(plainSql);
    for (const QVariant& v : plainParams) query.addBindValue(v);
    query.exec();
    while (query.next()) plain << query.value(u"id"_s).toString();
    // The window may have read later pages since: its first rows count.
    s.measured.sameRows = listed.mid(0, plain.size()) == plain && (plain.size() == data::kFirstPageRows
                                                                       ? listed.size() >= plain.size()
                                                                       : listed.size() == plain.size());
    s.measured.goal = true;
    shorts_ << s;
  }
}

void GoodsBench::printShortCases(int pass) {
  std::printf("\n1-4 字搜索, 第 %d/%d 次 (新 ANALYZE 之后; 快速查询上屏, 前 %d 行; 中位数 ms; server = EXPLAIN ANALYZE;\n"
              "probe = 生成语句时查看最新商品 (选择读法) 的往返; plain = 同样行的直接语句):\n",
              pass, analyses_, data::kFirstPageRows);
  std::printf("%s %6s %9s %7s %9s %9s %6s %9s %12s  %s\n", padded(u"case"_s, 16).constData(), "rows", "screen",
              "probe", "server", "plain", "ratio", "plain srv", padded(u"读取"_s, 12).constData(),
              "goal; every run");
  for (const Short& s : shorts_) {
    const Measured& m = s.measured;
    QStringList runs;
    for (double r : m.oursRuns) runs << QString::number(r, 'f', 1);
    const bool met = s.probe + s.server < kGoalMs && m.ours < 2 * kGoalMs;
    if (!met) ++missed_;
    shortRowsSame_ = shortRowsSame_ && m.sameRows;
    std::printf("%s %6lld %9.1f %7.1f %9.1f %9.1f %6.2f %9.1f %s  %s; %s%s\n", padded(m.caption, 16).constData(),
                static_cast<long long>(m.rows), m.ours, s.probe, s.server, m.plain, ratio(m.ours, m.plain),
                s.plainServer,
                padded(s.way, 12).constData(), met ? "达到" : "未达到", qPrintable(runs.join(u' ')),
                m.sameRows ? "" : "  (!) 行或顺序不符");
  }
  std::printf("goal: 服务器 (probe + server) < %.0f ms, 上屏 < %.0f ms\n", kGoalMs, 2 * kGoalMs);
}

int GoodsBench::run() {
  const LoggedMessages messages;
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  session::sysSettings() = session::defaultSystemSettings();
  goods::forgetCustomColumns();

  const QString opened = benchGoodsCode(benchOpenedItem(goods_));
  const QString extra = db::accountSetConnection()
                            .scalar(u"select sptxm from sp_sp_txmb where spbh = ? order by sptxm limit 1"_s, {opened})
                            .toString();
  barcodeText_ = extra.mid(3, 7);  // inside an extra barcode only

  window_ = std::make_unique<dictionary::MasterListWindow>(goods::goodsMember());
  if (!window_->isReady()) throw std::runtime_error("the goods list did not open");
  window_->resize(1280, 800);
  window_->show();
  QApplication::processEvents();

  listCases();
  formCase();
  pickCase();
  printTable();
  for (const Measured& m : results_) {
    if (m.goal && m.ours >= kGoalMs) ++missed_;
  }
  for (int pass = 1; pass <= analyses_; ++pass) {
    // A fresh sample, as the server's own ANALYZE draws one after changes.
    db::accountSetConnection().exec(u"analyze sp_spb, sp_spb_txms"_s);
    shortCases();
    printShortCases(pass);
  }
  // What the walk unbounded (reading the goods newest first until its page
  // is full or none are left) costs for the text few old goods hold.
  std::printf("\"%s\" 不限范围逐行 (id 倒序直到满页或读完): 服务器 %.1f ms\n", qPrintable(kRareNewText),
              serverMs(explainPlan(plain_, u"select * from sp_spb where strpos(lower(spmc::text), lower(?)) > 0"_s +
                                               kFirstPage,
                                   {kRareNewText})));

  Search barcode = boxSearch(goods::goodsDescriptor().quickFind[2], barcodeText_);
  barcode.caption = u"条码 \""_s + barcodeText_ + u"\""_s;
  barcode.tables = {u"sp_spb_txms"_s};
  const QList<Search> searches{
      {u"分类树双击: 一级分类"_s, kSubtree, {u"00000001"_s}, {u"sp_spb"_s}},
      quickFindSearch(u"快速查询: 名称 \""_s + broadText_ + u"\""_s, u"spmc"_s, broadText_),
      quickFindSearch(u"编号 \""_s + codeText_ + u"\""_s, u"spbh"_s, codeText_),
      quickFindSearch(u"名称 \""_s + nameText_ + u"\""_s, u"spmc"_s, nameText_),
      barcode,
  };
  printPlans(searches);
  barcodeGrowth();

  window_.reset();
  bool same = barcodeRowsSame_;
  for (const Measured& m : results_) same = same && m.sameRows;
  same = same && shortRowsSame_;
  const bool quiet = messages.noneShown();
  if (missed_ > 0) std::printf("\n%d 项未达到目标\n", missed_);
  std::fflush(stdout);
  return same && quiet && missed_ == 0 ? 0 : 1;
}

int runAll(int goods, int runs, int analyses) {
  return runOnAccountSet(u"bench_goods"_s, [&](const QString& database) {
    std::fprintf(stderr, "seeding %d goods...\n", goods);
    const Clock::time_point t = Clock::now();
    seedGoodsCatalogue(db::accountSetConnection(), goods);
    db::accountSetConnection().exec(kRareNewSql, {kRareNewText});
    db::accountSetConnection().exec(u"vacuum analyze sp_spb"_s);
    const double seeded = msSince(t) / 1000;
    std::printf(
        "goods: %d goods, %lld stock rows in %lld warehouses, %lld extra barcodes, %lld categories, "
        "3 user-defined columns; \"%s\" in the names of %lld goods, %lld of them among the newest 1000; "
        "seeded in %.1f s\n",
        goods, db::accountSetConnection().scalar(u"select count(*) from sp_spkcb"_s).toLongLong(),
        db::accountSetConnection().scalar(u"select count(*) from sp_ckb"_s).toLongLong(),
        db::accountSetConnection().scalar(u"select count(*) from sp_sp_txmb"_s).toLongLong(),
        db::accountSetConnection().scalar(u"select count(*) from sp_flb"_s).toLongLong(), qPrintable(kRareNewText),
        db::accountSetConnection()
            .scalar(u"select count(*) from sp_spb where strpos(spmc::text, ?) > 0"_s, {kRareNewText})
            .toLongLong(),
        db::accountSetConnection()
            .scalar(u"select count(*) from (select spmc from sp_spb order by id desc limit 1000) n "
                    "where strpos(spmc::text, ?) > 0"_s,
                    {kRareNewText})
            .toLongLong(),
        seeded);
    std::printf("median of %d runs after one to warm up, same server and run; build %s\n", runs, buildKind(true));
    std::printf(
        "baselines: the list's first page (the newest %d rows the window shows at once) read by the same\n"
        "statement as a forward-only QSqlQuery (every value read and kept) and through libpq (every value's\n"
        "length read from the result); ratio = stockdesk / baseline\n\n",
        data::kFirstPageRows);
    return GoodsBench(database, goods, runs, analyses).run();
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(u"The goods list, its searches and the goods entry form over a large catalogue."_s,
                              {{u"goods"_s, u"Goods seeded (1000 to 2000000)."_s, 100000, 1000, 2000000},
                               {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 7, 1, 50},
                               {u"analyses"_s,
                                u"Passes of the 1-4 character searches, each after a fresh ANALYZE."_s, 2, 1, 10}});
  return line.run(app, &sd::bench::runAll);
}
