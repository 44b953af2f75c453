/*
 * Shows a table model as a grid of named columns, with sort marks in the titles, footer rows, and
 * a second view laid over the left edge for the frozen columns. The order, visibility and widths
 * in columns_ lead: applyColumns pushes them into the header, the header's signals bring the
 * operator's moves and resizes back, and applying_ keeps one direction from setting off the other.
 * Model signals drop the cached widths and sums, which are worked out again when next asked for.
 * Columns go by field name, whatever its case, and modelColumn turns a name into a model column.
 * With a record set as the model, current row and sort keys are kept in step both ways.
 */
#include "core/grid/DataGrid.h"

#include "core/grid/ColumnWidths.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPainter>
#include <QRegion>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QSet>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "core/data/NumberFormat.h"
#include "core/grid/CellTextViewer.h"
#include "core/grid/ColumnWidths.h"
#include "core/grid/FrozenDelegate.h"
#include "core/grid/FrozenView.h"
#include "core/grid/GridFind.h"
#include "core/grid/GridDelegate.h"
#include "core/grid/GridHeader.h"
#include "core/ui/Messages.h"

namespace sd::grid {

// The footer rows: drawn over the bottom of the grid's viewport, one cell per
// shown column, the frozen columns in place and the others scrolled with the
// rows.
class GridFooter : public QWidget {
 public:
  // A child of the grid and not of its viewport, so updateOverlays places it in the grid's own
  // coordinates and scrolling the viewport does not carry it along.
  explicit GridFooter(DataGrid* grid) : QWidget(grid), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int rows = grid_->footerRowCount();
    // Also keeps the division below from dividing by zero when there are no footer rows.
    if (rows <= 0 || !grid_->model()) return;
    const int rowHeight = height() / rows;
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QColor lines = palette().color(QPalette::Mid);
    const QHeaderView* h = grid_->horizontalHeader();
    const QList<int> frozen = grid_->frozenSections();

    const int frozenWidth = grid_->frozenWidth();
    // Draws one column's cells in every footer row. The scrolled columns go first, under a clip,
    // and the frozen ones after them, with scrolled false, as they are not cut by the edges.
    const auto paintColumn = [&](int logical, int x, int w, bool scrolled) {
      const QString field = grid_->fieldOf(logical);
      const DataGrid::Column* c = grid_->find(field);
      // A total cut by the edges shows a mark, never part of its figure.
      const QRect column(x, 0, w, height());
      // The part right of the frozen columns and within the bar. With 100 pixels frozen, a column
      // at 60 that is 80 wide covers 60 to 139 and is seen from 100 to 139, so it counts as cut.
      const QRect seen = column.intersected(QRect(frozenWidth, 0, width() - frozenWidth, height()));
      const bool cut = scrolled && c && seen != column && shownWhole(grid_->holdsOf(*c));
      for (int r = 0; r < rows; ++r) {
        const QRect cell(x, r * rowHeight, w, rowHeight);
        p.setPen(lines);
        // drawRect with a thin pen paints one pixel past the width and height given, so the cell
        // is drawn one smaller to keep its lines inside.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        if (!c || c->footers[r].kind == FooterKind::None) continue;
        p.setPen(Qt::blue);
        if (cut) {
          // An empty footer, such as a sum left out because of several currencies, gets no mark:
          // there is no figure being cut.
          if (grid_->footerText(field, r).isEmpty()) continue;
          const QString mark = QStringLiteral("…");
          const QRect part(seen.left(), cell.top(), seen.width(), cell.height());
          // A sliver too narrow for the mark stays blank.
          if (p.fontMetrics().horizontalAdvance(mark) + 2 <= part.width()) p.drawText(part, Qt::AlignCenter, mark);
          continue;
        }
        // A figure too wide for its cell ends in an ellipsis, as the cells'
        // do, rather than losing its leading digits.
        const QRect text = cell.adjusted(3, 0, -4, 0);
        p.drawText(text, int(c->footers[r].alignment),
                   p.fontMetrics().elidedText(grid_->footerText(field, r), Qt::ElideRight, text.width()));
      }
    };

    p.save();
    // Keeps a partly scrolled column from drawing into the room of the frozen ones.
    p.setClipRect(QRect(frozenWidth, 0, width() - frozenWidth, height()));
    for (int v = 0; v < h->count(); ++v) {
      const int l = h->logicalIndex(v);
      if (h->isSectionHidden(l) || frozen.contains(l)) continue;
      const int x = h->sectionViewportPosition(l);
      const int w = h->sectionSize(l);
      if (x + w < frozenWidth || x > width()) continue;
      paintColumn(l, x, w, true);
    }
    p.restore();
    // The frozen columns are laid side by side from the left edge. Their positions in the grid's
    // header would not do, since those move with the horizontal scroll.
    int x = 0;
    for (int l : frozen) {
      paintColumn(l, x, h->sectionSize(l), false);
      x += h->sectionSize(l);
    }
  }

 private:
  DataGrid* grid_;
};

namespace {

// The form in which field names serve as hash keys here. A key stored or looked up without it
// would miss a field written in another case.
QString folded(const QString& s) { return s.toLower(); }

}  // namespace

// The order of the steps counts: the frozen view wraps delegate_, so that is made first, and the
// footer bar comes after both views. Until it exists updateOverlays returns at once, as resizes
// may reach it early.
DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  // The family the program prints in: its digits are narrow enough for the
  // designed widths (a document number in 88 pixels, a date in 70), which
  // the usual Latin face overruns.
  QFont figures = font();
  figures.setFamily(QStringLiteral("Noto Sans CJK SC"));
  setFont(figures);
  header_ = new GridHeader(this);
  setHorizontalHeader(header_);
  header_->setSectionsMovable(true);
  verticalHeader()->hide();
  // Both views take the same fixed row height, and scroll by pixels, so that their rows stay level
  // at every scroll position. The footer rows use the same sum in footerHeight.
  const int rowHeight = fontMetrics().height() + 6;
  verticalHeader()->setMinimumSectionSize(rowHeight);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setWordWrap(false);
  // Scrolling is counted in pixels; updateGeometries and scrollTo reckon the scroll bars' values
  // in pixels and depend on it.
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  // Kept in a member so that setReadOnly(false) can bring the same triggers back.
  editTriggers_ = DoubleClicked | EditKeyPressed | AnyKeyPressed;
  setEditTriggers(editTriggers_);
  delegate_ = new GridDelegate(this);
  setItemDelegate(delegate_);

  frozenView_ = new FrozenView(this, [this](QAbstractItemDelegate::EndEditHint hint) { frozenEditorClosed(hint); });
  frozenHeader_ = new GridHeader(frozenView_);
  frozenView_->setHorizontalHeader(frozenHeader_);
  frozenView_->verticalHeader()->hide();
  frozenView_->verticalHeader()->setMinimumSectionSize(rowHeight);
  frozenView_->verticalHeader()->setDefaultSectionSize(rowHeight);
  frozenView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozenView_->setFrameShape(QFrame::NoFrame);
  frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozenView_->setHorizontalScrollMode(ScrollPerPixel);
  frozenView_->setVerticalScrollMode(ScrollPerPixel);
  frozenView_->setSelectionBehavior(SelectRows);
  frozenView_->setSelectionMode(SingleSelection);
  frozenView_->setWordWrap(false);
  frozenView_->setEditTriggers(editTriggers_);
  // Each view hears only the editors it opened: the frozen view has its own
  // delegates over the grid's.
  frozenView_->setItemDelegate(FrozenDelegate::of(delegate_));
  frozenView_->hide();
  // Puts the viewport below the frozen view, which must cover the grid's own cells at the left.
  viewport()->stackUnder(frozenView_);
  auto* findKey = new QShortcut(QKeySequence::Find, this);
  // The key also works while the focus is in a child, such as the frozen view or an open editor.
  findKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(findKey, &QShortcut::activated, this, &DataGrid::showFindDialog);
  // Whoever hears a double click finds its row current: connected first,
  // this runs before any other receiver (a picker taking the current row).
  connect(this, &QAbstractItemView::doubleClicked, this, &DataGrid::makeCurrent);
  // A click in the frozen columns is a click on the grid.
  connect(frozenView_, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
  connect(frozenView_, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
  // Relayed as the grid's own signal, so makeCurrent, connected to that signal above, runs first
  // for a double click in the frozen columns too.
  connect(frozenView_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
  connect(frozenView_, &QAbstractItemView::activated, this, &QAbstractItemView::activated);

  footerBar_ = new GridFooter(this);
  footerBar_->hide();

  // The two scroll bars drive each other. This comes to rest because a slider emits valueChanged
  // only when its value really changes.
  connect(frozenView_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenView_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  // The bar lies outside the viewport and is not moved by a sideways scroll, so it is painted
  // again to follow the columns.
  connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, footerBar_, qOverload<>(&QWidget::update));

  const auto titleClicked = [this](int logical) {
    clickTitle(fieldOf(logical), QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
  };
  connect(header_, &QHeaderView::sectionClicked, this, titleClicked);
  connect(frozenHeader_, &QHeaderView::sectionClicked, this, titleClicked);
  // A width dragged by the operator is stored in the column and marked as such. Changes made by
  // applyColumns are passed over, and so is size 0, which the header reports when a section is
  // hidden.
  connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (applying_) return;
    if (Column* c = find(fieldOf(logical)); c && size > 0) {
      c->width = size;
      c->operatorWidth = true;
    }
    syncFrozenView();
  });
  // A drag in the frozen header is handed to the grid's header, whose own handler stores the width
  // and sets the frozen view again. The comparison of sizes ends the round.
  connect(frozenHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (!applying_ && size > 0 && header_->sectionSize(logical) != size) header_->resizeSection(logical, size);
  });
  connect(header_, &QHeaderView::sectionMoved, this, [this] {
    if (applying_) return;
    readHeaderOrder();
    syncFrozenView();
  });
}

DataGrid::~DataGrid() = default;

// The viewer exists only while the feature is on. It is closed before it is deleted, and the
// pointer is cleared because cellTextBox and the next call test it.
void DataGrid::setCellTextOnClick(bool on) {
  if (on && !cellText_) cellText_ = new CellTextViewer(this, {frozenView_, this});
  if (!on && cellText_) {
    cellText_->close();
    delete cellText_;
    cellText_ = nullptr;
  }
}

// The dialog is made at the first call and used again afterwards. Its old search text is selected,
// so typing replaces it.
void DataGrid::showFindDialog() {
  if (!findDialog_) findDialog_ = new GridFindDialog(this);
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
  findDialog_->textBox()->setFocus();
  findDialog_->textBox()->selectAll();
}

GridFindDialog* DataGrid::findDialog() const { return findDialog_; }

QLineEdit* DataGrid::cellTextBox() const { return cellText_ ? cellText_->box() : nullptr; }

// Null when the model is of another kind. Callers branch on this: a record set does its own
// sorting and summing, while other models are gone through row by row.
data::RecordSet* DataGrid::recordSet() const { return qobject_cast<data::RecordSet*>(model()); }

// The old model's connections go first, so that it can no longer reach this grid. Both views must
// hold the new model before they can share one selection model.
void DataGrid::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
  modelConnections_.clear();
  QTableView::setModel(model);
  frozenView_->setModel(model);
  // A new model's header starts afresh, whatever its columns.
  resetShape_.clear();
  // Giving a view a model also gives it a selection model of its own, so this must follow both
  // setModel calls. Sharing one keeps the current row and the selection the same in both views.
  frozenView_->setSelectionModel(selectionModel());
  if (model) {
    modelConnections_ << connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    modelConnections_ << connect(model, &QAbstractItemModel::columnsInserted, this, &DataGrid::onModelReset);
    modelConnections_ << connect(model, &QAbstractItemModel::columnsRemoved, this, &DataGrid::onModelReset);
    modelConnections_ << connect(model, &QAbstractItemModel::headerDataChanged, this, [this] {
      // fieldOf falls back to the title where a column has no field name, so a changed title can
      // change the name a column is found by.
      modelColumns_.clear();
      updateTwoLevel();
      header_->viewport()->update();
      frozenHeader_->viewport()->update();
    });
    modelConnections_ << connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::invalidateFooters);
    modelConnections_ << connect(model, &QAbstractItemModel::rowsInserted, this, &DataGrid::invalidateFooters);
    modelConnections_ << connect(model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::invalidateFooters);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
      modelConnections_ << connect(model, signal, this, &DataGrid::onValuesChanged);
    }
    modelConnections_ << connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::onValuesChanged);
    if (data::RecordSet* rs = recordSet()) {
      modelConnections_ << connect(rs, &data::RecordSet::currentRowChanged, this, &DataGrid::onRecordSetRowChanged);
      modelConnections_ << connect(rs, &data::RecordSet::sortKeysChanged, this, &DataGrid::onRecordSetSortChanged);
    }
  }
  // Setting a model emits no modelReset, so the set-up is called by hand. With resetShape_ empty
  // it takes the full path.
  onModelReset();
}

// ---------------------------------------------------------------- columns

QString DataGrid::fieldOf(int modelColumn) const {
  if (!model()) return {};
  const QString name = model()->headerData(modelColumn, Qt::Horizontal, data::kFieldNameRole).toString();
  // A model that gives no field name is addressed by its titles instead.
  return name.isEmpty() ? model()->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString() : name;
}

QStringList DataGrid::fields() const {
  QStringList names;
  if (!model()) return names;
  for (int l = 0; l < model()->columnCount(); ++l) names << fieldOf(l);
  return names;
}

// Gives -1 for an unknown field or without a model. The names are kept in a hash, which is filled
// again when its size differs from the model's column count; where two columns share a name the
// first one is found.
int DataGrid::modelColumn(const QString& field) const {
  if (!model()) return -1;
  if (modelColumns_.size() != model()->columnCount()) {
    auto& cache = const_cast<QHash<QString, int>&>(modelColumns_);
    cache.clear();
    for (int l = 0; l < model()->columnCount(); ++l) {
      const QString k = folded(fieldOf(l));
      if (!cache.contains(k)) cache.insert(k, l);
    }
  }
  return modelColumns_.value(folded(field), -1);
}

// The pointer leads into columns_ and holds only until that list is added to, sorted or replaced.
// Null when the field has no column.
DataGrid::Column* DataGrid::find(const QString& field) {
  for (Column& c : columns_) {
    if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

const DataGrid::Column* DataGrid::find(const QString& field) const { return const_cast<DataGrid*>(this)->find(field); }

int DataGrid::defaultWidth(const QString& field) const {
  const int l = modelColumn(field);
  const QString title = l >= 0 ? model()->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString() : field;
  // A title 90 pixels wide gives 114; one of 20 would give 44 and is raised to 64.
  return std::max(64, fontMetrics().horizontalAdvance(title) + 24);
}

// The reference returned leads into columns_, as with find. A field the model does not have yet is
// accepted and takes its own name as the title to measure.
DataGrid::Column& DataGrid::ensureColumn(const QString& field) {
  if (Column* c = find(field)) return *c;
  Column c;
  c.field = field;
  c.width = defaultWidth(field);
  columns_.append(c);
  return columns_.last();
}

// Adds a column for each field of the model that has none. Columns whose field the model lacks are
// kept with their settings. Once setColumns has chosen the columns, fields new in the model are
// not added.
void DataGrid::reconcileColumns() {
  modelColumns_.clear();
  if (!model() || explicitColumns_) return;
  for (const QString& f : fields()) {
    if (!find(f)) ensureColumn(f);
  }
}

// Carries columns_ into the header: order, width and visibility, then what depends on them. Call
// it after changing those in columns_; it is the step that makes the change show.
void DataGrid::applyColumns() {
  if (!model()) return;
  // Comes first because shownWidth reads the widened_ it fills. Its answer is not needed, as the
  // widths are set below in either case.
  fitRoomToSpare();
  applying_ = true;
  QHeaderView* h = horizontalHeader();
  QSet<int> placed;
  int visual = 0;
  for (const Column& c : columns_) {
    const int l = modelColumn(c.field);
    // Skips fields the model lacks and a second entry for a column already placed, so the first
    // entry wins.
    if (l < 0 || placed.contains(l)) continue;
    const int from = h->visualIndex(l);
    // Positions left of visual are settled already, so a section is only taken from further right.
    // For a header A B C and the wanted order C A B, C moves from 2 to 0, and A and B then stand
    // right without a move.
    if (from != visual) h->moveSection(from, visual);
    h->setSectionHidden(l, false);
    h->resizeSection(l, shownWidth(c));
    h->setSectionHidden(l, !c.shown);
    placed.insert(l);
    ++visual;
  }
  // Model columns without an entry in columns_ are hidden, which is how setColumns leaves fields
  // out.
  for (int l = 0; l < model()->columnCount(); ++l) {
    if (!placed.contains(l)) h->setSectionHidden(l, true);
  }
  // Cleared before syncFrozenView, which sets and clears the same flag for its own changes.
  applying_ = false;
  updateTwoLevel();
  syncFrozenView();
  footerBar_->update();
}

// Sorts columns_ into the order the header shows after a move. Columns missing from the model go
// last, and the stable sort keeps their order among themselves.
void DataGrid::readHeaderOrder() {
  const QHeaderView* h = horizontalHeader();
  std::stable_sort(columns_.begin(), columns_.end(), [&](const Column& a, const Column& b) {
    const int la = modelColumn(a.field);
    const int lb = modelColumn(b.field);
    if (la < 0 || lb < 0) return la >= 0 && lb < 0;
    return h->visualIndex(la) < h->visualIndex(lb);
  });
}

// A field known before keeps its settings and is shown again; a new one starts with its default
// width. Columns not named are dropped with their settings.
void DataGrid::setColumns(const QStringList& fields) {
  QList<Column> chosen;
  for (const QString& f : fields) {
    Column c;
    if (const Column* known = find(f)) {
      c = *known;
      c.shown = true;
    } else {
      c.field = f;
      c.width = defaultWidth(f);
    }
    chosen.append(c);
  }
  // From here on reconcileColumns adds no columns of its own.
  explicitColumns_ = true;
  columns_ = chosen;
  // Counted afresh, since columns dropped here may have been bold.
  boldColumns_ = int(std::count_if(columns_.cbegin(), columns_.cend(), [](const Column& c) { return c.bold; }));
  applyColumns();
}

QStringList DataGrid::columns() const {
  QStringList names;
  for (const Column& c : columns_) names << c.field;
  return names;
}

bool DataGrid::hasColumn(const QString& field) const { return find(field) != nullptr; }

int DataGrid::columnPosition(const QString& field) const {
  for (int i = 0; i < columns_.size(); ++i) {
    if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// A width of 0 or less keeps the width the column has, and an empty title keeps its title.
void DataGrid::addColumn(const QString& field, const QString& title, int width, bool readOnly) {
  Column& c = ensureColumn(field);
  if (width > 0) c.width = width;
  c.shown = true;
  c.readOnly = readOnly;
  if (!title.isEmpty()) setColumnTitle(field, title);
  applyColumns();
}

void DataGrid::setColumnShown(const QString& field, bool shown) {
  Column* c = find(field);
  if (!c || c->shown == shown) return;
  c->shown = shown;
  applyColumns();
}

bool DataGrid::isColumnShown(const QString& field) const {
  const Column* c = find(field);
  return c && c->shown;
}

// Sets the designed width. It is a lower bound only: designWidth and the room to spare may still
// show the column wider.
void DataGrid::setFieldWidth(const QString& field, int width) {
  Column* c = find(field);
  if (!c || width < 0) return;
  c->width = width;
  c->operatorWidth = false;
  applyColumns();
}

// Unlike a designed width, this one is shown exactly as given: measuring and spare room leave it
// alone.
void DataGrid::setOperatorWidth(const QString& field, int width) {
  Column* c = find(field);
  if (!c || width < 0) return;
  c->width = width;
  c->operatorWidth = true;
  applyColumns();
}

int DataGrid::fieldWidth(const QString& field) const {
  const Column* c = find(field);
  return c ? shownWidth(*c) : 0;
}

// An operator's width comes first, then the width given from spare room by the last
// fitRoomToSpare, then the designed one.
int DataGrid::shownWidth(const Column& c) const {
  if (!c.operatorWidth && c.width > 0) {
    if (const auto it = widened_.constFind(folded(c.field)); it != widened_.cend()) return *it;
  }
  return designWidth(c);
}

void DataGrid::setColumnHolds(const QString& field, Holds holds) {
  Column* c = find(field);
  if (!c || c->holds == holds) return;
  c->holds = holds;
  // The width under this key depends on the kind, as free text is not measured there. The one kept
  // by textWidth does not, and may stay.
  valueWidths_.remove(folded(field));
  applyColumns();
}

Holds DataGrid::columnHolds(const QString& field) const {
  const Column* c = find(field);
  return c ? holdsOf(*c) : Holds::Unsaid;
}

// What was declared by setColumnHolds wins; otherwise the name and kind of the field decide. In a
// model that is not a record set every field counts as text, so there the name alone decides.
Holds DataGrid::holdsOf(const Column& c) const {
  if (c.holds != Holds::Unsaid) return c.holds;
  const data::RecordSet* rows = recordSet();
  const int l = modelColumn(c.field);
  return grid::holdsOf(c.field, rows && l >= 0 ? rows->fieldKind(l) : data::FieldKind::Text);
}

// The width of a column before any spare room is given out: the designed width, raised to what the
// values present need and to the widest usual value of its kind.
int DataGrid::designWidth(const Column& c) const {
  // A hidden column (width 0 by design) stays hidden.
  if (c.operatorWidth || c.width == 0) return c.width;
  const data::RecordSet* rows = recordSet();
  const int l = modelColumn(c.field);
  const data::FieldKind kind = rows && l >= 0 ? rows->fieldKind(l) : data::FieldKind::Text;
  const Holds holds = holdsOf(c);
  const QString widest = widestValueOf(holds, c.field, kind);
  // 0 while no values have been measured, which the test below relies on to tell an empty list
  // from one whose dates can be judged by their own widths.
  const int values = valuesWidth(c);
  // Whether dates show a time their values say, once there are any.
  if (widest.isEmpty() || (holds == Holds::Date && values > 0)) return std::max(c.width, values);
  QFont f = font();
  f.setBold(c.bold);
  // With a focus margin of 2 in the style this is 2 * (2 + 1) + 4 = 10 pixels around the text.
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  return std::max({c.width, values,
                   textAdvance(widest, f, c.bold ? Measured::BoldValues : Measured::Values) + margin});
}

// The font given must match measured, plain or bold. Each keeps its own store, which is emptied
// when another font comes, so mixing them would empty it over and over.
int DataGrid::textAdvance(const QString& text, const QFont& font, Measured measured) const {
  // Few enough to look up at once, enough for the values of many lists.
  constexpr qsizetype kKeptTexts = 20000;
  TextWidths& kept = textWidths_[size_t(measured)];
  if (kept.font != font || kept.widths.size() > kKeptTexts) {
    kept.font = font;
    kept.widths.clear();
  }
  if (const auto it = kept.widths.constFind(text); it != kept.widths.cend()) return *it;
  const int width = QFontMetrics(font).horizontalAdvance(text);
  kept.widths.insert(text, width);
  return width;
}

// Needs a model and a valid column; the callers check both. Gives the bare width of the text,
// without margins.
int DataGrid::widestValue(int l, const QFont& font, Measured measured) const {
  // Enough rows to meet the widths a listing holds, few enough to stay
  // quick over a long one. Of a record set only the longest texts are
  // measured: found by their length, without writing every value out.
  constexpr int kMeasuredRows = 2000;
  constexpr int kMeasuredTexts = 24;
  int widest = 0;
  if (const data::RecordSet* rows = recordSet()) {
    // A text's width guessed as the sum of its characters' (each measured
    // once), so that a short code of wide letters is among those measured.
    const QFontMetrics values(font);
    std::array<int, 128> latin;
    latin.fill(-1);
    int other = -1;
    const auto charWidth = [&](QChar ch) {
      // Characters from 128 up share one width, that of a Chinese character. A rough guess is
      // enough, since it only picks the rows; the width returned is measured on the real text.
      int& w = ch.unicode() < 128 ? latin[ch.unicode()] : other;
      if (w < 0) w = values.horizontalAdvance(ch.unicode() < 128 ? ch : QChar(0x4E2D));
      return w;
    };
    for (int row : rows->longestTextRows(l, kMeasuredTexts, kMeasuredRows, charWidth))
      widest = std::max(widest, textAdvance(rows->text(row, l), font, measured));
  } else {
    // Other models cannot name their longest texts, so their first rows are measured one by one,
    // up to the limit.
    const int n = std::min(model()->rowCount(), kMeasuredRows);
    for (int row = 0; row < n; ++row)
      widest = std::max(widest, textAdvance(model()->index(row, l).data().toString(), font, measured));
  }
  return widest;
}

// The width needed by the values and footers present, margins included, or 0 for free text and for
// columns with nothing to show. Kept by field until onValuesChanged or a reset drops it.
int DataGrid::valuesWidth(const Column& c) const {
  const QString key = folded(c.field);
  if (const auto it = valueWidths_.constFind(key); it != valueWidths_.cend()) return *it;
  const int l = modelColumn(c.field);
  int widest = 0;
  if (l >= 0 && shownWhole(holdsOf(c))) {
    QFont f = font();
    f.setBold(c.bold);
    widest = widestValue(l, f, c.bold ? Measured::BoldValues : Measured::Values);
    // The footers are painted bold whatever the column's font, so they are measured bold.
    f.setBold(true);
    for (int row = 0; row < footerRows_; ++row)
      widest = std::max(widest, textAdvance(footerText(c.field, row), f, Measured::BoldValues));
    // Margins are added only to a real width, so that 0 goes on meaning that nothing was measured.
    // With a focus margin of 2, a text of 70 pixels needs 70 + 2 * 3 + 6 = 82.
    if (widest > 0) widest += 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
  }
  // A 0 is kept as well, which saves going through an empty or free text column at every call.
  valueWidths_.insert(key, widest);
  return widest;
}

// Measures a column's values whatever their kind, for sharing out spare room to free texts, which
// valuesWidth leaves at 0. The prefix keeps its results apart from those of valuesWidth in the
// same hash.
int DataGrid::textWidth(const Column& c) const {
  const QString key = u'\x01' + folded(c.field);
  if (const auto it = valueWidths_.constFind(key); it != valueWidths_.cend()) return *it;
  const int l = modelColumn(c.field);
  QFont f = font();
  f.setBold(c.bold);
  int widest = l >= 0 ? widestValue(l, f, c.bold ? Measured::BoldValues : Measured::Values) : 0;
  if (widest > 0) widest += 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
  valueWidths_.insert(key, widest);
  return widest;
}

// The measured widths are dropped at once, so that whoever asks meanwhile gets fresh ones, but
// fitting the columns waits for the event loop.
void DataGrid::onValuesChanged() {
  valueWidths_.clear();
  // Once for a burst of changes (a page of rows read, a line recomputed).
  if (valuesQueued_) return;
  valuesQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before fitting, so that a change arriving during it queues another round. The model
    // is tested again because it may have been taken away since.
    valuesQueued_ = false;
    if (model()) fitValues();
  });
}

// Sets the columns again only if a width differs from what the header shows, which spares the
// layout when new values fit the old widths.
void DataGrid::fitValues() {
  if (fitRoomToSpare()) {
    applyColumns();
    return;
  }
  QHeaderView* h = horizontalHeader();
  for (const Column& c : columns_) {
    const int l = modelColumn(c.field);
    if (l < 0 || !c.shown || h->sectionSize(l) == shownWidth(c)) continue;
    // One differing column is enough, as applyColumns sets them all.
    applyColumns();
    return;
  }
}

// Names and kinds of the model's columns in order, by which onModelReset tells new rows from new
// columns. The kind belongs to it because widths depend on it: the same names with another kind
// make another shape.
QStringList DataGrid::modelShape() const {
  QStringList shape;
  if (!model()) return shape;
  const data::RecordSet* rows = recordSet();
  for (int l = 0; l < model()->columnCount(); ++l) {
    shape << fieldOf(l) + u'\x1f' + QString::number(rows ? int(rows->fieldKind(l)) : -1);
  }
  return shape;
}

void DataGrid::moveColumnTo(const QString& field, int position) {
  const int from = columnPosition(field);
  if (from < 0) return;
  // The position counts hidden columns too, and one beyond either end means that end.
  position = std::clamp(position, 0, int(columns_.size()) - 1);
  if (from == position) return;
  columns_.move(from, position);
  applyColumns();
}

// A record set takes the title by name. With another model the title is set only if the column is
// there already.
void DataGrid::setColumnTitle(const QString& field, const QString& title) {
  if (data::RecordSet* rs = recordSet()) {
    rs->setCaption(field, title);  // kept by name, also before the set opens
    return;
  }
  const int l = modelColumn(field);
  if (l >= 0) model()->setHeaderData(l, Qt::Horizontal, title);
}

QString DataGrid::columnTitle(const QString& field) const {
  const int l = modelColumn(field);
  return l >= 0 ? model()->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int DataGrid::shownColumnCount() const {
  int n = 0;
  for (const Column& c : columns_) {
    if (c.shown && modelColumn(c.field) >= 0) ++n;
  }
  return n;
}

// One shown title with a bar in it gives both headers two levels, so that they keep the same
// height.
void DataGrid::updateTwoLevel() {
  bool two = false;
  for (const Column& c : columns_) {
    if (c.shown && columnTitle(c.field).contains(QLatin1Char('|'))) two = true;
  }
  if (two == header_->twoLevel()) return;
  header_->setTwoLevel(two);
  frozenHeader_->setTwoLevel(two);
  // The header's height follows its levels, so the viewport and what lies over it are laid out
  // again.
  updateGeometries();
  frozenView_->updateGeometry();
}

// ---------------------------------------------------------------- frozen columns

void DataGrid::setFrozenColumns(int count) {
  frozen_ = std::max(0, count);
  syncFrozenView();
}

// The first frozen_ columns that are shown and in the model; hidden ones do not use up a place.
// With two frozen and B hidden among A, B, C, these are A and C.
QList<int> DataGrid::frozenSections() const {
  QList<int> sections;
  for (const Column& c : columns_) {
    if (sections.size() >= frozen_) break;
    const int l = modelColumn(c.field);
    if (c.shown && l >= 0) sections << l;
  }
  return sections;
}

// The frozen view covers the grid's own cells there, so an editor opened by the grid would lie
// beneath it.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (frozenView_ && frozenView_->isVisible() && index.isValid() && frozenSections().contains(index.column()))
    return frozenView_->editFor(index, trigger, event);
  return QTableView::edit(index, trigger, event);
}

void DataGrid::inputMethodEvent(QInputMethodEvent* event) {
  // The view opens the editor on a committed word but leaves the word out
  // of it; a word being composed goes to the editor as the view has it.
  const bool committedAtOnce = event->preeditString().isEmpty() && !event->commitString().isEmpty();
  // The order of the tests matters: edit comes last because it opens the editor, and must not do
  // so while one is open or a word is still being composed.
  if (state() == EditingState || !committedAtOnce || !edit(currentIndex(), AnyKeyPressed, event)) {
    QTableView::inputMethodEvent(event);
    return;
  }
  QWidget* editor = window()->focusWidget();
  // The word is passed on only if opening moved the focus into a widget inside this grid.
  if (editor && editor != this && isAncestorOf(editor)) QCoreApplication::sendEvent(editor, event);
}

// The frozen view alone cannot step on to columns it does not show, so going to the next or
// previous cell is done here, over all the grid's columns. Other ways of closing need nothing.
void DataGrid::frozenEditorClosed(QAbstractItemDelegate::EndEditHint hint) {
  if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) return;
  const QModelIndex next = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
  if (!next.isValid()) return;
  // Making the cell current also sets the record set's row through currentChanged, so the index is
  // kept persistent and tested again before an editor opens.
  const QPersistentModelIndex at(next);
  selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // This form of edit calls the virtual one, so the override above still picks the right view for
  // the next cell.
  if (at.isValid() && at.flags().testFlag(Qt::ItemIsEditable)) QTableView::edit(at);
}

int DataGrid::frozenWidth() const {
  int width = 0;
  for (int l : frozenSections()) width += horizontalHeader()->sectionSize(l);
  return width;
}

// Copies choice, widths and order of the frozen sections from the grid's header into the frozen
// one. Needed after each change of these; without it the two layers drift apart.
void DataGrid::syncFrozenView() {
  if (!frozenView_) return;
  if (!model()) {
    frozenView_->hide();
    return;
  }
  const QList<int> frozen = frozenSections();
  QHeaderView* fh = frozenView_->horizontalHeader();
  // Keeps the frozen header's resize signals from being sent back to the grid's header.
  applying_ = true;
  for (int l = 0; l < model()->columnCount(); ++l) {
    const bool show = frozen.contains(l);
    fh->setSectionHidden(l, !show);
    if (show) fh->resizeSection(l, horizontalHeader()->sectionSize(l));
  }
  for (int i = 0; i < frozen.size(); ++i) {
    const int from = fh->visualIndex(frozen[i]);
    if (from != i) fh->moveSection(from, i);
  }
  applying_ = false;
  frozenView_->setVisible(!frozen.isEmpty());
  updateOverlays();
}

int DataGrid::footerHeight() const { return footerRows_ * (fontMetrics().height() + 6); }

QSize DataGrid::minimumSizeHint() const {
  // The titles, a few rows, the footers and the scroll bar below them.
  constexpr int kLeastRows = 3;
  const int titles = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
  const int rows = kLeastRows * verticalHeader()->defaultSectionSize();
  const int scrollBar = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  QSize size = QTableView::minimumSizeHint();
  // With a frame of 1, titles of 24, rows of 22, one footer row and a scroll bar of 14, this is 2
  // + 24 + 66 + 22 + 14 = 128 pixels.
  size.setHeight(std::max(size.height(), 2 * frameWidth() + titles + rows + footerHeight() + scrollBar));
  return size;
}

// Places the footer bar and the frozen view over the viewport. Whatever changes the viewport, the
// footers, the frozen widths or a frozen editor's room must end here.
void DataGrid::updateOverlays() {
  if (!footerBar_ || !frozenView_) return;  // still being built
  const QRect vp = viewport()->geometry();
  const int fh = footerHeight();
  // bottom() is the last pixel inside, hence the 1. A viewport from 24 to 323 with footers of 44
  // puts the bar at 280.
  footerBar_->setGeometry(vp.left(), vp.bottom() + 1 - fh, vp.width(), fh);
  footerBar_->setVisible(fh > 0);
  footerBar_->raise();
  footerBar_->update();
  const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
  // The frozen view spans its own header and the rows, and ends where the footers begin.
  const int height = vp.height() - fh + headerHeight;
  int width = frozenWidth();
  // An editor wider than the frozen columns: the view reaches as far as the
  // editor, shown under the editor alone; elsewhere the grid's cells show.
  QRegion shown;
  if (frozenEditor_) {
    // The editor's rectangle is in the frozen viewport's coordinates; the mask and the width need
    // those of the view, which begin above its header.
    const QRect editor = frozenEditorRect_.translated(frozenView_->viewport()->pos());
    if (editor.right() + 1 > width) {
      shown = QRegion(0, 0, width, height) + QRegion(editor);
      width = editor.right() + 1;
    }
  }
  frozenView_->setGeometry(vp.left(), vp.top() - headerHeight, width, height);
  if (shown.isEmpty()) {
    frozenView_->clearMask();
  } else {
    frozenView_->setMask(shown);
  }
}

// Gives an editor that wants more than its cell the room for it: to the right first, then moved
// left as far as needed, but not over the frozen columns. It never gets less than the cell.
QRect DataGrid::editorRoom(QWidget* editor, const QRect& cell, int width) {
  // Both views' viewports begin at the left of the grid's viewport.
  const bool frozen = frozenView_ && editor->parentWidget() == frozenView_->viewport();
  const int left = frozen || !frozenView_ || frozenView_->isHidden() ? 0 : frozenWidth();
  const int right = viewport()->width();
  QRect at = cell;
  if (width > cell.width()) {
    int x = cell.left();
    // For a cell from 300 to 359, a wanted width of 200, left 100 and right 400, x becomes
    // max(min(300, 200), min(100, 300)) = 200, and the editor covers 200 to 399. A cell that
    // already begins left of the bound stays where it is.
    if (x + width > right) x = std::max(std::min(x, right - width), std::min(left, x));
    at.setLeft(x);
    at.setRight(std::max(cell.right(), std::min(x + width, right) - 1));
  }
  if (frozen) {
    // Remembered so that updateOverlays can widen the frozen view for as long as the editor is
    // open; releaseEditorRoom ends this.
    frozenEditor_ = editor;
    frozenEditorRect_ = at;
    updateOverlays();
  }
  return at;
}

void DataGrid::releaseEditorRoom(QWidget* editor) {
  // An editor other than the remembered one is ignored, so a late release of an earlier editor
  // does not take the room from its successor.
  if (!frozenEditor_ || frozenEditor_ != editor) return;
  frozenEditor_ = nullptr;
  updateOverlays();
}

void DataGrid::updateGeometries() {
  QTableView::updateGeometries();
  // Rows scroll clear of the footer rows drawn over the viewport's bottom.
  const int fh = footerHeight();
  if (fh > 0 && model()) {
    const int visible = std::max(0, viewport()->height() - fh);
    verticalScrollBar()->setPageStep(visible);
    // Replaces the range set by the base class, which knows nothing of the footers. Rows of 1000
    // pixels in a viewport of 300 with 44 of footers leave 256 visible and scroll up to 744.
    verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - visible));
  }
  updateOverlays();
}

void DataGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  // Another width means other spare room; the columns are set again only if that changes one of
  // them.
  if (fitRoomToSpare()) applyColumns();
  updateOverlays();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // A sideways scroll changes which part of a cell is seen, so the cells are painted afresh
  // instead of keeping the shifted pixels.
  if (dx != 0) viewport()->update();
}

// The part of a cell clear of the frozen columns and the right edge, in viewport coordinates;
// empty for a cell wholly hidden behind them.
QRect DataGrid::seenPart(const QRect& cell) const {
  const QRect seen(QPoint(frozenWidth(), cell.top()), QPoint(viewport()->width() - 1, cell.bottom()));
  return cell.intersected(seen);
}

bool DataGrid::shownWholeOnly(int modelColumn) const {
  const Column* c = find(fieldOf(modelColumn));
  return c && shownWhole(holdsOf(*c));
}

// Works out widened_ afresh and tells whether it changed; the header is left to the caller. While
// the grid is not visible its width says nothing yet, so nothing is widened.
bool DataGrid::fitRoomToSpare() {
  QHash<QString, int> widened;
  if (model() && isVisible()) {
    // Room for a vertical scroll bar, which the rows may bring.
    int spare = viewport()->width();
    if (!verticalScrollBar()->isVisible()) spare -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QList<const Column*> names;  // the free texts at their designed width
    for (const Column& c : columns_) {
      if (!c.shown || modelColumn(c.field) < 0) continue;
      // Reckoned from the widths before widening, so that room given out last time counts as spare
      // again.
      spare -= designWidth(c);
      if (!shownWhole(holdsOf(c)) && !c.operatorWidth && c.width > 0) names << &c;
    }
    // Room to spare beside the columns goes to the free texts cut at their
    // width, each up to its widest value, the first first, so that no name
    // shows cut beside empty room. No column is ever narrowed: what lies
    // past the right edge is reached by scrolling.
    for (const Column* c : names) {
      if (spare <= 0) break;
      const int width = designWidth(*c);
      // With 60 to spare, a column of 80 whose widest text needs 120 is given 40 and shown at 120;
      // the next one can get the remaining 20 at most.
      const int give = std::min(spare, textWidth(*c) - width);
      if (give <= 0) continue;
      widened.insert(folded(c->field), width + give);
      spare -= give;
    }
  }
  // An unchanged result must answer false, or each resize would set the columns again for nothing.
  if (widened == widened_) return false;
  widened_ = widened;
  return true;
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  if (frozenSections().contains(index.column())) {
    // A frozen cell is in sight whatever the sideways scroll, so only the rows may move and the
    // position across is put back.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
  } else {
    QTableView::scrollTo(index, hint);
    const int left = visualRect(index).left();
    const int fw = frozenWidth();
    // The base class counts a cell behind the frozen columns as visible. One at 70 with 100 frozen
    // is brought out by scrolling back 30.
    if (left < fw) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fw - left));
  }
  const int bottom = viewport()->height() - footerHeight();
  const QRect r = visualRect(index);
  // Does the same for the footers: in a viewport of 300 with 44 of footers, a row ending at 270 is
  // moved up by 270 - 256 + 1 = 15 and ends at 255, just above them.
  if (r.bottom() >= bottom) verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - bottom + 1);
}

// ---------------------------------------------------------------- sorting

void DataGrid::setColumnSortable(const QString& field, bool sortable) {
  if (Column* c = find(field)) c->sortable = sortable;
}

bool DataGrid::isColumnSortable(const QString& field) const {
  const Column* c = find(field);
  return c && c->sortable;
}

// A plain click sorts by this column alone, ascending, and turns the direction if it was the sole
// key already. With addKey a column goes from ascending to descending to no key at all, and the
// other keys stand.
void DataGrid::clickTitle(const QString& field, bool addKey) {
  const Column* c = find(field);
  if (!titleSorting_ || !c || !c->sortable) return;
  const QString name = c->field;
  int at = -1;
  for (int i = 0; i < markers_.size(); ++i) {
    if (markers_[i].field.compare(name, Qt::CaseInsensitive) == 0) at = i;
  }
  if (addKey) {
    if (at < 0) {
      markers_.append(data::SortKey{name, false});
    } else if (!markers_[at].descending) {
      markers_[at].descending = true;
    } else {
      markers_.removeAt(at);
    }
  } else if (at >= 0 && markers_.size() == 1) {
    markers_[0].descending = !markers_[0].descending;
  } else {
    // Also reached when the column is one of several keys: the others are dropped and it starts
    // ascending again.
    markers_ = {data::SortKey{name, false}};
  }
  applySort();
}

void DataGrid::setSortMarkers(const QList<data::SortKey>& keys) {
  markers_ = keys;
  applySort();
}

void DataGrid::applySort() {
  if (data::RecordSet* rs = recordSet()) {
    rs->sortBy(markers_);
  } else if (model()) {
    // Column -1 asks for the unsorted order, as Qt's proxy models understand it.
    if (markers_.isEmpty()) model()->sort(-1);
    // Sorted by the last key first, so that the first key has the final say. The later keys decide
    // among equals only if the model's sort is stable.
    for (auto k = markers_.crbegin(); k != markers_.crend(); ++k) {
      const int l = modelColumn(k->field);
      if (l >= 0) model()->sort(l, k->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
  }
  updateMarkers();
  Q_EMIT sortMarkersChanged();
}

void DataGrid::updateMarkers() {
  QHash<int, GridHeader::Marker> markers;
  for (int i = 0; i < markers_.size(); ++i) {
    const int l = modelColumn(markers_[i].field);
    // The number beside a mark is the place of its key, counted from 1. Keys for fields the model
    // lacks show no mark but keep their place.
    if (l >= 0) markers.insert(l, GridHeader::Marker{markers_[i].descending, i + 1});
  }
  header_->setMarkers(markers, int(markers_.size()));
  frozenHeader_->setMarkers(markers, int(markers_.size()));
}

void DataGrid::onRecordSetSortChanged() {
  const data::RecordSet* rs = recordSet();
  // Keys that equal the marks need nothing, which also ends the round when the grid itself asked
  // for the sort.
  if (!rs || rs->sortKeys() == markers_) return;
  markers_ = rs->sortKeys();
  updateMarkers();
  Q_EMIT sortMarkersChanged();
}

// ---------------------------------------------------------------- footers

void DataGrid::setFooterRowCount(int rows) {
  // Kept within the two rows for which setFooter accepts footers. The scroll range changes with
  // the height, and so does the minimum size, which the layout is told of.
  footerRows_ = std::clamp(rows, 0, 2);
  updateGeometries();
  updateGeometry();
}

void DataGrid::setFooter(const QString& field, int footerRow, const Footer& footer) {
  if (footerRow < 0 || footerRow > 1) return;
  Column* c = find(field);
  if (!c) return;
  c->footers[footerRow] = footer;
  footerBar_->update();
  // Footer texts count in a column's width, so the widths are measured again.
  onValuesChanged();
}

Footer DataGrid::footer(const QString& field, int footerRow) const {
  const Column* c = find(field);
  if (!c || footerRow < 0 || footerRow > 1) return {};
  return c->footers[footerRow];
}

// Only marks the sums as stale; they are dropped and added up when next asked for, so many changes
// in a row cost one pass.
void DataGrid::invalidateFooters() {
  footersDirty_ = true;
  footerBar_->update();
}

// Every reader of the kept sums must call this before looking them up, or it could return a figure
// of earlier rows.
void DataGrid::dropChangedSums() const {
  if (!footersDirty_) return;
  sums_.clear();
  onceSums_.clear();
  severalCurrencies_.clear();
  footersDirty_ = false;
}

// Needs a model; footerText makes sure of it by finding the column first. A value that is not a
// number counts as 0.
double DataGrid::columnSum(int modelColumn) const {
  dropChangedSums();
  const auto cached = sums_.constFind(modelColumn);
  if (cached != sums_.cend()) return *cached;
  double total = 0;
  if (const data::RecordSet* rs = recordSet()) {
    total = rs->sum(modelColumn);
  } else {
    for (int row = 0; row < model()->rowCount(); ++row) {
      const QModelIndex i = model()->index(row, modelColumn);
      QVariant v = model()->data(i, data::kRawValueRole);
      if (!v.isValid()) v = model()->data(i, Qt::DisplayRole);
      total += v.toDouble();
    }
  }
  sums_.insert(modelColumn, total);
  return total;
}

// Adds a value repeated on several rows once for each key, taking it from the key's first row.
// Rows A 100, A 100 and B 50 give 150. Without a key column this is the plain sum.
double DataGrid::columnSumOncePer(int modelColumn, int keyColumn) const {
  if (keyColumn < 0) return columnSum(modelColumn);
  // Kept like the plain sums: every paint of the footer asks again, and a
  // long list takes long to go through.
  dropChangedSums();
  const auto cached = onceSums_.constFind({modelColumn, keyColumn});
  if (cached != onceSums_.cend()) return *cached;
  if (const data::RecordSet* rs = recordSet()) {
    const double total = rs->sumOncePer(modelColumn, keyColumn);
    onceSums_.insert({modelColumn, keyColumn}, total);
    return total;
  }
  QSet<QString> counted;
  double total = 0;
  for (int row = 0; row < model()->rowCount(); ++row) {
    const QString key = model()->index(row, keyColumn).data(data::kRawValueRole).toString();
    if (counted.contains(key)) continue;
    counted.insert(key);
    QVariant v = model()->index(row, modelColumn).data(data::kRawValueRole);
    if (!v.isValid()) v = model()->index(row, modelColumn).data(Qt::DisplayRole);
    total += v.toDouble();
  }
  onceSums_.insert({modelColumn, keyColumn}, total);
  return total;
}

// Stops at the first row that differs from the first one. Case and surrounding spaces do not
// count, so "USD" and "usd " are one value, while "USD" and an empty text are two. No rows give
// false.
bool DataGrid::severalValues(int modelColumn) const {
  dropChangedSums();
  const auto cached = severalCurrencies_.constFind(modelColumn);
  if (cached != severalCurrencies_.cend()) return *cached;
  // A row without a currency is one of its own: nothing says it is not in
  // dollars.
  std::optional<QString> first;
  bool several = false;
  for (int row = 0; row < model()->rowCount() && !several; ++row) {
    QVariant v = model()->index(row, modelColumn).data(data::kRawValueRole);
    if (!v.isValid()) v = model()->index(row, modelColumn).data(Qt::DisplayRole);
    const QString value = v.toString().trimmed();
    if (!first) first = value;
    else several = value.compare(*first, Qt::CaseInsensitive) != 0;
  }
  severalCurrencies_.insert(modelColumn, several);
  return several;
}

// Given totals take the place of what is worked out from the rows in the model; without a value
// the rows count again.
void DataGrid::setListTotals(std::optional<ListTotals> totals) {
  totals_ = std::move(totals);
  footerBar_->update();
  onValuesChanged();
}

QString DataGrid::footerText(const QString& field, int footerRow) const {
  const Footer f = footer(field, footerRow);
  switch (f.kind) {
    case FooterKind::Text: return f.text;
    case FooterKind::Count:
      if (totals_) return QString::number(totals_->rows);
      return QString::number(model() ? model()->rowCount() : 0);
    case FooterKind::Sum: {
      if (totals_) {
        const auto sum = totals_->sums.constFind(field);
        // A field the totals do not name stays blank instead of showing a sum of the rows at hand.
        return sum == totals_->sums.cend() ? QString() : data::formatNumber(*sum, f.format);
      }
      const int l = modelColumn(field);
      if (l < 0) return {};
      if (const int currency = f.currencyOf.isEmpty() ? -1 : modelColumn(f.currencyOf);
          currency >= 0 && severalValues(currency)) {
        // Amounts in different currencies make no meaningful sum, so the cell stays blank.
        return {};
      }
      // If the named key field is not in the model its column is -1, and the plain sum is shown.
      if (!f.oncePer.isEmpty()) return data::formatNumber(columnSumOncePer(l, modelColumn(f.oncePer)), f.format);
      return data::formatNumber(columnSum(l), f.format);
    }
    default: return {};
  }
}

// ---------------------------------------------------------------- appearance, editing

void DataGrid::setRowColors(RowColorFunction colors) {
  rowColors_ = std::move(colors);
  viewport()->update();
  frozenView_->viewport()->update();
}

void DataGrid::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // Both views open editors of their own, so both must be told.
  setEditTriggers(readOnly ? NoEditTriggers : editTriggers_);
  frozenView_->setEditTriggers(readOnly ? NoEditTriggers : editTriggers_);
}

void DataGrid::setColumnReadOnly(const QString& field, bool readOnly) {
  if (Column* c = find(field)) c->readOnly = readOnly;
}

bool DataGrid::isColumnReadOnly(const QString& field) const {
  const Column* c = find(field);
  // A field without a column counts as read-only, so canEdit refuses it.
  return !c || c->readOnly;
}

void DataGrid::setColumnBold(const QString& field, bool bold) {
  Column& c = ensureColumn(field);
  // The count moves only on a real change, so setting the same value twice does not upset it.
  if (c.bold != bold) boldColumns_ += bold ? 1 : -1;
  c.bold = bold;
  viewport()->update();
  frozenView_->viewport()->update();
}

bool DataGrid::isColumnBold(const QString& field) const {
  const Column* c = find(field);
  return c && c->bold;
}

void DataGrid::setTitleColors(const QColor& text, const QColor& background) {
  header_->setTitleColors(text, background);
  frozenHeader_->setTitleColors(text, background);
}

// An invalid colour takes the field's own colour away. Colours are kept by name, also for fields
// the model does not have yet.
void DataGrid::setTitleTextColor(const QString& field, const QColor& color) {
  if (color.isValid()) {
    titleTextColors_.insert(field.toLower(), color);
  } else {
    titleTextColors_.remove(field.toLower());
  }
  updateTitleTextColors();
}

QColor DataGrid::titleTextColor(const QString& field) const {
  const int l = modelColumn(field);
  return l < 0 ? QColor() : header_->sectionTextColor(l);
}

// The model columns move when fields are added: the colours follow them.
void DataGrid::updateTitleTextColors() {
  QHash<int, QColor> colors;
  for (auto it = titleTextColors_.cbegin(); it != titleTextColors_.cend(); ++it) {
    const int l = modelColumn(it.key());
    if (l >= 0) colors.insert(l, it.value());
  }
  header_->setSectionTextColors(colors);
  frozenHeader_->setSectionTextColors(colors);
}

bool DataGrid::canEdit(const QModelIndex& index) const {
  if (readOnly_ || !index.isValid() || isColumnReadOnly(fieldOf(index.column()))) return false;
  const Qt::ItemFlags f = index.flags();
  // A cell with only a check box has no editor but can still be changed, so it counts too.
  return f.testFlag(Qt::ItemIsEditable) || f.testFlag(Qt::ItemIsUserCheckable);
}

// Writes an open editor's text into the model and closes it. Gives false if the text was refused
// meanwhile, after showing why; call it before using the model's values.
bool DataGrid::commitEdit() {
  QWidget* focus = QApplication::focusWidget();
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(frozenView_)}) {
    // The focus may be in a widget inside the editor, so the walk goes up to the direct child of
    // the viewport, which is the editor itself. It ends at null when the focus is elsewhere.
    QWidget* editor = focus;
    while (editor && editor->parentWidget() != view->viewport()) editor = editor->parentWidget();
    if (!editor) continue;
    // Called by name because these slots are protected in the view. Committing comes before
    // closing, as closing alone would lose the text.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
  if (refusal_.isEmpty()) return true;
  showRefusal();
  return false;
}

void DataGrid::refuseTyped(const QString& message) {
  // Not while the editor is still open: the message box would take its
  // focus, and losing focus commits the editor again.
  refusal_ = message;
  QTimer::singleShot(0, this, &DataGrid::showRefusal);
}

void DataGrid::showRefusal() {
  // Emptied before it is shown, so that a message appears once, whether commitEdit or the queued
  // call comes first.
  const QString message = std::exchange(refusal_, QString());
  if (!message.isEmpty()) ui::information(message);
}

// Kept by name, so it may be set before the model has the field; applyDelegates runs again when
// the model's columns change.
void DataGrid::setColumnDelegate(const QString& field, GridDelegate* delegate) {
  delegates_.insert(folded(field), delegate);
  applyDelegates();
}

void DataGrid::applyDelegates() {
  if (!model()) return;
  for (int l = 0; l < model()->columnCount(); ++l) {
    // All are cleared first, since a field may have moved to another column and would leave its
    // delegate behind on the old one.
    setItemDelegateForColumn(l, nullptr);
    frozenView_->setItemDelegateForColumn(l, nullptr);
  }
  for (auto it = delegates_.cbegin(); it != delegates_.cend(); ++it) {
    const int l = modelColumn(it.key());
    if (l < 0 || !it.value()) continue;
    setItemDelegateForColumn(l, it.value());
    frozenView_->setItemDelegateForColumn(l, FrozenDelegate::of(it.value()));
  }
}

// ---------------------------------------------------------------- current row

int DataGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  data::RecordSet* rs = recordSet();
  if (syncingCurrent_ || !rs || !current.isValid()) return;
  // Setting the row makes the record set report it back; the flag stops onRecordSetRowChanged from
  // answering.
  syncingCurrent_ = true;
  rs->setCurrentRow(current.row());
  syncingCurrent_ = false;
}

void DataGrid::makeCurrent(const QModelIndex& index) {
  // An index of another model is ignored, and a row and cell already current are left as they are.
  if (!index.isValid() || index.model() != model() || index == currentIndex()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Follows the record set's row and keeps the column the cursor is in. Without a current cell the
// first shown column is taken, and a row outside the model, such as -1, changes nothing.
void DataGrid::onRecordSetRowChanged(int row) {
  if (syncingCurrent_ || !model() || row < 0 || row >= model()->rowCount()) return;
  if (currentIndex().isValid() && currentIndex().row() == row) return;
  int column = currentIndex().isValid() ? currentIndex().column() : -1;
  if (column < 0) {
    for (const Column& c : columns_) {
      const int l = modelColumn(c.field);
      if (c.shown && l >= 0) {
        column = l;
        break;
      }
    }
  }
  if (column < 0) return;
  syncingCurrent_ = true;
  setCurrentIndex(model()->index(row, column));
  syncingCurrent_ = false;
}

void DataGrid::onModelReset() {
  // The sums and widths of the rows before are gone with them.
  valueWidths_.clear();
  footersDirty_ = true;
  // Other rows under the same columns (a document's lines read again after
  // its audit): the columns, their order, titles, editors and sort marks
  // stand in the header as they were set, and only the widths the new
  // values need are fitted, the columns set again where one changes.
  const QStringList shape = modelShape();
  if (!shape.isEmpty() && shape == resetShape_) {
    // The widths were dropped above, so this measures the new rows.
    fitValues();
    invalidateFooters();
    // A reset leaves the view without a current cell, so the row is taken over from the record set
    // again.
    if (const data::RecordSet* rs = recordSet()) onRecordSetRowChanged(rs->currentRow());
    return;
  }
  resetShape_ = shape;
  // Must come first: it empties the names kept by modelColumn, on which the steps below depend,
  // and adds the columns that applyColumns then places.
  reconcileColumns();
  applyColumns();
  applyDelegates();
  updateMarkers();
  updateTitleTextColors();
  invalidateFooters();
  if (const data::RecordSet* rs = recordSet()) onRecordSetRowChanged(rs->currentRow());
}

}  // namespace sd::grid
