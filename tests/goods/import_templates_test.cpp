// Each workbook import names its template in its notice, and the program
// ships that template where the notice says: the client's build folder holds
// it in "excel", with the import's captions in row 1.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>

#include "basic/PartnerImport.h"
#include "basic/PersonImport.h"
#include "core/dictionary/WorkbookImportDialog.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsImport.h"
#include "tests/support/TreePaths.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

TEST(ImportTemplatesTest, EveryImportNamesATemplateTheClientShips) {
  basic::PersonImport persons;
  basic::PartnerImport partners;
  GoodsImport goods;
  const struct {
    dictionary::WorkbookImportMember& member;
    QString file;
  } imports[] = {{persons, u"人员信息.xlsx"_s}, {partners, u"往来单位信息.xlsx"_s}, {goods, u"商品信息.xlsx"_s}};
  for (const auto& i : imports) {
    const dictionary::WorkbookImportDescriptor& d = i.member.descriptor();
    SCOPED_TRACE(d.caption.toStdString());

    // The notice names the file and the folder beside the program.
    dictionary::WorkbookImportDialog dialog(i.member);
    const auto* box = dialog.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(box);
    const QString notice = box->toPlainText();
    EXPECT_TRUE(notice.startsWith(u"1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:"_s + i.file +
                                  u",请按里面格式填写相关信息。\n"_s))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(session::programFolder() + u"excel/"_s + i.file)))
        << notice.toStdString();

    // The client built beside this test has it there.
    const std::optional<dictionary::WorkbookSheet> sheet =
        dictionary::readFirstWorksheet(sd::test::buildPath(u"apps/stockdesk/excel/"_s + i.file));
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (int c = 1; c <= sheet->columnCount(); ++c) titles << sheet->cell(1, c);
    QStringList captions;
    for (const dictionary::ImportColumn& c : d.columns) captions << c.caption;
    EXPECT_EQ(titles, captions);
    EXPECT_EQ(sheet->rowCount(), 1);
  }
}

}  // namespace
}  // namespace sd::goods
