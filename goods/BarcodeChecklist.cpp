#include "goods/BarcodeChecklist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/Messages.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

BarcodeChecklist::BarcodeChecklist(const QStringList& barcodes, const QStringList& ticked, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(static_cast<int>(barcodes.size()), 2, this)) {
  setObjectName(u"Tsp_txmselect_frm"_s);
  setWindowTitle(u"选择条码"_s);
  table_->setHorizontalHeaderLabels({u"条码"_s, u"选择"_s});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(0, 200);
  for (int r = 0; r < barcodes.size(); ++r) {
    auto* code = new QTableWidgetItem(barcodes[r]);
    code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    tick->setCheckState(ticked.contains(barcodes[r]) ? Qt::Checked : Qt::Unchecked);
    table_->setItem(r, 0, code);
    table_->setItem(r, 1, tick);
  }
  // A click on the barcode title sorts by barcode, the next the other way;
  // until then the barcodes keep their order. The ticks' title sorts nothing.
  table_->horizontalHeader()->setSectionsClickable(true);
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this, next = Qt::AscendingOrder](int section) mutable {
            QHeaderView* titles = table_->horizontalHeader();
            if (section != 0) {
              // The mark the header moved stays on the barcodes.
              if (titles->isSortIndicatorShown()) {
                titles->setSortIndicator(0, next == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
              }
              return;
            }
            table_->sortItems(0, next);
            titles->setSortIndicatorShown(true);
            titles->setSortIndicator(0, next);
            next = next == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
          });

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& caption, auto slot) {
    auto* b = new QPushButton(caption, this);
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
  layout->addWidget(table_, 1);
  layout->addWidget(new QLabel(u"记录数 "_s + QString::number(barcodes.size()), this));
  layout->addLayout(buttons);
  resize(360, 320);
}

void BarcodeChecklist::tickAll(bool ticked) {
  for (int r = 0; r < table_->rowCount(); ++r) table_->item(r, 1)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void BarcodeChecklist::invert() {
  for (int r = 0; r < table_->rowCount(); ++r) {
    QTableWidgetItem* tick = table_->item(r, 1);
    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

void BarcodeChecklist::confirm() {
  QStringList chosen;
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (table_->item(r, 1)->checkState() == Qt::Checked) chosen << table_->item(r, 0)->text();
  }
  if (chosen.isEmpty()) {
    ui::information(u"请至少选择一个条码!"_s);
    return;
  }
  chosen_ = chosen;
  accept();
}

void BarcodeChecklist::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sd::goods
