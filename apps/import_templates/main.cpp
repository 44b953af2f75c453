// Writes the workbook import templates into the folder named by its one
// argument: for each import, the file its dialog names, with the import's
// captions in row 1. The build runs it for the client's "excel" folder.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "basic/PartnerImport.h"
#include "basic/PersonImport.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "goods/GoodsImport.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = args.at(1);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
    return 1;
  }
  const sd::basic::PersonImport persons;
  const sd::basic::PartnerImport partners;
  const sd::goods::GoodsImport goods;
  for (const sd::dictionary::WorkbookImportMember* member :
       std::initializer_list<const sd::dictionary::WorkbookImportMember*>{&persons, &partners, &goods}) {
    const sd::dictionary::WorkbookImportDescriptor& d = member->descriptor();
    const QString path = folder + QLatin1Char('/') + d.templateFile;
    if (!sd::dictionary::writeImportTemplate(path, d.captions())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
