#pragma once

#include <QDialog>

#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/SourcePickerDescriptor.h"
#include "core/document/windows/LineEditor.h"
#include "core/ui/ListCommand.h"

class QCheckBox;
class QToolButton;

namespace sd::ui {
class CommandBar;
}

namespace sd::document {

// A picker of source documents (Tsp_cgjhglselect_frm, caption
// "采购进货管理"): a modal window with the toolbar "最近&U", "全部&A",
// "未完成&B", "选中&S", "选中全部&C", "查询&F", "审核&W", "完成&H", "查看&V",
// "退出&Q" and the boxes "连续选择" and "省略已完成" (kept in the picker
// options at each click), over a document browser of the source kind. A copy
// picker has only "最近&U", "全部&A", "选中&S", "选中全部&C", "查询&F",
// "退出&Q" and "连续选择".
//
// Picking ("选中&S", a double click on a line) refuses, in this order, with
// a message: no lines read, no document, a document that as stored is gone,
// not audited, void or complete, no line, a line with a negative quantity or
// amount (where the descriptor refuses negative lines), a line with nothing
// left while "省略已完成" is ticked; and a document
// of another partner than the one the form has. A copy picker asks only for
// a document and a line. Then,
// when the form's line kind is 1, the form's header takes the document's
// partner, contact and trade terms (only while the form has no partner) and
// the line is appended to the form's lines and posted by them; the picker
// closes unless "连续选择" is ticked. "选中全部&C" does the same for every line
// of the document, skipping those the line checks would refuse. A line the
// form refuses ends the pick; the picker stays open.
//
// A picker naming a document (numberColumn) writes the number of the current
// document, audited and not void as listed, into the form's header box and
// closes; it lists only the form's partner's documents.
//
// "审核&W" audits the current document as its list window does (shown by the
// kind's audit right; an order's audit writes its advance voucher), "完成&H"
// marks it complete after a question, "查看&V"
// shows it in the kind's entry form over the picker's rows. Closing only
// hides the picker and frees its filter dialog.
class SourcePicker : public QDialog, public DocumentHost {
  Q_OBJECT
 public:
  explicit SourcePicker(const SourcePickerDescriptor& descriptor, QWidget* parent = nullptr);
  ~SourcePicker() override;

  const SourcePickerDescriptor& descriptor() const { return d_; }
  // False when the set-up failed; the picker then closes at once.
  bool isReady() const { return ready_; }

  // The form the next showing writes into, the line kind it asks for
  // (lines are appended for kind 1 only) and the form's line set the lines
  // go to; the list opens on the opening documents again. A null form:
  // nothing is written.
  void setTarget(DocumentTarget* target, int lineKind = 1, int lineSet = 0);

  DocumentBrowser& browser() const { return *browser_; }
  QToolButton* button(ui::ListCommand command) const;
  bool offers(ui::ListCommand command) const;
  // Null in a picker naming a document.
  QCheckBox* continuousBox() const { return continuous_; }
  // Null in a copy picker.
  QCheckBox* omitCompletedBox() const { return omitCompleted_; }

  // DocumentHost.
  data::RecordSet& headerRows() override { return browser_->rows(); }
  data::RecordSet* currentLines() override { return browser_->currentLines(); }
  void printDocument() override {}  // a document viewed from a picker is not printed
  void auditDocument() override;    // "审核&W"

  void showOpening();     // the list a showing starts with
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
  QString listedPartner() const;
  void list(const QString& condition, int limit);
  // The checks of the document before any line: false after the message.
  bool documentAllowed();
  // The state of the document of header row `row` as stored: false after the
  // message, the row then read again.
  bool storedStateAllowed(int row);
  // The checks of one line; `quiet` skips without a message.
  bool lineAllowed(int row, bool quiet);
  // Writes line `row` into the form; false when the form refused it.
  bool writeLine(int row);
  void fillHeader(int headerRow);
  void closeRule();
  void pickNumber();

  const SourcePickerDescriptor& d_;
  DocumentBrowser* browser_;
  ui::CommandBar* bar_ = nullptr;
  QCheckBox* continuous_ = nullptr;
  QCheckBox* omitCompleted_ = nullptr;
  DocumentTarget* target_ = nullptr;
  int lineKind_ = 1;
  int lineSet_ = 0;
  bool ready_ = false;
};

// What an entry form does from the picker's menu entry: shows the picker
// (created on first use) modally over the form, with the opening list,
// appending to the form's line set `lineSet`.
void runSourcePicker(const SourcePickerDescriptor& descriptor, DocumentTarget& form, int lineKind = 1,
                     int lineSet = 0);
// Frees the picker; the form that used it calls this when it closes.
void freeSourcePicker(const SourcePickerDescriptor& descriptor);
// The "其它信息&B" entry of the picker for a form's line set `lineSet`: the
// source kind's name as its caption ("采购进货").
OtherPick sourcePick(const SourcePickerDescriptor& descriptor, DocumentTarget& form, int lineSet = 0);

}  // namespace sd::document
