/*
 * Warns the operator when a document operation would take stock below zero, and tells the caller
 * whether to go on. The check first asks whether the kind is subject to it, then gets a single yes
 * or no from the server, and only on a yes reads the rows and shows them in a dialog. The
 * operator's answer lives in one string shared by the whole process, set back to "Y" at the start
 * of each check that is carried out. A failure along the way shows a message and stops the
 * operation.
 */
#include "core/document/windows/NegativeStockCheck.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/PgExecute.h"
#include "core/grid/DataGrid.h"
#include "core/grid/ExportHook.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::document {
namespace {

// These names must match the query's columns; setUp() formats and totals them.
const QString kQuantities = QStringLiteral("kcsl,sumsl,hkcsl");

}  // namespace

// Returns a reference that callers can write through. A check skipped for its kind leaves the
// previous answer standing.
QString& negativeStockAnswer() {
  static QString answer = QStringLiteral("Y");
  return answer;
}

// Movements are summed per leg, warehouse and goods, and each sum is set against the current
// stock, 0 where there is no stock row. With 3 in stock and a movement of −5, hkcsl is −2 and the
// row is listed; at exactly 0 it is not. The sign affects only sumsl: an audit with display sign
// −1 shows that movement as 5.
void readNegativeStock(data::RecordSet& into, const db::Connection& conn, const DocumentKind& kind,
                       const QString& documentNumber, DocumentOperation operation) {
  // The quantity shown is the audit's movement in the kind's display sign;
  // the preview of a reverse audit or void gives the audit's movement negated.
  const int shown = displaySign(kind) * (operation == DocumentOperation::Audit ? 1 : -1);
  // Each moved pair's stock row is looked up by its codes, whatever the
  // planner knows of the stock table's size: a join would hash the whole
  // table when its statistics are older than its rows.
  const QString sql = QStringLiteral(
      "select a.ckmc, a.spbh, hh.spmc, hh.spdwmc, a.kcsl,"
      " a.dq * ? as sumsl, a.kcsl + a.dq as hkcsl"
      " from (select m.*, coalesce((select c.kcsl from sp_spkcb as c"
      "                             where c.ckbh = m.ckbh and c.spbh = m.spbh), 0) as kcsl"
      "       from (select p.leg, p.ckbh, max(p.ckmc) as ckmc, p.spbh, sum(p.q) as dq"
      "             from sp_doc_preview(?, ?, ?) p group by p.leg, p.ckbh, p.spbh) as m) as a"
      " left join sp_spb as hh on hh.spbh = a.spbh"
      " where a.kcsl + a.dq < 0"
      " order by a.ckmc, a.spbh, a.leg");
  // The values go by position: the sign stands in the outer select, ahead of the preview's three
  // arguments.
  into.setQuery(conn, sql,
                {double(shown), kind.code.toString(), documentNumber, operationCode(operation)});
  into.open();
}

// There is no default case; a value not listed would fall through to true and be checked.
bool checksNegativeStock(const DocumentKind& kind) {
  switch (kind.check) {
    case NegativeCheck::None:
      return false;
    case NegativeCheck::Reminder:
      return session::sysSettings().negativeStockReminder != 0;
    case NegativeCheck::Always:
      break;
  }
  return true;
}

db::KeptStatement negativeStockStatement(const DocumentKind& kind, const QString& documentNumber,
                                         DocumentOperation operation) {
  // The server answers with plans it keeps for the session.
  return {QStringLiteral("select sp_doc_preview_below(?, ?, ?)"),
          {kind.code.toString(), documentNumber, operationCode(operation)}};
}

// True means go on. `below` carries the server's answer when the caller already has it; otherwise
// it is asked for here.
bool checkNegativeStock(const db::Connection& conn, const DocumentKind& kind,
                        const QString& documentNumber, DocumentOperation operation, std::optional<bool> below) {
  if (!checksNegativeStock(kind)) return true;
  try {
    negativeStockAnswer() = QStringLiteral("Y");
    // Most operations leave no stock below zero: the dialog is built only
    // for rows to show, read into it then.
    if (!below) {
      const db::KeptStatement ask = negativeStockStatement(kind, documentNumber, operation);
      below = db::executeKept(conn, ask.sql, ask.params).value(0, 0).toBool();
    }
    if (!*below) return true;
    NegativeStockDialog dialog;
    readNegativeStock(dialog.list(), conn, kind, documentNumber, operation);
    // The rows are read by a second query, so there may be none left despite the earlier yes; the
    // answer then stays "Y".
    if (dialog.list().rowCount() > 0) {
      if (!dialog.setUp()) return false;
      dialog.exec();
      if (dialog.refused()) negativeStockAnswer() = QStringLiteral("N");
    }
  } catch (const std::exception&) {
    // Without a result the stock is unknown, so the operation is stopped.
    ui::information(kNegativeStockCheckFailed);
    return false;
  }
  return negativeStockAnswer() != QLatin1String("N");
}

NegativeStockDialog::NegativeStockDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sp_spfkcstx_frm"));
  setWindowTitle(QStringLiteral("商品负库存时提醒"));
  list_.setObjectName(QStringLiteral("ClientDataSet1"));
  const struct {
    const char* field;
    const char* caption;
  } captions[] = {{"ckmc", "仓库名称"},      {"spbh", "商品编号"},        {"spmc", "商品名称"},
                  {"spdwmc", "库存单位"},    {"kcsl", "操作前库存数量"}, {"sumsl", "商品数量"},
                  {"hkcsl", "操作后库存数量"}};
  QStringList columns;
  for (const auto& c : captions) {
    list_.setCaption(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
    columns << QString::fromLatin1(c.field);
  }

  auto* label = new QLabel(QStringLiteral("本次操作将会产生下面的商品负库存,真的要继续吗?"));
  grid_ = new grid::DataGrid;
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setModel(&list_);
  grid_->setColumns(columns);
  grid_->setReadOnly(true);
  // One footer row for the record count and one for the totals, both filled in setUp().
  grid_->setFooterRowCount(2);
  grid_->setFrozenColumns(2);
  // The grid would take a letter as the start of a search.
  grid_->installEventFilter(this);

  auto* exportButton = new QPushButton(QStringLiteral("导出&C"));
  // Off here and on the No button, so that focus on either does not take the default role from
  // Yes.
  exportButton->setAutoDefault(false);
  exportButton->setEnabled(bool(grid::exportHook()));
  yes_ = new QPushButton(QStringLiteral("是(&Y)"));
  yes_->setDefault(true);
  no_ = new QPushButton(QStringLiteral("否(&N)"));
  no_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addStretch();
  buttons->addWidget(yes_);
  buttons->addWidget(no_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(720, 400);

  connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
  connect(no_, &QPushButton::clicked, this, [this] {
    refused_ = true;
    reject();
  });
  connect(exportButton, &QPushButton::clicked, this, [this] {
    // Looked up again at the click, since the button's state was fixed at construction.
    if (grid::exportHook()) grid::exportHook()(*grid_, QStringLiteral("商品负库存时提醒"));
  });
}

// The grid must go before list_, its model. Left to QDialog's destructor, it would be deleted
// after the members and outlive the model it points to.
NegativeStockDialog::~NegativeStockDialog() { delete grid_; }

// Stops at the first step that fails, after showing its message; checkNegativeStock() then returns
// false without asking. Sorting reports failure by throwing, the other steps by their result.
bool NegativeStockDialog::setUp() {
  if (!grid::setDisplayFormat(list_, QStringLiteral("sl"), kQuantities)) {
    ui::information(grid::kDisplayFormatFailed);
    return false;
  }
  try {
    grid::setGridSorting(*grid_, QString(), QStringLiteral("cli"), true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
    return false;
  }
  if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false) ||
      !grid::setGridFooter(*grid_, QStringLiteral("合计"), kQuantities, session::sysSettings().qtyFormat, false)) {
    ui::information(grid::kGridFooterFailed);
    return false;
  }
  grid_->setFrozenColumns(2);
  return true;
}

void NegativeStockDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  yes_->setFocus();
}

bool NegativeStockDialog::answerByLetter(const QKeyEvent* e) {
  // Alt, Ctrl and Meta combinations are left to Qt; Shift is not, so y and Y both answer.
  if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
  for (QPushButton* answer : {yes_, no_}) {
    // The letter after "&" in the button's text, whatever the platform does
    // with mnemonics.
    const QString text = answer->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size()) continue;
    // Qt's key codes for letters equal their upper-case characters: in "是(&Y)" the "&" is at 2,
    // and the Y at 3 matches Key_Y.
    if (e->key() == text.at(amp + 1).toUpper().unicode()) {
      answer->click();
      return true;
    }
  }
  return false;
}

void NegativeStockDialog::keyPressEvent(QKeyEvent* e) {
  if (!answerByLetter(e)) QDialog::keyPressEvent(e);
}

bool NegativeStockDialog::eventFilter(QObject* watched, QEvent* e) {
  // Returning true consumes the key, so the grid starts no search; other keys still reach it.
  if (watched == grid_ && e->type() == QEvent::KeyPress && answerByLetter(static_cast<QKeyEvent*>(e))) return true;
  return QDialog::eventFilter(watched, e);
}

}  // namespace sd::document
