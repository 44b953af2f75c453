#pragma once

#include <QDialog>

#include "core/dictionary/FilterDescription.h"
#include "stock/StocktakeScope.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sd::stock {

// The stocktake scope picker (Tsp_ckandspflselect_frm, "选择"): the
// warehouse to count by its name, out of every warehouse, and the whole
// warehouse or one goods category of it. "确定&Y" accepts only a warehouse
// open for stocktaking (chooseScope) and closes with the scope; "退出&Q",
// Escape and the close box close without one. The entry form keeps it
// between showings, with its boxes as they were.
class StocktakeScopeDialog : public QDialog {
  Q_OBJECT
 public:
  // `categories`: the goods-category picker behind "▼".
  explicit StocktakeScopeDialog(dictionary::FilterPicker categories, QWidget* parent = nullptr);
  ~StocktakeScopeDialog() override;

  // Shows the dialog modally; the scope chosen, or nothing.
  std::optional<StocktakeScope> choose();
  const StocktakeScope& scope() const { return scope_; }

  QComboBox* warehouseBox() const { return warehouse_; }
  QRadioButton* byCategoryButton() const { return byCategory_; }
  QLineEdit* categoryBox() const { return category_; }
  QPushButton* okButton() const { return ok_; }
  // The category as the "▼" would set it.
  void setCategory(const QString& code, const QString& name);
  // "确定&Y".
  void confirm();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void showCategory(bool shown);
  void pickCategory();

  dictionary::FilterPicker categories_;
  QRadioButton* whole_;
  QRadioButton* byCategory_;
  QComboBox* warehouse_;
  QLabel* categoryLabel_;
  QLineEdit* category_;
  QPushButton* categoryButton_;
  QPushButton* ok_;
  QString categoryCode_;
  StocktakeScope scope_;
};

}  // namespace sd::stock
