/*
 * Runs the goods entry form: the base form's boxes together with four side-record pages, the
 * pictures and an optional page of user-defined columns. The constructor builds the parts once;
 * loadRow() or, when adding, showEvent() then fills the pages for one goods code, and an empty
 * code means a new item. On saving, validate() checks page edits, code, boxes and custom values in
 * that order, and completeNewRow() or completeChangedRow() writes pages and pictures on the
 * connection it is given. The order of sidePages() also selects the error messages, so the message
 * lists must match it.
 */
#include "goods/GoodsEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/NameBox.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsCode.h"
#include "goods/GoodsCopyPicker.h"
#include "goods/GoodsPictureEditor.h"
#include "goods/GoodsSidePages.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using dictionary::kAddMode;
using dictionary::kLookMode;

namespace {

// The values of the user-defined columns could not be read from the row
// (a column added since the list was read).
const QString kCustomValuesFailed = u"加载自定义列的值时出现错误!"_s;

}  // namespace

GoodsEntryForm::GoodsEntryForm(QWidget* parent)
    : MasterEntryForm(goodsDescriptor(), goodsEntryDescriptor(), parent), tabs_(new QTabWidget(this)) {
  setObjectName(u"Tsp_spadd_frm"_s);
  tabs_->setObjectName(u"Ribsetpage"_s);
  codeBox()->setObjectName(u"Edit1"_s);
  nameBox()->setObjectName(u"Edit2"_s);
  const std::pair<QWidget*, QString> bottomRow[] = {
      {helpButton(), u"SpeedButton_help"_s}, {keepDataBox(), u"CheckBox33"_s},   {continueBox(), u"CheckBox34"_s},
      {previousButton(), u"SpeedButton57"_s}, {nextButton(), u"SpeedButton58"_s}, {okButton(), u"SpeedButton1"_s},
      {quitButton(), u"SpeedButton2"_s}};
  for (const auto& [widget, name] : bottomRow) widget->setObjectName(name);
  // Reads the unit box at each call, so the pages see the unit now shown and not the one at
  // construction.
  const StockUnit stockUnit = [this] {
    auto* unit = qobject_cast<QComboBox*>(fields()->box(u"spdwmc"_s));
    return unit ? unit->currentText() : QString();
  };
  customers_ = new RelationPage(customerGoodsPage(), stockUnit, tabs_);
  suppliers_ = new RelationPage(supplierGoodsPage(), stockUnit, tabs_);
  barcodes_ = new BarcodePage(tabs_);
  units_ = new UnitPage(stockUnit, tabs_);
  // Called before the side pages are added, so a custom page becomes the first tab, the one
  // showFirstPage() opens.
  buildCustomPage();
  for (dictionary::RecordPage* page : sidePages()) tabs_->addTab(page, page->descriptor().caption);
  pictures_ = new GoodsPictureEditor(this);
  const int pictureTab = tabs_->addTab(pictures_->pages(), u"高清图"_s);
  // Only the tab is hidden by the setting. The editor itself is there in either case, so the later
  // calls on pictures_ need no test.
  tabs_->setTabVisible(pictureTab, session::sysSettings().picturesEnabled != 0);
  grid()->addWidget(pictures_->defaultGroup(), 0, grid()->columnCount(), grid()->rowCount(), 1, Qt::AlignTop);
  connect(codeBox(), &QLineEdit::textChanged, pictures_, &GoodsPictureEditor::setCode);
  copy_ = new QPushButton(u"复制"_s, this);
  copy_->setObjectName(u"Button7"_s);
  // Push buttons in a dialog are auto-default, so Enter could otherwise open the copy picker.
  copy_->setAutoDefault(false);
  // "复制" stands right of the code's caption, in the caption's own cell.
  auto* codeCaption = new QWidget(this);
  auto* captionRow = new QHBoxLayout(codeCaption);
  captionRow->setContentsMargins(0, 0, 0, 0);
  if (QLayoutItem* item = grid()->itemAtPosition(0, 0); item && item->widget()) {
    QWidget* caption = item->widget();
    // The caption must leave the grid cell first, as the combined widget takes the same cell
    // below.
    grid()->removeWidget(caption);
    captionRow->addWidget(caption);
  }
  captionRow->addWidget(copy_);
  captionRow->addStretch();
  grid()->addWidget(codeCaption, 0, 0);
  connect(copy_, &QPushButton::clicked, this, [this] {
    try {
      runGoodsCopyPicker(*this);
    } catch (const std::exception&) {
      // A picker that cannot open copies nothing.
    }
  });
  // The name suggestions, built when first asked for.
  nameBox()->arrangeList([](grid::DataGrid& suggestions) {
    suggestions.setObjectName(u"DBGridEh1"_s);
    suggestions.setColumns({u"spmc"_s, u"spbh"_s});
    suggestions.setFieldWidth(u"spbh"_s, 80);
  });
  body()->addWidget(tabs_, 1);
  if (auto* unit = qobject_cast<QComboBox*>(fields()->box(u"spdwmc"_s))) {
    connect(unit, &QComboBox::currentTextChanged, this, [this] { units_->showStockUnit(); });
  }
  // The saved layouts of the page grids, read at once; the first that
  // cannot be read is reported and the rest keep their designed columns.
  if (!dictionary::RecordPage::loadGridLayouts(db::accountSetConnection(), sidePages())) {
    ui::information(grid::kGridLayoutFailed);
  }
  resize(900, 640);
}

// The values of the user-defined columns: a number in the common format, a
// text with its common values to choose from (only those when it must be
// one of them). Shown only when there is a column.
void GoodsEntryForm::buildCustomPage() {
  QList<dictionary::FieldDescription> fields;
  try {
    for (const CustomColumn& c : customColumns(db::accountSetConnection())) {
      if (c.isNumber()) {
        fields << dictionary::FieldDescription{
            .kind = dictionary::FieldKind::Number, .label = c.caption, .column = c.code, .format = u"common"_s};
      } else {
        // A blank item heads the list, so an empty value is one of the choices even where only
        // listed values are allowed.
        fields << dictionary::FieldDescription{.kind = dictionary::FieldKind::Combo,
                                               .label = c.caption,
                                               .column = c.code,
                                               .items = QStringList{QString()} + c.commonValues,
                                               .mustBeItem = c.mustBeCommon};
      }
      // Lowered to the most negative double so that a number column can take values below zero,
      // such as -5.
      fields.last().minimum = -std::numeric_limits<double>::max();
    }
  } catch (const std::exception& e) {
    ui::failure(u"添加自定义列时错误,可能是数据库连接中断引起的!"_s, e);
    // The constructor is still running here, so the closing is queued until the event loop takes
    // over. custom_ is not set on this path.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  if (fields.isEmpty()) return;
  auto* scroll = new QScrollArea(tabs_);
  auto* inner = new QWidget(scroll);
  auto* grid = new QGridLayout(inner);
  // custom_ and customPage_ are set only when there is at least one column, which is why the other
  // methods test custom_ first.
  custom_ = new dictionary::FieldForm(fields, inner, grid, 1);
  custom_->limitTexts(u"sp_spb"_s);
  grid->setRowStretch(grid->rowCount(), 1);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  customPage_ = scroll;
  tabs_->addTab(scroll, u"自定义列"_s);
  connect(custom_, &dictionary::FieldForm::enterPressed, this, [this] {
    if (entryMode != kLookMode) save();
  });
}

void GoodsEntryForm::done(int result) {
  // QDialog sends both accept() and reject() through done(), so the copy picker is freed whichever
  // way the form ends.
  freeGoodsCopyPicker();
  MasterEntryForm::done(result);
}

// Stopped tells the picker to stay open and StoppedAndClosed lets it close, though both mean an
// incomplete copy. The boxes are cleared before the first read, so a step that fails leaves the
// form with only what was copied up to then, not with its earlier contents.
GoodsEntryForm::CopyEnd GoodsEntryForm::copyFrom(const data::RecordSet& rows, int row) {
  static const QStringList kPageFailed{u"加载客户--商品关联时出现错误!"_s, u"加载供应商-商品关联时出现错误!"_s,
                                       u"加载多条码时出现错误!"_s, u"加载多单位时出现错误!"_s};
  const QString code = rows.value(row, u"spbh"_s).toString();
  // Saved before clearBoxes() empties the box, to be put back below when the operator cannot type
  // a code.
  const QString kept = codeBox()->text();
  clearBoxes();
  // The item's pages and pictures as new ones of the copy, then its boxes
  // and user-defined values; each step stops the copy with its own message.
  const QList<dictionary::RecordPage*> pages = sidePages();
  for (int i = 0; i < pages.size(); ++i) {
    try {
      pages[i]->copyFrom(db::accountSetConnection(), code);
    } catch (const std::exception& e) {
      ui::failure(kPageFailed[i], e);
      return CopyEnd::Stopped;
    }
  }
  try {
    pictures_->copyFrom(db::accountSetConnection(), code);
  } catch (const std::exception& e) {
    ui::failure(u"加截商品图片信息时失败!"_s, e);
    return CopyEnd::StoppedAndClosed;
  }
  try {
    // The base version is named on purpose: this class's loadRow() would go on to loadPages() and
    // load the pages by code over the copies just made.
    MasterEntryForm::loadRow(rows, row);
    // A price or stock limit the item has none of is copied as 0.
    fields()->showNullNumbersAsZero(rows, row,
                                    {u"spcbj"_s, u"spjj"_s, u"spbj"_s, u"spzdbj"_s, u"sppfj"_s, u"spsj"_s,
                                     u"spkcxx"_s, u"spkcsx"_s, u"sphlkcl"_s});
    // The code is copied only into a code box the operator types in.
    if (!codeBox()->isEnabled() || codeBox()->isReadOnly()) codeBox()->setText(kept);
  } catch (const std::exception& e) {
    ui::failure(u"加截商品信息时失败!"_s, e);
    return CopyEnd::Stopped;
  }
  try {
    if (custom_) custom_->load(rows, row);
  } catch (const std::exception& e) {
    ui::failure(kCustomValuesFailed, e);
    return CopyEnd::Stopped;
  }
  return CopyEnd::Copied;
}

void GoodsEntryForm::setPickerView(bool pickerView) {
  tabs_->setTabVisible(tabs_->indexOf(customers_), !pickerView);
  tabs_->setTabVisible(tabs_->indexOf(suppliers_), !pickerView);
  // Kept hidden through the showing, which shows the boxes by their switches.
  fields()->keepHidden({u"spcbj"_s, u"spjj"_s}, pickerView);
  // The tab in front may just have been hidden, so a visible one is chosen again.
  showFirstPage();
  if (!custom_) return;
  QStringList hidden;
  for (const CustomColumn& c : customColumns(db::accountSetConnection())) {
    if (c.hiddenInDocuments) hidden << c.code;
  }
  custom_->keepHidden(hidden, pickerView);
}

void GoodsEntryForm::showFirstPage() {
  for (int i = 0; i < tabs_->count(); ++i) {
    if (!tabs_->isTabVisible(i)) continue;
    tabs_->setCurrentIndex(i);
    return;
  }
}

QList<dictionary::RecordPage*> GoodsEntryForm::sidePages() const {
  return {customers_, suppliers_, barcodes_, units_};
}

// Fills the four pages and the pictures for one code; an empty code prepares a new item. The first
// failure is reported, queues the closing of the form and returns false, leaving later pages
// unloaded. The closing is queued because this runs inside showEvent() or loadRow(), which should
// finish first.
bool GoodsEntryForm::loadPages(const QString& code) {
  static const QStringList kLoadFailed{u"加载客户--商品关联时出现错误!"_s, u"加载供应商--商品关联时出现错误!"_s,
                                       u"加载多条码时出现错误!"_s, u"加载多单位时出现错误!"_s};
  static const QStringList kOpenFailed{u"加载客户-商品关联时出现错误!"_s, u"加载供应商-商品关联时出现错误!"_s,
                                       u"加载多条码时出现错误!"_s, u"加载多单位时出现错误!"_s};
  const QList<dictionary::RecordPage*> pages = sidePages();
  QHash<QString, QStringList> lists;  // the unit list, read once for the pages
  for (int i = 0; i < pages.size(); ++i) {
    QString listFailed;
    try {
      pages[i]->load(db::accountSetConnection(), code, &listFailed, &lists);
      pages[i]->setReadOnly(entryMode == kLookMode);
    } catch (const std::exception& e) {
      // A unit list of the page's boxes that cannot be read says so.
      if (!listFailed.isEmpty()) {
        ui::databaseFailure(listFailed, e);
      } else {
        ui::failure(code.isEmpty() ? kOpenFailed[i] : kLoadFailed[i], e);
      }
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
      return false;
    }
  }
  units_->showStockUnit();
  try {
    if (code.isEmpty()) {
      pictures_->clear();
    } else {
      pictures_->load(db::accountSetConnection(), code);
    }
    pictures_->setReadOnly(entryMode == kLookMode);
  } catch (const std::exception& e) {
    ui::failure(u"加截商品图片信息时失败!"_s, e);
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return false;
  }
  return true;
}

void GoodsEntryForm::showEvent(QShowEvent* e) {
  showFirstPage();
  copy_->setVisible(entryMode == kAddMode);
  // Only adding loads the pages here, since loadRow() does it for an existing row. After a failure
  // the base showing is skipped, as the form is about to close.
  if (entryMode == kAddMode && !loadPages(QString())) return;
  MasterEntryForm::showEvent(e);
}

void GoodsEntryForm::loadRow(const data::RecordSet& rows, int row) {
  MasterEntryForm::loadRow(rows, row);
  if (custom_) {
    try {
      custom_->load(rows, row);
    } catch (const std::exception& e) {
      ui::failure(kCustomValuesFailed, e);
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
      return;
    }
    custom_->setEditable(entryMode != kLookMode);
  }
  // The base loadRow() above has filled the code box, whose text selects the pages' records.
  loadPages(codeBox()->text());
}

void GoodsEntryForm::clearBoxes() {
  MasterEntryForm::clearBoxes();
  for (dictionary::RecordPage* page : sidePages()) page->clear();
  if (custom_) custom_->clear();
  pictures_->clear();
  showFirstPage();
}

bool GoodsEntryForm::validate() {
  const bool adding = entryMode == kAddMode;
  for (dictionary::RecordPage* page : sidePages()) {
    // A row still being edited on a page stops the save at its first occurrence, and the focus
    // goes to that page's save button.
    if (!page->isEditing()) continue;
    // In "update" only the barcode and unit pages come to the front.
    if (adding || page == barcodes_ || page == units_) tabs_->setCurrentWidget(page);
    return refuse(page->descriptor().unsavedMessage(), page->saveButton());
  }
  // A typed code is tested only when adding; automatic codes and existing rows skip the test.
  if (adding && !master().entry.automatic()) {
    const QString problem = goodsCodeProblem(codeBox()->text().trimmed());
    if (!problem.isEmpty()) return refuse(problem, codeBox());
  }
  if (!MasterEntryForm::validate()) return false;
  if (!custom_) return true;
  // What the box shows: an empty number box gives a typed NULL, not "".
  const auto typed = [this](const QString& column) {
    QWidget* box = custom_->box(column);
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
    return QString();
  };
  for (const CustomColumn& c : customColumns(db::accountSetConnection())) {
    // Blanks alone count as missing, but a typed 0 fills the box.
    if (!c.required || !typed(c.code).trimmed().isEmpty()) continue;
    tabs_->setCurrentWidget(customPage_);
    return refuse(c.caption + u"是必填项!"_s, custom_->box(c.code));
  }
  if (!custom_->check()) {
    tabs_->setCurrentWidget(customPage_);
    return false;
  }
  return true;
}

// The limits are compared once both have passed their own checks, before
// the boxes after them.
bool GoodsEntryForm::checkAfter(const QString& column) {
  if (column != u"spkcsx"_s) return true;
  const QVariantMap v = fields()->values();
  const double lower = v.value(u"spkcxx"_s).toDouble();
  const double upper = v.value(u"spkcsx"_s).toDouble();
  // An upper limit of 0 switches the comparison off: lower 50 with upper 0 passes, lower 50 with
  // upper 20 is refused, and equal limits pass.
  if (lower > upper && upper > 0) return refuse(u"库存下限不能大于库存上限!"_s, fields()->box(u"spkcxx"_s));
  return true;
}

QVariantMap GoodsEntryForm::values() const {
  QVariantMap v = MasterEntryForm::values();
  // Merging replaces equal keys, so a custom value wins over a base value of the same name.
  if (custom_) v.insert(custom_->values());
  return v;
}

// Writes the pages on the caller's connection and stops at the first failure, whose message is
// already shown when false is returned. created only chooses between the two sets of messages.
bool GoodsEntryForm::savePages(const db::Connection& conn, const QString& code, bool created) {
  static const QStringList kAddFailed{u"保存客户--商品关联信息时出现错误!"_s, u"保存供应商--商品关联信息时出现错误!"_s,
                                      u"保存多条码时出现错误!"_s, u"保存多单位时出现错误!"_s};
  static const QStringList kChangeFailed{u"保存客户--商品关联时出现错误!"_s, u"保存供应商--商品关联时出现错误!"_s,
                                         u"保存多条码时出现错误!"_s, u"保存多单位时出现错误!"_s};
  const QList<dictionary::RecordPage*> pages = sidePages();
  for (int i = 0; i < pages.size(); ++i) {
    try {
      pages[i]->saveTo(conn, code);
    } catch (const std::exception& e) {
      ui::failure(created ? kAddFailed[i] : kChangeFailed[i], e);
      return false;
    }
  }
  return true;
}

bool GoodsEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeNewRow(conn, values)) return false;
  // The code is read from the map after the base step, which receives the map by reference and may
  // change it. Pictures come last, so none is written when a page fails; an exception from their
  // save is not caught here and reaches the caller.
  if (!savePages(conn, values.value(u"spbh"_s).toString(), true)) return false;
  pictures_->save(conn, values.value(u"spbh"_s).toString(), true);
  return true;
}

bool GoodsEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeChangedRow(conn, values)) return false;
  if (!savePages(conn, values.value(u"spbh"_s).toString(), false)) return false;
  // false marks a changed item here, where completeNewRow() passes true.
  pictures_->save(conn, values.value(u"spbh"_s).toString(), false);
  return true;
}

}  // namespace sd::goods
