#include "core/document/windows/LineEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/document/windows/LineCells.h"
#include "core/document/windows/LineInput.h"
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

bool within(const QWidget* w, const QWidget* area) { return w && (w == area || area->isAncestorOf(w)); }

}  // namespace

struct LineEditor::Private : LineInputHost {
  LineEditor* q;
  const DocumentLines set;
  // The header's refusal of lines, and what the refusals call the document.
  const LinesRefused refused;
  const QString lookName;
  // The object names of the bar of tools, the menu and the grid.
  const LineBarNames names;
  const LineRules rules;
  const LineShape& shape;
  // The typed fields that change a line's amount.
  const QStringList valueFields;
  TypedLines lines;
  // How lines of the set's kind come in: boxes, pickers, what is shown
  // beside the grid.
  std::unique_ptr<LineInput> input;
  grid::DataGrid* grid = nullptr;
  QToolButton* add = nullptr;
  QToolButton* remove = nullptr;
  QToolButton* removeAll = nullptr;
  QToolButton* other = nullptr;
  QMenu* otherMenu = nullptr;
  QList<std::function<void()>> releases;

  // What the form hands the pickers and the posts: its entry settings, the
  // header's discount, warehouse and number, the stocktake's warehouse code
  // and the text of a header box.
  struct FormValues {
    EntrySettings settings;
    std::function<QString()> headerDiscount;
    std::function<QString()> warehouse;
    std::function<QString()> stocktakeWarehouse;
    std::function<QString()> number;
    std::function<QString(const QString&)> headerText;
  } form;
  bool editable = true;

  // The line in edit: a posted line being changed, or a line added in the
  // grid (untouched until something is typed into it).
  QPersistentModelIndex editRow;
  LineEdit edit;
  bool touched = false;
  // The last post of the line in edit was refused.
  bool editRefused = false;
  // The form is being left: nothing is posted any more, so a refused line
  // does not show its refusal again on the way out.
  bool leaving = false;

  // While the editor acts (a post, a picker, a question) focus moves and
  // programmatic cursor moves do not post.
  int busy = 0;

  struct Busy {
    Private* p;
    explicit Busy(Private* p) : p(p) { ++p->busy; }
    ~Busy() { --p->busy; }
  };

  Private(LineEditor* q, const DocumentLines& set, bool refusesNegative, const LinesRefused& refused,
          const QString& documentName)
      : q(q),
        set(set),
        refused(refused),
        lookName(documentName),
        names(set.names),
        rules{set.shape, refusesNegative},
        shape(*set.shape),
        valueFields(shape.valueFields()) {}

  QString codeOf(int row) const { return row >= 0 ? lines.value(row, shape.keyField).toString() : QString(); }
  bool editing(int row) const { return editRow.isValid() && editRow.row() == row; }
  void endEdit() {
    editRow = QPersistentModelIndex();
    edit = {};
    touched = false;
    editRefused = false;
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
    // The cell's editor is closing (Enter, Tab, a click elsewhere): the cell
    // is left, so the line is posted once the editor has gone, and what the
    // post sets (the goods, the computed cells, the footers) shows at once.
    // A move to another cell posts it first; then nothing is left to post.
    if (!busy && !cellLeftPending) {
      cellLeftPending = true;
      QMetaObject::invokeMethod(
          q,
          [this] {
            cellLeftPending = false;
            if (!busy && !leaving && editRow.isValid() && touched) postEdit();
          },
          Qt::QueuedConnection);
    }
  }
  bool cellLeftPending = false;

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
      result = document::postLine(lines, row, e, rules, q->pickContext(shape.pickMode),
                                  form.number ? form.number() : QString(), db::accountSetConnection());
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
    if (result.kind == LinePost::Kind::Refused) {
      editRefused = true;
      return false;
    }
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

  // A line added and refused goes on Escape, without its refusal again.
  bool dropRefusedAddedLine() {
    if (!editable || !editRow.isValid() || !edit.inserting || !editRefused) return false;
    dropAddedLine();
    changed();
    input->showCurrent();
    return true;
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
    edit.rememberedCode = set.addedLineCode == AddedLineCode::OfCursorLine ? remembered : QString();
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
    if (busy || leaving || !old || !now || !within(old, grid) || within(now, grid)) return;
    if (now->window()->windowType() == Qt::Popup) return;  // the unit drop-down
    postEdit();
  }

  // Runs something that may write lines (a picker, a goods item added) and
  // posts each line it added, as added lines; the first refused one stays
  // in edit. Nothing is in edit when it starts.
  void runPicks(const std::function<void()>& run) override {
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
        editRefused = true;
      }
    }
    if (!added.isEmpty()) changed();
  }

  // Lines were posted, added or removed.
  void changed() {
    updateEnabling();
    Q_EMIT q->linesChanged();
  }

  void updateEnabling() {
    const bool any = lines.rowCount() > 0;
    for (QWidget* w : commands()) w->setEnabled(editable);
    remove->setEnabled(editable && any);
    removeAll->setEnabled(editable && any);
  }

  // What adds lines: the input's boxes and buttons, "增行&Y" and
  // "其它信息&B".
  QList<QWidget*> commands() const {
    QList<QWidget*> widgets{add, other};
    for (QLineEdit* box : input->boxes()) widgets << box;
    for (QToolButton* button : input->buttons()) widgets << button;
    return widgets;
  }

  QToolButton* button(const QString& caption, const QString& name) {
    auto* b = new QToolButton(q);
    b->setText(caption);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);  // clicked or reached by its letter, never by Tab
    return b;
  }

  // LineInputHost.
  LineEditor& editor() override { return *q; }
  QLineEdit* toolBox(const QString& name) override {
    auto* box = new QLineEdit(q);
    box->setObjectName(name);
    box->setMaxLength(100);
    return box;
  }
  QToolButton* toolButton(const QString& caption, const QString& name) override { return button(caption, name); }
  const LineBarNames& barNames() const override { return names; }
  bool readyToAdd() override { return editable && postEdit(); }
  bool postOtherLine() override { return editing(lines.currentRow()) || postEdit(); }
  void whileBusy(const std::function<void()>& run) override {
    Busy b(this);
    run();
  }
  void rewriteCurrentLine(const std::function<void(bool editing)>& write) override;
  void addTypedLine() override { addGridLine(false); }
  const LinesRefused& linesRefused() const override { return refused; }
  // The refusal of lines by the header's box, in the words of the way the
  // line comes (`message`; empty: a line added), or nothing.
  QString linesRefusal(const QString& message = {}) const override {
    if (!refused.holds(headerText(refused.column))) return {};
    return message.isEmpty() ? refused.added : message;
  }
  QString headerText(const QString& column) const override {
    return form.headerText ? form.headerText(column) : QString();
  }
  QString documentName() const override { return lookName; }

  void build(QWidget* sharedPanel);
  void setUpGrid();
};

void LineEditor::Private::rewriteCurrentLine(const std::function<void(bool editing)>& write) {
  const int row = lines.currentRow();
  if (row < 0) return;
  Busy b(this);
  const bool wasEditing = editing(row);
  LineEdit e = wasEditing ? edit : LineEdit{};
  if (!wasEditing) e.original = valuesOf(row);
  const QPersistentModelIndex at = lines.index(row, 0);
  bool written = false;
  const auto watch = QObject::connect(&lines, &QAbstractItemModel::dataChanged, q, [&] { written = true; });
  write(wasEditing);
  QObject::disconnect(watch);
  if (!written || !at.isValid()) return;
  e.rememberedCode = codeOf(at.row());
  e.codeChanged = false;
  e.valuesChanged = true;
  if (post(at.row(), e).kind == LinePost::Kind::Refused) {
    editRow = at;
    edit = e;
    touched = true;
    return;
  }
  endEdit();
  changed();
}

// The row of tools: the input's boxes, "增行&Y", "删行&D", "删除全部&C", the
// input's buttons and "其它信息&B"; below it the grid, and beside the grid
// what the input shows there.
void LineEditor::Private::build(QWidget* sharedPanel) {
  auto* tools = new QHBoxLayout;
  input->placeBoxes(*tools);
  add = button(u"增行&Y"_s, names.addButton);
  remove = button(u"删行&D"_s, names.deleteButton);
  removeAll = button(u"删除全部&C"_s, names.deleteAllButton);
  for (QToolButton* b : {add, remove, removeAll}) tools->addWidget(b);
  input->placeButtons(*tools);
  other = button(u"其它信息&B"_s, names.otherButton);
  otherMenu = new QMenu(other);
  otherMenu->setObjectName(names.otherMenu);
  other->setMenu(otherMenu);
  other->setPopupMode(QToolButton::InstantPopup);
  tools->addWidget(other);
  tools->addStretch();

  grid = new grid::DataGrid(q);
  grid->setObjectName(names.grid);
  auto* split = new QSplitter(Qt::Horizontal, q);
  split->addWidget(grid);
  input->placePanel(*split, sharedPanel);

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
  grid::setGridColumns(lines, *grid, shape.entryColumns);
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
  input->setUpCells(*grid);
  grid->setColumnDelegate(u"bz"_s, new LineCell(grid, LineCell::Kind::Text, 250));

  lines.beforeTyping = [this](const QPersistentModelIndex& at) { beforeTyping(at); };
  lines.typed = [this](int, const QString& field) { typed(field); };
  QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, q,
                   [this](const QModelIndex& current, const QModelIndex& previous) { cursorMoved(current, previous); });
  QObject::connect(qApp, &QApplication::focusChanged, q, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
  input->followLines();
  // New lines (a new document, another one loaded) leave nothing of the
  // former ones beside the grid.
  QObject::connect(&lines, &QAbstractItemModel::modelReset, q, [this] {
    endEdit();
    updateEnabling();
    input->showCurrent();
  });
  QObject::connect(&lines, &QAbstractItemModel::rowsInserted, q, [this] { updateEnabling(); });
  QObject::connect(&lines, &QAbstractItemModel::rowsRemoved, q, [this] { updateEnabling(); });
}

LineEditor::LineEditor(const DocumentDescriptor& descriptor, QWidget* parent) : LineEditor(descriptor, 0, parent) {}

LineEditor::LineEditor(const DocumentDescriptor& descriptor, int set, QWidget* parent, QWidget* sharedPanel)
    : QWidget(parent),
      d(std::make_unique<Private>(this, descriptor.lineSets().at(set), descriptor.refusesNegativeLines,
                                  descriptor.linesRefused, descriptor.lookName())) {
  build(sharedPanel);
}

LineEditor::LineEditor(const DocumentLines& set, bool refusesNegative, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(this, set, refusesNegative, LinesRefused{}, QString())) {
  build(nullptr);
}

void LineEditor::build(QWidget* sharedPanel) {
  d->input = lineInputFor(d->shape, *d);
  d->build(sharedPanel);
  d->setUpGrid();
  connect(d->add, &QToolButton::clicked, this, &LineEditor::addLine);
  connect(d->remove, &QToolButton::clicked, this, &LineEditor::deleteLine);
  connect(d->removeAll, &QToolButton::clicked, this, &LineEditor::deleteAllLines);
  d->grid->installEventFilter(this);
  for (QLineEdit* box : d->input->boxes()) box->installEventFilter(this);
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
    d->input->addColumns(conn);
  } catch (const std::exception&) {
    ui::information(u"加载商品列时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  if (!grid::loadGridLayout(conn, d->set.layoutKey, *d->grid, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  for (const grid::GridColumn& c : d->shape.entryColumns) {
    if (!c.format.isEmpty() && !grid::setDisplayFormat(d->lines, c.format, c.field)) {
      ui::information(grid::kDisplayFormatFailed);
      return false;
    }
  }
  if (!d->input->fillCells(conn)) return false;
  try {
    grid::setGridSorting(*d->grid, {}, u"cli"_s, true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
    return false;
  }
  bool footers = grid::setGridFooter(*d->grid, u"记录数"_s, {}, {}, false);
  for (const grid::GridColumn& c : d->shape.entryColumns) {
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
QLineEdit* LineEditor::codeBox() const { return d->input->boxes().value(0); }
QLineEdit* LineEditor::barcodeBox() const { return d->input->boxes().value(1); }
QWidget* LineEditor::panel() const { return d->input->panel(); }
QMenu* LineEditor::otherMenu() const { return d->otherMenu; }

void LineEditor::setSettings(const EntrySettings& settings) { d->form.settings = settings; }
void LineEditor::setHeaderDiscount(std::function<QString()> discount) { d->form.headerDiscount = std::move(discount); }
void LineEditor::setWarehouseName(std::function<QString()> warehouse) { d->form.warehouse = std::move(warehouse); }
void LineEditor::setDocumentNumber(std::function<QString()> number) { d->form.number = std::move(number); }
void LineEditor::setHeaderText(std::function<QString(const QString&)> text) { d->form.headerText = std::move(text); }
void LineEditor::setStocktakeWarehouse(std::function<QString()> code) { d->form.stocktakeWarehouse = std::move(code); }

void LineEditor::setOtherPicks(const QList<OtherPick>& picks) {
  d->otherMenu->clear();
  d->releases.clear();
  for (const OtherPick& pick : picks) {
    QAction* action = d->otherMenu->addAction(pick.caption);
    connect(action, &QAction::triggered, this, [this, run = pick.run, own = pick.postsOwnLines] {
      if (!d->postEdit() || !run) return;
      if (const QString refusal = d->linesRefusal(d->refused.picked); !refusal.isEmpty()) {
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
  d->input->picksSet(picks, *d->other, *d->otherMenu);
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
  c.priceSource = d->form.settings.priceSource;
  c.defaultQuantity = d->form.settings.defaultQuantity;
  c.discountSource = d->form.settings.discountSource;
  c.defaultDiscount = d->form.settings.defaultDiscount;
  c.target = &d->lines;
  c.headerDiscount = d->form.headerDiscount;
  c.warehouseName = d->form.warehouse ? d->form.warehouse() : QString();
  c.stocktakeWarehouseCode = d->form.stocktakeWarehouse ? d->form.stocktakeWarehouse() : QString();
  c.partnerCode = d->headerText(u"wldwbh"_s).trimmed();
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
  QList<QToolButton*> buttons{d->add, d->remove, d->removeAll};
  buttons << d->input->buttons() << d->other;
  for (QToolButton* b : buttons) b->setShortcut(active ? QKeySequence::mnemonic(b->text()) : QKeySequence());
}

void LineEditor::setLeaving(bool leaving) { d->leaving = leaving; }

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

void LineEditor::placeCursor(const EntrySettings& settings) { d->input->placeCursor(settings); }
void LineEditor::clearBoxes() { d->input->clearBoxes(); }

void LineEditor::showFirstLine() {
  if (d->lines.rowCount() > 0 && d->lines.currentRow() < 0) d->lines.setCurrentRow(0);
  d->input->showCurrent();
}

void LineEditor::addLine() { d->input->addLine(); }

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
  d->input->showCurrent();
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
  d->input->showCurrent();
}

void LineEditor::pickIntoLine() {
  if (!d->editable || d->grid->isReadOnly()) return;
  d->input->pickIntoLine();
}

bool LineEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    if (!d->dropRefusedAddedLine()) Q_EMIT escapePressed();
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
