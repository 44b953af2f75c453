#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <functional>

#include "core/data/RecordSet.h"
#include "core/dictionary/FieldDescription.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace sd::dictionary {

// A box's text as it is stored: an empty box gives an empty text, not NULL.
QString storedText(const QString& text);

// The boxes of a list of field descriptions, built into a form's grid:
// `columns` label/box pairs a row from cell `first` on, with no columns
// each label above its box, or with kOneLine every box on one line, left to
// right under its caption (grid rows 0 and 1); the fields of a group go into a frame of their
// own (groups()) that the form places. It loads a row, empties the boxes,
// gives the values to store and runs the basic checks (required, number and
// bounds, an item of the list, a picked entry or person that exists).
class FieldForm : public QObject {
  Q_OBJECT
 public:
  static constexpr int kOneLine = -1;
  FieldForm(QList<FieldDescription> fields, QWidget* form, QGridLayout* grid, int columns = 0, int first = 0);

  // The frames of the groups, in the order of their first fields.
  const QList<QGroupBox*>& groups() const { return groups_; }

  // Shows and hides the boxes by their switches; the form calls this each
  // time it is shown. A box kept hidden stays hidden whatever its switch.
  void applySwitches();
  // Keeps the boxes of `columns` (with their captions and buttons) hidden,
  // or lets their switches show them again: what a view of the form or the
  // operator's rights leave out. Set before or after the form is shown, it
  // holds through every later show. A box kept hidden is neither checked
  // nor stored, so the stored value stays as it is.
  void keepHidden(const QStringList& columns, bool hidden = true);
  bool isKeptHidden(const QString& column) const { return keptHidden_.contains(column); }
  // Reads the dictionary items of the drop-downs again, keeping their texts.
  // A list that cannot be read throws on; `failure`, when given, then holds
  // that list's own message (empty where it has none).
  void reloadItems(QString* failure = nullptr);
  // Its halves: the items the drop-downs among `fields` read from their
  // statements, by column (throws as reloadItems does), and putting read
  // items into the drop-downs after their fixed ones, keeping their texts.
  // `read`, when given, keeps what each statement gave, so that the boxes
  // of several forms loaded together read a list once.
  static QMap<QString, QStringList> readItems(const QList<FieldDescription>& fields, QString* failure = nullptr,
                                              QHash<QString, QStringList>* read = nullptr);
  void setItems(const QMap<QString, QStringList>& read);
  // The typed boxes take no more characters than their columns of `table`
  // hold; the form calls this before it loads a row.
  void limitTexts(const QString& table);

  void load(const data::RecordSet& rows, int row);
  // The number boxes of `columns` whose value in the row is NULL show 0 in
  // their format, where load() leaves them empty.
  void showNullNumbersAsZero(const data::RecordSet& rows, int row, const QStringList& columns);
  void clear();
  // Lets the operator type and choose in the boxes, or only read them (the
  // looked-up names stay read-only either way).
  void setEditable(bool editable);
  // The values by column of the boxes shown (a Pick or Person: code and
  // name; an empty box as "" or NULL, an unticked date as NULL, a number as
  // a double).
  QVariantMap values() const;
  // The first refusal in the order of the fields: shows its message, puts
  // the focus into its box and answers false. Once a shown box has passed
  // its own checks, `afterBox` (when given) is asked with its column and may
  // refuse in its place, having said why. May throw db::DbError.
  bool check(const std::function<bool(const QString& column)>& afterBox = {});

  // The box of a column (a Date: its date box; a Pick: its name box, also
  // under the name column; a Person: its code box, its name box under the
  // name column); the tick of a Date; the "▼" of a Pick, Person or Combo.
  QWidget* box(const QString& column) const { return boxes_.value(column); }
  QWidget* tick(const QString& column) const { return ticks_.value(column); }
  QWidget* pickButton(const QString& column) const { return buttons_.value(column); }
  QLabel* label(const QString& column) const { return labels_.value(column); }
  // The captions of the boxes that are not required (labels and check boxes)
  // turn blue; the required ones stay red.
  void colourOptionalCaptions();
  // Gives the read-only boxes of picked names an aqua background.
  void colourPickedNames();
  // Releases the pickers used; the form calls this when it closes.
  void releasePickers();

 Q_SIGNALS:
  // Enter in a one-line box.
  void enterPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build(const FieldDescription& f, QWidget* parent);
  void choose(const FieldDescription& f);
  void lookUp(const FieldDescription& f);
  void use(void (*release)());
  bool refuse(const QString& message, QWidget* box);
  bool isShown(const FieldDescription& f) const { return f.isShown() && !keptHidden_.contains(f.column); }

  QList<FieldDescription> fields_;
  QSet<QString> keptHidden_;
  QMap<QString, QWidget*> boxes_;
  QMap<QString, QWidget*> ticks_;
  QMap<QString, QWidget*> buttons_;
  QMap<QString, QLabel*> labels_;
  QMap<QString, QList<QWidget*>> cells_;
  QMap<QString, QString> codes_;
  QList<QGroupBox*> groups_;
  QList<void (*)()> used_;
};

}  // namespace sd::dictionary
