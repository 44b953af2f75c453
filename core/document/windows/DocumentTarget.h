#pragma once

#include <QString>

namespace sd::document {

class LineTarget;

// What a picker of source documents writes into: the entry form being
// filled. It reads the form's partner, gives the form a partner as the
// operator would (the code confirmed, which fills the partner's boxes,
// contacts and trade terms), sets header boxes, and appends lines through
// the form's lines, whose checks post them.
class DocumentTarget {
 public:
  virtual ~DocumentTarget() = default;
  // The text of the partner code box.
  virtual QString partnerCode() const = 0;
  // Puts the code into the partner code box and confirms it.
  virtual void takePartner(const QString& code) = 0;
  // Sets the header box of a column: a text box's text, a drop-down's typed
  // text (the contact as "name【id】"). Nothing for a column the form lacks.
  virtual void setHeaderText(const QString& column, const QString& text) = 0;
  // The text of the warehouse box.
  virtual QString warehouseName() const = 0;
  virtual LineTarget& lineTarget() = 0;
};

}  // namespace sd::document
