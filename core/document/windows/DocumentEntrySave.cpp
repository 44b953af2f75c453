// The save of a document entry form, and the print and audit of the
// saved document through the form's host.

#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <stdexcept>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/Refusal.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/session/Rights.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {


bool anyLine(const data::RecordSet& lines, const QString& field, const std::function<bool(double)>& test) {
  const int column = lines.fieldIndex(field);
  if (column < 0) return false;
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (test(lines.number(row, column))) return true;
  }
  return false;
}

}  // namespace

bool DocumentEntryForm::checkLines() {
  for (LineEditor* editor : editors_) {
    if (!checkLines(*editor)) return false;
  }
  return true;
}

// The words a message about a set's lines begins with: the set's caption
// where the kind has several ("出库商品网格中的..."), nothing where it has
// one ("网格中的...").
static QString setWords(const LineEditor& editor) { return editor.lineSet().caption; }

static QString fieldCaption(const DocumentLines& set, const QString& field) { return set.fieldCaption(field); }

// The key of every line (the goods code, or the number of the document a
// line names) and keys that stand once; lines naming documents looked up
// again as they stand now; then the goods lines' own rules: goods that are
// still there (another operator may have deleted them meanwhile), in units
// they have.
bool DocumentEntryForm::checkLines(LineEditor& editor) {
  data::LineSet& rows = editor.lines();
  const LineShape& shape = *editor.lineSet().shape;
  const QString keyCaption = fieldCaption(editor.lineSet(), shape.keyField);
  // The key's column, looked up once for all the lines (a stocktake holds a
  // warehouse's every goods item).
  const int key = rows.fieldIndex(shape.keyField);
  if (key < 0 && rows.rowCount() > 0) {
    throw std::out_of_range("the lines have no field " + shape.keyField.toStdString());
  }
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (rows.value(row, key).toString().trimmed().isEmpty()) {
      rows.setCurrentRow(row);
      ui::information(setWords(editor) + u"网格中的"_s + keyCaption + u"不能为空!"_s);
      return false;
    }
  }
  if (shape.goodsOnce || !shape.requiredFields.isEmpty()) {
    QSet<QString> seen;
    seen.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
      for (const QString& field : shape.requiredFields) {
        if (!rows.value(row, field).toString().trimmed().isEmpty()) continue;
        rows.setCurrentRow(row);
        ui::information(setWords(editor) + u"网格中的"_s + fieldCaption(editor.lineSet(), field) + u"不能为空!"_s);
        return false;
      }
      if (!shape.goodsOnce) continue;
      const QString code = rows.value(row, key).toString();
      const qsizetype before = seen.size();
      seen.insert(code.trimmed().toLower());
      if (seen.size() > before) continue;
      rows.setCurrentRow(row);
      ui::information(setWords(editor) + u"网格中存在"_s + keyCaption + code + u"重复,请删除后再保存!"_s);
      return false;
    }
  }
  if (!shape.goods) return checkReferences(editor);
  if (!shape.unitChosen) return true;
  // "商品编号G1的单位..." where the kind has one set, "出库商品编号G1的单位..."
  // where it names this one.
  const QString goodsWords = setWords(editor).isEmpty() ? u"商品"_s : setWords(editor);
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (rows.value(row, u"spdwmc"_s).toString().trimmed().isEmpty()) {
      rows.setCurrentRow(row);
      ui::information(goodsWords + u"编号"_s + rows.value(row, u"spbh"_s).toString() + u"的单位不能为空!"_s);
      return false;
    }
  }
  // Picked and copied lines bring their units along: each pair of goods and
  // unit is looked up once.
  const db::Connection conn = db::accountSetConnection();
  QSet<QString> known;
  for (int row = 0; row < rows.rowCount(); ++row) {
    const QString code = rows.value(row, u"spbh"_s).toString().trimmed();
    const QString unit = rows.value(row, u"spdwmc"_s).toString().trimmed();
    const QString pair = code.toLower() + u'\n' + unit.toLower();
    if (known.contains(pair)) continue;
    if (const QString refusal = unitRefusal(conn, code, unit); !refusal.isEmpty()) {
      rows.setCurrentRow(row);
      ui::information(refusal);
      return false;
    }
    known.insert(pair);
  }
  return true;
}

// Every line naming a document names one it may still name: of a kind the
// document settles, there, audited, not void and of the header's partner.
bool DocumentEntryForm::checkReferences(LineEditor& editor) {
  data::LineSet& rows = editor.lines();
  const LineShape& shape = *editor.lineSet().shape;
  if (!shape.settles) return true;
  const db::Connection conn = db::accountSetConnection();
  const QString partner = header_->text(u"wldwbh"_s).trimmed();
  for (int row = 0; row < rows.rowCount(); ++row) {
    const QString number = rows.value(row, shape.keyField).toString().trimmed();
    const ReferenceFill fill = fillReference(conn, shape, number, partner, ReferenceSource::Save);
    if (!fill.refused()) continue;
    rows.setCurrentRow(row);
    ui::information(number + u": "_s + fill.refusal);
    return false;
  }
  return true;
}

// The total of the document: the one typed while there are no lines, or
// the lines' sum.
double DocumentEntryForm::total() const {
  QList<const data::RecordSet*> sets;
  for (LineEditor* editor : editors_) sets << &editor->lines();
  return header_->typedTotal().value_or(documentTotal(d_.lineSets(), sets));
}

// The amount paid with the document lies between 0 and the total, on the
// total's side of 0.
bool DocumentEntryForm::checkPaidNow() {
  if (!header_->paymentShown()) return true;
  const double total = this->total();
  const double paid = header_->paidNow();
  const bool ok = total >= 0 ? paid >= 0 && paid <= total : paid >= total && paid <= 0;
  if (ok) return true;
  ui::information(total >= 0 ? d_.texts.paidNotAboveTotal : d_.texts.paidNotBelowTotal);
  if (QWidget* box = header_->roleBox(HeaderRole::PaidNow)) box->setFocus();
  return false;
}

// The deposit asked lies between 0 and the total.
bool DocumentEntryForm::checkDeposit() {
  const HeaderBox* b = d_.box(HeaderRole::Deposit);
  if (!b || header_->deposit() <= total()) return true;
  ui::information(b->caption + u"不正常,"_s + b->caption + u"应为不大于单据总额的正数或零!"_s);
  if (QWidget* box = header_->box(b->column)) box->setFocus();
  return false;
}

// The questions on the goods lines of every set, each asked once for the
// document.
bool DocumentEntryForm::askLineQuestions() {
  if (d_.lineQuestions) {
    for (LineEditor* editor : editors_) {
      if (!d_.lineQuestions(editor->lines())) return false;
    }
    return true;
  }
  const auto anyGoodsLine = [this](bool quantity, const std::function<bool(double)>& test) {
    for (LineEditor* editor : editors_) {
      const LineShape& shape = *editor->lineSet().shape;
      if (shape.goods && anyLine(editor->lines(), quantity ? shape.quantityField : shape.amountField, test)) {
        return true;
      }
    }
    return false;
  };
  for (LineEditor* editor : editors_) {
    const LineShape& shape = *editor->lineSet().shape;
    if (!shape.settles || !anyLine(editor->lines(), shape.amountField, [](double v) { return v == 0; })) continue;
    if (!ui::confirmInformation(u"存在着一些"_s + shape.referenceNoun + u"的"_s +
                                fieldCaption(editor->lineSet(), shape.amountField) + u"等于零,是否真的要保存?"_s)) {
      return false;
    }
  }
  if (d_.box(HeaderRole::TypedTotal) && !d_.texts.negativeAmountMeaning.isEmpty() && total() < 0 &&
      !ui::confirmInformation(u"总额为负数,"_s + d_.texts.negativeAmountMeaning + u",是否真的要保存?"_s)) {
    return false;
  }
  if (!askZeroQuantities()) return false;
  if (!d_.asksAboutNegativeLines()) return true;
  if (anyGoodsLine(true, [](double v) { return v < 0; }) &&
      !ui::confirmInformation(u"存在着一些商品的数量为负数,"_s + d_.texts.negativeQuantityMeaning + u",是否真的要保存?"_s)) {
    return false;
  }
  if (!d_.texts.negativeAmountMeaning.isEmpty() && anyGoodsLine(false, [](double v) { return v < 0; }) &&
      !ui::confirmInformation(u"存在着一些商品的金额为负数,"_s + d_.texts.negativeAmountMeaning + u",是否真的要保存?"_s)) {
    return false;
  }
  return true;
}

// Lines of quantity 0: one question for the document, or one for each set
// the kind names ("出库商品存在着一些数量等于零,是否真的要保存?").
bool DocumentEntryForm::askZeroQuantities() {
  const auto zero = [](double v) { return v == 0; };
  bool any = false;
  for (LineEditor* editor : editors_) {
    const LineShape& shape = *editor->lineSet().shape;
    if (!shape.goods || !anyLine(editor->lines(), shape.quantityField, zero)) continue;
    if (!setWords(*editor).isEmpty()) {
      if (!ui::confirmInformation(setWords(*editor) + u"存在着一些数量等于零,是否真的要保存?"_s)) return false;
      continue;
    }
    any = true;
  }
  return !any || ui::confirmInformation(u"存在着一些商品的数量等于零,是否真的要保存?"_s);
}

bool DocumentEntryForm::saveDocument() {
  if (isLook() || saved_) return false;
  for (LineEditor* editor : editors_) {
    if (!editor->postLine()) return false;
  }
  // A connection the server ended meanwhile is opened again before anything
  // is checked or written; the entries stay in the form whatever happens.
  if (!ui::accountSetConnectionReady(this)) return false;
  if (linesOnly()) return saveLines();
  try {
    if (!header_->check(settings_) || !checkLines()) return false;
  } catch (const std::exception& e) {
    ui::failure(ui::kSaveFailed, e);
    return false;
  }
  if (!checkDeposit() || !checkPaidNow() || !askLineQuestions()) return false;
  header_->commitDates();

  SavedDocument saved;
  try {
    const DocumentStore store(db::accountSetConnection(), d_);
    saved = mode_ == dictionary::kAddMode ? store.add(header_->values(), lineSets())
                                          : store.update(header_->number(), version_, header_->values(), lineSets());
  } catch (const dictionary::Refusal& r) {
    ui::information(r.text());
    return false;
  } catch (const DocumentSaveError& e) {
    ui::information(e.reason().isEmpty() ? e.text() : e.text() + u"\n"_s + e.reason());
    ui::afterFailedWrite(this);
    return false;
  } catch (const std::exception& e) {
    ui::failure(ui::kSaveFailed, e);
    ui::afterFailedWrite(this);
    return false;
  }
  djbh_ = saved.djbh;
  id_ = saved.id;
  header_->setNumber(saved.djbh);
  finishSave();
  return true;
}

// The lines alone, by the entry's own save; the header stays as stored.
bool DocumentEntryForm::saveLines() {
  if (!linesOnly_.save(djbh_, [this](const QString& column) { return header_->text(column); }, lines())) {
    return false;
  }
  for (LineEditor* editor : editors_) editor->lines().acceptChanges();
  finishSave();
  return true;
}

// After a save: the document current in the host, the form read-only, and
// what the settings say follows.
void DocumentEntryForm::finishSave() {
  try {
    showInHost();
  } catch (const std::exception&) {
    // The document is saved; print and audit look for it in the host again.
  }
  enterSavedState();

  if (settings_.afterSave == u"1"_s && mode_ == dictionary::kAddMode) {
    newDocument();
  } else if (settings_.afterSave == u"2"_s && session::hasRight(printRight())) {
    // Printing after a save needs the print right like the button does.
    print();
  }
}

void DocumentEntryForm::enterSavedState() {
  saved_ = true;
  if (mode_ == dictionary::kAddMode) new_->setEnabled(true);
  save_->setEnabled(false);
  audit_->setEnabled(true);
  print_->setEnabled(true);
  header_->setEditable(false);
  for (LineEditor* editor : editors_) editor->setEditable(false);
}

// The saved document in the host's rows, rewritten from the table (or put
// there when the rows' statement does not list it), and current.
void DocumentEntryForm::showInHost() {
  data::RecordSet& rows = host_.headerRows();
  const db::Connection conn = db::accountSetConnection();
  if (!rows.isOpen()) {
    rows.setQuery(conn, d_.headerSql(u"djbh = ?"_s), {djbh_});
    rows.open();
  }
  int row = rows.refreshRow(id_);
  if (row < 0) {
    const std::optional<QVariantMap> stored = DocumentStore(conn, d_).header(djbh_);
    if (!stored) return;
    QVariantMap values;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
      if (rows.hasField(it.key())) values.insert(it.key(), it.value());
    }
    row = rows.appendRow(values);
  }
  rows.setCurrentRow(row);
}

// Whether the host's current row is this form's document, after moving it
// there when it stands elsewhere.
bool DocumentEntryForm::hostOnDocument() {
  data::RecordSet& rows = host_.headerRows();
  const auto onDocument = [&] {
    const int row = rows.currentRow();
    return row >= 0 && rows.value(row, u"djbh"_s).toString().compare(djbh_, Qt::CaseInsensitive) == 0;
  };
  if (djbh_.isEmpty()) return false;
  if (rows.isOpen() && onDocument()) return true;
  const int row = rows.isOpen() ? rows.findRow(u"djbh"_s, djbh_) : -1;
  if (row >= 0) {
    rows.setCurrentRow(row);
  } else {
    showInHost();
  }
  return onDocument();
}

void DocumentEntryForm::print() {
  try {
    data::RecordSet& rows = host_.headerRows();
    const QString number = header_->number();
    const int row = rows.isOpen() ? rows.currentRow() : -1;
    if (row >= 0 && rows.value(row, u"djbh"_s).toString().compare(number, Qt::CaseInsensitive) == 0) {
      host_.printDocument();
      return;
    }
    // The host shows this document alone until it is refreshed.
    rows.setQuery(db::accountSetConnection(), d_.headerSql(u"djbh = ?"_s), {number});
    rows.open();
    if (rows.rowCount() == 0) {
      ui::information(kDocumentGone);
      return;
    }
    rows.setCurrentRow(0);
    host_.printDocument();
  } catch (const std::exception&) {
    ui::information(u"查询出现错误,可能是数据库连接中断引起的!"_s);
  }
}

void DocumentEntryForm::audit() {
  if (!ui::accountSetConnectionReady(this)) return;
  try {
    if (!hostOnDocument()) {
      ui::information(kDocumentGone);
      return;
    }
  } catch (const std::exception&) {
    ui::information(u"查询出现错误,可能是数据库连接中断引起的!"_s);
    return;
  }
  host_.auditDocument();
  const data::RecordSet& rows = host_.headerRows();
  const int row = rows.currentRow();
  if (row >= 0 && rows.value(row, u"sfsh"_s).toString() == u"Y"_s) audit_->setEnabled(false);
}

}  // namespace sd::document
