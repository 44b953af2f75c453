// The columns of the voucher lists and the advance offset lists, upper and
// lower grid, in the order the windows show them before any layout is saved.

#include <gmock/gmock.h>

#include <functional>

#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/OffsetListWindow.h"
#include "finance/AdvanceOffsets.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringList fields(const char* joined) { return QString::fromLatin1(joined).split(u' '); }

// Both grids of a list window: its upper grid's columns, then its lower grid's.
using GridColumns = std::function<std::pair<QStringList, QStringList>()>;

template <typename Window, typename Descriptor>
GridColumns columnsOf(const Descriptor& (*descriptor)()) {
  return [descriptor] {
    Window list(descriptor());
    EXPECT_TRUE(list.isReady());
    return std::pair{list.headerGrid().columns(), list.linesGrid().columns()};
  };
}

class MoneyListColumnsTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    exec("delete from sp_jmwgxslb");  // no saved layout reorders a grid
  }
};

TEST_F(MoneyListColumnsTest, ListsShowTheirColumnsInTheirOrder) {
  const char* voucher =
      "djbh kdrq wldwbh wldwmc lx ze bbmc zffs zhmc ysdh dz yb dh shouji zk cz lxr_xm lxr_bm lxr_lxdh lxr_shouji "
      "sfsh shrxm sfzf zfrxm jbrxm czyxm czrq shrq zfrq dddh djlx yddh bz";
  // The advance's currency before its total, what is offset after it.
  const char* offset =
      "djbh kdrq wldwbh wldwmc lx bbmc ze ycje sfone ckrxm ckrq zffs zhmc ysdh dz yb dh shouji zk cz lxr_xm lxr_bm "
      "lxr_lxdh lxr_shouji sfsh shrxm sfzf zfrxm jbrxm czyxm czrq shrq zfrq dddh djlx yddh bz";
  const char* lines = "dh rq ze yje wje bckje hsje bz";
  const struct {
    const char* list;
    GridColumns columns;
    const char* header;
  } cases[] = {
      {"收款单管理", columnsOf<document::DocumentListWindow>(&receiptVouchers), voucher},
      {"付款单管理", columnsOf<document::DocumentListWindow>(&paymentVouchers), voucher},
      {"预收冲应收管理", columnsOf<document::OffsetListWindow>(&receiptOffsets), offset},
      {"预付冲应付管理", columnsOf<document::OffsetListWindow>(&paymentOffsets), offset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const auto [header, lower] = c.columns();
    EXPECT_EQ(header, fields(c.header));
    EXPECT_EQ(lower, fields(lines));
  }
}

}  // namespace
}  // namespace sd::finance::test
