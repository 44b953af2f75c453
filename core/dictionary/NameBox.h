#pragma once

#include <QLineEdit>
#include <QList>
#include <functional>

#include "core/data/RecordSet.h"
#include "core/dictionary/DictionaryDescriptor.h"

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

// The name box of a dictionary entry form with its suggestion list: a
// hidden one-column grid under the box (titled with the name label) that F1
// fills with up to five names containing the typed text and F2 hides. The
// list shows whole, every column and row, over the form's edge if need be.
//
// Keys in the box: while the list is shown, Enter takes the list's current
// name and Up and Down move in the list; while it is hidden Enter emits
// enterPressed (the form saves). Escape is left to the form, which closes.
// In the list, Enter or a double click copies the name into the box and
// hides the list. The list hides when the box loses the focus to anything
// but the list.
class NameBox : public QLineEdit {
  Q_OBJECT
 public:
  // The list belongs to `form` and floats over it.
  NameBox(const DictionaryDescriptor& descriptor, QWidget* form);

  void fillSuggestions();  // F1
  void hideSuggestions();  // F2
  bool suggestionsShown() const;
  // Copies the list's current name into the box and hides the list.
  void takeSuggestion();

  // The list, built when it is first needed or asked for.
  grid::DataGrid& suggestionList();
  // Arranges the list (its name and columns) once it is built: at once when
  // it is built already.
  void arrangeList(std::function<void(grid::DataGrid&)> arrange);
  data::RecordSet& suggestions() { return suggestions_; }

 Q_SIGNALS:
  void enterPressed();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeList();

  const DictionaryDescriptor& d_;
  QWidget* form_;
  data::RecordSet suggestions_;
  grid::DataGrid* list_ = nullptr;
  QList<std::function<void(grid::DataGrid&)>> arrangements_;
};

}  // namespace sd::dictionary
