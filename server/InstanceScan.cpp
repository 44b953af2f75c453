/*
 * Brings up instances that are down and collects what can be learned about each one. For every
 * instance scanInstances first calls startInstanceWhenDown for the port, then has pg_isready try
 * that port, and only after an answer reads the server program's version through
 * describeServerVersion. A program that fails leaves a note in the row and the scan goes on.
 * External programs go through run, which blocks the caller until they end or time out.
 */
#include "server/InstanceScan.h"

#include <QProcess>
#include <QRegularExpression>

#include "core/platform/LocalEngine.h"

namespace sd::server {
namespace {

// Runs a program and yields its output; nothing when it failed, with what
// it said (or why it did not run) in `failure` when given.
std::optional<QString> run(const QString& program, const QStringList& args, int timeoutMs,
                           QString* failure = nullptr) {
  if (program.isEmpty()) {
    if (failure) *failure = QStringLiteral("没有找到PostgreSQL数据库程序");
    return std::nullopt;
  }
  QProcess p;
  // Error output is merged with normal output, so `failure` also holds the error messages that
  // startFailureReason searches.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(5000) || !p.waitForFinished(timeoutMs)) {
    // The state must be read before the kill: a process that is not running gets Qt's own error
    // text, one still running has used up its time. startInstanceWhenDown compares against this
    // exact word, so change both together.
    if (failure) *failure = p.state() == QProcess::NotRunning ? p.errorString() : QStringLiteral("超时");
    p.kill();
    // Gives the killed process a moment to end before `p` is destroyed.
    p.waitForFinished(1000);
    return std::nullopt;
  }
  const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (failure) *failure = output;
    return std::nullopt;
  }
  return output;
}

}  // namespace

// The first entry found in the text wins, so order matters: output with both "does not exist" and
// "No such file" is reported as a missing instance. Unknown output still gets a general sentence;
// the result is never empty, and callers take a non-empty problem to mean that the start failed.
QString startFailureReason(const QString& toolOutput) {
  const struct {
    const char* says;
    const char* reason;
  } known[] = {
      {"as the cluster owner", "权限不够,要以实例的所有者或root运行本工具"},
      {"does not exist", "这个实例已经不存在"},
      {"Permission denied", "没有读写实例文件的权限"},
      {"Address already in use", "端口号已被其它程序占用"},
      {"No space left on device", "磁盘空间不足"},
      {"timed out", "启动超时"},
      {"No such file", "没有找到启动实例的程序"},
  };
  for (const auto& k : known) {
    if (toolOutput.contains(QLatin1String(k.says), Qt::CaseInsensitive)) return QString::fromUtf8(k.reason);
  }
  return QStringLiteral("启动实例的程序报告了错误");
}

int startInstanceWhenDown(const startup::LocalInstance& instance, QString* problem, QString* tool) {
  if (instance.privateEngine) {
    platform::LocalEngine engine =
        instance.engineFolder.isEmpty() ? platform::LocalEngine() : platform::LocalEngine(instance.engineFolder);
    try {
      // Only a stopped engine is started; in any other state it is left as it is. An exception
      // from either call ends up in `problem` instead of reaching the caller.
      if (engine.state() == platform::LocalEngine::State::Stopped) engine.ensureRunning();
    } catch (const std::exception& e) {
      // Its first line in the list, the whole of it below.
      const QString said = QString::fromUtf8(e.what());
      if (problem) *problem = said.section(QLatin1Char('\n'), 0, 0);
      // A message of one line is already whole in `problem`, so `tool` stays untouched.
      if (tool && said.contains(QLatin1Char('\n'))) *tool = said;
    }
    // Read after the start attempt, since the port may have changed; the listed port serves when
    // the engine has none.
    return engine.port() > 0 ? engine.port() : instance.port;
  }
  // pg_ctlcluster needs the version to name a cluster, so one without a version is not started and
  // just keeps its listed port.
  if (!instance.online && !instance.version.isEmpty()) {
    const QString program = QStringLiteral("pg_ctlcluster");
    QString failure;
    if (!run(program, {instance.version, instance.cluster, QStringLiteral("start")}, 60000, &failure)) {
      // The time-out word comes from run, not from the program, so it is handled before the table
      // of known messages.
      if (problem) {
        *problem = failure == QStringLiteral("超时") ? QStringLiteral("启动超时") : startFailureReason(failure);
      }
      if (tool) *tool = failure;
    }
  }
  return instance.port;
}

namespace {

QString serverProgram(const startup::LocalInstance& instance) {
  if (instance.privateEngine || instance.version.isEmpty()) {
    return platform::LocalEngine::serverProgram(QStringLiteral("postgres"));
  }
  return QStringLiteral("/usr/lib/postgresql/%1/bin/postgres").arg(instance.version);
}

}  // namespace

bool describeServerVersion(const QString& versionOutput, EngineKind kind, InstanceRow& row) {
  // For "postgres (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)" group 1 is "15.18", group 2 "15"
  // and group 4 the rest from the space on. A suffix stays with the release: "16beta1" gives
  // "16beta1" and "16". Without a match the row is not changed.
  static const QRegularExpression line(QStringLiteral("^postgres \\(PostgreSQL\\) ((\\d+)(\\.\\d+)?\\S*)(.*)$"));
  const QRegularExpressionMatch m = line.match(versionOutput.trimmed());
  if (!m.hasMatch()) return false;
  row.sjkglxt = (QStringLiteral("PostgreSQL ") + m.captured(1) + m.captured(4)).trimmed();
  row.bdmc = m.captured(1);
  row.bbmc = QStringLiteral("PostgreSQL ") + m.captured(2);
  if (kind == EngineKind::OnlyThisComputer) row.bbmc += QStringLiteral("(本机私有实例)");
  if (kind == EngineKind::Office) row.bbmc += QStringLiteral("(办公室共用实例)");
  return true;
}

QList<InstanceRow> scanInstances(const QList<startup::LocalInstance>& instances) {
  QList<InstanceRow> rows;
  // Taken by copy, so the port stored below does not alter the caller's list.
  for (startup::LocalInstance instance : instances) {
    InstanceRow row;
    row.fwq = instance.name;
    QString notStarted;
    instance.port = startInstanceWhenDown(instance, &notStarted, &row.tool);
    if (!notStarted.isEmpty()) row.bz += QStringLiteral("启动不成功:") + notStarted + QLatin1Char(' ');
    if (instance.port > 0) {
      row.dkh = QString::number(instance.port);
    } else {
      row.bz += QStringLiteral("无端口号 ");
    }
    // Without a port pg_isready is not run at all. It gives up after 5 seconds by itself, within
    // the 10 allowed here. Because of -q a success yields an empty string, so has_value decides,
    // not the text.
    const bool answered =
        instance.port > 0 && run(platform::LocalEngine::serverProgram(QStringLiteral("pg_isready")),
                                 {QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("-p"), row.dkh, QStringLiteral("-t"), QStringLiteral("5")},
                                 10000)
                                 .has_value();
    row.answered = answered;
    if (!answered) {
      row.bz += QStringLiteral("连接不成功 ");
    } else {
      // Asks the program file rather than the running server, so no login is needed.
      const std::optional<QString> version = run(serverProgram(instance), {QStringLiteral("-V")}, 10000);
      const bool office =
          instance.privateEngine && (instance.engineFolder.isEmpty() ? platform::LocalEngine()
                                                                     : platform::LocalEngine(instance.engineFolder))
                                        .acceptsOtherComputers();
      const EngineKind kind = !instance.privateEngine ? EngineKind::System
                              : office                ? EngineKind::Office
                                                      : EngineKind::OnlyThisComputer;
      if (!version || !describeServerVersion(*version, kind, row)) {
        row.bz += QStringLiteral("查询数据库管理系统不成功 ");
      }
    }
    rows.append(row);
  }
  return rows;
}

}  // namespace sd::server
