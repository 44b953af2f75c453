#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <exception>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/DictionaryDescriptor.h"

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace sd::dictionary {

// The entry form of a dictionary (Tsp_zffsadd_frm), modal, in the modes
// "add", "update" and "look". The opener creates it, sets entryMode and
// callerQuery (its own rows, standing on the current row), shows it modally
// and frees it.
//
// Under the member's boxes: "帮助&K", "保存后保留数据", "继续修改下一笔",
// "上一笔&F", "下一笔&N", "确定&Y", "退出&Q", shown by mode:
//   add     caption "添加" + list caption; "保存后保留数据", "确定&Y"
//   update  caption "修改" + list caption; "继续修改下一笔", "确定&Y"
//   look    caption "查看" + list caption; "上一笔&F", "下一笔&N", the whole
//           form read-only; "上一笔&F" disabled on the first row and
//           "下一笔&N" on the last
//
// Saving in "add" inserts the row and appends it to callerQuery, then asks
// "还要添加数据吗?" (Yes: the boxes are emptied unless "保存后保留数据" is
// ticked; No: the form closes). Saving in "update" writes the current row in
// a transaction; with "继续修改下一笔" ticked it says "数据保存成功!" and moves
// to the next row, or says "已经是最后一笔数据了!" on the last row and closes.
// A unique violation shows the member's duplicate message; any other failure
// "保存数据时出现错误!", the form staying open with the typed values.
//
// A member supplies its boxes (in body()) and the hooks below.
class EntryForm : public QDialog {
  Q_OBJECT
 public:
  EntryForm(const DictionaryDescriptor& descriptor, QWidget* parent = nullptr);
  ~EntryForm() override;

  // "add", "update" or "look"; set by the opener before showing.
  QString entryMode;
  // The opener's rows: read from their current row, written through.
  QPointer<data::RecordSet> callerQuery;

  void save();      // "确定&Y"
  void previous();  // "上一笔&F"
  void next();      // "下一笔&N"
  void help();      // "帮助&K"

  QPushButton* helpButton() const { return help_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* quitButton() const { return quit_; }
  QCheckBox* keepDataBox() const { return keep_; }
  QCheckBox* continueBox() const { return continue_; }

 Q_SIGNALS:
  // A new or changed row was committed.
  void saved();

 protected:
  const DictionaryDescriptor& descriptor() const { return d_; }
  // Where the member puts its labels and boxes.
  QVBoxLayout* body() const { return body_; }
  // The current row of callerQuery (-1 when none).
  int currentRow() const;
  // Enter on this widget saves.
  void saveOnEnter(QWidget* widget);

  // Fills the boxes from a row of callerQuery ("update" and "look").
  virtual void loadRow(const data::RecordSet& rows, int row) = 0;
  // Empties the boxes for the next entry.
  virtual void clearBoxes() = 0;
  // The box that takes the focus on showing and after a refusal.
  virtual QWidget* firstBox() const = 0;
  // Checks the typed values before a save; a refusal shows its message,
  // puts the focus into its box and answers false. May throw db::DbError.
  virtual bool validate() = 0;
  // The columns to write and their values.
  virtual QVariantMap values() const = 0;
  // Completes a new row inside the saving transaction, before the insert
  // (a code drawn from a counter). False stops the save after a message of
  // the member's own; nothing is written. A Refusal stops it too, its text
  // shown once the transaction has rolled back.
  virtual bool completeNewRow(const db::Connection& conn, QVariantMap& values);
  // The same for a changed row, inside its saving transaction before the
  // update (writes that follow the change, such as a renamed copy). False
  // stops the save after a message of the member's own, a Refusal with its
  // text once the transaction has rolled back; nothing is written.
  virtual bool completeChangedRow(const db::Connection& conn, QVariantMap& values);
  // After a saved new row, when the operator adds another: empties the boxes
  // that "保存后保留数据" does not keep (a code). Runs before clearBoxes.
  virtual void clearUnkeptBoxes() {}
  // Hides the member's suggestion lists (a click on the form's background).
  virtual void hideSuggestions() {}
  // The save broke a unique index: the member's duplicate message.
  virtual void duplicateRefused();

  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What showing the form does; also after a move to another row.
  void present();
  void updateBrowseButtons();
  void saveNew();
  void saveChanges();
  // What a failed write of the row itself says.
  QString rowSaveFailed() const;
  void failAndClose(const std::exception& cause);

  const DictionaryDescriptor& d_;
  QVBoxLayout* body_;
  QPushButton* help_;
  QCheckBox* keep_;
  QCheckBox* continue_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* ok_;
  QPushButton* quit_;
};

}  // namespace sd::dictionary
