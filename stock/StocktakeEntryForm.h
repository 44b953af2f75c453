#pragma once

#include <memory>

#include "core/document/windows/DocumentEntryForm.h"
#include "stock/StocktakeScope.h"

namespace sd::stock {

class StocktakeScopeDialog;

// The stocktake entry form (Tsp_sppdgladd_frm): the document entry form
// over stocktake lines whose new documents start from the scope picker.
// "开新单&N" asks before it drops unsaved lines, shows the scope picker
// and, with a scope chosen, empties the form, holds the warehouse and the
// category, and loads one line for every stock row of the scope
// (stocktakeLoad); "保存&S" is then enabled, lines or none. Until the first
// scope the form takes no input. Lines added by hand read their book values
// in the counted warehouse.
class StocktakeEntryForm : public document::DocumentEntryForm {
  Q_OBJECT
 public:
  StocktakeEntryForm(const document::DocumentDescriptor& descriptor, document::DocumentHost& host, const QString& mode,
                     QWidget* parent = nullptr);
  ~StocktakeEntryForm() override;

  void newDocument() override;
  // Starts a new stocktake of `scope`, as "开新单&N" does after the picker.
  void startStocktake(const StocktakeScope& scope);
  // The scope picker, created at its first use.
  StocktakeScopeDialog& scopeDialog();

 protected:
  void presented() override;
  void updateSaveButton() override {}

 private:
  std::unique_ptr<StocktakeScopeDialog> scope_;
};

void openStocktakeEntryForm(const document::DocumentDescriptor& descriptor, document::DocumentHost& host,
                            const QString& mode, QWidget* parent);

}  // namespace sd::stock
