#pragma once

#include <QString>

namespace sd::platform {

class LocalEngine;

// The system's service manager (systemd) starting the office's database when
// the computer starts, as a database server installed on a server computer
// starts. Installed by root, the service is a system service run as the
// postgres system user; installed by another user, it is that user's own
// service, which the system starts at boot once the user is allowed to keep
// services running without a login ("linger").
struct ServiceManager {
  QString systemctl = QStringLiteral("systemctl");
  QString loginctl = QStringLiteral("loginctl");
  // Where unit files go; empty: /etc/systemd/system for root, else the
  // user's ~/.config/systemd/user.
  QString unitFolder;
  bool asRoot = false;
  // Whether systemd runs this computer (it is the first process), so that a
  // service can be started now; without it the unit is only enabled.
  bool running = false;

  // This computer's service manager, for the user running the program.
  static ServiceManager ofThisComputer();
};

inline const QString kServiceName = QStringLiteral("stockdesk-database.service");

// The unit file that starts and stops the engine of `engine` through pg_ctl
// (`binDir`): the port is read from the engine's port file at each start, and
// the start fails (ExecStartPost) unless the server then listens on that port
// on its IPv4 address: every address for the office, else 127.0.0.1.
QString serviceUnitText(const LocalEngine& engine, const QString& binDir, bool asRoot);

struct ServiceOutcome {
  bool enabled = false;  // starts with the computer from now on
  bool runsNow = false;  // the service manager runs the engine now
  QString text;          // what the administrator is told, in Chinese
  QString detail;        // the tools' own words when something failed
};

// Writes the unit, enables it, and, where systemd runs the computer, hands
// the running engine over to it (stopped through pg_ctl, started as the
// service; started again through pg_ctl should the service not start). A
// user's own unit is enabled only when the user may keep services running
// without a login (loginctl enable-linger): where that is refused, the unit
// is written but left disabled, and the text says why.
ServiceOutcome installEngineService(LocalEngine& engine, const ServiceManager& manager);

// Whether the engine's service is enabled (starts with the computer).
bool engineServiceEnabled(const ServiceManager& manager);

// How the engine starts, for the manager to show, and whether it runs now
// (`engineRuns`: it accepts connections): a service that starts with the
// computer, or an engine that runs only while the manager starts it; a
// user's service counts as starting with the computer only while the user
// may keep services running without a login.
QString engineServiceStatus(const ServiceManager& manager, bool engineRuns);

}  // namespace sd::platform
