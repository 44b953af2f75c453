#include "server/OutputLines.h"

namespace sd::server {
namespace {

// The most memory a kept line keeps for the next once handed on.
constexpr qsizetype kKeptCapacity = 1 << 20;

}  // namespace

void OutputLines::add(QByteArrayView piece) {
  qsizetype start = 0;
  qsizetype end = piece.indexOf('\n');
  if (!kept_.isEmpty()) {
    if (end < 0) {
      kept_.append(piece);
      return;
    }
    kept_.append(piece.first(end));
    handOnKept();
    start = end + 1;
    end = piece.indexOf('\n', start);
  }
  for (; end >= 0; end = piece.indexOf('\n', start)) {
    line_(piece.sliced(start, end - start));
    start = end + 1;
  }
  kept_.append(piece.sliced(start));
}

void OutputLines::finish() {
  if (!kept_.isEmpty()) handOnKept();
}

void OutputLines::handOnKept() {
  line_(kept_);
  // A long line's memory goes back at once; a short one's serves the next.
  if (kept_.capacity() > kKeptCapacity) {
    kept_ = QByteArray();
  } else {
    kept_.clear();
  }
}

}  // namespace sd::server
