/*
 * Adds a contacts tab to the general master entry form and hooks the contacts into its steps. They
 * are loaded with the partner row, or emptied when a new partner is added, and both save paths
 * write them under the partner's code. The accessors find a box by its column and cast it to the
 * expected type, so a box of another type comes back as null.
 */
#include "basic/PartnerEntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "basic/PartnerContacts.h"
#include "basic/Partners.h"
#include "core/db/Connections.h"
#include "core/dictionary/FieldForm.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"

namespace sd::basic {

using namespace Qt::StringLiterals;
using dictionary::kAddMode;

namespace {

// The position is the slot number that slotCode() takes, so slot 0 is zrbh and slot 3 is ywybh;
// partnerEntry() numbers its salesperson boxes in the same order.
const QStringList kSlotCodes{u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s};

}  // namespace

PartnerEntryForm::PartnerEntryForm(QWidget* parent)
    : MasterEntryForm(partnersDescriptor(), partnerEntryDescriptor(), parent),
      tabs_(new QTabWidget(this)),
      contacts_(new PartnerContacts(this)) {
  tabs_->addTab(contacts_, u"  联系人  "_s);
  body()->addWidget(tabs_, 1);
  resize(760, 603);
}

QLineEdit* PartnerEntryForm::textBox(const QString& column) const {
  return qobject_cast<QLineEdit*>(fields()->box(column));
}
QComboBox* PartnerEntryForm::comboBox(const QString& column) const {
  return qobject_cast<QComboBox*>(fields()->box(column));
}
PartnerDateBox PartnerEntryForm::dateBox(const QString& column) const {
  return {qobject_cast<QCheckBox*>(fields()->tick(column)), qobject_cast<QDateEdit*>(fields()->box(column))};
}
QCheckBox* PartnerEntryForm::noPricesBox() const { return qobject_cast<QCheckBox*>(fields()->box(u"dr"_s)); }
QLineEdit* PartnerEntryForm::slotCode(int slot) const { return textBox(kSlotCodes.value(slot)); }
QGroupBox* PartnerEntryForm::staffGroup() const { return fields()->groups().value(0); }
QLabel* PartnerEntryForm::currencyLabel() const { return fields()->label(u"bbmc"_s); }

void PartnerEntryForm::showEvent(QShowEvent* e) {
  tabs_->setCurrentIndex(0);
  if (entryMode == kAddMode) {
    // An empty code is loaded for a new partner. If that fails, the dialog is closed through the
    // event queue, because it is still in the middle of being shown, and the base class never sees
    // the event.
    try {
      contacts_->load(db::accountSetConnection(), QString());
    } catch (const std::exception& error) {
      ui::databaseFailure(ui::kConnectionLost, error);
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
      return;
    }
  }
  MasterEntryForm::showEvent(e);
}

void PartnerEntryForm::loadRow(const data::RecordSet& rows, int row) {
  MasterEntryForm::loadRow(rows, row);
  contacts_->load(db::accountSetConnection(), codeBox()->text());
}

void PartnerEntryForm::clearBoxes() {
  MasterEntryForm::clearBoxes();
  contacts_->clear();
  tabs_->setCurrentIndex(0);
}

bool PartnerEntryForm::validate() {
  if (contacts_->isEditing()) return refuse(u"联系人没有保存!"_s, contacts_->nameBox());
  return MasterEntryForm::validate();
}

bool PartnerEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  // The code is read from values only after the base class has completed the row, since the
  // contacts are stored under it.
  if (!MasterEntryForm::completeNewRow(conn, values)) return false;
  contacts_->saveTo(conn, values.value(master().codeColumn).toString());
  return true;
}

bool PartnerEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  try {
    contacts_->saveTo(conn, values.value(master().codeColumn).toString());
  } catch (const db::DbError& e) {
    ui::failure(u"保存联系人时出现错误!"_s, e);
    return false;
  }
  return MasterEntryForm::completeChangedRow(conn, values);
}

}  // namespace sd::basic
