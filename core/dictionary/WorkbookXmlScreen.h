#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "core/dictionary/WorkbookReader.h"

namespace sd::dictionary {

// Watches the bytes of an XML part of a workbook as they come, before an XML
// reader sees them, for a token no workbook has: a text between two tags (a
// CDATA section included) longer than a cell may be, one token of markup (a
// tag with its attributes, a comment, a processing instruction) as long, or a
// document type declaration (which could declare entities that grow a text
// as it is read). An XML reader gathers each token whole in memory however
// long it is; this looks at the bytes alone, in constant memory.
class WorkbookXmlScreen {
 public:
  enum class Verdict {
    Fine,
    CellTooLong,  // a text within the part's root element
    TooLarge,     // markup, or text outside the root element
    Declaration,  // <!DOCTYPE ...> and the like
  };

  // The most bytes a token may take: a cell's characters take up to ten
  // bytes each (a character reference such as "&#x10FFFF;").
  static constexpr qint64 kMaxTokenBytes = qint64(kMaxCellCharacters) * 10;

  // The next bytes of the part; the first verdict other than Fine stays.
  Verdict feed(const char* data, qint64 size);

 private:
  enum class State { Text, Open, Tag, Quoted, Comment, CData, Instruction };

  // Ends the current token of markup; the text after it begins.
  void endMarkup();

  State state_ = State::Text;
  Verdict verdict_ = Verdict::Fine;
  qint64 tokenBytes_ = 0;  // bytes of the current token so far
  int depth_ = 0;     // elements open
  QByteArray opening_;  // the bytes after "<" while they may still begin "!--" or "![CDATA["
  bool endTag_ = false;
  char quote_ = 0;
  char last_ = 0;      // the last byte of the tag that is no space, or of the section
  char beforeLast_ = 0;
};

}  // namespace sd::dictionary
