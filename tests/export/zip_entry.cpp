// Reads workbooks back for the export tests: "zip_entry FILE" lists the
// entries of a zip file, "zip_entry FILE ENTRY" writes one entry to standard
// output (exit code 1 when it is missing). It runs as a program of its own
// because QuaZip carries its own copy of minizip's functions under the same
// names as the minizip that libxlsxwriter uses; in one process one of the two
// would call the other's.
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) return 2;
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly)) return 2;
  if (args.size() == 2) {
    QuaZip zip(args[1]);
    if (!zip.open(QuaZip::mdUnzip)) return 1;
    for (const QString& name : zip.getFileNameList()) out.write(name.toUtf8() + '\n');
    return 0;
  }
  QuaZipFile file(args[1], args[2]);
  if (!file.open(QIODevice::ReadOnly)) return 1;
  out.write(file.readAll());
  return 0;
}
