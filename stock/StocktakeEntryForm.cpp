/*
 * Runs the entry form of a stocktake, from choosing a scope to loading its lines. newDocument()
 * asks for the scope and hands it to startStocktake(), which empties the form, holds the scope in
 * the header and opens the query for the lines. The save button doubles as the mark of unsaved
 * work, and the lambda given to the line editor reads the warehouse from the header at each call,
 * so it follows a change of scope.
 */
#include "stock/StocktakeEntryForm.h"

#include <QPushButton>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "stock/StocktakeScopeDialog.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

StocktakeEntryForm::StocktakeEntryForm(const document::DocumentDescriptor& descriptor, document::DocumentHost& host,
                                       const QString& mode, QWidget* parent)
    : DocumentEntryForm(descriptor, host, mode, parent) {
  lineEditor()->setStocktakeWarehouse([this] { return header()->kept(u"ckmc"_s); });
}

// Defined here, where StocktakeScopeDialog is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
StocktakeEntryForm::~StocktakeEntryForm() = default;

StocktakeScopeDialog& StocktakeEntryForm::scopeDialog() {
  if (!scope_) scope_ = std::make_unique<StocktakeScopeDialog>(descriptor().pickers.goodsCategory, this);
  return *scope_;
}

// A new form waits for its first scope.
void StocktakeEntryForm::presented() {
  // In the other modes the form opens an existing stocktake and stays as the base class left it.
  if (entryMode() != dictionary::kAddMode) return;
  header()->setEditable(false);
  lineEditor()->setEditable(false);
  newButton()->setEnabled(true);
}

void StocktakeEntryForm::newDocument() {
  if (saveButton()->isEnabled() && !ui::confirmInformation(u"此次盘点的数据没有保存,是否要开新单?"_s)) return;
  std::optional<StocktakeScope> scope;
  try {
    scope = scopeDialog().choose();
  } catch (const std::exception& e) {
    ui::databaseFailure(u"出现错误,可能是数据库连接中断引起的!"_s, e);
    return;
  }
  // A picker closed without a choice gives no scope, and the present document stays untouched.
  if (scope) startStocktake(*scope);
}

void StocktakeEntryForm::startStocktake(const StocktakeScope& scope) {
  try {
    clearDocument();
    applyEntrySettings();
  } catch (const std::exception& e) {
    ui::databaseFailure(u"出现错误,可能是数据库连接中断引起的!"_s, e);
    return;
  }
  newButton()->setEnabled(true);
  header()->setKept(u"ckmc"_s, scope.ckbh, scope.ckmc);
  header()->setKept(u"spflmc"_s, scope.categoryCode, scope.categoryName);
  const auto load = stocktakeLoad(scope, settings().priceSource, session::sysSettings().costingMethod);
  // Without a statement to run there are no lines to load, yet the stocktake can be saved.
  if (!load) {
    saveButton()->setEnabled(true);
    return;
  }
  try {
    lines().setQuery(db::accountSetConnection(), load->sql, load->params);
    lines().open();
    // Reached only when the query opened; after a failure the header holds the new scope, but
    // saving is not enabled here.
    saveButton()->setEnabled(true);
  } catch (const std::exception&) {
    ui::information(u"查询商品库存信息时出现错误!"_s);
  }
}

void openStocktakeEntryForm(const document::DocumentDescriptor& descriptor, document::DocumentHost& host,
                            const QString& mode, QWidget* parent) {
  // The form lives on the stack, so showEntryForm must not return before the form is done with.
  StocktakeEntryForm form(descriptor, host, mode, parent);
  document::showEntryForm(form, mode);
}

}  // namespace sd::stock
