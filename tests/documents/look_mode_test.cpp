// An entry form that only shows documents ("look") keeps every command that
// changes one off, on the document it opened with and on every document
// "上一笔&F" and "下一笔&N" reach, whatever its line sets.

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "finance/VoucherDocument.h"
#include "sales/ShipmentDocument.h"
#include "stock/InternalDocuments.h"
#include "tests/documents/stored_documents.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::look_mode_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Opens look-only entry forms over a host's row set, steps through them with the form's own
// buttons and lists whatever could still edit a document at each stop. The host's rows are filled
// from the kind's header query before the form is built, and the number the form shows is compared
// with the current row of that same set. The widgets' state is checked first, then the editors are
// called directly, because a disabled button alone does not prove that the call behind it does
// nothing.
class LookModeTest : public purchase::test::ReceiptFixture {
 protected:
  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// What of the form the operator could still change a document with: empty
// when nothing.
QStringList editingCommands(const DocumentEntryForm& form) {
  QStringList open;
  // A kind without such a button yields a null pointer and counts as closed. Visibility is not
  // asked for, so a hidden button left enabled is still reported.
  const auto check = [&open](const QWidget* w, const QString& name) {
    if (w && w->isEnabled()) open << name;
  };
  for (QPushButton* b : {form.newButton(), form.saveButton(), form.auditButton()}) {
    // Visibility is judged relative to the form, so the answer does not depend on whether the form
    // itself is on screen.
    if (b->isVisibleTo(&form) && b->isEnabled()) open << b->text();
  }
  for (int set = 0; set < form.lineSetCount(); ++set) {
    LineEditor* editor = form.lineEditor(set);
    const LineBarNames& names = form.descriptor().lineSets().at(set).names;
    for (const QString& name :
         {names.addButton, names.deleteButton, names.deleteAllButton, names.goodsButton, names.otherButton}) {
      check(editor->findChild<QToolButton*>(name), name);
    }
    for (QLineEdit* box : {editor->codeBox(), editor->barcodeBox()}) {
      // A read-only box may stay enabled, since its text can then be selected but not altered.
      if (box && box->isEnabled() && !box->isReadOnly()) open << box->objectName();
    }
    if (!editor->grid().isReadOnly()) open << editor->grid().objectName();
  }
  for (const HeaderBox& b : form.descriptor().header) {
    check(form.header()->pickButton(b.column), u"▼ "_s + b.column);
  }
  return open;
}

TEST_F(LookModeTest, StepsKeepEveryEditingCommandOff) {
  const DocumentDescriptor* kinds[] = {&sales::salesShipments(), &finance::receiptVouchers(), &stock::assemblies()};
  for (const DocumentDescriptor* d : kinds) {
    SCOPED_TRACE(d->name.toStdString());
    // Emptied so that the three documents stored below are the ones the form steps through.
    for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
    conn().exec(u"delete from "_s + d->headerTable());
    for (int i = 0; i < 3; ++i) sd::test::storeTwoLineDocument(conn(), *d);
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    // The middle of rows 0 to 2, so both directions have somewhere to go: one step forward reaches
    // row 2, and two steps back from there reach row 0.
    host.rows.setCurrentRow(1);
    DocumentEntryForm form(*d, host, dictionary::kLookMode);
    form.show();

    const auto expectShownOnly = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(form.header()->number(), host.rows.value(host.rows.currentRow(), u"djbh"_s).toString());
      EXPECT_EQ(editingCommands(form).join(u", "_s).toStdString(), "");
      // Nor do the editors change lines when asked (no question is asked),
      // nor the grid's keys add one.
      for (int set = 0; set < form.lineSetCount(); ++set) {
        LineEditor* editor = form.lineEditor(set);
        // A failed ASSERT leaves only this lambda, so the steps after it still run.
        ASSERT_EQ(editor->lines().rowCount(), 2);
        editor->deleteLine();
        editor->deleteAllLines();
        editor->addLine();
        // Row 1 is the last of the two lines. From row 0 the Down key would merely move to the
        // next line and prove nothing about adding one.
        editor->grid().setCurrentIndex(editor->lines().index(1, editor->grid().modelColumn(u"bz"_s)));
        sd::test::pressKey(&editor->grid(), Qt::Key_Down);
        sd::test::pressKey(&editor->grid(), Qt::Key_Insert);
        EXPECT_EQ(editor->lines().rowCount(), 2);
      }
    };
    expectShownOnly("opened");
    form.nextButton()->click();
    expectShownOnly("next");
    form.previousButton()->click();
    form.previousButton()->click();
    expectShownOnly("previous");
    EXPECT_FALSE(form.previousButton()->isEnabled());
  }
}

}  // namespace
}  // namespace sd::document::look_mode_test
