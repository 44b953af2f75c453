#include "core/platform/EngineService.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/db/Log.h"
#include "core/platform/LocalEngine.h"

namespace sd::platform {
namespace {

// One argument of a unit's command line: quoted, with the characters systemd
// reads itself (its specifiers and variables, the quote and the backslash)
// escaped.
QString unitArgument(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('"'), QStringLiteral("\\\""))
      .replace(QLatin1Char('%'), QStringLiteral("%%"))
      .replace(QLatin1Char('$'), QStringLiteral("$$"));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

struct ToolRun {
  int code = -1;
  QString output;
};

ToolRun run(const QString& program, const QStringList& args, int timeoutMs = 120000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  ToolRun result;
  if (!p.waitForStarted(10000)) {
    result.output = program + QStringLiteral(": ") + p.errorString();
    return result;
  }
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(2000);
    result.output = program + QStringLiteral(": timed out");
    return result;
  }
  result.output = QString::fromLocal8Bit(p.readAll()).trimmed();
  result.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return result;
}

QStringList scoped(const ServiceManager& manager, QStringList args) {
  if (!manager.asRoot) args.prepend(QStringLiteral("--user"));
  return args;
}

QString unitFolderOf(const ServiceManager& manager) {
  if (!manager.unitFolder.isEmpty()) return manager.unitFolder;
  if (manager.asRoot) return QStringLiteral("/etc/systemd/system");
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user");
}

QString serviceWords(const ServiceManager& manager) {
  return manager.asRoot ? QStringLiteral("系统服务") + kServiceName
                        : QStringLiteral("这个用户的服务") + kServiceName;
}

QString howToControl(const ServiceManager& manager) {
  const QString systemctl = manager.asRoot ? QStringLiteral("systemctl") : QStringLiteral("systemctl --user");
  return QStringLiteral("停止与启动它:") + systemctl + QStringLiteral(" stop ") + kServiceName + QStringLiteral("、") +
         systemctl + QStringLiteral(" start ") + kServiceName + QStringLiteral(";查看状态:") + systemctl +
         QStringLiteral(" status ") + kServiceName + QStringLiteral("。");
}

// The name of the user running the program.
QString userName() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString::fromLocal8Bit(qgetenv("USER"));
}

// Why a user's service would not start with the computer, and what makes it:
// systemd does not run this computer (loginctl says so, or it is not the
// first process), or the user may not keep services running without a login.
QString lingerRefused(const ServiceManager& manager, const QString& said) {
  if (!manager.running || said.contains(QStringLiteral("not been booted with systemd"))) {
    return QStringLiteral("\n原因:这台电脑不是由systemd服务管理程序启动的,systemd没有运行(“loginctl enable-linger”"
                          "不能执行,它的提示在下面),所以这个用户的服务不能随电脑启动。");
  }
  return QStringLiteral("\n原因:系统不允许这个用户在没有登录时运行自己的服务(“loginctl enable-linger”被拒绝,"
                        "它的提示在下面)。\n要让它随电脑启动,请系统管理员(root)执行“loginctl enable-linger ") +
         userName() + QStringLiteral("”,然后用这个用户执行“systemctl --user enable --now ") + kServiceName +
         QStringLiteral("”。");
}

}  // namespace

ServiceManager ServiceManager::ofThisComputer() {
  ServiceManager m;
  m.asRoot = ::geteuid() == 0;
  // systemd's own sign that it runs the computer.
  m.running = QFileInfo(QStringLiteral("/run/systemd/system")).isDir();
  if (QStandardPaths::findExecutable(m.systemctl).isEmpty()) m.systemctl.clear();
  return m;
}

QString serviceUnitText(const LocalEngine& engine, const QString& binDir, bool asRoot) {
  const QString pgCtl = binDir + QStringLiteral("/pg_ctl");
  // The port is the engine's port file's at each start, as when the program
  // starts the engine itself.
  const QString start = QStringLiteral("/bin/sh -c ") +
                        unitArgument(QStringLiteral("exec \"$0\" start -D \"$1\" -l \"$2\" -w -t 120 -o \"-p $(cat \"$3\")\"")) +
                        QLatin1Char(' ') + unitArgument(pgCtl) + QLatin1Char(' ') + unitArgument(engine.dataDir()) +
                        QLatin1Char(' ') + unitArgument(engine.serverLog()) + QLatin1Char(' ') +
                        unitArgument(engine.portFile());
  // The server counts as started only while it listens on its port on the
  // IPv4 address it is there for (every address for the office, 127.0.0.1
  // otherwise): the server itself starts when it could bind any one of its
  // addresses, so with the IPv4 port held by another program it would listen
  // on IPv6 alone, where the clients do not look. Its postmaster must hold a
  // listening socket of /proc/net/tcp on that address and port.
  const QString address = engine.acceptsOtherComputers() ? QStringLiteral("00000000") : QStringLiteral("0100007F");
  const QString check =
      QStringLiteral("/bin/sh -c ") +
      unitArgument(QStringLiteral(
          "pid=$(head -n 1 \"$0/postmaster.pid\"); port=$(printf %04X \"$(cat \"$1\")\"); "
          "while read -r sl local rem st q t r u w inode rest; do "
          "if [ \"$local\" = \"$2:$port\" ] && [ \"$st\" = 0A ]; then "
          "for fd in /proc/$pid/fd/*; do [ \"$(readlink \"$fd\")\" = \"socket:[$inode]\" ] && exit 0; done; fi; "
          "done < /proc/net/tcp; "
          "echo \"the database server does not listen on its IPv4 port $(cat \"$1\"): another program holds it\" >&2; "
          "exit 1")) +
      QLatin1Char(' ') + unitArgument(engine.dataDir()) + QLatin1Char(' ') + unitArgument(engine.portFile()) +
      QLatin1Char(' ') + address;
  QString text = QStringLiteral(
      "# Written by stockdesk: the office's database starts when the computer starts.\n"
      "[Unit]\n"
      "Description=stockdesk database server\n"
      "Wants=network-online.target\n"
      "After=network-online.target\n"
      "\n"
      "[Service]\n"
      "Type=forking\n");
  if (asRoot) {
    text += QStringLiteral("User=") + LocalEngine::systemUser() + QLatin1Char('\n') + QStringLiteral("Group=") +
            LocalEngine::systemUser() + QLatin1Char('\n');
  }
  text += QStringLiteral("ExecStart=") + start + QLatin1Char('\n');
  text += QStringLiteral("ExecStartPost=") + check + QLatin1Char('\n');
  text += QStringLiteral("ExecStop=") + unitArgument(pgCtl) + QStringLiteral(" stop -D ") +
          unitArgument(engine.dataDir()) + QStringLiteral(" -m fast -w\n");
  text += QStringLiteral("ExecReload=") + unitArgument(pgCtl) + QStringLiteral(" reload -D ") +
          unitArgument(engine.dataDir()) + QLatin1Char('\n');
  text += QStringLiteral("PIDFile=") + QString(engine.dataDir()).replace(QLatin1Char('%'), QStringLiteral("%%")) +
          QStringLiteral("/postmaster.pid\n");
  text += QStringLiteral(
      "TimeoutSec=180\n"
      "Restart=on-failure\n"
      "RestartSec=5\n"
      "\n"
      "[Install]\n");
  text += asRoot ? QStringLiteral("WantedBy=multi-user.target\n") : QStringLiteral("WantedBy=default.target\n");
  return text;
}

ServiceOutcome installEngineService(LocalEngine& engine, const ServiceManager& manager) {
  ServiceOutcome out;
  const QString notStarting =
      QStringLiteral("本机数据库没有设为随电脑启动的服务:电脑重新启动后,要打开数据库管理工具它才会启动。");
  if (manager.systemctl.isEmpty()) {
    out.text = notStarting + QStringLiteral("(这台电脑没有systemd服务管理程序。)");
    return out;
  }
  const QString binDir = QFileInfo(LocalEngine::serverProgram(QStringLiteral("pg_ctl"))).absolutePath();
  const QString folder = unitFolderOf(manager);
  QDir().mkpath(folder);
  QSaveFile unit(folder + QLatin1Char('/') + kServiceName);
  if (!unit.open(QIODevice::WriteOnly) || unit.write(serviceUnitText(engine, binDir, manager.asRoot).toUtf8()) < 0 ||
      !unit.commit()) {
    out.text = notStarting;
    out.detail = QStringLiteral("不能写入文件: ") + QDir::toNativeSeparators(unit.fileName()) + QLatin1Char('\n') +
                 unit.errorString();
    return out;
  }
  QStringList problems;
  if (manager.running) {
    const ToolRun reload = run(manager.systemctl, scoped(manager, {QStringLiteral("daemon-reload")}));
    if (reload.code != 0) problems << reload.output;
  }
  if (!manager.asRoot) {
    // A user's services start at boot only for a user who may keep them
    // running without logging in: without that, the unit is written but not
    // enabled, for the administrator to enable once the user may.
    const ToolRun linger = run(manager.loginctl, {QStringLiteral("enable-linger")});
    if (linger.code != 0) {
      out.text = notStarting + lingerRefused(manager, linger.output);
      out.detail = linger.output;
      qCWarning(lcStockdesk).noquote() << "the database service is not enabled: loginctl enable-linger:" << out.detail;
      return out;
    }
  }
  const ToolRun enable = run(manager.systemctl, scoped(manager, {QStringLiteral("enable"), kServiceName}));
  out.enabled = enable.code == 0;
  if (!out.enabled) problems << enable.output;
  if (out.enabled && manager.running) {
    // The engine runs from now on under the service manager, which then
    // also restarts it should it stop.
    engine.stop();
    const ToolRun start = run(manager.systemctl, scoped(manager, {QStringLiteral("start"), kServiceName}), 200000);
    out.runsNow = start.code == 0;
    if (!out.runsNow) {
      problems << start.output;
      try {
        engine.ensureRunning();
      } catch (const std::exception& e) {
        problems << QString::fromUtf8(e.what());
      }
    }
  }
  out.detail = problems.join(QLatin1Char('\n'));
  if (!out.detail.isEmpty()) qCWarning(lcStockdesk).noquote() << "the database service:" << out.detail;
  if (!out.enabled) {
    out.text = notStarting;
  } else if (out.runsNow || !manager.running) {
    out.text = QStringLiteral("本机数据库已设为") + serviceWords(manager) +
               QStringLiteral(",电脑启动时由系统自动启动,不用打开数据库管理工具。") + howToControl(manager);
  } else {
    out.text = QStringLiteral("本机数据库已设为") + serviceWords(manager) +
               QStringLiteral(",电脑下次启动时由系统自动启动;这次没有能由系统启动,现在由数据库管理工具启动。") +
               howToControl(manager);
  }
  return out;
}

bool engineServiceEnabled(const ServiceManager& manager) {
  if (manager.systemctl.isEmpty()) return false;
  return run(manager.systemctl, scoped(manager, {QStringLiteral("is-enabled"), kServiceName}), 15000).output ==
         QStringLiteral("enabled");
}

QString engineServiceStatus(const ServiceManager& manager, bool engineRuns) {
  const QString now = engineRuns ? QStringLiteral(",现在正在运行") : QStringLiteral(",现在没有运行");
  if (manager.systemctl.isEmpty()) return QStringLiteral("随数据库管理工具启动") + now;
  const ToolRun enabled = run(manager.systemctl, scoped(manager, {QStringLiteral("is-enabled"), kServiceName}), 15000);
  if (enabled.output != QStringLiteral("enabled")) return QStringLiteral("随数据库管理工具启动") + now;
  if (!manager.asRoot) {
    // A user's service runs at boot only for a user allowed to linger.
    const ToolRun linger = run(manager.loginctl, {QStringLiteral("show-user"), userName(), QStringLiteral("--property=Linger")}, 15000);
    if (linger.output != QStringLiteral("Linger=yes")) {
      return QStringLiteral("随数据库管理工具启动(") + serviceWords(manager) + QStringLiteral("已设置,但") +
             (manager.running ? QStringLiteral("系统不允许这个用户在没有登录时运行服务")
                              : QStringLiteral("这台电脑没有运行systemd服务管理程序")) +
             QLatin1Char(')') + now;
    }
  }
  if (!manager.running) return QStringLiteral("随电脑启动(") + serviceWords(manager) + QLatin1Char(')') + now;
  const ToolRun active = run(manager.systemctl, scoped(manager, {QStringLiteral("is-active"), kServiceName}), 15000);
  if (active.output == QStringLiteral("active")) {
    return QStringLiteral("随电脑启动(") + serviceWords(manager) + QStringLiteral(",正在运行)");
  }
  // The service is down; the engine may run all the same, started by this tool.
  return QStringLiteral("随电脑启动(") + serviceWords(manager) +
         (engineRuns ? QStringLiteral("没有运行,数据库现在由数据库管理工具启动,正在运行)") : QStringLiteral(",没有运行)"));
}

}  // namespace sd::platform
