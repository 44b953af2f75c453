#include "core/platform/LocalEngine.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpServer>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/db/Log.h"
#include "core/platform/DataFolder.h"
#include "core/platform/HostInfo.h"
#include "core/platform/PasswordHash.h"
#include "core/platform/SecretFile.h"

namespace sd::platform {
namespace {

const QString kSuperuser = QStringLiteral("postgres");

bool runningAsRoot() { return ::geteuid() == 0; }

QString serverBinDir() {
  const QStringList versions =
      QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QString best;
  int bestVersion = -1;
  for (const QString& v : versions) {
    const int n = v.toInt();
    if (n > bestVersion && QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v))) {
      bestVersion = n;
      best = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
    }
  }
  return best;
}

// Runs a server program, as the postgres system user when we are root.
// Returns the exit code; the output goes into `output`.
int runTool(const QString& tool, const QStringList& args, QString* output, int timeoutMs) {
  QProcess p;
  QString program = serverBinDir() + QLatin1Char('/') + tool;
  QStringList arguments = args;
  if (runningAsRoot()) {
    arguments = QStringList{QStringLiteral("-u"), kSuperuser, QStringLiteral("--"), program} + args;
    program = QStringLiteral("runuser");
  }
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  if (!p.waitForStarted(10000)) {
    if (output) *output = p.errorString();
    return -1;
  }
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(2000);
    if (output) *output = QStringLiteral("timed out");
    return -1;
  }
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// True when nothing on this computer (another user's engine, any other
// program) holds `port` on `address`: 127.0.0.1, or every IPv4 address, which
// anything listening on any one of them holds.
bool portFree(int port, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost)) {
  if (port <= 0 || port > 65535) return false;
  QTcpServer probe;
  return probe.listen(address, static_cast<quint16>(port));
}

// A socket listening on a port, as /proc/net/tcp and /proc/net/tcp6 list it.
struct Listener {
  QString inode;
  uint uid = 0;
};

// The sockets of this computer that listen on `port`, on any of its
// addresses, as /proc/net/tcp and /proc/net/tcp6 list them; with `ipv4Only`
// only those of /proc/net/tcp.
QList<Listener> listenersOn(int port, bool ipv4Only = false) {
  QList<Listener> found;
  const QString hexPort = QStringLiteral("%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
  QStringList tables = {QStringLiteral("/proc/net/tcp")};
  if (!ipv4Only) tables << QStringLiteral("/proc/net/tcp6");
  for (const QString& table : tables) {
    QFile f(table);
    if (!f.open(QIODevice::ReadOnly)) continue;
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QStringList cols = QString::fromLatin1(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (cols.size() < 10 || cols[3] != QLatin1String("0A")) continue;
      const QString local = cols[1];
      if (local.section(QLatin1Char(':'), 1) != hexPort) continue;
      found.append({cols[9], cols[7].toUInt()});
    }
  }
  return found;
}

// Whether the process `pid` holds the socket `inode`.
bool processHolds(const QString& pid, const QString& inode) {
  const QByteArray link = "socket:[" + inode.toLatin1() + ']';
  const QString fdFolder = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
  for (const QString& fd : QDir(fdFolder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    char target[64];
    const ssize_t n = ::readlink(QFile::encodeName(fdFolder + QLatin1Char('/') + fd).constData(), target, sizeof target);
    if (n > 0 && QByteArray(target, int(n)) == link) return true;
  }
  return false;
}

// The process that holds the socket `inode`, by its open files; nothing
// when no process this user may look into holds it.
std::optional<QString> processOfSocket(const QString& inode) {
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    pid.toInt(&number);
    if (!number || !processHolds(pid, inode)) continue;
    QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
    const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    return QStringLiteral("程序“%1”(进程号%2)").arg(name, pid);
  }
  return std::nullopt;
}

// The process ss names as the listener on `port`, when ss is there and may
// say.
std::optional<QString> processBySs(int port) {
  QProcess ss;
  ss.start(QStringLiteral("ss"), {QStringLiteral("-H"), QStringLiteral("-ltnp"), QStringLiteral("sport = :%1").arg(port)});
  if (!ss.waitForStarted(2000) || !ss.waitForFinished(5000)) {
    ss.kill();
    ss.waitForFinished(1000);
    return std::nullopt;
  }
  static const QRegularExpression user(QStringLiteral("\\(\\(\"([^\"]*)\",pid=(\\d+)"));
  const QRegularExpressionMatch m = user.match(QString::fromLocal8Bit(ss.readAllStandardOutput()));
  if (!m.hasMatch()) return std::nullopt;
  return QStringLiteral("程序“%1”(进程号%2)").arg(m.captured(1), m.captured(2));
}

// The first of the hundred ports the engines of this computer look at:
// 55432, or STOCKDESK_ENGINE_FIRST_PORT where the test runs give each program
// starting engines a range of its own, so that programs run side by side
// never pick the same port. The first ninety are for the engines each user's
// client makes for one computer, the last ten for the office's engine, which
// the other computers know by its port: no engine of one computer ever takes
// one of those.
constexpr int kOwnPorts = 90;
constexpr int kOfficePorts = 10;

int firstPort() {
  bool ok = false;
  const int port = qEnvironmentVariableIntValue("STOCKDESK_ENGINE_FIRST_PORT", &ok);
  return ok && port > 1024 && port < 65000 ? port : 55432;
}

int firstOfficePort() { return firstPort() + kOwnPorts; }

bool inOfficeRange(int port) { return port >= firstOfficePort() && port < firstOfficePort() + kOfficePorts; }

// The folder of the engine root installs; the port file in it is readable
// by every user.
const QString kSystemEngineFolder = QStringLiteral("/var/lib/stockdesk/engine");

// Whether an engine of one computer must leave `port` alone: one of the
// office's ports, or the port of the engine root installed on this computer
// (the office's, usually), down or not.
bool keptForOffice(int port) {
  if (inOfficeRange(port)) return true;
  QFile f(kSystemEngineFolder + QStringLiteral("/port"));
  return f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).trimmed().toInt() == port;
}

// A free port for an engine of one computer: never one kept for the office.
int freePort() {
  const int first = firstPort();
  for (int port = first; port < first + kOwnPorts; ++port) {
    if (!keptForOffice(port) && portFree(port)) return port;
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) break;
    if (!keptForOffice(probe.serverPort())) return probe.serverPort();
  }
  throw std::runtime_error("这台电脑上没有可用的网络端口,本机数据库不能启动!");
}

// A free port for the office's engine: free on every IPv4 address.
int freeOfficePort() {
  for (int port = firstOfficePort(); port < firstOfficePort() + kOfficePorts; ++port) {
    if (portFree(port, QHostAddress(QHostAddress::AnyIPv4))) return port;
  }
  return 0;
}

// Whether the server running in `dataDir` listens on `port` on IPv4: its
// postmaster, by the process number its postmaster.pid gives, holds such a
// listening socket. The server starts when it could bind any one of its
// addresses, so with its IPv4 port held by another program (on 127.0.0.1 or
// on a network address) it may listen on IPv6 alone.
bool postmasterListens(const QString& dataDir, int port) {
  QFile pidFile(dataDir + QStringLiteral("/postmaster.pid"));
  if (!pidFile.open(QIODevice::ReadOnly)) return false;
  const QString pid = QString::fromLatin1(pidFile.readLine()).trimmed();
  if (pid.isEmpty()) return false;
  for (const Listener& l : listenersOn(port, true)) {
    if (processHolds(pid, l.inode)) return true;
  }
  return false;
}

std::function<void(int)>& startProbe() {
  static std::function<void(int)> probe;
  return probe;
}

std::runtime_error cannotWrite(const QString& path) {
  return std::runtime_error(
      QStringLiteral("不能写入文件“%1”!").arg(QDir::toNativeSeparators(path)).toStdString());
}

// True for a folder that holds nothing, hidden files included; a folder we
// cannot read may hold anything.
bool isEmptyFolder(const QFileInfo& folder) {
  return folder.isDir() && folder.isReadable() &&
         QDir(folder.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

void giveToSuperuser(const QString& path) {
  if (!runningAsRoot()) return;
  QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), kSuperuser + QLatin1Char(':') + kSuperuser, path});
}

}  // namespace

QString portHolder(int port) {
  const QList<Listener> listeners = listenersOn(port);
  for (const Listener& l : listeners) {
    if (const std::optional<QString> process = processOfSocket(l.inode)) return *process;
  }
  if (const std::optional<QString> process = processBySs(port)) return *process;
  for (const Listener& l : listeners) {
    if (const passwd* pw = ::getpwuid(l.uid)) {
      return QStringLiteral("用户%1的一个程序").arg(QString::fromLocal8Bit(pw->pw_name));
    }
  }
  return QStringLiteral("另一个程序");
}

LocalEngine::LocalEngine()
    : LocalEngine(runningAsRoot() ? kSystemEngineFolder : dataFolder() + QStringLiteral("/engine")) {}

LocalEngine::LocalEngine(const QString& folder) : folder_(folder) {}

bool LocalEngine::serverProgramsPresent() { return !serverBinDir().isEmpty(); }

QString LocalEngine::systemUser() { return kSuperuser; }

QString LocalEngine::serverProgram(const QString& tool) {
  const QString dir = serverBinDir();
  return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + tool;
}

QString LocalEngine::dataDir() const { return folder_ + QStringLiteral("/data"); }
QString LocalEngine::passwordFile() const { return folder_ + QStringLiteral("/superuser-password"); }
QString LocalEngine::portFile() const { return folder_ + QStringLiteral("/port"); }
QString LocalEngine::serverLog() const { return dataDir() + QStringLiteral("/server.log"); }

int LocalEngine::port() const {
  QFile f(portFile());
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

db::ConnectionParams LocalEngine::params() const {
  db::ConnectionParams p;
  p.host = QStringLiteral("127.0.0.1");
  p.port = port();
  p.user = kSuperuser;
  p.password = SecretFile(passwordFile()).read();
  p.database = QStringLiteral("postgres");
  return p;
}

db::ConnectionParams LocalEngine::socketParams() const {
  db::ConnectionParams p = params();
  p.host = dataDir();
  return p;
}

std::pair<int, int> LocalEngine::ownPorts() { return {firstPort(), firstPort() + kOwnPorts - 1}; }

int LocalEngine::proposedOfficePort() { return freeOfficePort(); }

QString LocalEngine::officePortRangeText() { return QStringLiteral("端口号要在1025到65535之间,请换一个端口号!"); }

QString LocalEngine::officePortProblem(int port) {
  if (port <= 1024 || port > 65535) return officePortRangeText();
  const auto [first, last] = ownPorts();
  if (port >= first && port <= last) {
    return QStringLiteral("端口号%1在每台电脑自己的数据库自动选用的范围(%2~%3)里,这台电脑上其它用户的客户端可能占用它,"
                          "请换一个端口号!")
        .arg(port)
        .arg(first)
        .arg(last);
  }
  if (!portFree(port, QHostAddress(QHostAddress::AnyIPv4))) {
    return QStringLiteral("端口号%1已被%2占用,请换一个端口号!").arg(port).arg(portHolder(port));
  }
  return {};
}

void setEngineStartProbe(std::function<void(int port)> probe) { startProbe() = std::move(probe); }

LocalEngine::State LocalEngine::state() const {
  if (!QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION"))) return State::NotInstalled;
  QString out;
  const int code = runTool(QStringLiteral("pg_ctl"), {QStringLiteral("status"), QStringLiteral("-D"), dataDir()}, &out, 15000);
  return code == 0 ? State::Running : State::Stopped;
}

namespace {

// Who may connect, and how, to an instance made for the office. The first
// line that fits a connection decides: this computer (its socket, its
// loopback addresses) for every role with its password, then, from the
// networks this computer is on, the one login the clients share, with its
// password. Nothing else: the superuser and every other role are refused from
// any other address.
QByteArray officeAccessRules(const QString& networkLogin) {
  return QStringLiteral(
             "# Written by stockdesk when the database was installed for the office.\n"
             "# TYPE  DATABASE  USER  ADDRESS  METHOD\n"
             "local   all  all                 scram-sha-256\n"
             "host    all  all  127.0.0.1/32   scram-sha-256\n"
             "host    all  all  ::1/128        scram-sha-256\n"
             "host    all  %1  samenet  scram-sha-256\n")
      .arg(networkLogin)
      .toUtf8();
}

// The last listen_addresses a server's settings file gives; empty when none.
QString listenAddressesOf(const QString& confFile) {
  QFile f(confFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString found;
  for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
    if (!line.startsWith(QStringLiteral("listen_addresses"))) continue;
    found = line.section(QLatin1Char('='), 1).trimmed().remove(QLatin1Char('\''));
  }
  return found;
}

}  // namespace

void LocalEngine::create(const QString& networkLogin, int officePort) {
  // A data folder without PG_VERSION that holds anything may be what is left
  // of a database (a copy or restore not finished): it is never wiped nor set
  // up anew. Only an absent or empty folder becomes a new instance.
  const QFileInfo data(dataDir());
  if (data.exists() && !isEmptyFolder(data)) {
    throw std::runtime_error(
        QStringLiteral("本机数据库的文件夹“%1”里有文件,但不是完整的数据库,程序不会删除或改动它。\n"
                       "请把这个文件夹移走,或从备份恢复完整的数据库;如果要重新建立本机数据库,请先清空这个文件夹。")
            .arg(QDir::toNativeSeparators(dataDir()))
            .toStdString());
  }
  if (!serverProgramsPresent()) {
    throw std::runtime_error("没有找到PostgreSQL数据库程序,请先安装postgresql!");
  }
  QDir().mkpath(folder_);
  const bool madeHere = !data.exists();
  QDir().mkpath(dataDir());
  // The superuser password, made here and kept only in a private file; initdb
  // reads it from a second private file that is removed right after.
  const QString password = generatePassword();
  SecretFile(passwordFile()).write(password);
  const QString pwfile = folder_ + QStringLiteral("/initdb-password");
  SecretFile(pwfile).write(password);
  QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  giveToSuperuser(dataDir());
  giveToSuperuser(pwfile);
  if (runningAsRoot()) {
    // The postgres user must reach its data folder.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
  QString out;
  const int code = runTool(QStringLiteral("initdb"),
                           {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), kSuperuser,
                            QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-A"),
                            QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                            QStringLiteral("--locale=C.UTF-8")},
                           &out, 300000);
  QFile::remove(pwfile);
  if (code != 0) {
    qCWarning(lcStockdesk).noquote() << "initdb of the local database engine failed:" << out.trimmed();
    // What a failed initdb left goes only with a folder this run made.
    if (madeHere) QDir(dataDir()).removeRecursively();
    throw std::runtime_error("建立本机数据库没有成功,详细原因已记入日志。");
  }
  if (networkLogin.isEmpty()) {
    savePort(freePort());
  } else {
    const int office = officePort > 0 ? officePort : freeOfficePort();
    if (office <= 0) {
      throw std::runtime_error(QStringLiteral("办公室共用的数据库的端口号(%1~%2)都已被占用,请在“端口号”里填一个别的端口号!")
                                   .arg(firstOfficePort())
                                   .arg(firstOfficePort() + kOfficePorts - 1)
                                   .toStdString());
    }
    savePort(office);
  }
  // The port is not in the server's settings: each start gives it (see
  // start()), so that the port file is the one place that holds it.
  QFile conf(dataDir() + QStringLiteral("/postgresql.conf"));
  if (!conf.open(QIODevice::Append)) throw cannotWrite(conf.fileName());
  // The socket folder is one entry of a list: in double quotes, so that a
  // folder whose name holds a space or a comma stays one; a quote of the
  // settings file's own is doubled.
  const QString socketFolder = QLatin1Char('"') + QString(dataDir()).replace(QLatin1Char('\''), QStringLiteral("''")) +
                               QLatin1Char('"');
  conf.write(QStringLiteral("\nlisten_addresses = '%1'\nunix_socket_directories = '%2'\n")
                 .arg(networkLogin.isEmpty() ? QStringLiteral("127.0.0.1") : QStringLiteral("*"), socketFolder)
                 .toUtf8());
  conf.close();
  if (!networkLogin.isEmpty()) {
    QSaveFile hba(dataDir() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly) || hba.write(officeAccessRules(networkLogin)) < 0 || !hba.commit()) {
      throw cannotWrite(hba.fileName());
    }
    QFile::setPermissions(hba.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    giveToSuperuser(hba.fileName());
  }
}

bool LocalEngine::acceptsOtherComputers() const {
  return platform::acceptsOtherComputers(listenAddressesOf(dataDir() + QStringLiteral("/postgresql.conf")));
}

void LocalEngine::installForOffice(const QString& networkLogin, int waitSeconds, int port) {
  if (state() != State::NotInstalled) throw std::runtime_error("这个实例名已经安装过了!");
  if (port > 0) {
    const QString problem = officePortProblem(port);
    if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
  }
  create(networkLogin, port);
  start(waitSeconds);
}

void LocalEngine::moveTo(int newPort, int waitSeconds) {
  if (state() == State::NotInstalled) throw std::runtime_error("本机数据库还没有安装!");
  const int old = port();
  if (newPort == old && state() == State::Running) return;
  if (newPort != old) {
    const QString problem = officePortProblem(newPort);
    if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
  }
  stop();
  savePort(newPort);
  qCInfo(lcStockdesk).noquote() << "the office's database engine moves from port" << old << "to port" << newPort;
  try {
    start(waitSeconds);
  } catch (const std::exception&) {
    // Taken meanwhile: the engine stays where the other computers find it,
    // started there again when it can be.
    savePort(old);
    try {
      start(waitSeconds);
    } catch (const std::exception& e) {
      qCWarning(lcStockdesk).noquote() << "the office's database engine did not start again on port" << old << ":"
                                       << e.what();
    }
    throw;
  }
}

void LocalEngine::savePort(int port) const {
  QSaveFile f(portFile());
  if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(port)) < 0 || !f.commit()) {
    throw cannotWrite(portFile());
  }
}

namespace {

// The office's engine does not start: `port` is held by `holder`.
std::runtime_error officePortHeld(int port, const QString& holder) {
  qCWarning(lcStockdesk).noquote() << "the office's database engine does not start: its port" << port
                                   << "is held by" << holder;
  return std::runtime_error(QStringLiteral("本机数据库的端口号%1已被%2占用,本机数据库不能启动。\n"
                                           "办公室的其它电脑用端口号%1连接这个数据库,所以它不会自己换用别的端口号;"
                                           "请关闭占用这个端口号的程序,然后再启动本机数据库,"
                                           "或者在数据库管理工具的“安装本机数据库”里为它换一个端口号"
                                           "(办公室的每台电脑都要改用新的端口号)。")
                                .arg(port)
                                .arg(holder)
                                .toStdString());
}

}  // namespace

int LocalEngine::portToStartOn() const {
  const int saved = port();
  if (saved > 0 && acceptsOtherComputers()) {
    // The office's computers know the engine by this port: it never moves.
    // Held on any IPv4 address, the server would listen on IPv6 alone.
    if (portFree(saved, QHostAddress(QHostAddress::AnyIPv4))) return saved;
    throw officePortHeld(saved, portHolder(saved));
  }
  if (portFree(saved) && !keptForOffice(saved)) return saved;
  const int chosen = freePort();
  qCInfo(lcStockdesk).noquote() << "the local database engine's port" << saved << "is held by another program;"
                                << "it moves to port" << chosen;
  savePort(chosen);
  return chosen;
}

void LocalEngine::start(int waitSeconds) {
  // Another program may take the port between the look and the start (an
  // engine of another user starting at the same moment): once more then, on
  // another port.
  for (int attempt = 1;; ++attempt) {
    const int port = portToStartOn();
    if (startProbe()) startProbe()(port);
    QString out;
    const int code = runTool(QStringLiteral("pg_ctl"),
                             {QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-w"),
                              QStringLiteral("-t"), QString::number(waitSeconds), QStringLiteral("-o"),
                              QStringLiteral("-p ") + QString::number(port), QStringLiteral("-l"), serverLog()},
                             &out, (waitSeconds + 15) * 1000);
    if (code == 0) {
      // pg_ctl answers over the socket: the server counts as started only
      // while it listens on its port on IPv4, where the clients look.
      const bool office = acceptsOtherComputers();
      if (postmasterListens(dataDir(), port)) return;
      qCWarning(lcStockdesk).noquote() << "the local database engine started without its IPv4 port" << port
                                       << "(another program took it meanwhile): it is stopped again";
      stop();
      if (office) throw officePortHeld(port, portHolder(port));
      if (attempt < 2) continue;
      throw std::runtime_error(QStringLiteral("本机数据库没有启动成功,详细原因已记入日志和数据库的日志文件“%1”。")
                                   .arg(QDir::toNativeSeparators(serverLog()))
                                   .toStdString());
    }
    qCWarning(lcStockdesk).noquote() << "the local database engine did not start on port" << port << ":"
                                     << out.trimmed() << "(its log:" << serverLog() << ")";
    if (attempt < 2 && !portFree(port) && state() == State::Stopped) continue;
    throw std::runtime_error(QStringLiteral("本机数据库没有启动成功,详细原因已记入日志和数据库的日志文件“%1”。")
                                 .arg(QDir::toNativeSeparators(serverLog()))
                                 .toStdString());
  }
}

void LocalEngine::ensureRunning(int waitSeconds) {
  switch (state()) {
    case State::NotInstalled:
      create();
      start(waitSeconds);
      break;
    case State::Stopped:
      start(waitSeconds);
      break;
    case State::Running:
      break;
  }
}

void LocalEngine::stopWhenIdle() {
  QString out;
  runTool(QStringLiteral("pg_ctl"),
          {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("smart"),
           QStringLiteral("-W")},
          &out, 15000);
}

void LocalEngine::stop() {
  if (state() != State::Running) return;
  QString out;
  runTool(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w")}, &out, 60000);
}

}  // namespace sd::platform
