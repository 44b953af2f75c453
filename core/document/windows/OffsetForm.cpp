#include "core/document/windows/OffsetForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/HelpTopic.h"
#include "core/document/RoundedValues.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/OffsetStore.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

const QString kOffsetOpenFailed = u"打开时出现错误,可能是数据库连接中断引起的!"_s;
const QString kOffsetLoadFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
const QString kOffsetFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

QPushButton* offsetButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QVariantMap rowValues(const data::RecordSet& rows, int row) {
  QVariantMap values;
  for (int c = 0; c < rows.fieldCount(); ++c) values.insert(rows.fieldName(c), rows.value(row, c));
  return values;
}

}  // namespace

OffsetForm::OffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent)
    : QDialog(parent), o_(offset), host_(host), mode_(mode) {
  setObjectName(o_.entryClass());
  resize(900, 650);

  auto* mainBar = new QWidget(this);
  save_ = offsetButton(u"保存&S"_s, u"SpeedButton2"_s, mainBar);
  print_ = offsetButton(u"打印&P"_s, u"SpeedButton9"_s, mainBar);
  help_ = offsetButton(u"帮助&K"_s, u"helpButton"_s, mainBar);
  quit_ = offsetButton(u"退出&Q"_s, u"quitButton"_s, mainBar);
  auto* mainLine = new QHBoxLayout(mainBar);
  mainLine->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {save_, print_, help_, quit_}) mainLine->addWidget(b);
  mainLine->addStretch();

  auto* lookBar = new QWidget(this);
  previous_ = offsetButton(u"上一笔&F"_s, u"SpeedButton57"_s, lookBar);
  next_ = offsetButton(u"下一笔&N"_s, u"SpeedButton58"_s, lookBar);
  lookQuit_ = offsetButton(u"退出&Q"_s, u"lookQuitButton"_s, lookBar);
  auto* lookLine = new QHBoxLayout(lookBar);
  lookLine->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {previous_, next_, lookQuit_}) lookLine->addWidget(b);
  lookLine->addStretch();

  header_ = new DocumentHeaderPanel(o_.document, this);
  editor_ = new LineEditor(o_.document, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mainBar);
  layout->addWidget(lookBar);
  layout->addWidget(header_);
  layout->addWidget(editor_, 1);

  mainBar->setVisible(!isLook());
  lookBar->setVisible(isLook());
  print_->setVisible(session::hasRight(o_.document.right(u"k5"_s)));

  editor_->setDocumentNumber([this] { return djbh_; });
  editor_->setHeaderText([this](const QString& column) { return header_->text(column); });
  header_->setHasLines([] { return false; });
  connect(editor_, &LineEditor::escapePressed, this, &OffsetForm::reject);
  if (o_.document.otherPicks) o_.document.otherPicks(*this);

  connect(save_, &QPushButton::clicked, this, &OffsetForm::saveOffsets);
  connect(print_, &QPushButton::clicked, this, &OffsetForm::print);
  connect(help_, &QPushButton::clicked, this, &OffsetForm::help);
  connect(quit_, &QPushButton::clicked, this, &OffsetForm::reject);
  connect(previous_, &QPushButton::clicked, this, &OffsetForm::previous);
  connect(next_, &QPushButton::clicked, this, &OffsetForm::next);
  connect(lookQuit_, &QPushButton::clicked, this, &OffsetForm::reject);
}

OffsetForm::~OffsetForm() = default;

data::LineSet& OffsetForm::lines() const { return editor_->lines(); }
LineTarget& OffsetForm::lineTarget() { return *editor_; }
QString OffsetForm::partnerCode() const { return header_->text(u"wldwbh"_s); }
bool OffsetForm::isLook() const { return mode_ != dictionary::kUpdateMode; }

void OffsetForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (presented_) return;
  presented_ = true;
  present();
}

void OffsetForm::present() {
  try {
    if (!editor_->setUp()) {
      closeNow({});
      return;
    }
    try {
      loadDocument();
    } catch (const std::exception&) {
      closeNow(kOffsetLoadFailed);
      return;
    }
    header_->setEditable(false);
    editor_->setEditable(!isLook());
    if (isLook()) {
      setWindowTitle(u"查看"_s + o_.caption());
      grid::setFormReadOnly(*this);
      lookQuit_->setEnabled(true);
      updateBrowseButtons();
    } else {
      setWindowTitle(u"冲款"_s);
      save_->setEnabled(true);
      print_->setEnabled(false);
    }
  } catch (const std::exception&) {
    closeNow(kOffsetOpenFailed);
  }
}

void OffsetForm::closeNow(const QString& message) {
  if (!message.isEmpty()) ui::information(message);
  closing_ = true;
  QMetaObject::invokeMethod(this, &OffsetForm::reject, Qt::QueuedConnection);
}

// The voucher under the host's cursor as the host shows it, and its offset
// lines: in "look" those the host shows, else as stored.
void OffsetForm::loadDocument() {
  data::RecordSet& rows = host_.headerRows();
  const int row = rows.currentRow();
  if (row < 0) throw std::runtime_error("no current voucher");
  const QVariantMap voucher = rowValues(rows, row);
  djbh_ = voucher.value(u"djbh"_s).toString();
  const DocumentStore store(db::accountSetConnection(), o_.document);
  data::RecordSet* shown = isLook() ? host_.currentLines() : nullptr;
  if (shown) {
    store.copyLines(lines(), *shown);
  } else {
    store.openLines(lines(), djbh_);
  }
  header_->load(voucher, false);
  header_->setNumber(djbh_);
  header_->refreshShown();
}

// The save's checks of the lines in their order; a refusal is shown.
bool OffsetForm::checkLines() {
  const data::LineSet& l = lines();
  const QString noun = o_.documents;
  QSet<QString> seen;
  for (int row = 0; row < l.rowCount(); ++row) {
    const QString dh = l.value(row, u"dh"_s).toString().trimmed();
    if (dh.isEmpty()) {
      ui::information(u"网格中的"_s + noun + u"不能为空!"_s);
      return false;
    }
    if (l.value(row, u"rq"_s).isNull()) {
      ui::information(u"网格中的"_s + o_.dateCaption + u"不能为空!"_s);
      return false;
    }
    if (seen.contains(dh.toUpper())) {
      ui::information(u"网格中存在"_s + noun + dh + u"重复,请删除后再保存!"_s);
      return false;
    }
    seen.insert(dh.toUpper());
  }
  double sum = 0;
  bool zero = false;
  for (int row = 0; row < l.rowCount(); ++row) {
    const double amount = roundedAmount(l.value(row, u"bckje"_s).toDouble());
    sum += amount;
    zero = zero || amount == 0;
  }
  const double s = roundedAmount(sum);
  const double t = roundedAmount(data::parseNumber(header_->text(u"ze"_s)).value_or(0));
  QString refusal;
  if (t >= 0 && s < 0) refusal = u"本次冲款金额不能小于零!"_s;
  else if (t >= 0 && s > t) refusal = u"本次冲款金额不能大于"_s + o_.totalCaption() + u"!"_s;
  else if (t < 0 && s > 0) refusal = u"本次冲款金额不能大于零!"_s;
  else if (t < 0 && s < t) refusal = u"本次冲款金额不能小于"_s + o_.totalCaption() + u"!"_s;
  if (!refusal.isEmpty()) {
    ui::information(refusal);
    return false;
  }
  return !zero || ui::confirmInformation(o_.zeroQuestion());
}

bool OffsetForm::saveOffsets() {
  if (isLook() || saved_) return false;
  if (!editor_->postLine()) return false;
  try {
    // The voucher as stored now: the operator is asked nothing about one
    // the save would refuse. The save checks it again under its lock.
    const db::Connection conn = db::accountSetConnection();
    const std::optional<QVariantMap> stored = storedAdvance(conn, o_, djbh_);
    if (!stored) {
      ui::information(u"此单据已经删除了,不能修改!"_s);
      return false;
    }
    if (const QString refusal = advanceRefusal(o_, *stored); !refusal.isEmpty()) {
      ui::information(refusal);
      return false;
    }
  } catch (const std::exception&) {
    ui::information(o_.saveFailed());
    return false;
  }
  if (!checkLines()) return false;
  const db::Connection conn = db::accountSetConnection();
  if (const OffsetOutcome outcome = saveOffset(conn, o_, djbh_, lines()); !outcome.isEmpty()) {
    ui::information(outcome);
    return false;
  }
  lines().acceptChanges();
  saved_ = true;
  data::RecordSet& rows = host_.headerRows();
  try {
    rows.refreshRow(rows.value(rows.currentRow(), u"id"_s));
  } catch (const std::exception&) {
    // The list shows the row as it was until it is read again.
  }
  save_->setEnabled(false);
  print_->setEnabled(true);
  quit_->setEnabled(true);
  editor_->setEditable(false);
  try {
    const EntrySettings settings =
        readEntrySettings(conn, o_.document.settingsPrefix(), o_.document.settings, allPriceSources());
    if (settings.afterSave == u"2"_s && print_->isEnabled()) print();
  } catch (const std::exception&) {
    // Without its setting the save is followed by nothing.
  }
  return true;
}

void OffsetForm::print() { host_.printDocument(); }

void OffsetForm::previous() { step(-1); }
void OffsetForm::next() { step(1); }

void OffsetForm::step(int delta) {
  try {
    data::RecordSet& rows = host_.headerRows();
    const int row = rows.currentRow() + delta;
    if (row >= 0 && row < rows.rowCount()) {
      rows.setCurrentRow(row);
      loadDocument();
    }
    updateBrowseButtons();
  } catch (const std::exception&) {
    closeNow(kOffsetFailed);
  }
}

void OffsetForm::updateBrowseButtons() {
  const data::RecordSet& rows = host_.headerRows();
  const int row = rows.currentRow();
  previous_->setEnabled(row > 0);
  next_->setEnabled(row >= 0 && row < rows.rowCount() - 1);
}

void OffsetForm::help() { dictionary::openHelpTopic(o_.document.helpFolder + u"\\"_s + o_.caption() + u"管理.htm"_s); }

void OffsetForm::reject() {
  if (!closing_ && !isLook() && save_->isEnabled() &&
      !ui::confirm(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) {
    return;
  }
  editor_->releasePickers();
  QDialog::reject();
}

void openOffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent) {
  OffsetForm form(offset, host, mode, parent);
  if (mode == dictionary::kUpdateMode) {
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
  } else if (const QScreen* screen = form.screen()) {
    const QSize size = screen->availableGeometry().size();
    form.resize(size.width() - 100, size.height() - 50);
  }
  form.exec();
}

}  // namespace sd::document
