#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <functional>

#include "core/data/RecordSet.h"
#include "core/dictionary/FilterDescription.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sd::dictionary {

class CustomColumnFrame;

// The filter dialog of a list window and its picker, built from a filter
// description: boxes above "确定&Y" and "退出&Q". "确定&Y" (or Enter in any
// box; in a drop-down while it is closed) rewrites and reopens `targetQuery`
// with the conditions of the filled boxes, without a row limit, and leaves
// the dialog open; "退出&Q" and Escape close it. A number the description
// refuses shows its message and takes the focus; nothing is listed.
//
// The dialog keeps its boxes between showings. Its first showing empties the
// held tree codes and puts the date ranges on this month (or this year),
// unticked unless their item says otherwise. One instance is shared by a
// list window and its picker (GlobalForms): whichever opens it sets
// `targetQuery` first.
//
// With the description's custom columns, the frame of user-defined goods
// columns stands in the panel "Panel_zdyl" above the buttons. Its rows are
// read at the first showing: every column, or only those shown in documents
// when the description says so or `pickerFind` is set by then. Without rows
// the panel is hidden and the dialog shorter.
class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  FilterDialog(const FilterDescription& description, FilterTarget target, QWidget* parent = nullptr);

  // The query of the window that opened the dialog.
  QPointer<data::RecordSet> targetQuery;
  // Set by a picker that opens the dialog: its frame leaves out the columns
  // not shown in documents (read at the first showing only).
  bool pickerFind = false;
  // Set by a window whose rows come from a statement of its own: "确定&Y"
  // hands it the conditions of the filled boxes (to be joined by "and") with
  // their bound values instead of rewriting targetQuery.
  std::function<void(const QStringList& where, const QVariantList& params)> listRows;

  // The text box of an item by key (a range's upper bound: column + "_to";
  // a Subtree: the box showing the name; a Flag, an editable Combo or a
  // KindList drop-down: its edit box); null when none.
  QLineEdit* textBox(const QString& key) const { return texts_.value(key); }
  // The text box of the index-th item that has one, in the order of the items.
  QLineEdit* box(int index) const { return ordered_.value(index); }
  QComboBox* comboBox(const QString& key) const { return combos_.value(key); }
  QDateEdit* dateBox(const QString& key) const { return dates_.value(key); }
  QCheckBox* dateTick(const QString& key) const { return ticks_.value(key); }
  // The date of a Day or Month item.
  QDateEdit* periodBox(const QString& key) const { return periods_.value(key); }
  QPushButton* pickButton(const QString& column) const { return pickers_.value(column); }
  // The radio buttons of a Choice item, in the order of its items.
  QList<QRadioButton*> choiceButtons(const QString& column) const { return choices_.value(column); }
  QPushButton* okButton() const { return ok_; }
  // Whether each box stands under its caption (the grid's even rows hold
  // the captions, the odd rows the boxes) rather than beside it.
  bool captionsAbove() const { return description_.captionsAbove; }
  // The frame of user-defined columns and its panel; null without them.
  CustomColumnFrame* customFrame() const { return frame_; }
  QWidget* customPanel() const { return panel_; }
  // The code held for a Subtree item.
  QString heldCode(const QString& column) const { return held_.value(column); }
  // Shows a tree entry as chosen: its name in the box, its code held.
  void setEntry(const QString& column, const QString& code, const QString& name);

  // What the boxes hold now.
  FilterValues values() const;

  void apply();  // "确定&Y"
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildItem(const FilterItem& item);
  // The keyboard's order over the items' boxes (`contents` by key), where
  // the description gives one apart from the reading order.
  void setTabOrder(const QHash<QString, QWidget*>& contents);
  QLineEdit* addText(const QString& key, bool upperCase);
  void choose(const FilterItem& item);
  void fillCustomColumns();

  FilterDescription description_;
  FilterTarget target_;
  QMap<QString, QLineEdit*> texts_;
  QList<QLineEdit*> ordered_;
  QMap<QString, QComboBox*> combos_;
  QMap<QString, QDateEdit*> dates_;
  QMap<QString, QCheckBox*> ticks_;
  QMap<QString, QDateEdit*> periods_;  // Day and Month boxes
  QMap<QString, QPushButton*> pickers_;
  QMap<QString, QList<QRadioButton*>> choices_;
  QMap<QString, QString> held_;
  QList<void (*)()> used_;
  QPushButton* ok_;
  QWidget* panel_ = nullptr;
  CustomColumnFrame* frame_ = nullptr;
  bool shownBefore_ = false;
};

}  // namespace sd::dictionary
