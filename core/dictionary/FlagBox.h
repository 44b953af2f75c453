#pragma once

#include <QComboBox>

namespace sd::dictionary {

// An editable drop-down of a few fixed values ("Y", "N") that turns typed
// letters into upper case and opens its list when the operator types. The
// text may still be anything typed; the form checks it against the items.
class FlagBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FlagBox(const QStringList& items, QWidget* parent = nullptr);

  // Whether the text is one of the items.
  bool holdsItem() const;
};

}  // namespace sd::dictionary
