#pragma once

#include <QDialog>

#include "core/data/LineSet.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/OffsetDescriptor.h"

class QPushButton;

namespace sd::document {

class DocumentHeaderPanel;
class LineEditor;

// The offset form of an advance voucher (Tsp_yscysglck_frm), modal, over
// the header rows of the offset list (DocumentHost), in two modes:
//
//   update  caption "冲款"; "保存&S" "打印&P" "帮助&K" "退出&Q"; the voucher
//           under the host's cursor, its header read-only, its offset lines
//           editable: added by number, typed into the grid or picked from
//           the unsettled documents of the voucher's partner
//   look    caption "查看" + the offset's name; "上一笔&F" "下一笔&N"
//           "退出&Q" over the host's rows, everything read-only
//
// The save checks the lines (a document named, dated, once), that their sum
// lies between 0 and the advance's total (its sign), asks about lines of no
// amount, then writes the offset anew in one transaction (saveOffset); the
// host's row is read again, the form turns read-only with "打印&P", and the
// after-save setting "2" prints. Closing an unsaved form asks first.
class OffsetForm : public QDialog, public DocumentTarget {
  Q_OBJECT
 public:
  OffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent = nullptr);
  ~OffsetForm() override;

  DocumentHeaderPanel* header() const { return header_; }
  LineEditor* lineEditor() const { return editor_; }
  data::LineSet& lines() const;
  QPushButton* saveButton() const { return save_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }

  // "保存&S": answers whether the offset was saved.
  bool saveOffsets();
  void print();     // "打印&P"
  void previous();  // "上一笔&F"
  void next();      // "下一笔&N"
  void help();      // "帮助&K"
  void reject() override;

  // DocumentTarget: the voucher's partner; the header is not changed.
  QString partnerCode() const override;
  void takePartner(const QString&) override {}
  void setHeaderText(const QString&, const QString&) override {}
  QString warehouseName() const override { return {}; }
  LineTarget& lineTarget() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool isLook() const;
  void present();
  void loadDocument();
  bool checkLines();
  void step(int delta);
  void updateBrowseButtons();
  void closeNow(const QString& message);

  const OffsetDescriptor& o_;
  DocumentHost& host_;
  QString mode_;
  DocumentHeaderPanel* header_;
  LineEditor* editor_;
  QPushButton* save_;
  QPushButton* print_;
  QPushButton* help_;
  QPushButton* quit_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* lookQuit_;
  QString djbh_;
  bool presented_ = false;
  bool saved_ = false;
  bool closing_ = false;
};

// Opens the offset form modally over the host's current voucher and frees
// it when it closes.
void openOffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent);

}  // namespace sd::document
