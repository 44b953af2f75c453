#include "core/document/windows/LineEditor.h"

#include "core/document/windows/ReferenceLines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/GoodsServices.h"
#include "core/document/windows/GoodsLineFollower.h"
#include "core/document/windows/LineCells.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::document {

using namespace Qt::StringLiterals;

// The line set of the editor: what the operator types into the grid reaches
// the editor before it is stored (the edit of a line begins) and after (what
// changed). Not in the anonymous namespace, since the editor's Private holds
// one.
class TypedLines : public data::LineSet {
 public:
  std::function<void(const QPersistentModelIndex& at)> beforeTyping;
  std::function<void(int row, const QString& field)> typed;

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid()) return LineSet::setData(index, value, role);
    const QPersistentModelIndex at(index);
    if (beforeTyping) beforeTyping(at);
    if (!at.isValid()) return false;
    const QVariant before = this->value(at.row(), at.column());
    if (!LineSet::setData(at, value, role)) return false;
    const QVariant after = this->value(at.row(), at.column());
    if ((before.isNull() != after.isNull() || before != after) && typed) typed(at.row(), fieldName(at.column()));
    return true;
  }
};

namespace {

const QString kNothingToDelete = u"没有要删除的数据!"_s;
const QString kLookupFailed = u"查询数据时出现错误!"_s;

bool within(const QWidget* w, const QWidget* area) { return w && (w == area || area->isAncestorOf(w)); }

}  // namespace

struct LineEditor::Private {
  LineEditor* q;
  const DocumentLines set;
  // The header's refusal of lines, and what the refusals call the document.
  const LinesRefused linesRefused;
  const QString documentName;
  // Appended to the object names of a further set's widgets.
  const QString suffix;
  const LineRules rules;
  const LineShape& shape;
  // The typed fields that change a line's amount.
  const QStringList valueFields;
  TypedLines lines;
  grid::DataGrid* grid = nullptr;
  QLineEdit* code = nullptr;
  QLineEdit* barcode = nullptr;
  QToolButton* add = nullptr;
  QToolButton* remove = nullptr;
  QToolButton* removeAll = nullptr;
  QToolButton* goods = nullptr;
  QToolButton* other = nullptr;
  QMetaObject::Connection otherClick;  // lines naming documents: the button runs their picker
  QMenu* otherMenu = nullptr;
  QList<std::function<void()>> releases;
  // Lines naming documents: the picker the key cell's ellipsis runs.
  std::function<void()> intoLine;
  LineCell* unitCell = nullptr;
  QWidget* panel = nullptr;
  GoodsLineFollower* follower = nullptr;

  EntrySettings settings;
  std::function<QString()> headerDiscount;
  std::function<QString()> warehouse;
  std::function<QString()> stocktakeWarehouse;
  std::function<QString()> number;
  std::function<QString(const QString&)> headerText;
  bool editable = true;

  // The line in edit: a posted line being changed, or a line added in the
  // grid (untouched until something is typed into it).
  QPersistentModelIndex editRow;
  LineEdit edit;
  bool touched = false;

  // While the editor acts (a post, a picker, a question) focus moves and
  // programmatic cursor moves do not post.
  int busy = 0;

  struct Busy {
    Private* p;
    explicit Busy(Private* p) : p(p) { ++p->busy; }
    ~Busy() { --p->busy; }
  };

  Private(LineEditor* q, const DocumentLines& set, int setIndex, bool refusesNegative, const LinesRefused& refused,
          const QString& documentName)
      : q(q),
        set(set),
        linesRefused(refused),
        documentName(documentName),
        suffix(setIndex > 0 ? QString::number(setIndex + 1) : QString()),
        rules{set.shape, refusesNegative},
        shape(*set.shape),
        valueFields(QStringList{shape.quantityField, u"dj"_s} + (shape.discount ? QStringList{u"zk"_s} : QStringList{})) {}

  QString codeOf(int row) const { return row >= 0 ? lines.value(row, shape.keyField).toString() : QString(); }
  QString header(const QString& column) const { return headerText ? headerText(column) : QString(); }
  // The refusal of lines by the header's box, in the words of the way the
  // line comes (`message`; empty: a line added), or nothing.
  QString linesRefusal(const QString& message = {}) const {
    const LinesRefused& r = linesRefused;
    if (!r.holds(header(r.column))) return {};
    return message.isEmpty() ? r.added : message;
  }
  bool editing(int row) const { return editRow.isValid() && editRow.row() == row; }
  void endEdit() {
    editRow = QPersistentModelIndex();
    edit = {};
    touched = false;
  }

  QVariantMap valuesOf(int row) const {
    QVariantMap values;
    for (int c = 0; c < lines.fieldCount(); ++c) values.insert(lines.fieldName(c), lines.value(row, c));
    return values;
  }

  // The operator types into a line: its edit begins.
  void beforeTyping(const QPersistentModelIndex& at) {
    if (editRow.isValid() && editRow.row() == at.row()) {
      touched = true;
      return;
    }
    if (editRow.isValid()) postEdit(false);
    if (!at.isValid()) return;
    endEdit();
    editRow = lines.index(at.row(), 0);
    edit.rememberedCode = codeOf(at.row());
    edit.original = valuesOf(at.row());
    touched = true;
  }

  void typed(const QString& field) {
    if (field.compare(shape.keyField, Qt::CaseInsensitive) == 0) edit.codeChanged = true;
    if (valueFields.contains(field.toLower())) edit.valuesChanged = true;
    if (field.compare(u"spdwmc"_s, Qt::CaseInsensitive) == 0) edit.unitChanged = true;
  }

  // One post of a line through the line rules, with the message of a
  // refusal or a discard shown.
  LinePost post(int row, LineEdit& e) {
    Busy b(this);
    LinePost result;
    if (const QString refusal = linesRefusal(); !refusal.isEmpty()) {
      ui::information(refusal);
      return {LinePost::Kind::Refused, refusal};
    }
    try {
      result = document::postLine(lines, row, e, rules, q->pickContext(shape.pickMode), number ? number() : QString(),
                                  db::accountSetConnection());
    } catch (const std::exception& error) {
      ui::failure(kLookupFailed, error);
      return {LinePost::Kind::Refused, {}};
    }
    if (result.kind != LinePost::Kind::Posted) ui::information(result.message);
    return result;
  }

  // Posts the line in edit: an untouched added line goes away; a refused
  // line stays in edit. False when the line was not posted, or when the
  // text of the open cell editor was refused (a number that is none).
  bool postEdit(bool commit = true) {
    if (commit && !grid->commitEdit()) return false;
    if (!editRow.isValid()) {
      endEdit();
      return true;
    }
    if (edit.inserting && !touched) {
      dropAddedLine();
      return true;
    }
    const LinePost result = post(editRow.row(), edit);
    if (result.kind == LinePost::Kind::Refused) return false;
    endEdit();
    changed();
    return result.kind == LinePost::Kind::Posted;
  }

  void dropAddedLine() {
    Busy b(this);
    const int row = editRow.row();
    endEdit();
    lines.removeRows(row, 1);
  }

  // A line added in the grid, after the current one or before it (Insert).
  void addGridLine(bool before) {
    if (!editable) return;
    if (editRow.isValid() && edit.inserting && !touched) return;
    if (!postEdit()) return;
    Busy b(this);
    const int current = lines.currentRow();
    const QString remembered = codeOf(current);
    const int row = before && current >= 0 ? lines.insertRowAt(current) : lines.appendRow();
    editRow = lines.index(row, 0);
    edit = {};
    edit.inserting = true;
    edit.rememberedCode = remembered;
    touched = false;
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : grid->modelColumn(shape.keyField);
    grid->setCurrentIndex(lines.index(row, column));
  }

  // The grid's cursor moved: leaving a column or the line posts it.
  void cursorMoved(const QModelIndex& current, const QModelIndex& previous) {
    if (busy || !editRow.isValid()) return;
    const bool lineLeft = !current.isValid() || current.row() != editRow.row();
    const bool columnLeft = previous.isValid() && current.column() != previous.column();
    if (!lineLeft && !columnLeft) return;
    if (edit.inserting && !touched) {
      if (lineLeft) dropAddedLine();
      return;
    }
    if (postEdit()) return;
    if (editRow.isValid()) {
      Busy b(this);
      const int column = previous.isValid() ? previous.column() : grid->modelColumn(shape.keyField);
      grid->setCurrentIndex(lines.index(editRow.row(), column));
    }
  }

  void focusMoved(QWidget* old, QWidget* now) {
    if (busy || !old || !now || !within(old, grid) || within(now, grid)) return;
    if (now->window()->windowType() == Qt::Popup) return;  // the unit drop-down
    postEdit();
  }

  // Runs something that may write lines (a picker, a goods item added) and
  // posts each line it added, as added lines; the first refused one stays
  // in edit. Nothing is in edit when it starts.
  void runPicks(const std::function<void()>& run) {
    Busy b(this);
    QList<QPersistentModelIndex> added;
    const auto watch = QObject::connect(&lines, &QAbstractItemModel::rowsInserted, q,
                                        [this, &added](const QModelIndex&, int first, int last) {
                                          for (int r = first; r <= last; ++r)
                                            added << QPersistentModelIndex(lines.index(r, 0));
                                        });
    run();
    QObject::disconnect(watch);
    for (const QPersistentModelIndex& at : added) {
      if (!at.isValid()) continue;
      LineEdit e;
      e.inserting = true;
      e.rememberedCode = codeOf(at.row());
      e.valuesChanged = true;
      const int row = at.row();
      if (post(row, e).kind == LinePost::Kind::Refused && !editRow.isValid()) {
        editRow = lines.index(row, 0);
        edit = e;
        touched = true;
      }
    }
    if (!added.isEmpty()) changed();
  }

  void runGoodsPicker(PickMode mode, bool single, const QString& listSql, const db::Params& listParams,
                      const QString& typedBarcode) {
    const dictionary::GoodsServices& services = dictionary::goodsServices();
    if (!services.pickGoods) return;
    PickContext context = q->pickContext(mode);
    context.barcode = typedBarcode;
    runPicks([&] {
      try {
        services.pickGoods(context, single, listSql, listParams);
      } catch (const std::exception&) {
        // A picker that cannot be shown adds nothing.
      }
    });
  }

  void appendGoods(const GoodsValues& goods, const QString& typedBarcode) {
    PickContext context = q->pickContext(shape.pickMode);
    context.barcode = typedBarcode;
    runPicks([&] {
      try {
        const PickOutcome outcome = pickLine(context, goods, db::accountSetConnection());
        if (outcome.kind != PickOutcome::Kind::Written) ui::information(outcome.message);
      } catch (const std::exception& error) {
        ui::failure(kPickFailed, error);
      }
    });
  }

  // The panel shows the goods of the current line (none without one).
  void showInPanel() {
    if (follower) follower->showCurrent();
  }

  // Lines were posted, added or removed.
  void changed() {
    updateEnabling();
    Q_EMIT q->linesChanged();
  }

  void updateEnabling() {
    const bool any = lines.rowCount() > 0;
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(barcode), static_cast<QWidget*>(add),
                       static_cast<QWidget*>(goods), static_cast<QWidget*>(other)}) {
      w->setEnabled(editable);
    }
    remove->setEnabled(editable && any);
    removeAll->setEnabled(editable && any);
  }

  QToolButton* button(const QString& caption, const QString& name) {
    auto* b = new QToolButton(q);
    b->setText(caption);
    b->setObjectName(name + suffix);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  }

  void addFromBoxes(QLineEdit* entered);
  void addReference();
  void build();
  void setUpGrid();
};

// Adds the goods of the code box or the barcode box. "增行&Y" (`entered`
// null) looks the code up, or the barcode when the code box is empty. Enter
// in a box looks up that box's text alone, so that a barcode scanned into
// the barcode box never adds the goods of a code left in the code box.
void LineEditor::Private::addFromBoxes(QLineEdit* entered) {
  if (!editable || !postEdit()) return;
  if (!shape.goods) {
    addReference();
    return;
  }
  Busy b(this);
  const QString codeText = entered == barcode ? QString() : code->text().trimmed();
  const QString barcodeText = entered == code ? QString() : barcode->text().trimmed();
  if (codeText.isEmpty() && barcodeText.isEmpty()) {
    ui::information(u"请输入商品编号或条码!"_s);
    (entered ? entered : code)->setFocus();
    return;
  }
  const bool byCode = !codeText.isEmpty();
  QLineEdit* box = byCode ? code : barcode;
  GoodsMatch match;
  try {
    const db::Connection conn = db::accountSetConnection();
    match = byCode ? goodsByCode(conn, codeText) : goodsByBarcode(conn, barcodeText);
  } catch (const std::exception& error) {
    ui::failure(kLookupFailed, error);
    return;
  }
  const QString typedBarcode = byCode ? QString() : barcodeText;
  switch (match.kind) {
    case GoodsMatch::Kind::None:
    case GoodsMatch::Kind::Stopped: ui::information(match.message); break;
    case GoodsMatch::Kind::One: appendGoods(match.goods, typedBarcode); break;
    case GoodsMatch::Kind::Several:
      runGoodsPicker(shape.pickMode, true, match.listSql, match.listParams, typedBarcode);
      break;
  }
  box->setFocus();
  box->selectAll();
}

// Lines naming documents: the document of the number box is appended as a
// line filled from it; without a rule to fill lines by, an empty line to
// type into.
void LineEditor::Private::addReference() {
  if (!shape.settles) {
    addGridLine(false);
    grid->setFocus();
    return;
  }
  if (const QString refusal = linesRefusal(); !refusal.isEmpty()) {
    ui::information(refusal);
    return;
  }
  const QString number = code->text().trimmed();
  const auto refuse = [this](const QString& message) {
    ui::information(message);
    code->setFocus();
    code->selectAll();
  };
  if (number.isEmpty()) return refuse(shape.referenceNoun + u"不能为空!"_s);
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (codeOf(row).trimmed().compare(number, Qt::CaseInsensitive) == 0) {
      return refuse(documentName + u"中已经添加了这个"_s + shape.referenceNoun + u",不能重复添加!"_s);
    }
  }
  ReferenceFill fill;
  try {
    fill = fillReference(db::accountSetConnection(), shape, number, header(u"wldwbh"_s), ReferenceSource::Box);
  } catch (const std::exception& error) {
    ui::failure(kLookupFailed, error);
    return;
  }
  if (fill.refused()) return refuse(fill.refusal);
  if (q->appendLine(fill.values)) {
    code->clear();
    code->setFocus();
  }
}

void LineEditor::Private::build() {
  code = new QLineEdit(q);
  code->setObjectName(u"codeBox"_s + suffix);
  code->setMaxLength(100);
  barcode = new QLineEdit(q);
  barcode->setObjectName(u"barcodeBox"_s + suffix);
  barcode->setMaxLength(100);
  add = button(u"增行&Y"_s, u"addLineButton"_s);
  remove = button(u"删行&D"_s, u"deleteLineButton"_s);
  removeAll = button(u"删除全部&C"_s, u"deleteAllButton"_s);
  goods = button(u"商品信息&A"_s, u"goodsButton"_s);
  other = button(u"其它信息&B"_s, u"otherButton"_s);
  otherMenu = new QMenu(other);
  other->setMenu(otherMenu);
  other->setPopupMode(QToolButton::InstantPopup);

  auto* tools = new QHBoxLayout;
  auto* codeLabel = new QLabel(u"商品编号%"_s, q);
  auto* barcodeLabel = new QLabel(u"条码"_s, q);
  tools->addWidget(codeLabel);
  tools->addWidget(code);
  tools->addWidget(barcodeLabel);
  tools->addWidget(barcode);
  for (QToolButton* b : {add, remove, removeAll, goods, other}) tools->addWidget(b);
  tools->addStretch();
  // Lines naming documents have no goods to type, scan or pick; lines
  // filled from their documents take a number in the code box.
  if (!shape.goods) {
    QList<QWidget*> hidden = {barcodeLabel, barcode, goods};
    if (shape.settles) {
      codeLabel->setText(shape.referenceNoun);
    } else {
      hidden << codeLabel << code;
    }
    for (QWidget* w : hidden) w->hide();
  }

  grid = new grid::DataGrid(q);
  grid->setObjectName(u"lineGrid"_s + suffix);
  auto* split = new QSplitter(Qt::Horizontal, q);
  split->addWidget(grid);
  if (!shape.goods) {
    panel = nullptr;
  } else if (panel) {
    // The form's panel, shared by its sets, stays where the form put it.
  } else if (dictionary::goodsServices().createPanel) {
    panel = dictionary::goodsServices().createPanel(split);
    if (panel) {
      split->addWidget(panel);
      split->setStretchFactor(0, 1);
    }
  }

  auto* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(tools);
  layout->addWidget(split, 1);
}

void LineEditor::Private::setUpGrid() {
  // A line in edit that is removed ends its edit before the grid's cursor
  // leaves it (connected before the grid, so that it runs first): leaving an
  // added line would remove it a second time.
  QObject::connect(&lines, &QAbstractItemModel::rowsAboutToBeRemoved, q, [this](const QModelIndex&, int first, int last) {
    if (editRow.isValid() && editRow.row() >= first && editRow.row() <= last) endEdit();
  });
  grid->setModel(&lines);
  grid::setGridColumns(lines, *grid, set.shape->entryColumns);
  // The line's own fields the grid does not show.
  for (const QString& field : shape.hiddenFields) {
    const bool key = field == u"ydid"_s || field == u"id"_s;
    lines.addField(field, key ? data::FieldKind::Integer : data::FieldKind::Text);
  }
  lines.setEditable(true);
  grid->setFrozenColumns(2);
  grid->setFooterRowCount(2);
  for (const QString& field : grid->columns()) {
    if (!shape.typedFields.contains(field)) grid->setColumnReadOnly(field, true);
  }
  if (shape.goods) {
    // The goods code and the unit a line must have: their titles are red.
    for (const QString& field : {u"spbh"_s, u"spdwmc"_s}) {
      if (shape.typedFields.contains(field)) grid->setTitleTextColor(field, Qt::red);
    }
    auto* codeCell = new LineCell(grid, LineCell::Kind::Code, 100);
    codeCell->setOnEllipsis([this] { q->pickIntoLine(); });
    grid->setColumnDelegate(u"spbh"_s, codeCell);
    unitCell = new LineCell(grid, LineCell::Kind::Unit, 100);
    grid->setColumnDelegate(u"spdwmc"_s, unitCell);
    grid->setColumnDelegate(u"sptxm"_s, new LineCell(grid, LineCell::Kind::Text, 100));
    for (const QString& field : valueFields + QStringList{shape.amountField}) {
      grid->setColumnDelegate(field, new LineCell(grid, LineCell::Kind::Text));
    }
  } else {
    for (const QString& field : shape.typedFields) {
      grid->setColumnDelegate(field, new LineCell(grid, LineCell::Kind::Text, field == shape.keyField ? 100 : 0));
    }
    if (shape.settles) {
      // The number a line must have, with the ellipsis of the documents'
      // picker: its title is red.
      grid->setTitleTextColor(shape.keyField, Qt::red);
      auto* keyCell = new LineCell(grid, LineCell::Kind::Code, 100);
      keyCell->setOnEllipsis([this] { q->pickIntoLine(); });
      grid->setColumnDelegate(shape.keyField, keyCell);
    }
  }
  grid->setColumnDelegate(u"bz"_s, new LineCell(grid, LineCell::Kind::Text, 250));

  lines.beforeTyping = [this](const QPersistentModelIndex& at) { beforeTyping(at); };
  lines.typed = [this](int, const QString& field) { typed(field); };
  QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, q,
                   [this](const QModelIndex& current, const QModelIndex& previous) { cursorMoved(current, previous); });
  QObject::connect(qApp, &QApplication::focusChanged, q, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
  if (panel && dictionary::goodsServices().showInPanel) {
    follower = new GoodsLineFollower(*grid, lines, [this](const QString& code) {
      if (const auto show = dictionary::goodsServices().showInPanel) show(panel, code);
    });
  }
  // New lines (a new document, another one loaded) leave no goods of the
  // former ones in the panel.
  QObject::connect(&lines, &QAbstractItemModel::modelReset, q, [this] {
    endEdit();
    updateEnabling();
    showInPanel();
  });
  QObject::connect(&lines, &QAbstractItemModel::rowsInserted, q, [this] { updateEnabling(); });
  QObject::connect(&lines, &QAbstractItemModel::rowsRemoved, q, [this] { updateEnabling(); });
}

LineEditor::LineEditor(const DocumentDescriptor& descriptor, QWidget* parent) : LineEditor(descriptor, 0, parent) {}

LineEditor::LineEditor(const DocumentDescriptor& descriptor, int set, QWidget* parent, QWidget* sharedPanel)
    : QWidget(parent),
      d(std::make_unique<Private>(this, descriptor.lineSets().at(set), set, descriptor.refusesNegativeLines,
                                  descriptor.linesRefused, descriptor.lookName())) {
  d->panel = sharedPanel;
  build();
}

LineEditor::LineEditor(const DocumentLines& set, bool refusesNegative, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(this, set, 0, refusesNegative, LinesRefused{}, QString())) {
  build();
}

void LineEditor::build() {
  d->build();
  d->setUpGrid();
  connect(d->add, &QToolButton::clicked, this, &LineEditor::addLine);
  connect(d->remove, &QToolButton::clicked, this, &LineEditor::deleteLine);
  connect(d->removeAll, &QToolButton::clicked, this, &LineEditor::deleteAllLines);
  connect(d->goods, &QToolButton::clicked, this, &LineEditor::pickGoods);
  connect(d->code, &QLineEdit::returnPressed, this, [this] { d->addFromBoxes(d->code); });
  connect(d->barcode, &QLineEdit::returnPressed, this, [this] { d->addFromBoxes(d->barcode); });
  for (QWidget* w :
       {static_cast<QWidget*>(d->grid), static_cast<QWidget*>(d->code), static_cast<QWidget*>(d->barcode)}) {
    w->installEventFilter(this);
  }
  d->updateEnabling();
}

LineEditor::~LineEditor() {
  // No more posts from focus moves while the widgets go.
  ++d->busy;
}

const DocumentLines& LineEditor::lineSet() const { return d->set; }

bool LineEditor::setUp() {
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    if (d->shape.goods) grid::addCustomGoodsColumns(&d->lines, d->grid, u"N"_s, u"N"_s, u"N"_s);
  } catch (const std::exception&) {
    ui::information(u"加载商品列时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  if (!grid::loadGridLayout(conn, d->set.layoutKey, *d->grid, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  for (const grid::GridColumn& c : d->set.shape->entryColumns) {
    if (!c.format.isEmpty() && !grid::setDisplayFormat(d->lines, c.format, c.field)) {
      ui::information(grid::kDisplayFormatFailed);
      return false;
    }
  }
  try {
    if (d->unitCell) {
      QStringList units;
      for (const db::Row& r : conn.query(u"select dwmc from sp_dwb order by dwmc"_s)) units << r.value(0).toString();
      d->unitCell->setUnits(units);
    }
  } catch (const std::exception&) {
    ui::information(u"添加单位时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  try {
    grid::setGridSorting(*d->grid, {}, u"cli"_s, true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
    return false;
  }
  bool footers = grid::setGridFooter(*d->grid, u"记录数"_s, {}, {}, false);
  for (const grid::GridColumn& c : d->set.shape->entryColumns) {
    if (c.footer == u"sum"_s && footers) {
      footers = grid::setGridFooter(*d->grid, u"合计"_s, c.field, grid::displayFormatOf(c.format), false);
    }
  }
  if (!footers) {
    ui::information(grid::kGridFooterFailed);
    return false;
  }
  return true;
}

data::LineSet& LineEditor::lines() { return d->lines; }
grid::DataGrid& LineEditor::grid() const { return *d->grid; }
QLineEdit* LineEditor::codeBox() const { return d->code; }
QLineEdit* LineEditor::barcodeBox() const { return d->barcode; }
QWidget* LineEditor::panel() const { return d->panel; }
QMenu* LineEditor::otherMenu() const { return d->otherMenu; }

void LineEditor::setSettings(const EntrySettings& settings) { d->settings = settings; }
void LineEditor::setHeaderDiscount(std::function<QString()> discount) { d->headerDiscount = std::move(discount); }
void LineEditor::setWarehouseName(std::function<QString()> warehouse) { d->warehouse = std::move(warehouse); }
void LineEditor::setDocumentNumber(std::function<QString()> number) { d->number = std::move(number); }
void LineEditor::setHeaderText(std::function<QString(const QString&)> text) { d->headerText = std::move(text); }
void LineEditor::setStocktakeWarehouse(std::function<QString()> code) { d->stocktakeWarehouse = std::move(code); }

void LineEditor::setOtherPicks(const QList<OtherPick>& picks) {
  d->otherMenu->clear();
  d->releases.clear();
  d->intoLine = {};
  for (const OtherPick& pick : picks) {
    QAction* action = d->otherMenu->addAction(pick.caption);
    if (pick.intoLine && !d->intoLine) d->intoLine = pick.intoLine;
    connect(action, &QAction::triggered, this, [this, run = pick.run, own = pick.postsOwnLines] {
      if (!d->postEdit() || !run) return;
      if (const QString refusal = d->linesRefusal(d->linesRefused.picked); !refusal.isEmpty()) {
        ui::information(refusal);
        return;
      }
      if (own) {
        run();
      } else {
        d->runPicks(run);
      }
    });
    if (pick.release) d->releases << pick.release;
  }
  // Lines naming documents have their one picker on a button of its own,
  // named for the documents ("销售单据&E").
  disconnect(d->otherClick);
  if (!d->shape.goods && picks.size() == 1) {
    d->other->setMenu(nullptr);
    d->other->setText(picks.first().caption + u"&E"_s);
    QAction* action = d->otherMenu->actions().first();
    d->otherClick = connect(d->other, &QToolButton::clicked, action, &QAction::trigger);
  }
}

void LineEditor::releasePickers() {
  for (const std::function<void()>& release : d->releases) release();
}

const LineRules& LineEditor::rules() const { return d->rules; }
PickMode LineEditor::lineMode() const { return d->shape.pickMode; }
bool LineEditor::discountShown() const { return d->shape.discount && d->grid->isColumnShown(u"zk"_s); }

PickContext LineEditor::pickContext(PickMode mode) const {
  PickContext c;
  c.mode = mode;
  c.lineKind = d->shape.pickMode == PickMode::Stock ? 2 : d->shape.pickMode == PickMode::Stocktake ? 4 : 1;
  c.priceSource = d->settings.priceSource;
  c.defaultQuantity = d->settings.defaultQuantity;
  c.discountSource = d->settings.discountSource;
  c.defaultDiscount = d->settings.defaultDiscount;
  c.target = &d->lines;
  c.headerDiscount = d->headerDiscount;
  c.warehouseName = d->warehouse ? d->warehouse() : QString();
  c.stocktakeWarehouseCode = d->stocktakeWarehouse ? d->stocktakeWarehouse() : QString();
  c.partnerCode = d->header(u"wldwbh"_s).trimmed();
  return c;
}

bool LineEditor::postLine() { return d->postEdit(); }

bool LineEditor::appendLine(const QVariantMap& values) {
  if (!d->editable || !d->postEdit()) return false;
  Private::Busy b(d.get());
  const int row = d->lines.appendRow();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (d->lines.hasField(it.key())) d->lines.setValue(row, it.key(), it.value());
  }
  d->lines.setCurrentRow(row);
  LineEdit e;
  e.inserting = true;
  e.rememberedCode = d->codeOf(row);
  e.valuesChanged = true;
  const LinePost result = d->post(row, e);
  if (result.kind == LinePost::Kind::Refused) {
    d->editRow = d->lines.index(row, 0);
    d->edit = e;
    d->touched = true;
    return false;
  }
  d->changed();
  return result.kind == LinePost::Kind::Posted;
}

bool LineEditor::replaceLine(const QVariantMap& values) {
  const int row = d->lines.currentRow();
  if (d->lines.rowCount() == 0 || row < 0) return appendLine(values);
  if (!d->editable) return false;
  // The line in edit is written over as it stands; another one is posted
  // first and has its typed fields emptied.
  if (!d->editing(row) && !d->postEdit()) return false;
  Private::Busy b(d.get());
  const bool wasEditing = d->editing(row);
  LineEdit e = wasEditing ? d->edit : LineEdit{};
  if (!wasEditing) {
    e.original = d->valuesOf(row);
    for (const QString& field : d->shape.typedFields) {
      if (d->lines.hasField(field)) d->lines.setValue(row, field, QVariant());
    }
  }
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (d->lines.hasField(it.key())) d->lines.setValue(row, it.key(), it.value());
  }
  e.rememberedCode = d->codeOf(row);
  e.codeChanged = false;
  e.valuesChanged = true;
  if (d->post(row, e).kind == LinePost::Kind::Refused) {
    d->editRow = d->lines.index(row, 0);
    d->edit = e;
    d->touched = true;
    return false;
  }
  d->endEdit();
  d->changed();
  return true;
}

int LineEditor::lineCount() const { return d->lines.rowCount(); }

QVariant LineEditor::lineValue(int row, const QString& field) const {
  if (row < 0 || row >= d->lines.rowCount() || !d->lines.hasField(field)) return {};
  return d->lines.value(row, field);
}

void LineEditor::keepFirstLines(int count) {
  const int rows = d->lines.rowCount();
  if (count < 0 || count >= rows) return;
  Private::Busy b(d.get());
  if (d->editRow.isValid() && d->editRow.row() >= count) d->endEdit();
  d->lines.removeRows(count, rows - count);
  d->changed();
}

void LineEditor::setMnemonicsActive(bool active) {
  for (QToolButton* b : {d->add, d->remove, d->removeAll, d->goods, d->other}) {
    if (b) b->setShortcut(active ? QKeySequence::mnemonic(b->text()) : QKeySequence());
  }
}

void LineEditor::setEditable(bool editable) {
  if (!editable) d->grid->commitEdit();
  d->editable = editable;
  d->grid->setReadOnly(!editable);
  if (!editable) d->endEdit();
  d->updateEnabling();
}

void LineEditor::setDiscountShown(bool shown) {
  if (!d->shape.discount) return;
  d->grid->setColumnShown(u"zk"_s, shown);
  d->grid->setFrozenColumns(2);
}

void LineEditor::addLine() { d->addFromBoxes(nullptr); }

void LineEditor::deleteLine() {
  if (!d->editable) return;
  d->grid->commitEdit();
  // The line in edit is not posted before it goes: a line that cannot be
  // posted may still be deleted.
  if (!d->editing(d->lines.currentRow()) && !d->postEdit()) return;
  Private::Busy b(d.get());
  if (d->lines.rowCount() == 0) {
    ui::information(kNothingToDelete);
    return;
  }
  if (!ui::confirm(u"真的要删除这条数据吗?"_s)) return;
  const int row = std::max(d->lines.currentRow(), 0);
  if (d->editing(row)) d->endEdit();
  d->lines.removeRows(row, 1);
  d->changed();
  d->showInPanel();
}

void LineEditor::deleteAllLines() {
  if (!d->editable) return;
  d->grid->commitEdit();
  Private::Busy b(d.get());
  if (d->lines.rowCount() == 0) {
    ui::information(kNothingToDelete);
    return;
  }
  if (!ui::confirm(u"真的要删除全部数据吗?"_s)) return;
  d->endEdit();
  d->lines.removeRows(0, d->lines.rowCount());
  d->changed();
  d->showInPanel();
}

void LineEditor::pickGoods() {
  if (!d->shape.goods || !d->editable || !d->postEdit()) return;
  d->runGoodsPicker(d->shape.pickMode, false, {}, {}, {});
}

void LineEditor::pickIntoLine() {
  if (!d->editable || d->grid->isReadOnly()) return;
  if (!d->shape.goods) {
    // Lines naming documents: their picker rewrites the current line (the
    // first one of no lines); the line in edit takes the document as it
    // stands, another one is posted first.
    if (!d->intoLine) return;
    if (!d->editing(d->lines.currentRow()) && !d->postEdit()) return;
    if (const QString refusal = d->linesRefusal(d->linesRefused.replaced); !refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    Private::Busy b(d.get());
    d->intoLine();
    return;
  }
  const dictionary::GoodsServices& services = dictionary::goodsServices();
  if (!services.pickGoods) return;
  // The line in edit takes the goods as it stands; another line is posted
  // first.
  if (!d->editing(d->lines.currentRow()) && !d->postEdit()) return;
  const int row = d->lines.currentRow();
  if (row < 0) return;
  Private::Busy b(d.get());
  const bool wasEditing = d->editing(row);
  PickContext context = pickContext(d->shape.replaceMode());
  context.targetEditing = wasEditing;
  LineEdit e = wasEditing ? d->edit : LineEdit{};
  if (!wasEditing) e.original = d->valuesOf(row);
  const QPersistentModelIndex at = d->lines.index(row, 0);
  bool written = false;
  const auto watch = connect(&d->lines, &QAbstractItemModel::dataChanged, this, [&] { written = true; });
  try {
    services.pickGoods(context, true, {}, {});
  } catch (const std::exception&) {
    // A picker that cannot be shown changes nothing.
  }
  disconnect(watch);
  if (!written || !at.isValid()) return;
  e.rememberedCode = d->codeOf(at.row());
  e.codeChanged = false;
  e.valuesChanged = true;
  if (d->post(at.row(), e).kind == LinePost::Kind::Refused) {
    d->editRow = at;
    d->edit = e;
    d->touched = true;
    return;
  }
  d->endEdit();
  d->changed();
}

bool LineEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    Q_EMIT escapePressed();
    return true;
  }
  if (watched != d->grid) return QWidget::eventFilter(watched, event);
  const int current = d->grid->currentIndex().isValid() ? d->grid->currentIndex().row() : -1;
  if (key == Qt::Key_Down && d->editable && current >= d->lines.rowCount() - 1) {
    d->addGridLine(false);
    return true;
  }
  if (key == Qt::Key_Insert && d->editable) {
    d->addGridLine(true);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::document
