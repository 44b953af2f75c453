/*
 * Lets the operator choose a goods row and fills the waiting entry form from it.
 * runGoodsCopyPicker() sets the form, runs the dialog modally and clears the pointer again, so the
 * kept picker holds no form between runs.
 */
#include "goods/GoodsCopyPicker.h"

#include <QToolButton>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/ui/Messages.h"
#include "goods/Goods.h"
#include "goods/GoodsEntryForm.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using ui::ListCommand;

namespace {

const QString kCopyPickerClass = u"Tsp_spselect02_frm"_s;

}  // namespace

GoodsCopyPicker::GoodsCopyPicker(QWidget* parent) : MasterPicker(goodsMember(), parent) {
  setObjectName(u"sp_spselect02_frm"_s);
  dictionary::MasterBrowser& b = browser();
  for (ListCommand hidden : {ListCommand::Add, ListCommand::Edit, ListCommand::Delete, ListCommand::View}) {
    if (QToolButton* button = b.button(hidden)) button->hide();
  }
  // The base connection goes first; otherwise one pick would run both pick() and copy().
  disconnect(&b, &dictionary::MasterBrowser::pickRequested, this, &PickerDialog::pick);
  connect(&b, &dictionary::MasterBrowser::pickRequested, this, &GoodsCopyPicker::copy);
}

void GoodsCopyPicker::copy() {
  data::RecordSet& rows = browser().rows();
  if (rows.rowCount() == 0) {
    ui::information(u"没有选中数据!"_s);
    return;
  }
  if (!form_) return;
  try {
    // Without a current row the first is taken. Only Stopped keeps the picker open for another
    // choice; Copied and StoppedAndClosed go on to accept().
    if (form_->copyFrom(rows, rows.currentRow() >= 0 ? rows.currentRow() : 0) == GoodsEntryForm::CopyEnd::Stopped) {
      return;
    }
  } catch (const std::exception& e) {
    // The form could not be emptied for the copy.
    ui::failure(u"加截商品信息时失败!"_s, e);
    return;
  }
  accept();
}

void runGoodsCopyPicker(GoodsEntryForm& form) {
  auto& picker = dictionary::obtainGlobalForm<GoodsCopyPicker>(kCopyPickerClass, [] { return new GoodsCopyPicker; });
  picker.setForm(&form);
  picker.exec();
  picker.setForm(nullptr);
}

void freeGoodsCopyPicker() { dictionary::freeGlobalForm(kCopyPickerClass); }

}  // namespace sd::goods
