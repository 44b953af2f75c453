#include "goods/GoodsEntryForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/RowStamps.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"
#include "goods/Goods.h"
#include "goods/GoodsCode.h"
#include "goods/GoodsSidePages.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using dictionary::kAddMode;
using dictionary::kLookMode;

GoodsEntryForm::GoodsEntryForm(QWidget* parent)
    : MasterEntryForm(goodsDescriptor(), goodsEntryDescriptor(), parent), tabs_(new QTabWidget(this)) {
  setObjectName(u"Tsp_spadd_frm"_s);
  tabs_->setObjectName(u"Ribsetpage"_s);
  const StockUnit stockUnit = [this] {
    auto* unit = qobject_cast<QComboBox*>(fields()->box(u"spdwmc"_s));
    return unit ? unit->currentText() : QString();
  };
  customers_ = new RelationPage(customerGoodsPage(), stockUnit, tabs_);
  suppliers_ = new RelationPage(supplierGoodsPage(), stockUnit, tabs_);
  barcodes_ = new BarcodePage(tabs_);
  units_ = new UnitPage(stockUnit, tabs_);
  for (dictionary::RecordPage* page : sidePages()) tabs_->addTab(page, page->descriptor().caption);
  body()->addWidget(tabs_, 1);
  if (auto* unit = qobject_cast<QComboBox*>(fields()->box(u"spdwmc"_s))) {
    connect(unit, &QComboBox::currentTextChanged, this, [this] { units_->showStockUnit(); });
  }
  // The saved layouts of the page grids; the first that cannot be read is
  // reported and the rest keep their designed columns.
  try {
    for (dictionary::RecordPage* page : sidePages()) {
      if (!grid::loadGridLayout(db::accountSetConnection(), page->descriptor().layoutKey, page->grid(), true)) {
        ui::information(grid::kGridLayoutFailed);
        break;
      }
    }
  } catch (const std::exception&) {
    ui::information(grid::kGridLayoutFailed);
  }
  resize(900, 640);
}

QList<dictionary::RecordPage*> GoodsEntryForm::sidePages() const {
  return {customers_, suppliers_, barcodes_, units_};
}

bool GoodsEntryForm::loadPages(const QString& code) {
  static const QStringList kLoadFailed{u"加载客户--商品关联时出现错误!"_s, u"加载供应商--商品关联时出现错误!"_s,
                                       u"加载多条码时出现错误!"_s, u"加载多单位时出现错误!"_s};
  static const QStringList kOpenFailed{u"加载客户-商品关联时出现错误!"_s, u"加载供应商-商品关联时出现错误!"_s,
                                       u"加载多条码时出现错误!"_s, u"加载多单位时出现错误!"_s};
  const QList<dictionary::RecordPage*> pages = sidePages();
  for (int i = 0; i < pages.size(); ++i) {
    try {
      pages[i]->load(db::accountSetConnection(), code);
      pages[i]->setReadOnly(entryMode == kLookMode);
    } catch (const std::exception& e) {
      ui::failure(code.isEmpty() ? kOpenFailed[i] : kLoadFailed[i], e);
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
      return false;
    }
  }
  units_->showStockUnit();
  return true;
}

void GoodsEntryForm::showEvent(QShowEvent* e) {
  tabs_->setCurrentIndex(0);
  if (entryMode == kAddMode && !loadPages(QString())) return;
  MasterEntryForm::showEvent(e);
}

void GoodsEntryForm::loadRow(const data::RecordSet& rows, int row) {
  MasterEntryForm::loadRow(rows, row);
  loadPages(codeBox()->text());
}

void GoodsEntryForm::clearBoxes() {
  MasterEntryForm::clearBoxes();
  for (dictionary::RecordPage* page : sidePages()) page->clear();
  tabs_->setCurrentIndex(0);
}

bool GoodsEntryForm::validate() {
  const bool adding = entryMode == kAddMode;
  for (dictionary::RecordPage* page : sidePages()) {
    if (!page->isEditing()) continue;
    // In "update" only the barcode and unit pages come to the front.
    if (adding || page == barcodes_ || page == units_) tabs_->setCurrentWidget(page);
    return refuse(page->descriptor().unsavedMessage(), page->saveButton());
  }
  if (adding && !master().entry.automatic()) {
    const QString problem = goodsCodeProblem(codeBox()->text().trimmed());
    if (!problem.isEmpty()) return refuse(problem, codeBox());
  }
  if (!MasterEntryForm::validate()) return false;
  const QVariantMap v = fields()->values();
  const double lower = v.value(u"spkcxx"_s).toDouble();
  const double upper = v.value(u"spkcsx"_s).toDouble();
  if (lower > upper && upper > 0) return refuse(u"库存下限不能大于库存上限!"_s, fields()->box(u"spkcxx"_s));
  return true;
}

bool GoodsEntryForm::savePages(const db::Connection& conn, const QString& code, bool created) {
  static const QStringList kAddFailed{u"保存客户--商品关联信息时出现错误!"_s, u"保存供应商--商品关联信息时出现错误!"_s,
                                      u"保存多条码时出现错误!"_s, u"保存多单位时出现错误!"_s};
  static const QStringList kChangeFailed{u"保存客户--商品关联时出现错误!"_s, u"保存供应商--商品关联时出现错误!"_s,
                                         u"保存多条码时出现错误!"_s, u"保存多单位时出现错误!"_s};
  const QList<dictionary::RecordPage*> pages = sidePages();
  for (int i = 0; i < pages.size(); ++i) {
    try {
      pages[i]->saveTo(conn, code, created);
    } catch (const std::exception& e) {
      ui::failure(created ? kAddFailed[i] : kChangeFailed[i], e);
      return false;
    }
  }
  return true;
}

void GoodsEntryForm::stamp(const db::Connection& conn, QVariantMap& values, bool created) {
  const QDateTime now = conn.serverTime();
  if (created) dictionary::stampRow(u"cj_"_s, now, values);
  dictionary::stampRow(u"xg_"_s, now, values);
}

bool GoodsEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeNewRow(conn, values)) return false;
  if (!savePages(conn, values.value(u"spbh"_s).toString(), true)) return false;
  stamp(conn, values, true);
  return true;
}

bool GoodsEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeChangedRow(conn, values)) return false;
  if (!savePages(conn, values.value(u"spbh"_s).toString(), false)) return false;
  stamp(conn, values, false);
  return true;
}

}  // namespace sd::goods
