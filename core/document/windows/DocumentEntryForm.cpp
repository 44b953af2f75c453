/*
 * Runs the modal form in which one document, a header and one or more line sets, is entered,
 * changed or viewed. The constructor builds the widgets and wires the callbacks without reading
 * the document; the first show event then runs the setup, which fills the lists, applies the
 * settings and clears or loads the document according to the mode. Loading goes by the host's
 * current row, so stepping moves that row first and then loads again. The line editors are kept in
 * line set order, and a set's index picks its editor throughout. Leaving goes through reject(),
 * where closing_ suppresses the question about unsaved data.
 */
#include "core/document/windows/DocumentEntryForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/HelpTopic.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentStore.h"
#include "core/dictionary/GoodsServices.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/PanelFrame.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The message tells which stage failed: settings and document loading have their own, the rest of
// the setup reports kOpenFailed, and kFailed serves a form that is already open.
const QString kOpenFailed = u"打开时出现错误,可能是数据库连接中断引起的!"_s;
const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kSettingsFailed = u"加载默认信息时出现错误,可能是数据库连接中断引起的!"_s;
const QString kLoadFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;

// The toolbars' buttons are clicked or reached by their letters, never by
// Tab, and a click leaves the focus where it is: a line in edit is posted by
// the command itself, not by the focus leaving the grid.
QPushButton* toolButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Inside a QDialog push buttons are auto-default, so without this Enter in a box could press a
  // toolbar button.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// The empty entry has no save function, which is what makes linesOnly() false for an ordinary
// document.
DocumentEntryForm::DocumentEntryForm(const DocumentDescriptor& descriptor, DocumentHost& host, const QString& mode,
                               QWidget* parent)
    : DocumentEntryForm(descriptor, {}, host, mode, parent) {}

// The descriptor and the host are kept as references and must outlive the form. The kind needs at
// least one line set, because lines() and lineEditor() take the first editor unchecked.
DocumentEntryForm::DocumentEntryForm(const DocumentDescriptor& descriptor, LinesOnlyEntry entry,
                                     DocumentHost& host, const QString& mode, QWidget* parent)
    : QDialog(parent), d_(descriptor), host_(host), mode_(mode), linesOnly_(std::move(entry)) {
  setObjectName(d_.entryClass());
  resize(900, 650);

  // Both toolbars are built whatever the mode, so the button pointers are valid in each. Their
  // captions share the letters N and Q; hiding one bar keeps Alt with those letters unambiguous.
  mainBar_ = new QWidget(this);
  mainBar_->setObjectName(u"ToolBar22"_s);
  new_ = toolButton(u"开新单&N"_s, u"SpeedButton1"_s, mainBar_);
  save_ = toolButton(u"保存&S"_s, u"SpeedButton2"_s, mainBar_);
  audit_ = toolButton(u"审核&W"_s, u"SpeedButton60"_s, mainBar_);
  print_ = toolButton(u"打印&P"_s, u"SpeedButton9"_s, mainBar_);
  help_ = toolButton(u"帮助&K"_s, u"SpeedButton_help"_s, mainBar_);
  quit_ = toolButton(u"退出&Q"_s, u"SpeedButton4"_s, mainBar_);
  auto* mainLine = new QHBoxLayout(mainBar_);
  mainLine->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {new_, save_, audit_, print_, help_, quit_}) mainLine->addWidget(b);
  mainLine->addStretch();

  lookBar_ = new QWidget(this);
  lookBar_->setObjectName(u"Panel23"_s);
  previous_ = toolButton(u"上一笔&F"_s, u"SpeedButton57"_s, lookBar_);
  next_ = toolButton(u"下一笔&N"_s, u"SpeedButton58"_s, lookBar_);
  lookQuit_ = toolButton(u"退出&Q"_s, u"SpeedButton59"_s, lookBar_);
  auto* lookLine = new QHBoxLayout(lookBar_);
  lookLine->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {previous_, next_, lookQuit_}) lookLine->addWidget(b);
  lookLine->addStretch();

  header_ = new DocumentHeaderPanel(d_, this);
  const QList<DocumentLines> sets = d_.lineSets();
  // Several sets share one goods panel, on the right of them all.
  QWidget* panel = nullptr;
  // The shared panel needs several sets, at least one of them carrying goods, and a registered
  // panel factory. Otherwise the editors are given a null panel.
  bool anyGoods = false;
  for (const DocumentLines& set : sets) anyGoods = anyGoods || set.carriesGoods();
  if (sets.size() > 1 && anyGoods && dictionary::goodsServices().createPanel) {
    panel = dictionary::goodsServices().createPanel(this);
  }
  // Appending in set order makes the position in editors_ equal to the set's index, which
  // lines(set), loadDocument() and activateSet() rely on.
  for (int set = 0; set < sets.size(); ++set) editors_ << new LineEditor(d_, set, this, panel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mainBar_);
  layout->addWidget(lookBar_);
  layout->addWidget(header_);
  if (editors_.size() == 1) {
    layout->addWidget(editors_.first(), 1);
  } else {
    // The sets one above the other, each in a frame named by its caption.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(u"lineSets"_s);
    split->setChildrenCollapsible(false);
    for (int set = 0; set < editors_.size(); ++set) {
      auto* frame = new QGroupBox(sets.at(set).caption, split);
      // Object names count from one: set 0 is framed as lineFrame1.
      frame->setObjectName(u"lineFrame"_s + QString::number(set + 1));
      auto* inFrame = new QVBoxLayout(frame);
      inFrame->setContentsMargins(4, 4, 4, 4);
      inFrame->addWidget(editors_.at(set));
      split->addWidget(frame);
    }
    if (panel) {
      auto* besidePanel = new QSplitter(Qt::Horizontal, this);
      besidePanel->addWidget(split);
      besidePanel->addWidget(new PanelFrame(panel, besidePanel));
      besidePanel->setStretchFactor(0, 1);
      layout->addWidget(besidePanel, 1);
    } else {
      layout->addWidget(split, 1);
    }
  }
  // The header panel hands out its payment group so that it can stand below the lines; a kind
  // without one returns null.
  if (QGroupBox* payment = header_->paymentGroup()) layout->addWidget(payment);
  if (editors_.size() > 1) {
    // The new focus widget is null when the application loses the focus, and the header lies in no
    // editor. In both cases the set last worked in stays active.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      for (int set = 0; now && set < editors_.size(); ++set) {
        if (editors_.at(set)->isAncestorOf(now)) activateSet(set);
      }
    });
  }

  // The toolbars of the mode, and the rights of audit and print.
  const bool looking = isLook();
  mainBar_->setVisible(!looking);
  lookBar_->setVisible(looking);
  new_->setVisible(mode_ == dictionary::kAddMode);
  // In look mode the whole main bar is hidden, so the rights need not be applied to its buttons.
  if (!looking) {
    audit_->setVisible(!linesOnly() && session::hasRight(d_.auditRight()));
    print_->setVisible(session::hasRight(printRight()));
  }

  // The editors get functions rather than values, so they read the header as it stands at the
  // moment of the call.
  for (LineEditor* editor : editors_) {
    editor->setHeaderDiscount([this] { return header_->text(u"zk"_s); });
    // The warehouse the set moves with: the header box storing its code.
    const QString warehouseColumn = editor->lineSet().warehouseColumn;
    // The column is captured by value because the function outlives this pass of the loop. A set
    // whose column matches no warehouse box falls back to the form's general warehouse name.
    editor->setWarehouseName([this, warehouseColumn] {
      for (const HeaderBox* b : d_.boxes(HeaderRole::Warehouse)) {
        if (b->source.compare(warehouseColumn, Qt::CaseInsensitive) == 0) return header_->text(b->column);
      }
      return warehouseName();
    });
    editor->setDocumentNumber([this] { return header_->number(); });
    editor->setHeaderText([this](const QString& column) { return header_->text(column); });
    connect(editor, &LineEditor::linesChanged, this, &DocumentEntryForm::updateSaveButton);
    // Boxes shown by whether there are lines follow every change of the lines.
    connect(&editor->lines(), &QAbstractItemModel::rowsInserted, header_, &DocumentHeaderPanel::refreshShown);
    connect(&editor->lines(), &QAbstractItemModel::rowsRemoved, header_, &DocumentHeaderPanel::refreshShown);
    // A model that replaces its rows as a whole announces a reset, not insertions or removals, so
    // this signal is needed too.
    connect(&editor->lines(), &QAbstractItemModel::modelReset, header_, &DocumentHeaderPanel::refreshShown);
    connect(editor, &LineEditor::escapePressed, this, [this] {
      if (!isLook()) reject();
    });
  }
  header_->setHasLines([this] { return anyLines(); });
  header_->setTarget(this);
  // The hook runs when the header and editors exist but still inside the constructor, so virtual
  // calls made from it do not reach a derived form's overrides.
  if (d_.otherPicks) d_.otherPicks(*this);

  // newDocument() is virtual, and the call through the member pointer is dispatched, so a click
  // reaches a derived form's own version.
  connect(new_, &QPushButton::clicked, this, &DocumentEntryForm::newDocument);
  connect(save_, &QPushButton::clicked, this, &DocumentEntryForm::saveDocument);
  connect(audit_, &QPushButton::clicked, this, &DocumentEntryForm::audit);
  connect(print_, &QPushButton::clicked, this, &DocumentEntryForm::print);
  connect(help_, &QPushButton::clicked, this, &DocumentEntryForm::help);
  connect(quit_, &QPushButton::clicked, this, &DocumentEntryForm::reject);
  connect(previous_, &QPushButton::clicked, this, &DocumentEntryForm::previous);
  connect(next_, &QPushButton::clicked, this, &DocumentEntryForm::next);
  connect(lookQuit_, &QPushButton::clicked, this, &DocumentEntryForm::reject);
}

DocumentEntryForm::~DocumentEntryForm() = default;

data::LineSet& DocumentEntryForm::lines() const { return editors_.first()->lines(); }
data::LineSet& DocumentEntryForm::lines(int set) const { return editors_.at(set)->lines(); }
LineTarget& DocumentEntryForm::lineTarget() { return *editors_.first(); }
LineTarget& DocumentEntryForm::lineTargetOf(int set) { return *editors_.at(set); }

bool DocumentEntryForm::anyLines() const {
  for (LineEditor* editor : editors_) {
    if (editor->lines().rowCount() > 0) return true;
  }
  return false;
}

QList<data::LineSet*> DocumentEntryForm::lineSets() const {
  QList<data::LineSet*> sets;
  for (LineEditor* editor : editors_) sets << &editor->lines();
  return sets;
}

// The right checked for printing comes from the entry when only lines are edited, and from k8 for
// a full document.
QString DocumentEntryForm::printRight() const { return d_.right(linesOnly() ? linesOnly_.printButton : u"k8"_s); }

// Whatever is neither add nor update counts as look, so an unknown mode string gives a read-only
// form.
bool DocumentEntryForm::isLook() const { return mode_ != dictionary::kAddMode && mode_ != dictionary::kUpdateMode; }

// A dialog can be shown again after being hidden, so the flag limits the setup to the first time.
// It is set before present() so that a show event arriving during the setup cannot start a second
// one.
void DocumentEntryForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (presented_) return;
  presented_ = true;
  present();
}

// At most one editor keeps its letters, since the sets' buttons would otherwise compete for the
// same Alt keys.
void DocumentEntryForm::activateSet(int set) {
  activeSet_ = set;
  for (int i = 0; i < editors_.size(); ++i) editors_.at(i)->setMnemonicsActive(i == set);
}

void DocumentEntryForm::present() {
  try {
    // An editor that cannot be set up closes the form without a message from here.
    for (LineEditor* editor : editors_) {
      if (!editor->setUp()) {
        closeNow();
        return;
      }
      if (session::sysSettings().goodsPanelEnabled == 0 && editor->panel()) editor->panel()->hide();
    }
    if (editors_.size() > 1) activateSet(activeSet_);
    // The lists report failure through the returned text, not by throwing; an empty text means
    // success.
    const QString listFailure = header_->loadLists(!isLook());
    if (!listFailure.isEmpty()) {
      failAndClose(listFailure);
      return;
    }
    // Clearing comes before the settings, because the defaults they bring would otherwise be wiped
    // again. A failure in clearing itself falls to the outer handler.
    if (mode_ == dictionary::kAddMode) {
      clearDocument();
      try {
        applyEntrySettings();
      } catch (const std::exception&) {
        failAndClose(kSettingsFailed);
        return;
      }
    } else {
      // Here the settings come first and the document after them, so the stored values are what
      // the boxes end up showing.
      try {
        applyEntrySettings();
      } catch (const std::exception&) {
        failAndClose(kSettingsFailed);
        return;
      }
      try {
        loadDocument();
      } catch (const std::exception&) {
        failAndClose(kLoadFailed);
        return;
      }
      if (linesOnly()) header_->setEditable(false);
    }
    if (mode_ == dictionary::kAddMode) {
      setWindowTitle(u"添加"_s + d_.name);
      for (QPushButton* b : {new_, save_, audit_, print_}) b->setEnabled(false);
      // A new document has no lines yet, so saving is open at once just for kinds with a typed
      // total; for others updateSaveButton() enables it later.
      save_->setEnabled(savesWithoutLines());
    } else if (mode_ == dictionary::kUpdateMode) {
      setWindowTitle(linesOnly() ? linesOnly_.caption : u"修改"_s + d_.name);
      save_->setEnabled(true);
      audit_->setEnabled(false);
      print_->setEnabled(false);
    } else {
      setWindowTitle(u"查看"_s + d_.name);
      grid::setFormReadOnly(*this);
      // The editors keep their commands off for every document the form
      // steps to, not only for the first one.
      for (LineEditor* editor : editors_) editor->setEditable(false);
      // This has to follow the step that makes the whole form read-only, so that the quit button
      // is usable whatever that step did to it.
      lookQuit_->setEnabled(true);
      updateBrowseButtons();
    }
    // Reached after a successful setup alone, since each failure above returns first. An exception
    // thrown by an override is reported as a failure to open.
    presented();
  } catch (const std::exception&) {
    failAndClose(kOpenFailed);
  }
}

void DocumentEntryForm::failAndClose(const QString& message) {
  ui::information(message);
  closeNow();
}

// Closes without the unsaved-data question, once the event that asked for
// it is over.
void DocumentEntryForm::closeNow() {
  // During the setup exec() is still showing the dialog and has not entered its event loop. The
  // queued call is run by that loop, which reject() can then end.
  closing_ = true;
  QMetaObject::invokeMethod(this, &DocumentEntryForm::reject, Qt::QueuedConnection);
}

void DocumentEntryForm::applyEntrySettings() {
  settings_ = readEntrySettings(db::accountSetConnection(), d_.settingsPrefix(), d_.settings, d_.priceSources,
                                d_.defaultPriceSource);
  for (LineEditor* editor : editors_) {
    editor->setSettings(settings_);
    editor->setDiscountShown(settings_.discountsShown);
  }
  // The second argument lets the defaults in for a new document only; an existing one keeps its
  // values.
  header_->applySettings(settings_, mode_ == dictionary::kAddMode);
  // The cursor is placed last, when the header and editors already follow the new settings, and
  // the editor asked is that of the first set.
  lineEditor()->placeCursor(settings_);
}

void DocumentEntryForm::clearDocument() {
  const DocumentStore store(db::accountSetConnection(), d_);
  // After a save saved_ is still true here, so updateSaveButton() ignores the line changes this
  // causes; the button states are set explicitly below.
  for (int set = 0; set < editors_.size(); ++set) store.openLines(lines(set), {}, set);
  header_->clear();
  for (LineEditor* editor : editors_) editor->clearBoxes();
  for (QPushButton* b : {new_, save_, audit_, print_}) b->setEnabled(false);
  save_->setEnabled(savesWithoutLines());
  header_->setEditable(true);
  for (LineEditor* editor : editors_) editor->setEditable(true);
  // Dropping the number, id and version cuts the form off from the previous document. Resetting
  // saved_ lets changes of the lines govern the save button again.
  djbh_.clear();
  id_.clear();
  version_.clear();
  saved_ = false;
}

// Unlike a failure during setup, a failure here shows the message and leaves the form open.
void DocumentEntryForm::newDocument() {
  try {
    clearDocument();
    applyEntrySettings();
  } catch (const std::exception& e) {
    ui::databaseFailure(kFailed, e);
  }
}

void DocumentEntryForm::loadDocument() {
  data::RecordSet& rows = host_.headerRows();
  const int row = rows.currentRow();
  // A current row of -1 means the host has no document selected. The exception becomes the load
  // message in present() and the general one in step().
  if (row < 0) throw std::runtime_error("no current document");
  const QString djbh = rows.value(row, u"djbh"_s).toString();
  const DocumentStore store(db::accountSetConnection(), d_);
  // The version first: a save that lands between these reads makes the
  // version older than what was read, so this form's save is refused rather
  // than mixing the two.
  version_ = store.version(djbh);
  const std::optional<QVariantMap> header = store.header(djbh);
  if (!header) throw std::runtime_error("document gone");
  for (int set = 0; set < editors_.size(); ++set) {
    // When looking, lines the host already holds are copied instead of read again; null means it
    // has none for this set. In update mode the lines come from the store, so they belong with the
    // version read above.
    data::RecordSet* shownLines = isLook() ? host_.currentLinesOf(set) : nullptr;
    if (shownLines) {
      store.copyLines(lines(set), *shownLines, set);
    } else {
      store.openLines(lines(set), djbh, set);
    }
  }
  // Each set's first line current; a panel the sets share ends on the set
  // the operator works in.
  for (int set = 0; set < editors_.size(); ++set) {
    // With three sets and set 1 active, the order is 0, 2 and then 1.
    if (set != activeSet_) editors_.at(set)->showFirstLine();
  }
  if (activeSet_ >= 0 && activeSet_ < editors_.size()) editors_.at(activeSet_)->showFirstLine();
  header_->load(*header, mode_ == dictionary::kUpdateMode);
  djbh_ = djbh;
  id_ = header->value(u"id"_s);
}

void DocumentEntryForm::updateSaveButton() {
  // Once the document is saved, later line signals must not enable saving again.
  if (isLook() || saved_) return;
  save_->setEnabled(linesReady() || savesWithoutLines());
}

// Some line, and a line in every set that needs one.
bool DocumentEntryForm::linesReady() const {
  // With a required set at 0 lines and another at 3 the answer is false; with the required set at
  // 1 and an optional one empty it is true. If no set is required, anyLines() still demands one
  // line somewhere.
  for (LineEditor* editor : editors_) {
    if (editor->lineSet().required && editor->lines().rowCount() == 0) return false;
  }
  return anyLines();
}

// A document whose total is typed is saved before it has lines.
bool DocumentEntryForm::savesWithoutLines() const {
  return d_.box(HeaderRole::TypedTotal) != nullptr;
}

void DocumentEntryForm::updateBrowseButtons() {
  const data::RecordSet& rows = host_.headerRows();
  const int row = rows.currentRow();
  previous_->setEnabled(row > 0);
  // The test for row >= 0 matters because -1 would pass the second test as soon as there is a row.
  // With 3 rows, row 2 is the last: 2 < 2 fails and the button goes off.
  next_->setEnabled(row >= 0 && row < rows.rowCount() - 1);
}

void DocumentEntryForm::previous() { step(-1); }
void DocumentEntryForm::next() { step(1); }

void DocumentEntryForm::step(int delta) {
  try {
    data::RecordSet& rows = host_.headerRows();
    const int row = rows.currentRow() + delta;
    if (row >= 0 && row < rows.rowCount()) {
      // loadDocument() reads the host's current row, so the move has to come first. At either end
      // of the rows nothing is loaded and just the buttons are refreshed.
      rows.setCurrentRow(row);
      const QString djbh = rows.value(row, u"djbh"_s).toString();
      // The host's rows can mix document kinds, told apart by the start of the number regardless
      // of case. Meeting another kind closes the form, with the host's current row left on that
      // document.
      if (!djbh.toUpper().startsWith(d_.prefix().toUpper())) {
        ui::information((delta < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + d_.lookName() + u"!"_s);
        closing_ = true;
        reject();
        return;
      }
      loadDocument();
    }
    updateBrowseButtons();
  } catch (const std::exception& e) {
    ui::databaseFailure(kFailed, e);
    // The form's event loop is already running when a button is clicked, so it can be closed
    // directly, without the queued call.
    closing_ = true;
    reject();
  }
}

void DocumentEntryForm::help() { dictionary::openHelpTopic(d_.helpTopic()); }

void DocumentEntryForm::reject() {
  // Leaving posts no line: the question's box takes the focus from a line
  // in edit, which would otherwise be posted and refused again.
  for (LineEditor* editor : editors_) editor->setLeaving(true);
  // An enabled save button stands for unsaved data, and in update mode it is enabled as soon as
  // the form is set up. isVisibleTo() asks whether the button is hidden within the form,
  // independent of whether the form itself is on screen.
  if (!closing_ && !isLook() && save_->isEnabled() && save_->isVisibleTo(this) &&
      !ui::confirm(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) {
    // The operator stays, so the editors must go back to posting lines as usual.
    for (LineEditor* editor : editors_) editor->setLeaving(false);
    return;
  }
  if (!isLook()) {
    header_->releasePickers();
    for (LineEditor* editor : editors_) editor->releasePickers();
    if (dictionary::goodsServices().releasePickers) dictionary::goodsServices().releasePickers();
  }
  QDialog::reject();
}

QString DocumentEntryForm::partnerCode() const {
  const HeaderBox* b = d_.box(HeaderRole::PartnerCode);
  return b ? header_->text(b->column) : QString();
}

void DocumentEntryForm::takePartner(const QString& code) {
  // The cast gives null both when the kind has no partner box and when that box is not a line
  // edit; the code is then ignored.
  QLineEdit* box = qobject_cast<QLineEdit*>(header_->roleBox(HeaderRole::PartnerCode));
  if (!box) return;
  box->setText(code);
  // QLineEdit::setText() does not emit the signals of a finished user edit, so the header is told
  // explicitly that the partner is settled.
  header_->partnerConfirmed();
}

void DocumentEntryForm::setHeaderText(const QString& column, const QString& text) {
  // A column without a box yields null, both casts fail and nothing happens. For a combo box the
  // edit text alone is set; its current index stays, and a combo that is not editable is
  // unaffected.
  QWidget* box = header_->box(column);
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(text);
}

QString DocumentEntryForm::warehouseName() const {
  const HeaderBox* b = d_.box(HeaderRole::Warehouse);
  return b ? header_->text(b->column) : QString();
}

void DocumentEntryForm::keyPressEvent(QKeyEvent* e) {
  // A form that only shows a document keeps Escape from closing it.
  if (e->key() == Qt::Key_Escape && isLook()) {
    // QDialog turns Escape into reject(); accepting the event here stops that. In the other modes
    // the key goes on and leads to the unsaved-data question.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void openDocumentEntryForm(const DocumentDescriptor& descriptor, DocumentHost& host, const QString& mode,
                        QWidget* parent) {
  // The form lives on the stack: showEntryForm() returns when the dialog has closed, and the form
  // is destroyed right after.
  DocumentEntryForm form(descriptor, host, mode, parent);
  showEntryForm(form, mode);
}

QSize entryFormSize(const QString& mode, const QSize& room) {
  if (mode == dictionary::kAddMode || mode == dictionary::kUpdateMode) return room;
  // In look mode a room of 1920 by 1040 gives a form of 1820 by 990.
  return {room.width() - 100, room.height() - 50};
}

void showEntryForm(DocumentEntryForm& form, const QString& mode) {
  if (mode == dictionary::kAddMode || mode == dictionary::kUpdateMode) {
    // Adding the flag to the current state keeps whatever other window states are set.
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
  } else if (const QScreen* screen = form.screen()) {
    // The available geometry leaves out areas such as the taskbar. Without a screen the form keeps
    // the size from its constructor.
    form.resize(entryFormSize(mode, screen->availableGeometry().size()));
  }
  // exec() shows the form, which triggers the setup in showEvent(), and blocks until the form is
  // closed.
  form.exec();
}

}  // namespace sd::document
