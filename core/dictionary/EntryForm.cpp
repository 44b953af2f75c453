/*
 * Runs the dialog that adds, changes or shows one dictionary row, with the boxes and checks
 * supplied by a subclass. Showing it calls present, which reads entryMode and callerQuery, so both
 * must be set by then. save makes sure of the connection and goes on to saveNew or saveChanges,
 * which validate, write inside a transaction and touch callerQuery only after the commit. The
 * current row of callerQuery is the one position that loading, browsing and saving share.
 */
#include "core/dictionary/EntryForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/Refusal.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

namespace sd::dictionary {
namespace {

const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
const QString kFormFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

}  // namespace

EntryForm::EntryForm(const DictionaryDescriptor& descriptor, QWidget* parent)
    : QDialog(parent), d_(descriptor), body_(new QVBoxLayout) {
  setObjectName(d_.entryForm());
  help_ = new QPushButton(QStringLiteral("帮助&K"), this);
  keep_ = new QCheckBox(QStringLiteral("保存后保留数据"), this);
  continue_ = new QCheckBox(QStringLiteral("继续修改下一笔"), this);
  previous_ = new QPushButton(QStringLiteral("上一笔&F"), this);
  next_ = new QPushButton(QStringLiteral("下一笔&N"), this);
  ok_ = new QPushButton(QStringLiteral("确定&Y"), this);
  quit_ = new QPushButton(QStringLiteral("退出&Q"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help_);
  buttons->addWidget(keep_);
  buttons->addWidget(continue_);
  buttons->addStretch();
  for (QPushButton* b : {previous_, next_, ok_, quit_}) buttons->addWidget(b);
  // QDialog would otherwise let Enter in a box press one of these buttons; here Enter saves
  // through the event filter that saveOnEnter installs.
  for (QPushButton* b : {help_, previous_, next_, ok_, quit_}) b->setAutoDefault(false);
  saveOnEnter(keep_);
  saveOnEnter(continue_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body_);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(help_, &QPushButton::clicked, this, &EntryForm::help);
  connect(previous_, &QPushButton::clicked, this, &EntryForm::previous);
  connect(next_, &QPushButton::clicked, this, &EntryForm::next);
  connect(ok_, &QPushButton::clicked, this, &EntryForm::save);
  connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
}

EntryForm::~EntryForm() = default;

// callerQuery is a QPointer and turns null when the opener's rows are destroyed, which then reads
// as no current row.
int EntryForm::currentRow() const { return callerQuery ? callerQuery->currentRow() : -1; }

// Unless a member overrides this, the row is inserted just as values() gave it.
bool EntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  Q_UNUSED(conn);
  Q_UNUSED(values);
  return true;
}

bool EntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  Q_UNUSED(conn);
  Q_UNUSED(values);
  return true;
}

void EntryForm::saveOnEnter(QWidget* widget) { widget->installEventFilter(this); }

void EntryForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  present();
}

void EntryForm::present() {
  try {
    const bool adding = entryMode == kAddMode;
    const bool updating = entryMode == kUpdateMode;
    const bool looking = !adding && !updating;
    setWindowTitle(d_.entryCaption(entryMode));
    if (!adding) {
      // Update and look need a row to load; the throw ends in failAndClose below, so the form
      // closes with a message.
      if (!callerQuery || currentRow() < 0) throw std::runtime_error("no current row");
      loadRow(*callerQuery, currentRow());
    }
    keep_->setVisible(adding);
    continue_->setVisible(updating);
    ok_->setVisible(!looking);
    previous_->setVisible(looking);
    next_->setVisible(looking);
    if (looking) {
      grid::setFormReadOnly(*this);
      // Has to follow setFormReadOnly, so that these buttons work whatever that did to them, and
      // to precede updateBrowseButtons, which may disable two of them again.
      for (QPushButton* b : {help_, previous_, next_, quit_}) b->setEnabled(true);
      updateBrowseButtons();
    }
    // The first box that takes typing, once the mode has made the others
    // read-only.
    firstBox()->setFocus();
  } catch (const std::exception& e) {
    failAndClose(e);
  }
}

void EntryForm::updateBrowseButtons() {
  const int row = currentRow();
  const int count = callerQuery ? callerQuery->rowCount() : 0;
  previous_->setEnabled(row > 0);
  // With three rows, row 0 allows only next, row 1 both and row 2 only previous; with no current
  // row (-1) both are disabled.
  next_->setEnabled(row >= 0 && row < count - 1);
}

void EntryForm::failAndClose(const std::exception& cause) {
  ui::databaseFailure(kFormFailed, cause);
  // Queued, because present may be running inside showEvent: the dialog finishes showing first and
  // is rejected from the event loop.
  QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void EntryForm::previous() {
  if (!callerQuery) return;
  if (currentRow() > 0) callerQuery->setCurrentRow(currentRow() - 1);
  present();
}

void EntryForm::next() {
  if (!callerQuery) return;
  if (currentRow() < callerQuery->rowCount() - 1) callerQuery->setCurrentRow(currentRow() + 1);
  present();
}

void EntryForm::help() { openHelpTopic(d_.entryHelpTopic()); }

void EntryForm::save() {
  if (!callerQuery) return;
  // A connection the server ended meanwhile is opened again before anything
  // is checked or written; the boxes keep what was typed whatever happens.
  if (!ui::accountSetConnectionReady(this)) return;
  // In look mode neither branch applies, so a save asked for there writes nothing.
  if (entryMode == kAddMode) {
    saveNew();
  } else if (entryMode == kUpdateMode) {
    saveChanges();
  }
}

QString EntryForm::rowSaveFailed() const {
  return d_.rowSaveFailedMessage.isEmpty() ? kSaveFailed : d_.rowSaveFailedMessage;
}

void EntryForm::duplicateRefused() {
  ui::information(d_.duplicateNameMessage);
  firstBox()->setFocus();
}

void EntryForm::saveNew() {
  // Holds the message for the step in progress: the member's own text covers just the insert, the
  // general one the checks before it and the commit after it.
  QString failed = kSaveFailed;
  try {
    if (!validate()) return;
    QVariantMap v = values();
    const db::Connection conn = db::accountSetConnection();
    // Lives inside the try block, so a refusal or failure destroys the uncommitted transaction
    // before a catch block below opens a message and waits for the user.
    db::Transaction tx(conn);
    if (!completeNewRow(conn, v)) return;
    failed = rowSaveFailed();
    const QVariant id = DictionaryStore(conn, d_).insert(v);
    failed = kSaveFailed;
    tx.commit();
    QVariantMap row = v;
    // The opener's row needs the new id, since saveChanges finds the table row by it.
    row.insert(QStringLiteral("id"), id);
    callerQuery->setCurrentRow(callerQuery->appendRow(row));
  } catch (const DuplicateEntry&) {
    duplicateRefused();
    return;
  } catch (const Refusal& r) {
    ui::information(r.text());
    return;
  } catch (const std::exception& e) {
    ui::failure(failed, e);
    ui::afterFailedWrite(this);
    return;
  }
  // Sent before the question, so listeners hear of every saved row even while the form stays open
  // for more.
  Q_EMIT saved();
  if (ui::confirm(QStringLiteral("还要添加数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) {
    clearUnkeptBoxes();
    if (!keep_->isChecked()) clearBoxes();
    firstBox()->setFocus();
  } else {
    accept();
  }
}

void EntryForm::saveChanges() {
  // Read once, so that the update, the copying back and the step to the next row all start from
  // the same row.
  const int row = currentRow();
  QVariantMap v;
  QString failed = kSaveFailed;
  try {
    if (!validate()) return;
    if (row < 0) throw std::runtime_error("no current row");
    v = values();
    const db::Connection conn = db::accountSetConnection();
    db::Transaction tx(conn);
    if (!completeChangedRow(conn, v)) return;
    failed = rowSaveFailed();
    DictionaryStore(conn, d_).update(callerQuery->value(row, QStringLiteral("id")), v);
    failed = kSaveFailed;
    tx.commit();
  } catch (const DuplicateEntry&) {
    duplicateRefused();
    return;
  } catch (const Refusal& r) {
    ui::information(r.text());
    return;
  } catch (const std::exception& e) {
    ui::failure(failed, e);
    ui::afterFailedWrite(this);
    return;
  }
  // Runs only after the commit, so a failed save leaves the opener's rows as they were. The map
  // also carries whatever completeChangedRow altered.
  for (auto it = v.cbegin(); it != v.cend(); ++it) callerQuery->setValue(row, it.key(), it.value());
  Q_EMIT saved();
  if (!continue_->isChecked()) {
    accept();
    return;
  }
  ui::information(QStringLiteral("数据保存成功!"));
  // With three rows, saving row 2 closes the form, while saving row 1 moves on to row 2 and loads
  // it into the boxes.
  if (row >= callerQuery->rowCount() - 1) {
    ui::information(QStringLiteral("已经是最后一笔数据了!"));
    accept();
    return;
  }
  callerQuery->setCurrentRow(row + 1);
  present();
}

void EntryForm::mousePressEvent(QMouseEvent* e) {
  hideSuggestions();
  QDialog::mousePressEvent(e);
}

bool EntryForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      save();
      // The key stops here, so the watched widget does not handle Enter as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::dictionary
