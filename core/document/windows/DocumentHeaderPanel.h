#pragma once

#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/document/EntrySettings.h"
#include "core/document/windows/DocumentDescriptor.h"

class QComboBox;
class QDateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sd::document {

// The header boxes of a document entry form, built from the descriptor's
// header boxes by their roles, `headerPairs` label/box pairs a row, the
// payment-group boxes in a frame of their own ("付款管理") with the notice on
// the voucher the audit writes.
//
// It fills the handler's name from the code, the partner's boxes, contacts
// and trade terms from the partner code (on leaving the box or through the
// partner picker), the contact's boxes from the contact chosen, a tree-picked
// box and the code kept beside it from its picker, loads a
// stored header, empties the boxes for a new document, gives the values to
// store and runs the header's checks of a save.
class DocumentHeaderPanel : public QWidget {
  Q_OBJECT
 public:
  DocumentHeaderPanel(const DocumentDescriptor& descriptor, QWidget* parent = nullptr);
  // Ends the watches of its boxes before they go with it.
  ~DocumentHeaderPanel() override;

  // The box of a column (the contact combo under its name column), its
  // caption and its "▼"; null when there is none.
  QWidget* box(const QString& column) const { return boxes_.value(column.toLower()); }
  QLineEdit* lineBox(const QString& column) const;
  QComboBox* comboBox(const QString& column) const;
  QLabel* label(const QString& column) const { return labels_.value(column.toLower()); }
  QPushButton* pickButton(const QString& column) const { return buttons_.value(column.toLower()); }
  // The tick of a dated box (the first one's without a column).
  QCheckBox* dueDateTick(const QString& column = {}) const;
  // The payment group; null for a kind without one. The form places it.
  QGroupBox* paymentGroup() const { return payment_; }
  QLabel* paymentNotice() const { return notice_; }
  // The box of a role's first header box.
  QWidget* roleBox(HeaderRole role) const;

  // Reads the items of the drop-downs: the warehouses always, the others
  // with `all`. Answers the message of the list that failed, or nothing.
  QString loadLists(bool all);

  // The captions of the required boxes in red, the others blue, the payment
  // group and its notice by the settings; with `defaults` the proposed
  // values go into their boxes (a handler's name and a partner's boxes
  // looked up). Throws db::DbError.
  void applySettings(const EntrySettings& settings, bool defaults);
  // Empties every box for a new document: the dates today, the due date
  // unticked.
  void clear();
  // Shows a stored header row; with `contacts` the partner's contacts are
  // listed. Throws db::DbError.
  void load(const QVariantMap& header, bool contacts);
  void setEditable(bool editable);

  // The partner code was confirmed: the partner's boxes, contacts, tax rate,
  // settlement method and currency from the partner, or the settings'
  // values when there is no such partner (pickers of source documents call
  // it after they fill the code).
  void partnerConfirmed();
  // The handler code was left: its name looked up.
  void handlerConfirmed();
  // Lists the contacts of the partner in the code box.
  void reloadContacts();

  // The save's checks of the header in their order (the required boxes and
  // the lines a header value refuses, the kind's leading checks, the
  // handler, the deposit, the payment group, the warehouses, the partner,
  // the contact, the tax rate, the drop-downs in the settings' order, the
  // boxes always required and a typed total, then the kind's own checks);
  // a refusal shows its message, puts the focus into its box and answers
  // false. Refreshes the looked-up boxes as it goes. Throws db::DbError.
  bool check(const EntrySettings& settings);
  // The values to store by column, as check() left them.
  QVariantMap values() const;
  // Commits a date being typed.
  void commitDates();

  QString number() const;
  void setNumber(const QString& number);
  // A kept box (its name column) and the code kept beside it.
  void setKept(const QString& column, const QString& code, const QString& name);
  QString kept(const QString& column) const;
  QString text(const QString& column) const;
  bool paymentShown() const;
  // The paid-now amount (0 when empty or when the payment group is hidden).
  double paidNow() const;
  // The deposit asked (0 when empty or when the kind has none).
  double deposit() const;

  // Whether the document has lines now, for the boxes shown by it; the form
  // sets it and calls refreshShown() as its lines change.
  void setHasLines(std::function<bool()> hasLines);
  // Shows the boxes whose condition holds now and hides the others.
  void refreshShown();
  // Whether a box is in use and its condition holds now.
  bool shownNow(const HeaderBox& b) const;
  // The total typed while the document has no lines: nothing when there is
  // no such box, it is hidden or the document has lines, 0 when it is empty
  // or not a number.
  std::optional<double> typedTotal() const;

  // The form the pickers of boxes naming a document write into.
  void setTarget(DocumentTarget* form) { target_ = form; }
  // The "▼" of a box naming a document: its picker over the form.
  void pickNumber(const HeaderBox& b);

  // Frees the pickers the panel used; the form calls this when it closes.
  void releasePickers();

 private:
  // The watches that look a handler or partner up when its box is left.
  QList<QPointer<QObject>> leaveWatches_;
  bool linesNow() const;
  QWidget* build(const HeaderBox& b, QWidget* parent);
  QPushButton* pickButtonFor(const HeaderBox& b, QWidget* parent);
  void setItems(QComboBox* combo, const QString& sql);
  void placeHint(const HeaderBox& b, class QGridLayout* grid, int& at, int pairs);
  void choosePerson();
  void choosePartner();
  void chooseTreeEntry(const HeaderBox& b);
  void setTreeEntry(const HeaderBox& b, const QString& code, const QString& name);
  void chooseInto(bool (*pick)(QComboBox&), QComboBox* combo);
  void contactChanged();
  void fillPartner(const QVariantMap& partner);
  void fillTerms(const QVariantMap& partner);
  QString settingOf(SettingKind kind) const;
  void setCaptionRequired(HeaderRole role, bool required);
  bool refuse(const QString& message, QWidget* box);
  bool checkRequired(const EntrySettings& settings);
  bool checkHandler();
  bool checkPayment();
  bool checkWarehouses();
  bool checkDeposit();
  bool checkLinesRefused();
  bool checkOwn(const QList<HeaderCheck>& checks);
  QList<const HeaderBox*> listedInSettingsOrder() const;
  bool checkPartner();
  bool checkContact();
  bool checkTaxRate();
  bool checkAlwaysRequired();
  bool checkTypedTotal();
  bool checkListed(const HeaderBox& b);

  const DocumentDescriptor& d_;
  QMap<QString, QWidget*> boxes_;
  QMap<QString, QLabel*> labels_;
  QMap<QString, QPushButton*> buttons_;
  QMap<QString, QList<QWidget*>> cells_;
  QMap<QString, QCheckBox*> dueTicks_;
  QGroupBox* payment_ = nullptr;
  QLabel* notice_ = nullptr;
  bool paymentShown_ = false;
  // Warehouse codes resolved at save, values of the partner kept without a
  // box and the codes of tree-picked boxes, by column.
  QVariantMap resolved_;
  QString contactName_;
  QString contactId_;
  QList<void (*)()> used_;
  QList<void (*)()> numberPicksUsed_;
  DocumentTarget* target_ = nullptr;
  std::function<bool()> hasLines_;
};

// The contact box lists a partner's contacts as "name【id】", each item
// holding the contact's id (a number) and name as its data: the text is
// only shown, never taken apart, so a name holding "【…】" stays a name.
inline constexpr int kContactIdRole = Qt::UserRole;
inline constexpr int kContactNameRole = Qt::UserRole + 1;

}  // namespace sd::document
