#pragma once

#include <QString>

#include <initializer_list>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace sd::ui {

// How many names a drop-down of a form, a settings dialog or a filter shows
// at once when its list opens.
inline constexpr int kListRows = 20;

// A drop-down the operator may type into: its list shows kListRows names,
// and while he types it opens on the names that begin with his text, the
// name he typed whole or else the first one current, so that Enter and Tab
// take it (Tab then goes on as from the box); a text no name begins with
// opens no list and stays as typed. The list is as wide as the longest name
// it offers, however narrow the box.
void listOpensWhileTyping(QComboBox* combo);

// A box with what goes beside it (a "▼" button, a caption, a tick) on one
// row without spacing: buttons, captions and ticks keep their size and the
// other widgets share the rest, each text box keeping room for eight
// digits. The widgets move into the row.
QWidget* boxRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

// The button beside a box that opens its picker: "▼" (narrow, with the hint
// "选择") or a caption of its own ("多仓库"). It takes no focus, so Tab goes
// from box to box; a click, or the box's own keys, run it.
QPushButton* pickerButton(QWidget* parent, const QString& caption = {});

// A text box never gets narrower than `usual` (a code or name of eight
// digits unless said) with its frame and margins, however many boxes share
// its row.
void keepReadableWidth(QLineEdit* box, const QString& usual = {});

// The widest amount a firm's boxes show whole: nine digits in groups with
// two decimals.
inline constexpr char16_t kWidestAmount[] = u"000,000,000.00";

// Gives a box of a code column (…bh) room for a code of ten characters, and
// a box of a name column (…mc) room for a name of ten Chinese characters, in
// the box's own font; any other box is left as it is. The room is a minimum
// width: a layout may still make the box wider.
void fitUsualValue(QWidget* box, const QString& column);

}  // namespace sd::ui
