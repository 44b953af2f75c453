#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/ConnectionParams.h"

namespace sd::server {

// How a long database operation ended: `error` is what went wrong, in the
// words of the server or of the program that failed.
struct Outcome {
  bool ok = false;
  QString error;
};

// The path of a PostgreSQL client program of this computer (pg_dump,
// pg_restore); empty when the PostgreSQL programs are not installed.
QString toolPath(const QString& tool);

// A libpq connection string for `params` with every value quoted; it never
// holds the password.
QString conninfo(const db::ConnectionParams& params);

// Runs `program` with `arguments` (no shell), which reach the server of
// `params`; the password goes to it through PGPASSWORD in its own
// environment only. Waits until the program ends, however long it takes.
Outcome runTool(const QString& program, const QStringList& arguments, const db::ConnectionParams& params);

// Runs `program` with `arguments` (no shell, no server: it writes to its
// standard output) and hands each line it writes, without its line end, to
// `line` as it comes. What `line` throws ends the program and goes on to the
// caller. The outcome says how the program ended, with what it wrote to its
// error output.
Outcome streamTool(const QString& program, const QStringList& arguments,
                   const std::function<void(QByteArrayView)>& line);

}  // namespace sd::server
