#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "core/data/RecordSet.h"
#include "core/dictionary/DictionaryDescriptor.h"

class QLineEdit;
class QPushButton;

namespace sd::dictionary {

// A text box of a filter dialog: its label ("支付方式%": the "%" says the
// text is matched as a part) and the column it matches.
// With items the box is a FlagBox of those values, matched as a whole.
struct FilterField {
  QString label;
  QString column;
  QStringList items = {};
};

// The filter dialog of a dictionary (Tsp_zffsfind_frm): boxes above "确定&Y"
// and "退出&Q", caption "查询" + the list caption. "确定&Y" (or Enter in a
// box) rewrites and reopens `targetQuery` with the conditions of the boxes
// that hold text, without a row limit, and leaves the dialog open; "退出&Q"
// and Escape close it. One instance is shared by the dictionary's list window
// and picker (GlobalForms): whichever opens it sets `targetQuery` first, and
// each frees it when it closes.
class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  FilterDialog(const DictionaryDescriptor& descriptor, QList<FilterField> fields, QWidget* parent = nullptr);

  // The query of the window that opened the dialog.
  QPointer<data::RecordSet> targetQuery;

  // The text box of a field (of a flag field: its drop-down's edit box).
  QLineEdit* box(int index) const { return boxes_.value(index); }
  QPushButton* okButton() const { return ok_; }

  // "确定&Y".
  void apply();

 protected:
  // The conditions of the boxes and their bound values; the default matches
  // each box that holds text as part of its column ('%' || text || '%', the
  // typed "%" and "_" acting as wildcards), a flag box as a whole value.
  // False stops the filter (after a message of the member's own).
  virtual bool conditions(QStringList& where, QVariantList& params);

  const DictionaryDescriptor& descriptor() const { return d_; }
  const QList<FilterField>& fields() const { return fields_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const DictionaryDescriptor& d_;
  QList<FilterField> fields_;
  QList<QLineEdit*> boxes_;
  QPushButton* ok_;
};

}  // namespace sd::dictionary
