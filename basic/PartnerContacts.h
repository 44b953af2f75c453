#pragma once

#include "core/dictionary/RecordPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace sd::basic {

// The contacts tab of the partner entry form: the partner's contacts held in
// memory (the shared page of side rows), written with the partner. "保存&S"
// checks the name (not empty, no "【" or "】", which the documents use to
// frame a contact's code) and the sex (one of the list).
class PartnerContacts : public dictionary::RecordPage {
  Q_OBJECT
 public:
  explicit PartnerContacts(QWidget* parent = nullptr);

  QLineEdit* nameBox() const;
  QComboBox* sexBox() const;
  QPlainTextEdit* remarkBox() const;

 protected:
  bool checkRow() override;
};

}  // namespace sd::basic
