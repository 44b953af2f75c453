/*
 * Adds, changes or shows one goods structure: a parent item with its quantity and unit, and the
 * component lines in a LineEditor. The constructor only builds the widgets; prepare(), run at the
 * first showing at the latest, loads the data and sets the boxes up for the mode. The caller's
 * record set says which structure to load, is moved by the previous and next buttons, and is read
 * again after a save. save() gathers the boxes and lines, has them checked, puts the questions to
 * the user and stores them. The enabled state of the save button doubles as the mark of unsaved
 * work.
 */
#include "stock/StructureEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "basic/FlatLists.h"
#include "core/data/LineSet.h"
#include "core/data/NumberFormat.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FlatMember.h"
#include "core/dictionary/GoodsServices.h"
#include "core/dictionary/HelpTopic.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/BoxRow.h"
#include "core/ui/Messages.h"
#include "goods/GoodsPicker.h"
#include "goods/LinePickerFilters.h"
#include "stock/StructureList.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using Box = StructureRefusal::Box;

namespace {

const QString kLoadFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
const QString kSaveFailed = u"保存数据时出现错误!"_s;

// The component grid: the goods lines of the list's lower grid, laid out
// as that grid was saved. A code typed into a line added in the grid always
// fills it, the code of the line above too.
const document::DocumentLines& componentLines() {
  static const document::DocumentLines set{.shape = &document::structureLines(),
                                           .table = u"sp_spgzjlb"_s,
                                           .layoutKey = structureDescriptor().pageLayoutKey(0),
                                           .caption = u"商品构造明细"_s,
                                           .addedLineCode = document::AddedLineCode::None};
  return set;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QLineEdit* readOnlyBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setReadOnly(true);
  box->setStyleSheet(u"QLineEdit { background: #f0f0f0; }"_s);
  return box;
}

QString quantityText(double value) { return data::formatNumber(value, session::sysSettings().qtyFormat); }

}  // namespace

// The caller's record set is kept as a pointer and not owned; it must live as long as the form,
// which reads and moves it later.
StructureEntryForm::StructureEntryForm(const QString& mode, data::RecordSet& callerQuery, QWidget* parent)
    : QDialog(parent), mode_(mode), caller_(&callerQuery) {
  setObjectName(u"Tsp_spgzadd_frm"_s);
  build();
}

StructureEntryForm::~StructureEntryForm() {
  // The boxes go after the form: leaving the focused goods box, or lines
  // dropped with the editor, must not reach the form's handlers.
  goods_->disconnect(this);
  editor_->disconnect(this);
  // The editor lets go of its pickers before the shared goods picker is freed.
  editor_->releasePickers();
  goods::freeGoodsPicker();
  if (const auto release = dictionary::goodsServices().releasePickers) release();
}

void StructureEntryForm::build() {
  // Looking swaps save and help for the previous and next buttons; quitting is there in each mode.
  const bool look = mode_ == dictionary::kLookMode;
  setWindowTitle(mode_ == dictionary::kAddMode    ? u"添加商品构造表"_s
                 : mode_ == dictionary::kUpdateMode ? u"修改商品构造表"_s
                                                    : u"查看商品构造表"_s);
  const auto tool = [this](const QString& caption, const QString& name) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  save_ = tool(u"保存&S"_s, u"saveButton"_s);
  help_ = tool(u"帮助&K"_s, u"helpButton"_s);
  previous_ = tool(u"上一笔&F"_s, u"previousButton"_s);
  next_ = tool(u"下一笔&N"_s, u"nextButton"_s);
  quit_ = tool(u"退出&Q"_s, u"quitButton"_s);
  auto* bar = new QHBoxLayout;
  for (QToolButton* b : {save_, help_, previous_, next_, quit_}) bar->addWidget(b);
  bar->addStretch();
  save_->setVisible(!look);
  help_->setVisible(!look);
  previous_->setVisible(look);
  next_->setVisible(look);
  connect(save_, &QToolButton::clicked, this, [this] { save(); });
  connect(help_, &QToolButton::clicked, this, &StructureEntryForm::help);
  connect(previous_, &QToolButton::clicked, this, &StructureEntryForm::previous);
  connect(next_, &QToolButton::clicked, this, &StructureEntryForm::next);
  // Bound to the form's own reject(), so quitting passes the question about unsaved data.
  connect(quit_, &QToolButton::clicked, this, &StructureEntryForm::reject);

  code_ = new QLineEdit(this);
  code_->setObjectName(u"codeBox"_s);
  code_->setMaxLength(100);
  goods_ = new QLineEdit(this);
  goods_->setObjectName(u"goodsBox"_s);
  goods_->setMaxLength(100);
  // The "▼" buttons take no focus: Tab goes from box to box.
  goodsPick_ = ui::pickerButton(this);
  goodsPick_->setObjectName(u"goodsPickButton"_s);
  // These four show columns of the goods record and cannot be typed into; they follow the goods
  // code.
  name_ = readOnlyBox(this);
  name_->setObjectName(u"nameBox"_s);
  spec_ = readOnlyBox(this);
  spec_->setObjectName(u"specBox"_s);
  category_ = readOnlyBox(this);
  category_->setObjectName(u"categoryBox"_s);
  barcode_ = readOnlyBox(this);
  barcode_->setObjectName(u"barcodeBox"_s);
  quantity_ = new QLineEdit(this);
  quantity_->setObjectName(u"quantityBox"_s);
  unit_ = new QComboBox(this);
  unit_->setObjectName(u"unitBox"_s);
  unit_->setEditable(true);
  unit_->setInsertPolicy(QComboBox::NoInsert);
  unitPick_ = ui::pickerButton(this);
  unitPick_->setObjectName(u"unitPickButton"_s);
  remark_ = new QLineEdit(this);
  remark_->setObjectName(u"remarkBox"_s);
  remark_->setMaxLength(1000);
  // Fires on Enter and when the box loses the focus, but not on setText(), which is why
  // pickParent() calls lookUpParent() itself.
  connect(goods_, &QLineEdit::editingFinished, this, &StructureEntryForm::lookUpParent);
  connect(goodsPick_, &QPushButton::clicked, this, &StructureEntryForm::pickParent);
  connect(unitPick_, &QPushButton::clicked, this, &StructureEntryForm::pickUnit);

  auto* header = new QGridLayout;
  codeLabel_ = new QLabel(u"构造编号"_s, this);
  const auto withButton = [](QWidget* box, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
  };
  const auto label = [this](const QString& caption) { return new QLabel(caption, this); };
  auto* goodsLabel = label(u"商品编号"_s);
  goodsLabel->setStyleSheet(u"color: red;"_s);
  header->addWidget(codeLabel_, 0, 0);
  header->addWidget(code_, 0, 1);
  header->addWidget(goodsLabel, 0, 2);
  header->addLayout(withButton(goods_, goodsPick_), 0, 3);
  header->addWidget(label(u"商品名称"_s), 0, 4);
  header->addWidget(name_, 0, 5);
  header->addWidget(label(u"商品规格"_s), 0, 6);
  header->addWidget(spec_, 0, 7);
  header->addWidget(label(u"分类名称"_s), 1, 0);
  header->addWidget(category_, 1, 1);
  header->addWidget(label(u"条码"_s), 1, 2);
  header->addWidget(barcode_, 1, 3);
  auto* quantityLabel = label(u"数量"_s);
  quantityLabel->setStyleSheet(u"color: red;"_s);
  header->addWidget(quantityLabel, 1, 4);
  header->addWidget(quantity_, 1, 5);
  auto* unitLabel = label(u"单位"_s);
  unitLabel->setStyleSheet(u"color: red;"_s);
  header->addWidget(unitLabel, 1, 6);
  header->addLayout(withButton(unit_, unitPick_), 1, 7);
  header->addWidget(label(u"备注"_s), 2, 0);
  header->addWidget(remark_, 2, 1, 1, 7);
  // The odd columns hold the boxes and take the spare width; the labels in the even ones keep
  // theirs.
  for (int c : {1, 3, 5, 7}) header->setColumnStretch(c, 1);

  editor_ = new document::LineEditor(componentLines(), true, this);
  // The button is found by its object name; if the editor has none of that name, nothing is
  // hidden.
  if (QWidget* other = editor_->findChild<QToolButton*>(u"SpeedButton111"_s)) other->hide();
  // From here on the save button follows the number of lines.
  connect(editor_, &document::LineEditor::linesChanged, this, &StructureEntryForm::linesChanged);
  connect(editor_, &document::LineEditor::escapePressed, this, &StructureEntryForm::reject);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(editor_, u"商品构造明细"_s);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(header);
  layout->addWidget(tabs, 1);
  resize(1100, 600);
}

data::RecordSet& StructureEntryForm::lines() const { return editor_->lines(); }

bool StructureEntryForm::prepare() {
  if (prepared_) return true;
  // Set before the loading, so that a caller may run prepare() ahead of the showing and
  // showEvent() does not load a second time.
  prepared_ = true;
  if (!editor_->setUp()) return false;
  // Looking needs no list of units. The list is filled before the structure is loaded, which then
  // writes its own unit into the box.
  if (mode_ != dictionary::kLookMode && !fillUnits()) return false;
  if (mode_ == dictionary::kAddMode) {
    clearForm();
  } else if (!loadStructure()) {
    return false;
  }
  // With the setting at 1 a new structure's code is not typed: the box is read-only and shows the
  // code saveStructure() returned. Otherwise the red label marks it as required. When changing or
  // looking, the code is fixed, as it is the key the structure was loaded by.
  const bool generated = session::sysSettings().structureAutoNumber == 1;
  if (mode_ == dictionary::kAddMode && generated) {
    code_->setReadOnly(true);
    code_->setStyleSheet(u"QLineEdit { background: #ffffe0; }"_s);
    codeLabel_->setStyleSheet(u"color: blue;"_s);
  } else if (mode_ == dictionary::kAddMode) {
    codeLabel_->setStyleSheet(u"color: red;"_s);
  } else {
    code_->setEnabled(false);
  }
  // Changing may concern the header alone, so saving is possible before any line is touched.
  if (mode_ == dictionary::kUpdateMode) save_->setEnabled(true);
  if (mode_ == dictionary::kLookMode) {
    grid::setFormReadOnly(*this);
    editor_->setEditable(false);
    for (QWidget* w : std::initializer_list<QWidget*>{goodsPick_, unitPick_}) w->setEnabled(false);
    // These come after the form-wide read-only call, so that the buttons needed for looking work
    // whatever it did to them; updateSteps() then turns off a step that leads nowhere.
    previous_->setEnabled(true);
    next_->setEnabled(true);
    quit_->setEnabled(true);
    updateSteps();
  }
  focusFirstBox();
  return true;
}

void StructureEntryForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (prepared_) return;
  // The dialog is closed from the event loop, once the showing is over. The base class's reject()
  // is called directly, so no question about unsaved data appears for a form that never loaded.
  if (!prepare()) QTimer::singleShot(0, this, [this] { QDialog::reject(); });
}

bool StructureEntryForm::fillUnits() {
  try {
    const db::Connection conn = db::accountSetConnection();
    // Clearing and refilling the list changes the text of an editable box, so the text is put
    // aside and restored after the selection is removed.
    const QString typed = unit_->currentText();
    unit_->clear();
    for (const db::Row& r : conn.query(u"select dwmc from sp_dwb order by dwmc"_s)) unit_->addItem(text(r.value(0)));
    unit_->setCurrentIndex(-1);
    unit_->setEditText(typed);
  } catch (const std::exception&) {
    ui::information(u"添加单位时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  return true;
}

void StructureEntryForm::clearForm() {
  for (QLineEdit* box : {code_, goods_, name_, spec_, category_, barcode_, quantity_, remark_}) box->clear();
  unit_->setCurrentIndex(-1);
  unit_->setEditText({});
  // A new structure has no stored lines, so removedLineIds() must find nothing left from the one
  // before.
  loadedIds_.clear();
  try {
    lines().setQuery(db::accountSetConnection(), structureLinesSql(true));
    lines().open();
  } catch (const std::exception& e) {
    ui::failure(kLoadFailed, e);
  }
  // There is nothing to save yet; linesChanged() turns the button on when it finds a line.
  save_->setEnabled(false);
}

bool StructureEntryForm::loadStructure() {
  const int row = caller_ ? caller_->currentRow() : -1;
  if (row < 0) {
    ui::information(kLoadFailed);
    return false;
  }
  // Only the code is taken from the caller's row; the header and lines are read from the database,
  // so they show what is stored now.
  const QString code = text(caller_->value(row, u"gzbh"_s));
  try {
    const db::Connection conn = db::accountSetConnection();
    const auto header = conn.queryOne(
        u"select a.gzbh, a.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.sptxm, a.sl, a.spdwmc, a.bz "
        "from sp_spgzb a left join sp_spb hh on hh.spbh = a.spbh where a.gzbh = ?"_s,
        {code});
    // Thrown to reach the handler below: a structure deleted by someone else ends like a failed
    // query, with false.
    if (!header) throw db::DbError(u"structure deleted meanwhile"_s);
    // The order of the boxes must match the first six columns of the query; quantity, unit and
    // remark follow at 6, 7 and 8 and are set one by one.
    const QList<QLineEdit*> boxes{code_, goods_, name_, spec_, category_, barcode_};
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(text(header->value(i)));
    // A missing quantity shows as an empty box, not as 0.
    quantity_->setText(header->value(6).isNull() ? QString() : quantityText(header->value(6).toDouble()));
    unit_->setEditText(text(header->value(7)));
    remark_->setText(text(header->value(8)));
    lines().setQuery(conn, structureLinesSql(), {code});
    lines().open();
  } catch (const std::exception& e) {
    ui::failure(kLoadFailed, e);
    return false;
  }
  loadedIds_.clear();
  // The ids as loaded are the baseline against which removedLineIds() finds the deleted lines.
  for (int r = 0; r < lines().rowCount(); ++r) loadedIds_ << lines().value(r, u"id"_s);
  return true;
}

// An absent key gives an empty text, so an empty map clears the goods boxes and the unit.
void StructureEntryForm::fillParent(const QVariantMap& g) {
  goods_->setText(text(g.value(u"spbh"_s)));
  name_->setText(text(g.value(u"spmc"_s)));
  spec_->setText(text(g.value(u"spgg"_s)));
  category_->setText(text(g.value(u"spflmc"_s)));
  barcode_->setText(text(g.value(u"sptxm"_s)));
  unit_->setEditText(text(g.value(u"spdwmc"_s)));
  // A found item proposes 1 only where no quantity stands: an empty box becomes "1", a typed "5"
  // stays.
  if (quantity_->text().isEmpty() && !g.isEmpty()) quantity_->setText(u"1"_s);
}

// The goods columns of the parent as stored now; the unit and quantity
// stay as typed.
void StructureEntryForm::refillParentBoxes(const db::Connection& conn) {
  const auto row =
      conn.queryOne(u"select spmc, spgg, spflmc, sptxm from sp_spb where spbh = ?"_s, {goods_->text().trimmed()});
  // An item that is not found leaves the boxes as they are.
  if (!row) return;
  const QList<QLineEdit*> boxes{name_, spec_, category_, barcode_};
  for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(text(row->value(i)));
}

void StructureEntryForm::lookUpParent() {
  // An empty code is not looked up, and the boxes of the former item stay. In a read-only or
  // disabled box there is nothing new to look up.
  if (!goods_->isEnabled() || goods_->isReadOnly() || goods_->text().trimmed().isEmpty()) return;
  try {
    const auto row = db::accountSetConnection().queryOne(
        u"select spbh, spmc, spgg, spflmc, sptxm, spdwmc from sp_spb where spbh = ?"_s, {goods_->text().trimmed()});
    if (!row) {
      // fillParent() clears the goods box too, so the unknown code is put back for the user to
      // correct. The quantity is emptied as well, so the next item found proposes 1 again.
      const QString typed = goods_->text();
      fillParent({});
      goods_->setText(typed);
      quantity_->clear();
      return;
    }
    QVariantMap g;
    // Keyed by field name, which is how fillParent() asks for the values. The code in the box is
    // thereby replaced with its stored spelling.
    for (int i = 0; i < row->count(); ++i) g.insert(row->fieldName(i), row->value(i));
    fillParent(g);
  } catch (const std::exception& e) {
    ui::failure(u"查询数据时出现错误!"_s, e);
  }
}

void StructureEntryForm::pickParent() {
  try {
    QString code, name;
    if (!goods::goodsCodeFilterPicker().pick(code, name)) return;
    goods_->setText(code);
    lookUpParent();
  } catch (const std::exception&) {
    // A picker that cannot be shown changes nothing.
  }
}

void StructureEntryForm::pickUnit() {
  try {
    dictionary::pickIntoCombo(basic::units(), *unit_);
  } catch (const std::exception&) {
    ui::information(u"查询数据时出现错误!"_s);
  }
}

void StructureEntryForm::focusFirstBox() {
  // A generated or fixed code cannot be typed, so work starts at the goods box.
  if (code_->isEnabled() && !code_->isReadOnly()) {
    code_->setFocus();
  } else {
    goods_->setFocus();
  }
}

void StructureEntryForm::focusRefused(Box box) {
  switch (box) {
    case Box::Code: code_->setFocus(); break;
    case Box::Goods: goods_->setFocus(); break;
    case Box::Quantity: quantity_->setFocus(); break;
    case Box::Unit: unit_->setFocus(); break;
    case Box::Lines: editor_->grid().setFocus(); break;
    case Box::None: break;
  }
}

void StructureEntryForm::linesChanged() {
  // Removing the last line turns saving off again, when changing a structure too. When looking,
  // the button is left alone.
  if (mode_ != dictionary::kLookMode) save_->setEnabled(lines().rowCount() > 0);
}

StructureHeader StructureEntryForm::typedHeader() const {
  // The values are given by position, so their order must be that of the fields of
  // StructureHeader. The quantity goes along as the text typed.
  return {code_->text(), goods_->text(), unit_->currentText(), quantity_->text(), remark_->text()};
}

QList<StructureLine> StructureEntryForm::typedLines() const {
  QList<StructureLine> out;
  const data::RecordSet& l = lines();
  const int quantity = l.fieldIndex(u"sl"_s);
  for (int r = 0; r < l.rowCount(); ++r) {
    // An empty quantity counts as 0.
    out.append({l.value(r, u"id"_s), text(l.value(r, u"spbh"_s)), text(l.value(r, u"spdwmc"_s)),
                l.isNull(r, quantity) ? 0.0 : l.number(r, quantity), text(l.value(r, u"bz"_s))});
  }
  return out;
}

// Lines loaded but no longer in the editor: with 11, 12 and 13 loaded and 11 and 13 left, the
// result is 12. Lines added since are not looked at, as the search starts from the loaded ids.
QList<QVariant> StructureEntryForm::removedLineIds() const {
  QList<QVariant> removed;
  for (const QVariant& id : loadedIds_) {
    bool kept = false;
    for (int r = 0; r < lines().rowCount() && !kept; ++r) kept = lines().value(r, u"id"_s) == id;
    if (!kept) removed << id;
  }
  return removed;
}

bool StructureEntryForm::save() {
  // The editor's line is posted before typedLines() reads the lines; if that fails, nothing is
  // checked or written.
  if (mode_ == dictionary::kLookMode || !editor_->postLine()) return false;
  const StructureMode mode = mode_ == dictionary::kAddMode ? StructureMode::Add : StructureMode::Update;
  StructureHeader header = typedHeader();
  const QList<StructureLine> typed = typedLines();
  QString code;
  try {
    const db::Connection conn = db::accountSetConnection();
    // The parent's boxes are refilled as soon as the parent passes; the
    // question about zero quantities comes before a line naming the parent
    // is refused.
    const StructureSteps steps{
        .parentKnown =
            [&](const StructureHeader& known) {
              // The code goes into the box first, because refillParentBoxes() reads it from there.
              goods_->setText(known.goods);
              refillParentBoxes(conn);
            },
        .keepZeroQuantities = [] { return ui::confirm(u"存在着一些商品的数量等于零,是否真的要保存?"_s); }};
    const StructureRefusal refusal = checkStructure(conn, mode, header, typed, steps);
    // The header may come back altered by the check, so goods and quantity are shown again, even
    // when a refusal follows.
    goods_->setText(header.goods);
    quantity_->setText(header.quantity);
    if (refusal) {
      // A stopped check ends without a message or a change of focus.
      if (refusal.stopped) return false;
      ui::information(refusal.message);
      focusRefused(refusal.box);
      return false;
    }
    // A further structure for the same parent is allowed, but only after the user agrees; this is
    // asked once the check has passed.
    if (parentHasOtherStructure(conn, mode, header) &&
        !ui::confirm(u"已经存在商品编号"_s + header.goods + u"的构造明细了,是否真的要保存?"_s)) {
      return false;
    }
    code = saveStructure(conn, mode, header, typed, removedLineIds());
  } catch (const StructureSaveError& e) {
    // This error brings its own text for the user, so it is caught ahead of the general handler.
    ui::information(e.message);
    return false;
  } catch (const std::exception& e) {
    ui::failure(kSaveFailed, e);
    return false;
  }
  // The code stored may have been generated, so it is shown and used below to find the structure
  // in the caller's list.
  code_->setText(code);
  saved_ = true;
  // With the button off, reject() takes the work as saved and leaves without asking.
  save_->setEnabled(false);
  // The opener lists the structure at once, standing on it.
  if (caller_) {
    try {
      caller_->requery();
      // Searched by code, since reading the list again may shift the rows. A structure the
      // caller's query does not return leaves the current row alone.
      if (const int row = caller_->findRow(u"gzbh"_s, code); row >= 0) caller_->setCurrentRow(row);
    } catch (const std::exception&) {
      // The list shows the structure when it is read again.
    }
  }
  // A change closes the form; after an addition the user may go on with an emptied form. Both
  // count as a successful save.
  if (mode_ == dictionary::kUpdateMode) {
    accept();
    return true;
  }
  if (ui::confirm(u"还要添加数据吗?"_s)) {
    clearForm();
    focusFirstBox();
  } else {
    accept();
  }
  return true;
}

// With five rows, row 0 allows only the next step and row 4 only the previous one, since 4 < 4
// fails. Without a current row both are off.
void StructureEntryForm::updateSteps() {
  const int row = caller_ ? caller_->currentRow() : -1;
  previous_->setEnabled(row > 0);
  next_->setEnabled(caller_ && row >= 0 && row < caller_->rowCount() - 1);
}

void StructureEntryForm::previous() {
  if (!caller_ || caller_->currentRow() <= 0) return;
  // Moves the caller's own current row, so the list stands on the structure shown here. If that
  // structure cannot be loaded, the form closes.
  caller_->setCurrentRow(caller_->currentRow() - 1);
  if (!loadStructure()) {
    QDialog::reject();
    return;
  }
  updateSteps();
}

void StructureEntryForm::next() {
  if (!caller_ || caller_->currentRow() >= caller_->rowCount() - 1) return;
  // The guard above keeps the step within the last row: with five rows the move from row 4 is not
  // made.
  caller_->setCurrentRow(caller_->currentRow() + 1);
  if (!loadStructure()) {
    QDialog::reject();
    return;
  }
  updateSteps();
}

void StructureEntryForm::help() { dictionary::openHelpTopic(u"库存管理\\组装与拆卸\\商品构造表.htm"_s); }

void StructureEntryForm::reject() {
  // Overrides the dialog's reject(), which Escape reaches as well. Answering no keeps the form
  // open with its data; save() finishes through accept() and does not pass here.
  if (mode_ != dictionary::kLookMode && save_->isEnabled() && !ui::confirm(u"数据没有保存,真的要退出吗?"_s)) return;
  QDialog::reject();
}

}  // namespace sd::stock
