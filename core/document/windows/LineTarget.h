#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "core/document/LinePick.h"

namespace sd::document {

// An entry of the "其它信息&B" menu: its caption and what it does (a picker
// that appends lines to the form's lines). The lines a picker appends are
// posted when it closes, unless it posts them itself as it goes
// (appendLine). `release` frees the picker when the form closes.
// Lines naming documents: `intoLine` is what the ellipsis of the key cell
// runs, the same picker rewriting the current line with one document.
struct OtherPick {
  QString caption;
  std::function<void()> run;
  std::function<void()> release = {};
  bool postsOwnLines = false;
  std::function<void()> intoLine = {};
};

// What a picker sees of an entry form's goods lines: the pick context it is
// handed (the form's lines as its target, the settings' price source and
// discount rule, the header's warehouse and discount), the mode the lines
// take picks in, and the appending of checked lines.
class LineTarget {
 public:
  virtual ~LineTarget() = default;
  // What the goods picker and the line pickers append to these lines.
  virtual PickMode lineMode() const = 0;
  virtual PickContext pickContext(PickMode mode) const = 0;
  // Whether the lines show their discount (a picker lists it alike).
  virtual bool discountShown() const = 0;
  // Appends a line of these values by field and posts it through the lines'
  // checks; a refusal is shown and leaves the line in edit. Answers whether
  // the line was posted.
  virtual bool appendLine(const QVariantMap& values) = 0;
  // Rewrites the current line with these values and posts it the same way:
  // a line being added or changed is written over as it stands, a posted
  // one has its typed fields emptied first; lines without a current one
  // get the line appended.
  virtual bool replaceLine(const QVariantMap& values) = 0;
  // The lines a picker reads and takes back: how many there are, the value
  // of a field of line `row` (null for a field the lines lack), and the
  // lines after the first `count` removed, a line in edit among them too.
  virtual int lineCount() const = 0;
  virtual QVariant lineValue(int row, const QString& field) const = 0;
  virtual void keepFirstLines(int count) = 0;
  // The "其它信息&B" menu entries.
  virtual void setOtherPicks(const QList<OtherPick>& picks) = 0;
};

}  // namespace sd::document
