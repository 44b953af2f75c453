#pragma once

#include <QMap>
#include <QObject>
#include <QVariantMap>

#include "core/data/RecordSet.h"
#include "core/dictionary/FieldDescription.h"

class QGridLayout;
class QWidget;

namespace sd::dictionary {

// A box's text as it is stored: an empty box gives an empty text, not NULL.
QString storedText(const QString& text);

// The boxes of a list of field descriptions, built into a form's grid:
// `columns` label/box pairs a row from cell `first` on, or with no columns
// each label above its box. It loads a row, empties the boxes, gives the
// values to store and runs the basic checks (required, number and bounds, a
// picked entry that still exists).
class FieldForm : public QObject {
  Q_OBJECT
 public:
  FieldForm(QList<FieldDescription> fields, QWidget* form, QGridLayout* grid, int columns = 0, int first = 0);

  void load(const data::RecordSet& rows, int row);
  void clear();
  // The values by column (a Pick: code and name; an empty box as "" or
  // NULL, an unticked date as NULL, a number as a double).
  QVariantMap values() const;
  // The first refusal in the order of the fields: shows its message, puts
  // the focus into its box and answers false. May throw db::DbError.
  bool check() const;

  // The box of a column (a Date: its date box; a Pick: its name box).
  QWidget* box(const QString& column) const { return boxes_.value(column); }
  QWidget* tick(const QString& column) const { return ticks_.value(column); }
  // Releases the pickers used; the form calls this when it closes.
  void releasePickers();

 Q_SIGNALS:
  // Enter in a one-line box.
  void enterPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build(const FieldDescription& f, QWidget* form);
  void choose(const FieldDescription& f);

  QList<FieldDescription> fields_;
  QMap<QString, QWidget*> boxes_;
  QMap<QString, QWidget*> ticks_;
  QMap<QString, QString> codes_;
  QList<void (*)()> used_;
};

}  // namespace sd::dictionary
