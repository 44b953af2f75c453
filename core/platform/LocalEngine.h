#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "core/db/ConnectionParams.h"

namespace sd::platform {

// The private PostgreSQL instance the client runs for a single computer when
// no shared server is configured: a data folder of its own under the
// program's data folder, a superuser password made at random when the
// instance is created and kept in a file only the user can read, and a free
// port on 127.0.0.1. The port is kept in the file "port" beside the data
// folder, which is where clients and the server manager look for it; each
// start gives it to the server. The engines of one computer take their ports
// from a range of their own (ownPorts()), the office's engine from ten ports
// after it, or the one the administrator chose; an engine of one computer
// never takes one of the office's ports. The engine of one computer takes
// another free port (and keeps that one from then on) when something else
// holds its own; the office's engine, which other computers know by its port,
// never does: it does not start then, and says what holds the port, and the
// administrator may move it to another port (moveTo). Every start counts only
// once the server listens on its port on IPv4 (the server would start on IPv6
// alone with its IPv4 port taken); else the server is stopped again. As root
// the instance belongs to the postgres system user (initdb refuses root) and
// lives under /var/lib/stockdesk.
// What listens on `port` on any address of this computer, in words for the
// operator: the program and its process number where this user may see them,
// else whose program it is.
QString portHolder(int port);

// Called with the port just before the engine is started on it (tests: a
// program taking the port at that moment).
void setEngineStartProbe(std::function<void(int port)> probe);

class LocalEngine {
 public:
  enum class State { NotInstalled, Stopped, Running };

  // The engine of this user; `folder` overrides where it lives (tests).
  LocalEngine();
  explicit LocalEngine(const QString& folder);

  // True when the PostgreSQL server programs are on this computer.
  static bool serverProgramsPresent();
  // The full path of a program of the newest PostgreSQL release on this
  // computer (pg_dump, pg_restore, postgres ...); empty when there is none.
  static QString serverProgram(const QString& tool);

  State state() const;
  // Creates the instance when it does not exist and starts it when it is not
  // running, waiting at most `waitSeconds` for it to accept connections.
  // Throws std::runtime_error with a sentence for the operator on failure;
  // the programs' own output goes to the log.
  void ensureRunning(int waitSeconds = 60);
  // Creates the instance for the office and starts it: besides this
  // computer, the computers of the networks this one is on (PostgreSQL's
  // "samenet") may connect as `networkLogin`, with its password (SCRAM) and
  // never without one; the superuser only ever from this computer. It listens
  // on `port` when given (refused as officePortProblem says), else on the
  // first free one of the office's ports. Throws as ensureRunning, and when
  // the instance exists already.
  void installForOffice(const QString& networkLogin, int waitSeconds = 60, int port = 0);
  // Moves the installed engine to `port` and starts it there: refused as
  // officePortProblem says; when it cannot start there, it stays on its
  // port (started there again when it can be). Throws with a sentence for
  // the administrator.
  void moveTo(int port, int waitSeconds = 60);
  // Why `port` cannot be the office's engine's, for the administrator: out
  // of range, among the ports the engines of one computer take, or held by
  // another program on any IPv4 address; empty when it can.
  static QString officePortProblem(int port);
  // What officePortProblem says of a port out of range.
  static QString officePortRangeText();
  // The first free one of the office's ports; 0 when all are taken.
  static int proposedOfficePort();
  // The ports the engines of one computer take, first and last.
  static std::pair<int, int> ownPorts();
  // Whether the instance was made for the office (it listens on the
  // network); false for one only this computer reaches, or none.
  bool acceptsOtherComputers() const;
  void stop();
  // Asks the instance to stop once its last session has ended, without
  // waiting for it; new sessions are refused meanwhile.
  void stopWhenIdle();

  // How to reach the running instance (maintenance database "postgres").
  db::ConnectionParams params() const;
  // The same through the Unix socket in the instance's own data folder,
  // where no other server can listen: the superuser's password goes to this
  // instance or nowhere.
  db::ConnectionParams socketParams() const;
  int port() const;
  QString folder() const { return folder_; }
  // The instance's data folder, its server log, and the file of its port.
  QString dataDir() const;
  QString serverLog() const;
  QString portFile() const;
  // The system user the instance runs as when the program runs as root.
  static QString systemUser();

 private:
  // `networkLogin`: the login other computers may use; empty: none may connect.
  // `officePort`: the office's port chosen (0: the first free one).
  void create(const QString& networkLogin = QString(), int officePort = 0);
  void start(int waitSeconds);
  // The port to start on: the saved one while nothing else holds it and it
  // is none of the office's, else a free one, saved from then on; for the
  // office's engine, the saved one or std::runtime_error naming what holds
  // it.
  int portToStartOn() const;
  void savePort(int port) const;
  QString passwordFile() const;

  QString folder_;
};

}  // namespace sd::platform
