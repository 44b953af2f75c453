#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>

#include "core/data/LineSet.h"
#include "core/document/EntrySettings.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentTarget.h"

class QPushButton;
class QWidget;

namespace sd::document {

class DocumentHeaderPanel;
class LineEditor;

// The entry form of a document kind (Tsp_cgjhgladd_frm), modal, in
// the modes "add", "update" and "look", over the header rows of the window
// that opened it (DocumentHost):
//
//   add     caption "添加" + kind name; "开新单&N" "保存&S" "审核&W" "打印&P"
//           "帮助&K" "退出&Q"; a new document with the entry settings'
//           defaults
//   update  caption "修改" + kind name; the same without "开新单&N"; the
//           host's current document
//   look    caption "查看" + kind name; "上一笔&F" "下一笔&N" "退出&Q" over
//           the host's rows, everything else read-only
//
// "审核&W" and "打印&P" need the kind's audit and print rights. The save
// checks the header and the lines and asks its questions before it writes;
// the document is then saved in one transaction, shown in the host's rows
// (appended or rewritten, and current), and the form turns read-only with
// "审核&W" and "打印&P" (in "add" also "开新单&N"); the after-save setting
// starts a new document or prints. Print and audit act through the host on
// its current row, which is the saved document. Closing with unsaved
// changes asks "数据没有保存,真的要退出吗?"; the pickers used are freed.
//
// Each line set of the kind has an editor of its own, one above the other,
// each framed with its set's caption where the kind has several; "保存&S"
// is enabled while any set has lines and every set that needs a line
// (DocumentLines::required) has one.
//
// The pickers of source documents write into it as a DocumentTarget.
//
// With a LinesOnlyEntry the form edits only the lines of the host's current
// document, its header read-only ("update" captioned by the entry, no
// "审核&W"), and its save is the entry's own.
struct LinesOnlyEntry {
  using HeaderText = std::function<QString(const QString& column)>;
  QString caption;      // "冲款"
  QString printButton;  // the print's right in the kind's rights ("k5")
  // Checks and writes the lines of document `djbh` (the header boxes'
  // texts at hand); answers whether they were written, having shown why
  // not.
  std::function<bool(const QString& djbh, const HeaderText& header, data::LineSet& lines)> save;
};

class DocumentEntryForm : public QDialog, public DocumentTarget {
  Q_OBJECT
 public:
  DocumentEntryForm(const DocumentDescriptor& descriptor, DocumentHost& host, const QString& mode,
                 QWidget* parent = nullptr);
  DocumentEntryForm(const DocumentDescriptor& descriptor, LinesOnlyEntry entry, DocumentHost& host,
                    const QString& mode, QWidget* parent = nullptr);
  ~DocumentEntryForm() override;

  const DocumentDescriptor& descriptor() const { return d_; }
  const QString& entryMode() const { return mode_; }
  DocumentHeaderPanel* header() const { return header_; }
  // The editor and the lines of the first line set, and of set `set`.
  LineEditor* lineEditor() const { return editors_.first(); }
  LineEditor* lineEditor(int set) const { return editors_.at(set); }
  data::LineSet& lines() const;
  data::LineSet& lines(int set) const;
  int lineSetCount() const override { return int(editors_.size()); }
  const EntrySettings& settings() const { return settings_; }

  QPushButton* newButton() const { return new_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* auditButton() const { return audit_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* quitButton() const { return quit_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* lookQuitButton() const { return lookQuit_; }

  // Reads the kind's entry settings and applies them to the boxes and the
  // lines (defaults only in "add"). Throws db::DbError.
  void applyEntrySettings();
  // Empties the form for a new document. Throws db::DbError.
  void clearDocument();
  // Shows the host's current document. Throws (db::DbError, or a document
  // that is gone).
  void loadDocument();
  // "保存&S": answers whether the document was saved.
  bool saveDocument();
  // "开新单&N"; a kind whose documents start from a choice of their own
  // (a stocktake's scope) makes it there.
  virtual void newDocument();
  void print();        // "打印&P"
  void audit();        // "审核&W"
  void previous();     // "上一笔&F"
  void next();         // "下一笔&N"
  void help();         // "帮助&K"

  void reject() override;

  // DocumentTarget.
  QString partnerCode() const override;
  void takePartner(const QString& code) override;
  void setHeaderText(const QString& column, const QString& text) override;
  QString warehouseName() const override;
  LineTarget& lineTarget() override;
  LineTarget& lineTargetOf(int set) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool isLook() const;
  // The form has been set up for its mode (the document loaded, or empty
  // in "add").
  virtual void presented() {}
  // Lines were added, changed or removed: "保存&S" while they allow a save.
  virtual void updateSaveButton();

 private:
  bool linesOnly() const { return bool(linesOnly_.save); }
  QString printRight() const;
  void present();
  bool saveLines();
  void finishSave();
  void failAndClose(const QString& message);
  void closeNow();
  void step(int delta);
  void updateBrowseButtons();
  void enterSavedState();
  bool checkLines();
  bool checkReferences(LineEditor& editor);
  bool checkLines(LineEditor& editor);
  bool anyLines() const;
  bool linesReady() const;
  QList<data::LineSet*> lineSets() const;
  double total() const;
  bool savesWithoutLines() const;
  bool checkPaidNow();
  bool checkDeposit();
  bool askLineQuestions();
  bool askZeroQuantities();
  void showInHost();
  bool hostOnDocument();
  void activateSet(int set);

  const DocumentDescriptor& d_;
  DocumentHost& host_;
  QString mode_;
  LinesOnlyEntry linesOnly_;
  EntrySettings settings_;
  DocumentHeaderPanel* header_;
  QList<LineEditor*> editors_;
  // The line set whose buttons answer Alt with their letters: the one the
  // focus was last in.
  int activeSet_ = 0;
  QWidget* mainBar_;
  QWidget* lookBar_;
  QPushButton* new_;
  QPushButton* save_;
  QPushButton* audit_;
  QPushButton* print_;
  QPushButton* help_;
  QPushButton* quit_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* lookQuit_;
  QString djbh_;
  QVariant id_;
  QString version_;  // of the stored header the form was loaded from
  bool presented_ = false;
  bool saved_ = false;
  bool closing_ = false;
};

// Shows an entry form modally: maximised in "add" and "update", in "look"
// the screen less a margin.
void showEntryForm(DocumentEntryForm& form, const QString& mode);

// The size an entry form of `mode` takes in `room`: all of it in "add" and
// "update", in "look" less a margin.
QSize entryFormSize(const QString& mode, const QSize& room);

// Opens the entry form of a kind modally over the host's rows and
// frees it when it closes (a DocumentDescriptor's openEntry).
void openDocumentEntryForm(const DocumentDescriptor& descriptor, DocumentHost& host, const QString& mode, QWidget* parent);

}  // namespace sd::document
