#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace sd::server {

// Splits the output of a program into lines as it arrives, in one pass:
// each byte is looked at once, a line that lies whole in one piece is
// handed on where it lies, and only the start of a line that goes on in
// the next piece is kept, so that what is held at any time is at most one
// line, however long the output. Lines are handed on without their line
// end; what `line` throws goes on to the caller of add().
class OutputLines {
 public:
  explicit OutputLines(std::function<void(QByteArrayView)> line) : line_(std::move(line)) {}

  void add(QByteArrayView piece);
  // After the last piece: hands on a last line that has no line end.
  void finish();

 private:
  void handOnKept();

  std::function<void(QByteArrayView)> line_;
  QByteArray kept_;
};

}  // namespace sd::server
