#pragma once

#include <QComboBox>

namespace sd::dictionary {

// An editable drop-down of a few fixed values ("Y", "N") that turns typed
// letters into upper case and, when they name an item, opens its list on
// that item, so that Enter in the list or Tab takes what was typed. The text
// may still be anything typed; the form checks it against the items.
class FlagBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FlagBox(const QStringList& items, QWidget* parent = nullptr);

  // Whether the text is one of the items.
  bool holdsItem() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followText(const QString& text);
};

}  // namespace sd::dictionary
