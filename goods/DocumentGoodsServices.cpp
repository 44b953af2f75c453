/*
 * Supplies goods functions to the document windows through a table of function pointers, so that
 * their callers need not name the goods classes. pickGoods runs the shared picker and reports
 * whether the target model changed, which it learns from the model's own signals.
 */
#include "goods/DocumentGoodsServices.h"

#include "core/db/Connections.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/GoodsServices.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"
#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/RecentLinePickers.h"
#include "goods/StockPickers.h"

namespace sd::goods {
namespace {

QWidget* createPanel(QWidget* parent) { return GoodsPanel::enabled() ? new GoodsPanel(parent) : nullptr; }

void showInPanel(QWidget* panel, const QString& code) {
  // createPanel may have returned null; qobject_cast passes that on as null and nothing is shown.
  if (auto* goodsPanel = qobject_cast<GoodsPanel*>(panel)) goodsPanel->setCode(code);
}

bool pickGoods(const document::PickContext& context, bool singlePick, const QString& restrictSql,
               const db::Params& restrictParams) {
  GoodsPicker& picker = obtainGoodsPicker();
  if (!restrictSql.isEmpty()) {
    data::RecordSet& rows = picker.browser().rows();
    rows.setQuery(db::accountSetConnection(), restrictSql, restrictParams);
    rows.open();
  }
  bool written = false;
  QList<QMetaObject::Connection> watches;
  // Without a target nothing is watched and the result is false, whatever was picked.
  if (context.target) {
    const auto wrote = [&written] { written = true; };
    watches << QObject::connect(context.target, &QAbstractItemModel::rowsInserted, wrote)
            << QObject::connect(context.target, &QAbstractItemModel::dataChanged, wrote);
  }
  picker.setContext(context, singlePick);
  picker.exec();
  // The slots hold a reference to the local flag and must not outlive this call.
  for (const auto& watch : watches) QObject::disconnect(watch);
  // A restricted list serves one showing only.
  if (!restrictSql.isEmpty()) freeGoodsPicker();
  return written;
}

void releasePickers() {
  freeGoodsPicker();
  // A further line picker has to join this list to be freed with the others.
  for (const LinePickerDescriptor* picker :
       {&supplierGoodsPicker(), &customerGoodsPicker(), &stockAlarmPicker(), &stockPicker(), &recentPurchasePicker()}) {
    freeLinePicker(*picker);
  }
}

}  // namespace

void registerDocumentGoodsServices() {
  dictionary::registerGoodsServices({
      .createPanel = &createPanel,
      .showInPanel = &showInPanel,
      .pickGoods = &pickGoods,
      .releasePickers = &releasePickers,
  });
}

}  // namespace sd::goods
