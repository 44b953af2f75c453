#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>

#include "core/data/RecordSet.h"
#include "stock/GoodsStructures.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sd::document {
class LineEditor;
}

namespace sd::stock {

// The structure entry form Tsp_spgzadd_frm, modal, in the modes "add",
// "update" and "look" over the opener's structures (standing on the current
// one): the header boxes (构造编号, 商品编号 with its goods picker, the goods'
// name, size (规格), category and barcode, 数量, 单位 with the unit
// picker, 备注) and the component grid on the tab "商品构造明细", a goods
// line set of the document design (goods typed by code or barcode, the
// goods picker, units as names, quantities of 0 or more).
//
// "保存&S" posts the line in edit, checks the structure (a refusal puts the
// focus into its box), asks about components of quantity 0 and about
// another structure of the same parent, then writes it in one transaction;
// the opener's rows are read again and stand on it. After a save "update"
// closes and "add" asks "还要添加数据吗?". "look" is read-only and steps
// through the opener's rows with "上一笔&F" and "下一笔&N". Closing with
// changes unsaved asks first.
class StructureEntryForm : public QDialog {
  Q_OBJECT
 public:
  StructureEntryForm(const QString& mode, data::RecordSet& callerQuery, QWidget* parent = nullptr);
  ~StructureEntryForm() override;

  // Sets the grid up and fills the form for its mode: an empty form in
  // "add", the current structure otherwise. A failure shows its message
  // and answers false; the form is then not to be shown. Showing the form
  // runs it when the opener has not.
  bool prepare();

  bool save();      // "保存&S": whether the structure was written
  void previous();  // "上一笔&F"
  void next();      // "下一笔&N"
  void help();      // "帮助&K"

  // Leaving the goods code box: the goods of the exact code fill the goods
  // boxes and the unit (the quantity 1 when empty); an unknown code empties
  // them.
  void lookUpParent();

  const QString& mode() const { return mode_; }
  // A structure was saved since the form opened.
  bool hasSaved() const { return saved_; }

  QLineEdit* codeBox() const { return code_; }
  QLineEdit* goodsBox() const { return goods_; }
  QLineEdit* nameBox() const { return name_; }
  QLineEdit* quantityBox() const { return quantity_; }
  QComboBox* unitBox() const { return unit_; }
  QLineEdit* remarkBox() const { return remark_; }
  document::LineEditor* lineEditor() const { return editor_; }
  data::RecordSet& lines() const;
  QToolButton* saveButton() const { return save_; }
  QToolButton* previousButton() const { return previous_; }
  QToolButton* nextButton() const { return next_; }

 public Q_SLOTS:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void clearForm();
  bool loadStructure();
  void fillParent(const QVariantMap& goods);
  void refillParentBoxes(const db::Connection& conn);
  void pickParent();
  void pickUnit();
  bool fillUnits();
  void focusFirstBox();
  void focusRefused(StructureRefusal::Box box);
  void updateSteps();
  void linesChanged();
  StructureHeader typedHeader() const;
  QList<StructureLine> typedLines() const;
  QList<QVariant> removedLineIds() const;

  const QString mode_;
  QPointer<data::RecordSet> caller_;
  bool prepared_ = false;
  bool saved_ = false;
  // The ids of the stored lines as loaded: those gone at the save are deleted.
  QList<QVariant> loadedIds_;

  QLabel* codeLabel_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* goods_ = nullptr;
  QPushButton* goodsPick_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* spec_ = nullptr;
  QLineEdit* category_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QLineEdit* quantity_ = nullptr;
  QComboBox* unit_ = nullptr;
  QPushButton* unitPick_ = nullptr;
  QLineEdit* remark_ = nullptr;
  document::LineEditor* editor_ = nullptr;
  QToolButton* save_ = nullptr;
  QToolButton* help_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* quit_ = nullptr;
};

}  // namespace sd::stock
