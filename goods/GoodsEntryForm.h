#pragma once

#include "core/dictionary/MasterEntryForm.h"

class QPushButton;
class QTabWidget;

namespace sd::dictionary {
class FieldForm;
class RecordPage;
}

namespace sd::goods {

class BarcodePage;
class GoodsPictureEditor;
class RelationPage;
class UnitPage;

// The goods entry form Tsp_spadd_frm: code, name and the boxes of the goods
// row, and below them the pages of its side records (customer goods,
// supplier goods, extra barcodes, extra units), written with the goods row
// in its saving transaction. Besides the checks of the master-data form it
// refuses a typed code that cannot name a picture file, a lower stock limit
// above an upper limit that is above 0, and a save while a page still edits
// a row.
class GoodsEntryForm : public dictionary::MasterEntryForm {
  Q_OBJECT
 public:
  explicit GoodsEntryForm(QWidget* parent = nullptr);

  QTabWidget* pages() const { return tabs_; }
  RelationPage& customers() const { return *customers_; }
  RelationPage& suppliers() const { return *suppliers_; }
  BarcodePage& barcodes() const { return *barcodes_; }
  UnitPage& units() const { return *units_; }
  // The values of the user-defined columns (null without any), and the pictures.
  dictionary::FieldForm* customValues() const { return custom_; }
  GoodsPictureEditor& pictures() const { return *pictures_; }
  // Opened from a picker's look view: no customer and supplier pages, no
  // cost and purchase price, no user-defined column kept out of documents.
  void setPickerView(bool pickerView);
  // "复制" (add mode): the goods copy picker fills the form from an existing
  // item; copyFrom() is what it does with the chosen row.
  QPushButton* copyButton() const { return copy_; }
  // How a copy ended: every step done, or stopped after the message of the
  // step that failed, the picker closing only after a failed picture step.
  enum class CopyEnd { Copied, Stopped, StoppedAndClosed };
  CopyEnd copyFrom(const data::RecordSet& rows, int row);
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  bool validate() override;
  bool checkAfter(const QString& column) override;
  QVariantMap values() const override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;

 private:
  QList<dictionary::RecordPage*> sidePages() const;
  // Loads the side pages of a goods code (none for an empty one); false after
  // the message that closes the form.
  bool loadPages(const QString& code);
  bool savePages(const db::Connection& conn, const QString& code, bool created);

  void buildCustomPage();
  // Makes the first page the form shows current (a view may hide the first).
  void showFirstPage();

  QTabWidget* tabs_;
  QPushButton* copy_ = nullptr;
  QWidget* customPage_ = nullptr;
  dictionary::FieldForm* custom_ = nullptr;
  GoodsPictureEditor* pictures_ = nullptr;
  RelationPage* customers_;
  RelationPage* suppliers_;
  BarcodePage* barcodes_;
  UnitPage* units_;
};

}  // namespace sd::goods
