#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <tuple>

#include "core/ui/Messages.h"

namespace sd::bench {

// A whole-number option of a benchmark: "--name n", its help text, its
// default and the values it takes.
struct Count {
  QString name;
  QString description;
  int defaultValue;
  int low;
  int high;
};

// A benchmark's command line: --help, its counts and any further options.
class CommandLine {
 public:
  CommandLine(const QString& description, std::initializer_list<Count> counts,
              const QList<QCommandLineOption>& more = {});

  // Reads the program's arguments; --help prints the options and ends the
  // program.
  void process(const QCoreApplication& app);
  // Reads the counts into `values`, in order. False, after saying on the
  // error stream what each takes ("--goods takes 1000 to 2000000, --runs 1
  // to 50"), when one is not a whole number within its range.
  bool counts(std::span<int> values) const;
  const QCommandLineParser& parser() const { return parser_; }

  // Reads the arguments and runs `body` with the counts; 2 when one is out
  // of its range.
  template <typename... Ints>
  int run(const QCoreApplication& app, int (*body)(Ints...)) {
    process(app);
    std::array<int, sizeof...(Ints)> values{};
    if (!counts(values)) return 2;
    return std::apply(body, values);
  }

 private:
  QCommandLineParser parser_;
  QList<Count> counts_;
  QList<QCommandLineOption> countOptions_;
};

// Windows go to the offscreen platform, whose note for every dialog that it
// cannot pass size hints on is left out of the log; other log messages go
// out as usual. Called before the application object is made.
void useOffscreenPlatform();

// While it lives, messages go to the error stream, counted, instead of boxes
// that nobody would close; the service it replaced comes back when it goes.
// With `answering`, questions take their default answer without a word and
// are counted apart (the operator's usual "yes" to a window's question).
class LoggedMessages {
 public:
  explicit LoggedMessages(bool answering = false);
  ~LoggedMessages();
  LoggedMessages(const LoggedMessages&) = delete;
  LoggedMessages& operator=(const LoggedMessages&) = delete;

  // Whether no message came; otherwise says on the error stream how many did.
  bool noneShown() const;
  // The questions answered while `answering`.
  int answered() const;

 private:
  class Log;
  const Log* log_;  // owned by the message service while installed
  std::unique_ptr<ui::MessageService> previous_;
};

// A second connection to the database, for the plain way of reading the same
// rows; runOnAccountSet closes it.
QSqlDatabase openPlainConnection(const QString& database);

// Makes a database from the test template named after `hint`, opens it as
// the account set and runs `body` on it; then closes the account set and the
// plain connection and drops the database (keeps it, and says so, with
// STOCKDESK_BENCH_KEEP_DATABASE set). Returns what `body` returned, or 1
// when it threw, after saying why on the error stream.
int runOnAccountSet(const QString& hint, const std::function<int(const QString& database)>& body);

}  // namespace sd::bench
