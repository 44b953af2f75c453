/*
 * Runs the goods list as a picker that either hands one goods item back or writes goods into a
 * caller's lines. The caller obtains the shared picker, sets the context and shows it; a pick
 * request then reaches pickGoods, which branches on the browse mode and the context's mode. For
 * lines it passes the current row to the line-pick functions, asks for barcodes when they require
 * it, and lets closeRule decide whether the dialog stays open.
 */
#include "goods/GoodsPicker.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/db/Connections.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/grid/DataGrid.h"
#include "core/platform/PickerOptions.h"
#include "core/ui/Messages.h"
#include "goods/BarcodeChecklist.h"
#include "goods/Goods.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using document::PickMode;
using document::PickOutcome;
using ui::ListCommand;

bool continuousPick(const QString& section) { return platform::pickerOption(section, u"bs"_s); }

void setContinuousPick(const QString& section, bool ticked) { platform::setPickerOption(section, u"bs"_s, ticked); }

GoodsPicker::GoodsPicker(PickMode createdMode, QWidget* parent)
    : MasterPicker(goodsMember(), parent), continuous_(new QCheckBox(u"连续选择"_s, this)) {
  dictionary::MasterBrowser& b = browser();
  // The inherited slot is replaced, not added to; with both connected one request would be handled
  // twice.
  disconnect(&b, &dictionary::MasterBrowser::pickRequested, this, &PickerDialog::pick);
  connect(&b, &dictionary::MasterBrowser::pickRequested, this, &GoodsPicker::pickGoods);
  continuous_->setChecked(continuousPick(u"sp"_s));
  // clicked fires for the operator's clicks and not for setChecked, so restoring the state never
  // writes the option.
  connect(continuous_, &QCheckBox::clicked, this, [](bool ticked) { setContinuousPick(u"sp"_s, ticked); });
  b.addSearchWidget(continuous_);
  // Who may not maintain goods sees neither their cost and purchase prices
  // nor their partners.
  if (!b.offers(ListCommand::Add) && !b.offers(ListCommand::Edit) && !b.offers(ListCommand::Delete)) {
    b.grid().setColumnShown(u"spcbj"_s, false);
    b.grid().setColumnShown(u"spjj"_s, false);
    b.lowerTabs()->setTabVisible(1, false);
    b.lowerTabs()->setTabVisible(2, false);
  }
  browseOnly_ = createdMode == PickMode::Browse;
  if (browseOnly_) {
    if (QToolButton* pick = b.button(ListCommand::Pick)) pick->hide();
    continuous_->hide();
  }
}

void GoodsPicker::setContext(const document::PickContext& context, bool singlePick) {
  context_ = context;
  singlePick_ = singlePick;
}

void GoodsPicker::showEvent(QShowEvent* e) {
  MasterPicker::showEvent(e);
  // Decided at each showing, since the context and singlePick_ can differ from the last one.
  continuous_->setVisible(!browseOnly_ && context_.mode != PickMode::Choose && !singlePick_);
}

void GoodsPicker::closing() {
  MasterPicker::closing();
  singlePick_ = false;
  if (!browseOnly_) continuous_->show();
}

void GoodsPicker::closeRule() {
  // While the box is visible its tick decides; when it is hidden, singlePick_ does. The dialog is
  // closed with reject even after a successful pick, so its result does not tell whether a line
  // was written.
  if (continuous_->isVisible() ? !continuous_->isChecked() : singlePick_) reject();
}

void GoodsPicker::pickGoods() {
  dictionary::MasterBrowser& b = browser();
  if (browseOnly_) {
    if (b.offers(ListCommand::View)) b.view();
    return;
  }
  if (context_.mode == PickMode::Choose) {
    pick();
    return;
  }
  data::RecordSet& rows = b.rows();
  if (rows.rowCount() == 0) {
    ui::information(u"没有选中数据!"_s);
    return;
  }
  // With rows but no current one (-1), the first row is picked.
  const int row = rows.currentRow() >= 0 ? rows.currentRow() : 0;
  document::GoodsValues goods;
  for (const QString& field : rows.fieldNames()) goods.insert(field, rows.value(row, field));
  try {
    const PickOutcome outcome = document::pickLine(context_, goods, db::accountSetConnection());
    switch (outcome.kind) {
      case PickOutcome::Kind::Refused:
      case PickOutcome::Kind::Failed: ui::information(outcome.message); return;
      case PickOutcome::Kind::NeedsBarcodes: {
        const QString own = goods.value(u"sptxm"_s).toString();
        BarcodeChecklist checklist(outcome.barcodes, own.isEmpty() ? QStringList{} : QStringList{own}, this);
        if (checklist.exec() != QDialog::Accepted) return;  // nothing chosen: the picker stays
        document::labelLines(context_, goods, checklist.chosen());
        break;
      }
      case PickOutcome::Kind::Written: break;
    }
  } catch (const std::exception& e) {
    ui::failure(document::kPickFailed, e);
    return;
  }
  // Reached only once the lines are written or labelled; a refusal, a failure or a cancelled
  // checklist returns earlier and leaves the picker open.
  closeRule();
}

GoodsPicker& obtainGoodsPicker(PickMode createdMode) {
  // createdMode only reaches the factory, so a picker that already exists keeps the mode it was
  // made with.
  return dictionary::obtainGlobalForm<GoodsPicker>(goodsDescriptor().pickerClass(),
                                                   [createdMode] { return new GoodsPicker(createdMode); });
}

void freeGoodsPicker() { dictionary::freeGlobalForm(goodsDescriptor().pickerClass()); }

}  // namespace sd::goods
