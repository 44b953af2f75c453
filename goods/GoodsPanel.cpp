/*
 * Builds a read-only panel for one goods code and fills it from the account-set database, one page
 * at a time. The constructor makes the widgets, declares the record sets behind the grids, then
 * picks the starting page. After that, setCode puts the code in the first info box, forgets what
 * was loaded and calls refresh, which loads the page on screen; a page change calls refresh too.
 * Three memory strings hold the code each data page last loaded, so returning to a page runs no
 * second query. followGoodsLine drives all this from a host's current line.
 */
#include "goods/GoodsPanel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/NumberFormat.h"
#include "core/db/Connections.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/pictures/PictureBox.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsPictures.h"

namespace sd::goods {
namespace {


// The alias sumkcsl is the field name that setUpGrids declares, captions and totals, so both
// places must change together. Nothing is summed here: each stock row joined to its warehouse
// stays a row of its own, and ckbh gives equal quantities a fixed order.
const QString kStockSql = QStringLiteral(
    "select a.ckmc, b.kcsl as sumkcsl from sp_ckb a join sp_spkcb b on a.ckbh = b.ckbh "
    "where b.spbh = ? order by b.kcsl desc, a.ckbh");
const QString kBarcodeSql = QStringLiteral("select * from sp_sp_txmb where spbh = ? order by sptxm");

// The set emptied, its fields kept (so the grid keeps its columns).
void empty(data::RecordSet& set) {
  // The names and kinds are copied out first, because setFields replaces the definitions being
  // read.
  QList<data::Field> fields;
  for (int i = 0; i < set.fieldCount(); ++i) fields.append({set.fieldName(i), set.fieldKind(i)});
  set.setFields(fields);
}

// A value of a user-defined column as the panel shows it: a number column in
// the quantity format (empty stays empty), any other as stored.
QString customText(const QVariant& value, bool number) {
  if (value.isNull()) return QString();
  const QString text = value.toString();
  if (!number || text.trimmed().isEmpty()) return text;
  bool ok = false;
  const double d = value.toDouble(&ok);
  // Text that does not parse, such as "12a", is shown as stored, where using the converted value
  // would show it as 0.
  return ok ? data::formatNumber(d, session::sysSettings().qtyFormat) : text;
}

grid::DataGrid* makeGrid(QWidget* parent, data::RecordSet& set, const QString& name) {
  auto* g = new grid::DataGrid(parent);
  g->setObjectName(name);
  // Loads change the record set and leave the grid alone; the grid shows the set as its model.
  g->setModel(&set);
  g->setReadOnly(true);
  return g;
}

// The panel only shows what its host gives it: Tab passes it by. Its boxes
// and lists still take a click (to select and copy a text, to scroll), its
// page tabs not even that, so that a click on one leaves the focus where
// the operator works.
void passedByTab(QWidget& panel) {
  // findChildren reaches nested widgets but only those that exist now, so this has to run after
  // everything is built; a widget added later keeps its Tab stop.
  for (QWidget* w : panel.findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    // A line edit with StrongFocus (Tab and click) ends with ClickFocus, while a tab bar, which
    // has TabFocus alone, ends with NoFocus.
    w->setFocusPolicy((w->focusPolicy() & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus);
  }
}

}  // namespace

GoodsPanel::GoodsPanel(QWidget* parent, const QString& objectName) : QWidget(parent) {
  setObjectName(objectName);
  // The order matters: build creates the pages and grids that setUpGrids and chooseFirstPage work
  // on.
  build();
  setUpGrids();
  chooseFirstPage();
  passedByTab(*this);
  // Connected last, so that choosing the first page does not run refresh; nothing is read for a
  // goods code until setCode, refresh or a later page change.
  connect(pages_, &QTabWidget::currentChanged, this, &GoodsPanel::refresh);
}

GoodsPanel::~GoodsPanel() = default;

// The setting is read at each call, unlike the choice of pages, which is made once in the
// constructor.
bool GoodsPanel::enabled() { return session::sysSettings().goodsPanelEnabled != 0; }

void GoodsPanel::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  pages_->setDocumentMode(true);

  infoPage_ = new QWidget(pages_);
  infoPage_->setObjectName(QStringLiteral("TabSheet1"));
  auto* infoLayout = new QVBoxLayout(infoPage_);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoPages_ = new QTabWidget(infoPage_);
  infoPages_->setObjectName(QStringLiteral("PageControl2"));
  infoPages_->setDocumentMode(true);
  infoLayout->addWidget(infoPages_);
  basicPage_ = buildInfoPage();
  infoPages_->addTab(basicPage_, QStringLiteral("基本信息"));
  customPage_ = new QWidget(infoPages_);
  auto* customLayout = new QVBoxLayout(customPage_);
  customLayout->setContentsMargins(0, 0, 0, 0);
  customGrid_ = makeGrid(customPage_, customValues_, QStringLiteral("DBGrid3"));
  customLayout->addWidget(customGrid_);
  infoPages_->addTab(customPage_, QStringLiteral("自定义列"));

  stockPage_ = new QWidget(pages_);
  stockPage_->setObjectName(QStringLiteral("TabSheet3"));
  auto* stockLayout = new QVBoxLayout(stockPage_);
  stockLayout->setContentsMargins(0, 0, 0, 0);
  stockGrid_ = makeGrid(stockPage_, stock_, QStringLiteral("DBGrid1"));
  stockLayout->addWidget(stockGrid_);

  barcodePage_ = new QWidget(pages_);
  barcodePage_->setObjectName(QStringLiteral("TabSheet4"));
  auto* barcodeLayout = new QVBoxLayout(barcodePage_);
  barcodeLayout->setContentsMargins(0, 0, 0, 0);
  barcodeGrid_ = makeGrid(barcodePage_, barcodes_, QStringLiteral("DBGrid2"));
  barcodeLayout->addWidget(barcodeGrid_);

  picturePage_ = new QWidget(pages_);
  picturePage_->setObjectName(QStringLiteral("TabSheet2"));
  auto* pictureLayout = new QVBoxLayout(picturePage_);
  pictureLayout->setContentsMargins(0, 0, 0, 0);
  pictures_ = new GoodsPictures(picturePage_, GoodsPictures::Options{.addressPages = false, .columns = 2});
  pictureLayout->addWidget(pictures_->pages());
  // Whether the picture pages are on screen depends on the outer tabs, which belong to the panel,
  // so the test is handed over as a callback.
  pictures_->setPagesShown([this] { return enabled() && isCurrent(picturePage_); });

  pages_->addTab(infoPage_, QStringLiteral("商品信息"));
  pages_->addTab(stockPage_, QStringLiteral("库存信息"));
  pages_->addTab(barcodePage_, QStringLiteral("多条码"));
  pages_->addTab(picturePage_, QStringLiteral("高清图"));

  // The default picture is taken out of the picture pages and placed below the tabs, so it stays
  // in view whichever page is current. The stretch factors share the height 3 to 2.
  pictures::PictureBox* picture = pictures_->defaultBox();
  picture->setParent(this);
  layout->addWidget(pages_, 3);
  layout->addWidget(picture, 2);
}

QWidget* GoodsPanel::buildInfoPage() {
  auto* page = new QWidget(infoPages_);
  auto* form = new QFormLayout(page);
  form->setContentsMargins(2, 2, 2, 2);
  form->setSpacing(2);
  const QList<QPair<QString, QString>> boxes{
      {QStringLiteral("spbh"), QStringLiteral("商品编号")},   {QStringLiteral("spmc"), QStringLiteral("商品名称")},
      {QStringLiteral("spgg"), QStringLiteral("商品规格")},   {QStringLiteral("sptxm"), QStringLiteral("条码")},
      {QStringLiteral("spflmc"), QStringLiteral("分类名称")}, {QStringLiteral("spdwmc"), QStringLiteral("单位")}};
  // Each field name serves as the key for infoBox and as the sp_spb column that loadInfo reads, so
  // a new pair here is filled without further code if the table has that column.
  for (const auto& [field, caption] : boxes) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(field == QStringLiteral("spbh") ? QStringLiteral("Edit1") : field);
    edit->setReadOnly(true);
    form->addRow(caption, edit);
    infoBoxes_.append({field, edit});
  }
  // This relies on spbh being the first pair in the list; moving it would make another box the
  // panel's input.
  code_ = infoBoxes_.first().second;
  description_ = new QPlainTextEdit(page);
  description_->setObjectName(QStringLiteral("spms"));
  description_->setReadOnly(true);
  form->addRow(QStringLiteral("商品描述"), description_);
  return page;
}

void GoodsPanel::setUpGrids() {
  const session::SystemSettings& s = session::sysSettings();

  // The fields are declared by hand so that the grids have their columns before the first query
  // has run.
  stock_.setFields({{QStringLiteral("ckmc"), data::FieldKind::Text}, {QStringLiteral("sumkcsl"), data::FieldKind::Real}});
  stock_.setCaption(QStringLiteral("ckmc"), QStringLiteral("仓库名称"));
  stock_.setCaption(QStringLiteral("sumkcsl"), QStringLiteral("库存数量"));
  grid::setDisplayFormat(stock_, QStringLiteral("sl"), QStringLiteral("sumkcsl"));
  stockGrid_->setColumns({QStringLiteral("ckmc"), QStringLiteral("sumkcsl")});
  stockGrid_->setFieldWidth(QStringLiteral("ckmc"), 100);
  stockGrid_->setFieldWidth(QStringLiteral("sumkcsl"), 80);

  barcodes_.setFields({{QStringLiteral("id"), data::FieldKind::Integer},
                       {QStringLiteral("spbh"), data::FieldKind::Text},
                       {QStringLiteral("sptxm"), data::FieldKind::Text}});
  barcodes_.setCaption(QStringLiteral("sptxm"), QStringLiteral("条码"));
  barcodeGrid_->setColumns({QStringLiteral("sptxm")});
  barcodeGrid_->setFieldWidth(QStringLiteral("sptxm"), 200);

  // zdbh and nx are not shown: loadInfo uses them to find the goods column of a row and to decide
  // whether its value is formatted as a number.
  customValues_.setFields({{QStringLiteral("zdbh"), data::FieldKind::Text},
                           {QStringLiteral("zdmc"), data::FieldKind::Text},
                           {QStringLiteral("zdnr"), data::FieldKind::Text},
                           {QStringLiteral("nx"), data::FieldKind::Text}});
  customValues_.setCaption(QStringLiteral("zdmc"), QStringLiteral("列名称"));
  customValues_.setCaption(QStringLiteral("zdnr"), QStringLiteral("列内容"));
  customGrid_->setColumns({QStringLiteral("zdmc"), QStringLiteral("zdnr")});
  customGrid_->setFieldWidth(QStringLiteral("zdmc"), 110);
  customGrid_->setFieldWidth(QStringLiteral("zdnr"), 150);

  for (grid::DataGrid* g : {stockGrid_, barcodeGrid_, customGrid_}) {
    g->setFooterRowCount(1);
    grid::setGridSorting(*g, QString(), QStringLiteral("cli"), true);
    grid::setGridFooter(*g, QStringLiteral("记录数"), QString(), QString(), true);
  }
  grid::setGridFooter(*stockGrid_, QStringLiteral("合计"), QStringLiteral("sumkcsl"), s.qtyFormat, false);

  if (s.goodsPanelShowInfo != 0) buildCustomRows();
  // This has to follow buildCustomRows, since the row count decides. With goodsPanelShowInfo at 0
  // no columns are read, the count is 0 and the tab is hidden.
  infoPages_->setTabVisible(infoPages_->indexOf(customPage_), customValues_.rowCount() > 0);
}

void GoodsPanel::buildCustomRows() {
  try {
    // One row is made per user-defined column, its content still blank. The rows then stay for the
    // life of the panel and loadInfo only rewrites zdnr, so a column defined later appears in a
    // new panel only.
    for (const CustomColumn& c : documentColumns(db::accountSetConnection())) {
      customValues_.appendRow({{QStringLiteral("zdbh"), c.code},
                               {QStringLiteral("zdmc"), c.caption},
                               {QStringLiteral("zdnr"), QString()},
                               {QStringLiteral("nx"), c.kind}});
    }
  } catch (const std::exception&) {
    // Without the columns the page stays hidden.
  }
}

void GoodsPanel::chooseFirstPage() {
  const session::SystemSettings& s = session::sysSettings();
  const bool pictures = s.picturesEnabled != 0;
  pages_->setTabVisible(pages_->indexOf(infoPage_), s.goodsPanelShowInfo != 0);
  pages_->setTabVisible(pages_->indexOf(stockPage_), s.goodsPanelShowStock != 0);
  pages_->setTabVisible(pages_->indexOf(barcodePage_), s.goodsPanelShowBarcodes != 0);
  pages_->setTabVisible(pages_->indexOf(picturePage_), pictures && s.goodsPanelShowPictures != 0);
  pictures_->defaultBox()->setHidden(!pictures);

  infoPages_->setCurrentWidget(basicPage_);
  pictures_->pages()->setCurrentIndex(0);

  QWidget* first = infoPage_;
  // Any other setting, an empty one included, leaves the info page first. With "gqt" while
  // picturesEnabled is 0, showPage refuses the hidden picture page and the loop below tries the
  // pages in tab order; if all are hidden, none is chosen.
  if (s.goodsPanelDefaultPage == QStringLiteral("kcxx")) first = stockPage_;
  if (s.goodsPanelDefaultPage == QStringLiteral("sptxm")) first = barcodePage_;
  if (s.goodsPanelDefaultPage == QStringLiteral("gqt")) first = picturePage_;
  // A page the settings hide gives way to the first page shown.
  if (!showPage(first)) {
    for (QWidget* page : {infoPage_, stockPage_, barcodePage_, picturePage_}) {
      if (showPage(page)) break;
    }
  }
}

bool GoodsPanel::showPage(QWidget* page) {
  const int index = pages_->indexOf(page);
  // indexOf gives -1 for a widget that is not one of the outer tabs, so such a widget is refused
  // as well.
  if (index < 0 || !pages_->isTabVisible(index)) return false;
  pages_->setCurrentIndex(index);
  return true;
}

bool GoodsPanel::isCurrent(QWidget* page) const {
  // Being the current widget is not enough: a page hidden by the settings must not trigger a load
  // even if the tab widget still names it as current.
  return pages_->currentWidget() == page && pages_->isTabVisible(pages_->indexOf(page));
}

QLineEdit* GoodsPanel::infoBox(const QString& field) const {
  for (const auto& [name, edit] : infoBoxes_) {
    if (name == field) return edit;
  }
  // A field without a box gives null, so callers must check an uncertain name.
  return nullptr;
}

QString GoodsPanel::code() const { return code_->text(); }

void GoodsPanel::setCode(const QString& code) {
  // The box itself holds the current code, so an empty code given to a fresh panel also stops
  // here.
  if (code == code_->text()) return;
  code_->setText(code);
  // Moving the cursor to the start keeps the beginning of a long code in view.
  code_->setCursorPosition(0);
  // All three are forgotten, not just the visible page's. After goods A was read on the info and
  // stock pages, setting B on the info page loads B there, and the stock page queries B when it is
  // next opened.
  infoMemory_.clear();
  stockMemory_.clear();
  barcodeMemory_.clear();
  // The pictures need the code before refresh, whose calls to loadDefault and loadShownPage pass
  // none.
  pictures_->setCode(code);
  refresh();
}

void GoodsPanel::refresh() {
  if (!enabled()) return;
  const QString code = code_->text();
  // Done for whichever page is current, because the default picture stands outside the tabs.
  pictures_->loadDefault();
  // No goods query runs for an empty code. Only the page on screen is emptied; the others follow
  // when they are opened, as the page change comes through here again.
  if (code.isEmpty()) {
    if (isCurrent(infoPage_)) clearInfo();
    if (isCurrent(stockPage_) && stock_.rowCount() > 0) empty(stock_);
    if (isCurrent(barcodePage_) && barcodes_.rowCount() > 0) empty(barcodes_);
    pictures_->loadShownPage();
    return;
  }
  if (isCurrent(infoPage_)) loadInfo(code);
  if (isCurrent(stockPage_)) loadList(stock_, stockMemory_, kStockSql, code);
  if (isCurrent(barcodePage_)) loadList(barcodes_, barcodeMemory_, kBarcodeSql, code);
  if (isCurrent(picturePage_)) pictures_->loadShownPage();
}

void GoodsPanel::clearInfo() {
  for (const auto& [field, edit] : infoBoxes_) {
    // code_ is one of these boxes but is the panel's input; clearing it would lose the code being
    // loaded.
    if (edit != code_) edit->clear();
  }
  description_->clear();
  const int zdnr = customValues_.fieldIndex(QStringLiteral("zdnr"));
  // Only the contents are blanked, since the rows themselves are the list of user-defined columns.
  for (int row = 0; row < customValues_.rowCount(); ++row) customValues_.setValue(row, zdnr, QString());
}

void GoodsPanel::loadInfo(const QString& code) {
  if (infoMemory_ == code) return;
  // Remembered before the query, so a code with no goods record is not looked up again at each
  // page change; only an exception clears it, and the next refresh tries again.
  infoMemory_ = code;
  clearInfo();
  try {
    const auto goods =
        db::accountSetConnection().queryOne(QStringLiteral("select * from sp_spb where spbh = ? limit 1"), {code});
    if (!goods) return;
    for (const auto& [field, edit] : infoBoxes_) {
      if (edit == code_) continue;
      edit->setText(goods->value(field).toString());
      edit->setCursorPosition(0);
    }
    description_->setPlainText(goods->value(QStringLiteral("spms")).toString());
    const int zdbh = customValues_.fieldIndex(QStringLiteral("zdbh"));
    const int nx = customValues_.fieldIndex(QStringLiteral("nx"));
    const int zdnr = customValues_.fieldIndex(QStringLiteral("zdnr"));
    for (int row = 0; row < customValues_.rowCount(); ++row) {
      // The column code is looked up in lower case. If the goods record has no such column, the
      // row stays blank as clearInfo left it.
      const int column = goods->indexOf(customValues_.value(row, zdbh).toString().toLower());
      if (column < 0) continue;
      const bool number = customValues_.value(row, nx).toString() == kNumberColumn;
      customValues_.setValue(row, zdnr, customText(goods->value(column), number));
    }
  } catch (const std::exception&) {
    infoMemory_.clear();
    // The failure may come after some boxes were filled, so the partial record is removed.
    clearInfo();
  }
}

void GoodsPanel::loadList(data::RecordSet& set, QString& memory, const QString& sql, const QString& code) {
  // memory is the string that belongs to this set, so the stock and barcode lists share this
  // routine without mixing up their codes.
  if (set.isOpen() && memory == code) return;
  memory = code;
  try {
    set.setQuery(db::accountSetConnection(), sql, {code});
    set.open();
  } catch (const std::exception&) {
    memory.clear();
    // Without this the previous goods' rows could remain under the new code.
    empty(set);
  }
}

void followGoodsLine(GoodsPanel& panel, const data::RecordSet& lines) {
  if (!GoodsPanel::enabled()) return;
  QString code;
  if (lines.isOpen()) {
    const int row = lines.currentRow();
    const int column = lines.fieldIndex(QStringLiteral("spbh"));
    // Without a current row or an spbh column the code stays empty, which makes setCode clear the
    // panel instead of leaving the last goods on show.
    if (row >= 0 && column >= 0) code = lines.value(row, column).toString();
  }
  panel.setCode(code);
}

}  // namespace sd::goods
