#pragma once

#include <QDialog>

#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/SettlementPickerDescriptor.h"
#include "core/ui/ListCommand.h"

class QCheckBox;
class QTabWidget;
class QToolButton;

namespace sd::ui {
class CommandBar;
}

namespace sd::document {

class DocumentTarget;

// A picker of the documents a voucher settles (Tsp_xschglselect04_frm,
// caption "销售单据"): a modal window with the toolbar "最近&U", "全部&A",
// "未完成&B", "选中&S", "选中全部&C", "查询&F", "完成&H", "查看&V", "退出&Q",
// the boxes "连续选择" and "省略已完成" (kept in the picker options at each
// click), and one tab per kind the voucher settles after the tab "全部单据"
// of all of them, each a document browser. Every command acts on the tab
// shown; a showing opens the tab shown (and each other tab when it is first
// shown) on the newest 100 audited, not void, unsettled documents of the
// form's partner (of every partner when it has none). The browser of a tab
// (its grids, layouts and first lines) is made when the tab is first shown
// or asked for; the picker makes the first tab's at once.
//
// A pick ("选中&S", a double click on a header) appends one allocation line
// per document to the form's line set: the document's number, date, total
// and settled amount in the voucher's sense (negated for a kind whose money
// flows back), the open amount and the whole of it to settle now
// (allocationLineValues). It refuses, with a message and writing nothing,
// as settlementPickRefusal says; "选中全部&C" skips settled documents while
// "省略已完成" is ticked, and a refusal removes every line it had appended.
// The window closes after a pick unless "连续选择" is ticked.
//
// In its replace mode (the ellipsis of a line) a pick rewrites the form's
// current line instead (appends one to no lines) without the test of a
// document named twice, and the window closes after it; "连续选择" and
// "选中全部&C" are hidden.
//
// "完成&H" marks the current document settled after a question, checked
// again on the stored row; "查看&V" shows it in its kind's entry form.
class SettlementPicker : public QDialog, public DocumentHost {
  Q_OBJECT
 public:
  explicit SettlementPicker(const SettlementPickerDescriptor& descriptor, QWidget* parent = nullptr);
  ~SettlementPicker() override;

  const SettlementPickerDescriptor& descriptor() const { return d_; }
  bool isReady() const { return ready_; }

  // The form the next showing writes into, its line set and whether a pick
  // replaces the current line; the lists open on the form's partner again.
  // A null form: nothing is written.
  void setTarget(DocumentTarget* target, int lineSet = 0, bool replace = false);
  bool replaces() const { return replace_; }

  QTabWidget& tabs() const { return *tabs_; }
  // The browser of tab `tab`, made now when it was not yet.
  DocumentBrowser& browser(int tab);
  DocumentBrowser& shownBrowser();
  QToolButton* button(ui::ListCommand command) const;
  QCheckBox* continuousBox() const { return continuous_; }
  QCheckBox* omitSettledBox() const { return omitSettled_; }

  // DocumentHost.
  data::RecordSet& headerRows() override { return shownBrowser().rows(); }
  data::RecordSet* currentLines() override { return shownBrowser().currentLines(); }
  void printDocument() override {}
  void auditDocument() override {}

  // The tab shown on the newest 100 unsettled documents of the partner,
  // each other tab so when it is first shown.
  void showOpening();
  void showRecent();      // "最近&U"
  void showAll();         // "全部&A"
  void showUnfinished();  // "未完成&B"
  void pick();            // "选中&S"
  void pickAll();         // "选中全部&C"
  void find();            // "查询&F"
  void complete();        // "完成&H"
  void view();            // "查看&V"

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void run(ui::ListCommand command);
  // Makes the browser of tab `tab`, set up on no documents; false (after
  // its message) when it could not be set up.
  bool makeBrowser(int tab);
  void list(int tab, QString condition, int limit);
  void showTab(int tab);
  QString partner() const;
  int shownSign() const;
  bool writeLine(int row);
  void closeRule();

  const SettlementPickerDescriptor& d_;
  QTabWidget* tabs_;
  QStringList columns_;                // the header table's, in order
  QStringList lineColumns_;            // the line table's, in order
  QList<QWidget*> pages_;              // one per tab, holding its browser
  QList<DocumentBrowser*> browsers_;   // null until made
  QList<bool> opened_;  // listed since the last opening
  ui::CommandBar* bar_ = nullptr;
  QCheckBox* continuous_ = nullptr;
  QCheckBox* omitSettled_ = nullptr;
  DocumentTarget* target_ = nullptr;
  int lineSet_ = 0;
  bool replace_ = false;
  bool ready_ = false;
};

// What a voucher's entry form does from its button: shows the picker
// (created on first use) modally over the form, appending to its line set
// `lineSet`, or with `replace` (the ellipsis of a line) rewriting its
// current line.
void runSettlementPicker(const SettlementPickerDescriptor& descriptor, DocumentTarget& form, int lineSet = 0,
                         bool replace = false);
// Frees the picker; the form that used it calls this when it closes.
void freeSettlementPicker(const SettlementPickerDescriptor& descriptor);

}  // namespace sd::document
