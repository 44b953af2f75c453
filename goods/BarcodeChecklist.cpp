/*
 * Shows barcodes with a tick each in a grid and hands back the ticked ones. The constructor loads
 * a row per barcode into rows_, the model the grid shows and edits, so the tick buttons and
 * confirm work on the record set and not on the widget. confirm copies the ticked barcodes to
 * chosen_ before it accepts; a dialog that is left without it therefore answers an empty list.
 */
#include "goods/BarcodeChecklist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

namespace {
const QString kBarcode = u"txm"_s;
const QString kTick = u"checkbox"_s;
}  // namespace

BarcodeChecklist::BarcodeChecklist(const QStringList& barcodes, const QStringList& ticked, QWidget* parent)
    : QDialog(parent), grid_(new grid::DataGrid(this)) {
  setObjectName(u"Tsp_txmselect_frm"_s);
  setWindowTitle(u"选择条码"_s);
  rows_.setFields({{kBarcode, data::FieldKind::Text}, {kTick, data::FieldKind::Boolean}});
  rows_.setCaption(kBarcode, u"条码"_s);
  rows_.setCaption(kTick, u"选择"_s);
  // The rows come from barcodes alone: an entry of ticked that is not among them is dropped
  // without a message.
  for (const QString& barcode : barcodes) rows_.appendRow({{kBarcode, barcode}, {kTick, ticked.contains(barcode)}});
  rows_.setEditable(true);
  if (rows_.rowCount() > 0) rows_.setCurrentRow(0);

  grid_->setObjectName(u"DBGridEh1"_s);
  grid_->setModel(&rows_);
  grid_->setColumns({kBarcode, kTick});
  grid_->setFieldWidth(kBarcode, 200);
  grid_->setFieldWidth(kTick, 60);
  grid_->setColumnReadOnly(kBarcode, true);
  grid_->setFooterRowCount(2);
  grid::setGridFooter(*grid_, u"记录数"_s, {}, {}, false);
  // Only the barcode title sorts; until it is clicked the barcodes keep
  // their order.
  grid::setGridSorting(*grid_, kBarcode, u"cli"_s, false);
  grid_->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& caption, auto slot) {
    auto* b = new QPushButton(caption, this);
    // A push button in a QDialog is auto-default otherwise, and Return would then click a button
    // instead of reaching confirm through keyPressEvent.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button(u"全选"_s, [this] { tickAll(true); });
  button(u"全空"_s, [this] { tickAll(false); });
  button(u"反选"_s, [this] { invert(); });
  buttons->addStretch();
  button(u"确定&Y"_s, [this] { confirm(); });
  button(u"退出&Q"_s, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(360, 320);
}

void BarcodeChecklist::tickAll(bool ticked) {
  for (int r = 0; r < rows_.rowCount(); ++r) rows_.setValue(r, kTick, ticked);
}

void BarcodeChecklist::invert() {
  for (int r = 0; r < rows_.rowCount(); ++r) rows_.setValue(r, kTick, !rows_.value(r, kTick).toBool());
}

void BarcodeChecklist::confirm() {
  QStringList chosen;
  for (int r = 0; r < rows_.rowCount(); ++r) {
    if (rows_.value(r, kTick).toBool()) chosen << rows_.value(r, kBarcode).toString();
  }
  // chosen_ is not touched on this path, and the dialog stays open for another try.
  if (chosen.isEmpty()) {
    ui::information(u"请至少选择一个条码!"_s);
    return;
  }
  chosen_ = chosen;
  accept();
}

bool BarcodeChecklist::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      confirm();
      // The key stops here, so the grid does not act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void BarcodeChecklist::keyPressEvent(QKeyEvent* e) {
  // Takes a Return that the focused child has left unhandled; one pressed in the grid is caught
  // earlier by eventFilter.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sd::goods
