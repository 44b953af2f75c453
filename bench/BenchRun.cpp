/*
 * Sets up and tears down a benchmark run around the measuring code that the caller passes in. The
 * command line checks its whole-number options before the body gets them, and runOnAccountSet then
 * gives the body a new database and turns an exception into exit code 1. Messages raised meanwhile
 * are counted, so a run can be failed for them. The plain connection goes by one fixed name, which
 * the cleanup relies on to remove it.
 */
#include "bench/BenchRun.h"

#include <cstdio>
#include <exception>

#include "core/db/Connections.h"
#include "tests/support/TestServer.h"

namespace sd::bench {

using namespace Qt::StringLiterals;

namespace {

const QString kPlainConnection = u"bench-plain"_s;

// Once installed, this replaces Qt's own handler, so whatever is not dropped has to be printed
// here or it is lost.
void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

CommandLine::CommandLine(const QString& description, std::initializer_list<Count> counts,
                         const QList<QCommandLineOption>& more)
    : counts_(counts) {
  parser_.setApplicationDescription(description);
  parser_.addHelpOption();
  // Options are appended in the order of counts_, so in counts() one index finds both an option
  // and its range.
  for (const Count& c : counts_) {
    countOptions_ << QCommandLineOption(c.name, c.description, u"n"_s, QString::number(c.defaultValue));
  }
  parser_.addOptions(countOptions_ + more);
}

void CommandLine::process(const QCoreApplication& app) { parser_.process(app); }

bool CommandLine::counts(std::span<int> values) const {
  Q_ASSERT(values.size() == size_t(counts_.size()));
  bool allIn = true;
  QStringList takes;
  for (qsizetype i = 0; i < counts_.size(); ++i) {
    const Count& c = counts_.at(i);
    bool whole = false;
    // Text that is no whole number gives 0 and clears `whole`, so it is refused even where 0 is in
    // range.
    values[i] = parser_.value(countOptions_.at(i)).toInt(&whole);
    allIn = allIn && whole && values[i] >= c.low && values[i] <= c.high;
    takes << (i == 0 ? u"--%1 takes %2 to %3"_s : u"--%1 %2 to %3"_s).arg(c.name).arg(c.low).arg(c.high);
  }
  if (!allIn) std::fprintf(stderr, "%s\n", qPrintable(takes.join(u", "_s)));
  return allIn;
}

void useOffscreenPlatform() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(&dropOffscreenNotes);
}

class LoggedMessages::Log final : public ui::MessageService {
 public:
  explicit Log(bool answering) : answering(answering) {}
  void show(ui::MessageKind, const QString& title, const QString& text) override {
    std::fprintf(stderr, "message %s: %s\n", qPrintable(title), qPrintable(text));
    ++shown;
  }
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons, ui::Answer defaultAnswer) override {
    if (answering) {
      ++answered;
    } else {
      // An unanswered question counts as a shown message, so noneShown() then returns false
      // although the default answer is still given.
      show(ui::MessageKind::Question, title, text);
    }
    return defaultAnswer;
  }
  const bool answering;
  int shown = 0;
  int answered = 0;
};

LoggedMessages::LoggedMessages(bool answering) {
  auto log = std::make_unique<Log>(answering);
  // Taken before the move empties `log`; the pointer stays good until the destructor puts the
  // previous service back.
  log_ = log.get();
  previous_ = ui::installMessageService(std::move(log));
}

LoggedMessages::~LoggedMessages() { ui::installMessageService(std::move(previous_)); }

bool LoggedMessages::noneShown() const {
  if (log_->shown > 0) std::fprintf(stderr, "%d message(s) shown during the run\n", log_->shown);
  return log_->shown == 0;
}

int LoggedMessages::answered() const { return log_->answered; }

QSqlDatabase openPlainConnection(const QString& database) {
  return db::Connection::open(kPlainConnection, test::serverParams(database)).database();
}

int runOnAccountSet(const QString& hint, const std::function<int(const QString& database)>& body) {
  const QString database = test::uniqueDatabaseName(hint);
  test::createFromTemplate(database);
  int rc = 0;
  try {
    db::openConnection(db::ConnectionRole::AccountSet, test::serverParams(database));
    rc = body(database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    rc = 1;
  }
  // Both connections are closed before the drop, since PostgreSQL refuses to drop a database that
  // still has sessions.
  db::Connection::remove(kPlainConnection);
  db::closeConnection(db::ConnectionRole::AccountSet);
  // Kept for a look at its plans afterwards when asked (the benchmarks run
  // against a server of the caller's own then, not the script's).
  if (qEnvironmentVariableIsSet("STOCKDESK_BENCH_KEEP_DATABASE")) {
    std::fprintf(stderr, "kept database %s\n", qPrintable(database));
  } else {
    test::dropTestDatabase(database);
  }
  return rc;
}

}  // namespace sd::bench
