#pragma once

#include <QString>
#include <stdexcept>

namespace sd::dictionary {

// A hook's refusal of a write it takes part in (a save or a delete): thrown
// inside the writing transaction, it rolls the transaction back, and only
// then does the writer show the text, so no message waits for the operator
// while locks are held.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

  const QString& text() const { return text_; }

 private:
  QString text_;
};

}  // namespace sd::dictionary
