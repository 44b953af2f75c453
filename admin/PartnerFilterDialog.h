#pragma once

#include <QMap>

#include "core/dictionary/MasterFilter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace sd::admin {

// "查询往来单位信息" (Tsp_wldwfind_frm): conditions on almost every column of
// the partners. "确定&Y" (or Enter in any box; in a drop-down while it is
// closed) lists the partners matching every filled condition, newest first
// and without a limit; the dialog stays open and keeps its conditions.
//
//   "%" boxes        part of the text
//   drop-downs, the creator and modifier codes   the exact text
//   category, region, industry, department       the chosen entry and every
//                                                entry below it
//   number ranges    bounds swapped when typed in reverse; a bound alone
//                    limits one side
//   salesperson      code and/or name in any one of the four slots
//   date ranges      each bound counts when ticked; the upper bound takes
//                    the whole day
//
// The first showing of an instance empties the chosen entries and puts the
// first and last day of the current month, unticked, into the date boxes.
// The currency box hides while multiple currencies are off, the salesperson
// and department boxes while sales performance is off.
class PartnerFilterDialog : public dictionary::MasterFilter {
  Q_OBJECT
 public:
  explicit PartnerFilterDialog(QWidget* parent = nullptr);

  // A text box by its column: the "%" boxes, the number-range bounds
  // ("dgrs" and "dgrs_to"), the person codes and names (cj_rbh, cj_rxm,
  // xg_rbh, xg_rxm, ywybh, ywyxm: the salesperson boxes) and the names shown
  // for the chosen entries (flmc, dqmc, hymc, bmmc).
  QLineEdit* textBox(const QString& column) const { return texts_.value(column); }
  // The drop-downs by column: qyxz qygm wldwly jyzt jzfs ty bbmc.
  QComboBox* comboBox(const QString& column) const { return combos_.value(column); }
  // The date bounds by column (cj_rq, xg_rq, zcrq, kfrq, cjrq, zzrq), the
  // upper bound under column + "_to".
  QDateEdit* dateBox(const QString& key) const;
  QCheckBox* dateTick(const QString& key) const;
  // The tree code held for a chosen entry (flbh, dqbh, hybh, bmbh).
  QString heldCode(const QString& column) const { return held_.value(column); }
  // Shows an entry as chosen: its name in the box and its code held.
  void setEntry(const QString& codeColumn, const QString& code, const QString& name);

  void apply();  // "确定&Y"

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct DateBound {
    QCheckBox* tick = nullptr;
    QDateEdit* date = nullptr;
  };
  void chooseTree(int which, const QString& codeColumn);
  void choosePerson(const QString& column);
  // Checks a range's two bounds in order; false after a refusal.
  bool checkRange(const QString& column, const QString& caption, double maximum);

  QMap<QString, QLineEdit*> texts_;
  QMap<QString, QComboBox*> combos_;
  QMap<QString, DateBound> dates_;
  QMap<QString, QString> held_;
  QList<int> usedTrees_;
  bool usedPersons_ = false;
  bool shownBefore_ = false;
};

}  // namespace sd::admin
