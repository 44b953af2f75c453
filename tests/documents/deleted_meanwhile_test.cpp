// A document another client deletes while the operator has its list open:
// audit, reverse audit and void (Alt+W, Alt+X, Alt+R) each say so in their
// kind's own words. The quotations and the purchase requisitions say there
// is nothing to post ("没有要审核的数据!" and its kin); the other kinds that
// the document may have been deleted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include "core/document/PostingService.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "goods/DocumentGoodsServices.h"
#include "tests/documents/print_capture.h"
#include "tests/documents/stored_documents.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"

namespace sd::document::deleted_meanwhile_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Op = DocumentOperation;

// Runs posting keys against a list that has gone stale. For each pair of document kind and
// operation, the test empties that kind's tables, stores one document, opens its list window, and
// then deletes the document over a second connection. The list still holds the row when the Alt
// shortcut is sent, so the operation meets a document that is no longer in the database. The
// scripted messages then show whether the expected words came up, and the modal driver that no
// dialog did. The cases share one database and one main window, so each clears its rows first and
// closes its windows last.
class DeletedMeanwhileTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // The conflict clause lets these inserts pass over goods, partners and warehouses that are
    // already stored.
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '十字槽盘头自攻螺钉 304不锈钢 全牙', '个'), "
                "('G2', '六角法兰面螺母 8级镀锌 防松齿 细牙', '个') on conflict do nothing"_s);
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('V1', '华东五金供应链管理 上海有限公司') "
                "on conflict do nothing"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓') on conflict do nothing"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::registerDocumentGoodsServices();
    test::registerMenuWindows();
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(DeletedMeanwhileTest, EachKindSaysInItsOwnWordsThatTheDocumentIsGone) {
  const QString gone = u"无此单据,可能已被删除,请重新打开试试!"_s;
  const struct {
    const char* kind;
    Op operation;
    QString said;
  } cases[] = {
      {"xsbj", Op::Audit, u"没有要审核的数据!"_s},  {"xsbj", Op::Unaudit, u"没有要反审的数据!"_s},
      {"xsbj", Op::Void, u"没有要作废的数据!"_s},   {"cgsq", Op::Audit, u"没有要审核的数据!"_s},
      {"cgsq", Op::Unaudit, u"没有要反审的数据!"_s}, {"cgsq", Op::Void, u"没有要作废的数据!"_s},
      {"cgdd", Op::Audit, gone},                      {"cgdd", Op::Unaudit, gone},
      {"xsch", Op::Void, gone},
  };
  test::OperatorScreen screen;
  for (const auto& c : cases) {
    const DocumentDescriptor* d = findDescriptor(QString::fromLatin1(c.kind));
    ASSERT_NE(d, nullptr);
    SCOPED_TRACE(d->name.toStdString() + " " + operationCode(c.operation).toStdString());
    // Rows left by an earlier case of the same kind would break the count of exactly one row
    // below. Lines go before their header.
    for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
    conn().exec(u"delete from "_s + d->headerTable());
    const QString djbh = test::storeTwoLineDocument(conn(), *d);
    // Reverse audit and void start from a document marked audited, while audit starts from it as
    // stored. The flag is set before the window opens, so the list loads it.
    if (c.operation != Op::Audit) {
      conn().exec(u"update "_s + d->headerTable() + u" set sfsh = 'Y' where djbh = ?"_s, {djbh});
    }

    auto* list = screen.openAs<DocumentListWindow>(d->action);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->headerRows().rowCount(), 1);
    // The shortcut below goes to whichever widget has the focus, so the window is made active and
    // the grid focused first.
    QApplication::setActiveWindow(&screen.main());
    list->headerGrid().setFocus();

    // Another client deletes the document while the list shows it.
    const QString header = d->headerTable();
    QStringList lineTables;
    for (const DocumentLines& set : d->lineSets()) lineTables << set.table;
    test::SecondClient<int> other(u"deleting_client"_s, conn().params(),
                                  [&](const db::Connection& c2, int& deleted) {
                                    for (const QString& table : lineTables) {
                                      c2.exec(u"delete from "_s + table + u" where djbh = ?"_s, {djbh});
                                    }
                                    // The delete returns a row for each header removed and the
                                    // outer select counts them: 1 when the document was there, 0
                                    // when the number matched nothing. The check on the result
                                    // thus proves that the deletion took place.
                                    deleted = c2.scalar(u"with d as (delete from "_s + header +
                                                            u" where djbh = ? returning 1) select count(*) from d"_s,
                                                        {djbh})
                                                  .toInt();
                                    return true;
                                  });
    ASSERT_EQ(other.result(), 1);
    // The list must still show the deleted row, or the key would have no document to act on.
    ASSERT_EQ(list->headerRows().rowCount(), 1);

    test::ModalDriver modals(1000);
    messages->expectInformation(c.said);
    const Qt::Key key = c.operation == Op::Audit ? Qt::Key_W : c.operation == Op::Unaudit ? Qt::Key_X : Qt::Key_R;
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(250);  // a button clicks a moment after its letter
    // Nothing pending means the expected message was shown.
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(modals.shown(), 0);
    screen.main().mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace sd::document::deleted_meanwhile_test
