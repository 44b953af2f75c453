#pragma once

#include <QString>
#include <stdexcept>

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
  // The lines of the form's first line set (a kind's only one).
  virtual LineTarget& lineTarget() = 0;
  // How many line sets the form has (1 for a kind's only one).
  virtual int lineSetCount() const { return 1; }
  // The lines of line set `set` (0 the first); a picker opened for a set
  // appends to that set. A form of one line set has only set 0.
  virtual LineTarget& lineTargetOf(int set) {
    if (set != 0) throw std::out_of_range("the form has one line set");
    return lineTarget();
  }
};

}  // namespace sd::document
