#pragma once

#include "core/dictionary/MasterPicker.h"
#include "core/document/LinePick.h"

class QCheckBox;

namespace sd::goods {

// The goods picker Tsp_spselect_frm "商品信息": the goods list in the picker
// role, through which goods reach a caller's lines (the line-pick protocol)
// or, in the choose mode, the caller's goods box (goodsPick()).
//
// The caller hands the pick's arguments with every showing (setContext);
// nothing of them outlives the showing, so callers never change each
// other's picks. A pick refuses stopped goods and keeps the picker open; a
// label pick of goods with extra barcodes asks which ones first. After a
// line the picker closes unless "连续选择" is ticked (it is hidden for the
// choose mode and a single pick; its state is kept in the picker options).
// Created in the browse mode, the picker offers no pick: a double click
// looks at the goods. An operator who may not maintain goods sees no cost or
// purchase price and no customer or supplier goods.
class GoodsPicker : public dictionary::MasterPicker {
  Q_OBJECT
 public:
  explicit GoodsPicker(document::PickMode createdMode = document::PickMode::Choose, QWidget* parent = nullptr);

  // The arguments of the next showing.
  void setContext(const document::PickContext& context, bool singlePick = false);
  const document::PickContext& context() const { return context_; }
  QCheckBox* continuousBox() const { return continuous_; }
  // "选中&S", a double click or Enter in the goods grid.
  void pickGoods();

 protected:
  void showEvent(QShowEvent* e) override;
  void closing() override;

 private:
  void closeRule();

  document::PickContext context_;
  bool singlePick_ = false;
  bool browseOnly_ = false;
  QCheckBox* continuous_;
};

// The picker options file next to the client's data: whether "连续选择" is
// ticked in a picker's section ("sp" for the goods picker); a missing file
// or key means ticked.
bool continuousPick(const QString& section);
void setContinuousPick(const QString& section, bool ticked);

// The goods picker of the program (created on first use) and its freeing by
// the form that used it.
GoodsPicker& obtainGoodsPicker(document::PickMode createdMode = document::PickMode::Choose);
void freeGoodsPicker();

}  // namespace sd::goods
