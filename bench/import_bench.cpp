// Cost of the workbook imports: a workbook of 10 000 rows (by default)
// imported into goods, partners and persons the way an operator does it.
// Each list window stands open and shown; its "导入&R" opens the import
// dialog, which is given the file and imports it (its checks, the progress
// dialog, the writing thread, the list read again at the end). Beside it,
// on the same server in the same run, the plain database work: the same
// workbook read with the same reader and each row inserted with one prepared
// INSERT, all in one transaction. Every figure is the median of several
// runs; the imported rows are deleted between runs. Run by hand through
// scripts/bench --imports: it needs the throwaway server and its template.
#include <xlsxwriter.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "basic/PartnerImport.h"
#include "basic/Partners.h"
#include "basic/PersonImport.h"
#include "basic/Personnel.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "core/db/Connections.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/WorkbookImportDialog.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/Goods.h"
#include "goods/GoodsImport.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr double kGoalSeconds = 10;

// A workbook column: its caption in row 1 and, for the plain insert, the
// column it goes to (none: not inserted).
struct Column {
  QString caption;
  QString column;
};

// One import: its list window, its captions, what each row holds and where
// the plain insert puts it.
struct ImportCase {
  QString title;
  const dictionary::MasterMember& list;
  QStringList captions;                             // the import's, in its order
  std::function<QHash<QString, QString>(int)> row;  // caption -> text of data row i (from 1)
  QString table;
  QList<Column> plain;  // the cells the plain insert writes into `table`
  QString contactTable = {};
  QList<Column> contact = {};  // the cells a second plain insert writes into contactTable
  QStringList cleanup = {};    // deletes the imported rows
};

// Writes the workbook: the captions, then `rows` data rows.
void writeWorkbook(const QString& path, const ImportCase& c, int rows) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  if (!book) throw std::runtime_error("cannot write the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (int col = 0; col < c.captions.size(); ++col) {
    worksheet_write_string(sheet, 0, lxw_col_t(col), c.captions[col].toUtf8().constData(), nullptr);
  }
  for (int r = 1; r <= rows; ++r) {
    const QHash<QString, QString> cells = c.row(r);
    for (int col = 0; col < c.captions.size(); ++col) {
      const QString text = cells.value(c.captions[col]);
      if (!text.isEmpty()) {
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(col), text.toUtf8().constData(), nullptr);
      }
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write the workbook");
}

// Messages during an import: the one expected is "数据导入成功!".
class ImportMessages final : public ui::MessageService {
 public:
  void show(ui::MessageKind, const QString&, const QString& text) override {
    if (text == dictionary::kImportSucceeded) {
      ++succeeded;
    } else {
      std::fprintf(stderr, "message: %s\n", qPrintable(text));
      ++others;
    }
  }
  ui::Answer ask(const QString&, const QString& text, ui::Buttons, ui::Answer defaultAnswer) override {
    std::fprintf(stderr, "question: %s\n", qPrintable(text));
    ++others;
    return defaultAnswer;
  }
  int succeeded = 0;
  int others = 0;
};

// Runs "导入&R" of the shown list and imports `path` through the dialog it
// opens; the milliseconds from the command to the list shown again.
double importThroughList(dictionary::MasterListWindow& window, const QString& path, bool* imported) {
  *imported = false;
  bool acted = false;
  QTimer driver;
  driver.setInterval(0);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<dictionary::WorkbookImportDialog*>(QApplication::activeModalWidget());
    if (!dialog || acted) return;
    acted = true;
    dialog->pathBox()->setText(path);
    *imported = dialog->importFile() == dictionary::ImportOutcome::Imported;
    dialog->reject();
  });
  driver.start();
  const Clock::time_point from = Clock::now();
  window.browser().run(ui::ListCommand::Import);
  QApplication::processEvents();  // the list paints what it read
  const double ms = msSince(from);
  if (!acted) throw std::runtime_error("the import dialog did not open");
  return ms;
}

// The plain way: the same workbook read by the same reader, each row one
// prepared INSERT, one transaction.
double plainImport(const QSqlDatabase& plain, const ImportCase& c, const QString& path, int rows) {
  const auto insertSql = [](const QString& table, const QList<Column>& columns) {
    QStringList names;
    QStringList marks;
    for (const Column& col : columns) {
      names << u"\""_s + col.column + u"\""_s;
      marks << u"?"_s;
    }
    return u"insert into "_s + table + u" ("_s + names.join(u',') + u") values ("_s + marks.join(u',') + u")"_s;
  };
  const Clock::time_point from = Clock::now();
  QString error;
  const std::unique_ptr<dictionary::WorkbookRowReader> reader = dictionary::openFirstWorksheet(path, &error);
  if (!reader) throw std::runtime_error(error.toStdString());
  QSqlDatabase db = plain;
  QSqlQuery main(db);
  QSqlQuery contact(db);
  if (!main.prepare(insertSql(c.table, c.plain)) ||
      (!c.contact.isEmpty() && !contact.prepare(insertSql(c.contactTable, c.contact)))) {
    throw std::runtime_error(main.lastError().text().toStdString());
  }
  db.transaction();
  QHash<QString, int> columnOf;
  dictionary::WorkbookRow row;
  int inserted = 0;
  const auto insert = [&](QSqlQuery& q, const QList<Column>& columns) {
    for (int i = 0; i < columns.size(); ++i) {
      const QString text = row.cell(columnOf.value(columns[i].caption));
      q.bindValue(i, text.isEmpty() ? QVariant() : QVariant(text));
    }
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
  };
  while (reader->next(row)) {
    if (row.number == 1) {
      for (const dictionary::WorkbookRow::Cell& cell : row.cells) columnOf.insert(cell.text, cell.column);
      continue;
    }
    insert(main, c.plain);
    if (!c.contact.isEmpty()) insert(contact, c.contact);
    ++inserted;
  }
  db.commit();
  const double ms = msSince(from);
  if (inserted != rows) throw std::runtime_error("the plain import missed rows");
  return ms;
}

void cleanUp(const ImportCase& c) {
  for (const QString& sql : c.cleanup) db::accountSetConnection().exec(sql);
}

QString code(const QString& prefix, int i) { return prefix + u"%1"_s.arg(i, 6, 10, QLatin1Char('0')); }

QList<ImportCase> importCases() {
  return {
      {u"商品 (导入商品信息)"_s,
       goods::goodsMember(),
       goods::GoodsImport().descriptor().captions(),
       [](int i) {
         return QHash<QString, QString>{{u"商品编号"_s, code(u"I"_s, i)},
                                        {u"商品名称"_s, u"导入商品"_s + QString::number(i)},
                                        {u"商品规格"_s, QString::number(i % 50) + u"mm"_s},
                                        {u"分类名称"_s, i % 2 ? u"饮料"_s : u"零食"_s},
                                        {u"库存单位"_s, i % 3 ? u"瓶"_s : u"箱"_s},
                                        {u"进价"_s, QString::number(1 + i % 97 * 0.25)},
                                        {u"零售价"_s, QString::number(2 + i % 97 * 0.5)},
                                        {u"条码"_s, u"69"_s + QString::number(10000000000LL + i)},
                                        {u"默认供应商编号"_s, u"G01"_s}};
       },
       u"sp_spb"_s,
       {{u"商品编号"_s, u"spbh"_s},
        {u"商品名称"_s, u"spmc"_s},
        {u"商品规格"_s, u"spgg"_s},
        {u"分类名称"_s, u"spflmc"_s},
        {u"库存单位"_s, u"spdwmc"_s},
        {u"进价"_s, u"spjj"_s},
        {u"零售价"_s, u"spsj"_s},
        {u"条码"_s, u"sptxm"_s},
        {u"默认供应商编号"_s, u"mrgysbh"_s}},
       {},
       {},
       {u"delete from sp_spb where spbh like 'I%'"_s}},
      {u"往来单位 (导入往来单位信息)"_s,
       basic::partnersMember(),
       basic::PartnerImport().descriptor().captions(),
       [](int i) {
         return QHash<QString, QString>{{u"往来单位编号"_s, code(u"I"_s, i)},
                                        {u"往来单位名称"_s, u"导入单位"_s + QString::number(i)},
                                        {u"分类名称"_s, u"客户"_s},
                                        {u"地址"_s, u"幸福路"_s + QString::number(i) + u"号"_s},
                                        {u"座机"_s, u"010-"_s + QString::number(60000000 + i)},
                                        {u"结帐方式"_s, u"月结"_s},
                                        {u"联系人姓名"_s, u"联系人"_s + QString::number(i)},
                                        {u"联系人手机"_s, QString::number(13800000000LL + i)}};
       },
       u"sp_wldwb"_s,
       {{u"往来单位编号"_s, u"wldwbh"_s},
        {u"往来单位名称"_s, u"wldwmc"_s},
        {u"分类名称"_s, u"flmc"_s},
        {u"地址"_s, u"dz"_s},
        {u"座机"_s, u"dh"_s},
        {u"结帐方式"_s, u"jzfs"_s}},
       u"sp_wldw_lxrb"_s,
       {{u"往来单位编号"_s, u"wldwbh"_s}, {u"联系人姓名"_s, u"xm"_s}, {u"联系人手机"_s, u"shouji"_s}},
       {u"delete from sp_wldw_lxrb where wldwbh like 'I%'"_s, u"delete from sp_wldwb where wldwbh like 'I%'"_s}},
      {u"人员 (导入人员信息)"_s,
       basic::personnelMember(),
       basic::PersonImport().descriptor().captions(),
       [](int i) {
         return QHash<QString, QString>{{u"人员编号"_s, code(u"I"_s, i)},
                                        {u"人员姓名"_s, u"导入人员"_s + QString::number(i)},
                                        {u"所在部门"_s, i % 2 ? u"销售部"_s : u"财务部"_s},
                                        {u"职位名称"_s, u"职员"_s},
                                        {u"备注"_s, i % 10 ? QString() : u"新人"_s}};
       },
       u"sp_ryb"_s,
       {{u"人员编号"_s, u"rybh"_s},
        {u"人员姓名"_s, u"ryxm"_s},
        {u"所在部门"_s, u"rybm"_s},
        {u"职位名称"_s, u"ryzw"_s},
        {u"备注"_s, u"rybz"_s}},
       {},
       {},
       {u"delete from sp_ryb where rybh like 'I%'"_s}},
  };
}

// What the rows look up by name or code.
void seedLookups(const db::Connection& c) {
  for (const char* sql : {
           "insert into sp_flb (flbh, flmc) values ('00010001', '饮料'), ('00010002', '零食')",
           "insert into sp_dwb (dwmc) values ('瓶'), ('箱')",
           "insert into sp_wldwflb (flbh, flmc) values ('00000091', '客户')",
           "insert into sp_jzfsb (jzfs) values ('月结')",
           "insert into sp_wldwb (wldwbh, wldwmc) values ('G01', '甲供应商')",
           "insert into sp_bmb (bmbh, bmmc) values ('00000091', '销售部'), ('00000092', '财务部')",
       }) {
    c.exec(QString::fromUtf8(sql));
  }
}

int runAll(int rows, int runs) {
  return runOnAccountSet(u"bench_imports"_s, [&](const QString& database) {
    const LoggedMessages quiet;
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().goodsAutoNumber = 0;
    session::sysSettings().partnerAutoNumber = 0;
    session::sysSettings().personAutoNumber = 0;
    seedLookups(db::accountSetConnection());
    const QSqlDatabase plain = openPlainConnection(database);
    QTemporaryDir dir;

    std::printf("workbook imports of %d rows (.xlsx), median of %d runs; build %s\n", rows, runs, buildKind(true));
    std::printf(
        "stockdesk: \"导入&R\" of the shown list window, the dialog's import, the list read and painted again\n"
        "plain: the same workbook read by the same reader, one prepared INSERT per row (and per contact), one\n"
        "transaction, no checks; ratio = stockdesk / plain; goal: under %.0f s\n\n",
        kGoalSeconds);
    std::printf("%s %12s %12s %8s  %s\n", padded(u"导入"_s, 30).constData(), "stockdesk ms", "plain ms", "ratio",
                "goal");
    bool allMet = true;
    for (const ImportCase& c : importCases()) {
      const QString path = dir.filePath(c.table + u".xlsx"_s);
      writeWorkbook(path, c, rows);
      dictionary::MasterListWindow window(c.list);
      if (!window.isReady()) throw std::runtime_error("the list window did not open");
      window.resize(1280, 800);
      window.show();
      QApplication::processEvents();

      std::vector<double> ours;
      std::vector<double> bare;
      for (int run = 0; run < runs; ++run) {
        auto messages = std::make_unique<ImportMessages>();
        const ImportMessages& shown = *messages;
        std::unique_ptr<ui::MessageService> saved = ui::installMessageService(std::move(messages));
        bool imported = false;
        ours.push_back(importThroughList(window, path, &imported));
        const int succeeded = shown.succeeded;
        const int others = shown.others;
        ui::installMessageService(std::move(saved));
        const qlonglong stored =
            db::accountSetConnection()
                .scalar(u"select count(*) from "_s + c.table + u" where "_s + c.plain.first().column + u" like 'I%'"_s)
                .toLongLong();
        if (!imported || succeeded != 1 || others != 0 || stored != rows) {
          throw std::runtime_error("the import did not store every row");
        }
        cleanUp(c);
        bare.push_back(plainImport(plain, c, path, rows));
        cleanUp(c);
      }
      const double a = median(ours);
      const double b = median(bare);
      const bool met = a < kGoalSeconds * 1000;
      allMet = allMet && met;
      std::printf("%s %12.0f %12.0f %8.2f  %s\n", padded(c.title, 30).constData(), a, b, ratio(a, b),
                  met ? "met" : "MISSED");
      std::fflush(stdout);
    }
    return allMet && quiet.noneShown() ? 0 : 1;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(u"Workbook imports of goods, partners and persons through their list windows."_s,
                              {{u"rows"_s, u"Rows of each workbook (100 to 100000)."_s, 10000, 100, 100000},
                               {u"runs"_s, u"Timed runs of each import (the median counts)."_s, 3, 1, 20}});
  return line.run(app, &sd::bench::runAll);
}
