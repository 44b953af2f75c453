/*
 * Runs a state machine over the raw bytes of an XML part and stops at the first token that is too
 * long or declares a document type. State, token length and depth outlive each call of feed, so a
 * token, even an opening like "<![CDATA[", may be split between chunks. Text and quoted values are
 * skipped in bulk; other bytes are taken singly.
 */
#include "core/dictionary/WorkbookXmlScreen.h"

#include <algorithm>
#include <cstring>

namespace sd::dictionary {
namespace {

const QByteArray kCommentOpening = QByteArrayLiteral("!--");
const QByteArray kCDataOpening = QByteArrayLiteral("![CDATA[");

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void WorkbookXmlScreen::endMarkup() {
  state_ = State::Text;
  tokenBytes_ = 0;
}

WorkbookXmlScreen::Verdict WorkbookXmlScreen::feed(const char* data, qint64 size) {
  const char* p = data;
  const char* const end = data + size;
  while (verdict_ == Verdict::Fine && p < end) {
    // Texts and quoted values go by in one step to the byte that ends them.
    if (state_ == State::Text || state_ == State::Quoted) {
      const char stop = state_ == State::Text ? '<' : quote_;
      const char* found = static_cast<const char*>(std::memchr(p, stop, size_t(end - p)));
      // Added before the limit is checked, so a text spread over many chunks is still measured as
      // one token.
      tokenBytes_ += (found ? found : end) - p;
      if (tokenBytes_ > kMaxTokenBytes) {
        verdict_ = state_ == State::Text && depth_ > 0 ? Verdict::CellTooLong : Verdict::TooLarge;
        break;
      }
      if (!found) break;
      p = found + 1;
      if (state_ == State::Text) {
        state_ = State::Open;
        opening_.clear();
        tokenBytes_ = 1;
      } else {
        // The count runs on from the tag into its quoted values and back, so all attributes share
        // one limit. The value leaves last_ alone: in <a b="/"> it is still "=" at the ">", and
        // the element counts as open.
        ++tokenBytes_;
        state_ = State::Tag;
      }
      continue;
    }

    const char c = *p++;
    if (++tokenBytes_ > kMaxTokenBytes) {
      verdict_ = state_ == State::CData && depth_ > 0 ? Verdict::CellTooLong : Verdict::TooLarge;
      break;
    }
    switch (state_) {
      case State::Open:
        opening_ += c;
        // Cleared so that the bytes of the opening can't serve as the closing ones: "<!-->" leaves
        // the comment open.
        beforeLast_ = last_ = 0;
        if (opening_ == "?") {
          state_ = State::Instruction;
          break;
        }
        if (opening_ == kCommentOpening) {
          state_ = State::Comment;
          break;
        }
        if (opening_ == kCDataOpening) {
          state_ = State::CData;
          break;
        }
        // "!", "!-" and "![CD" may still become either opening, so more bytes are awaited; "!D"
        // fits neither and is refused below.
        if (kCommentOpening.startsWith(opening_) || kCDataOpening.startsWith(opening_)) break;
        if (opening_.startsWith('!')) {
          verdict_ = Verdict::Declaration;
          break;
        }
        // A start or end tag, whose first byte this is.
        state_ = State::Tag;
        endTag_ = c == '/';
        [[fallthrough]];
      case State::Tag:
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = State::Quoted;
        } else if (c == '>') {
          if (endTag_) {
            // An end tag without a start tag must not take the depth below 0, or later text within
            // an element would count as outside it.
            depth_ = std::max(0, depth_ - 1);
          } else if (last_ != '/') {
            ++depth_;
          }
          endMarkup();
        } else if (!isSpace(c)) {
          last_ = c;
        }
        break;
      case State::Comment:
      case State::CData:
      case State::Instruction: {
        const bool ends = c == '>' && (state_ == State::Instruction  ? last_ == '?'
                                       : state_ == State::Comment    ? last_ == '-' && beforeLast_ == '-'
                                                                     : last_ == ']' && beforeLast_ == ']');
        if (ends) {
          endMarkup();
        } else {
          beforeLast_ = last_;
          last_ = c;
        }
        break;
      }
      case State::Text:
      case State::Quoted: break;  // handled above
    }
  }
  return verdict_;
}

}  // namespace sd::dictionary
