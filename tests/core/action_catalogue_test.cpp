/*
 * Checks the action catalogue as data, without opening a window. The first test compares its
 * totals with the declared constants. The second walks every entry, collecting names, captions and
 * right codes as it goes so that a repeat shows up at the later entry. The last one looks up
 * single actions by name and lists those that obey a switch.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "core/ui/ActionCatalogue.h"

namespace sd::ui {
namespace {

TEST(ActionCatalogue, CountsMatch) {
  const CatalogueCounts counts = catalogueCounts();
  EXPECT_EQ(counts.actions, kActionCount);
  EXPECT_EQ(counts.guardedActions, kGuardedActionCount);
  EXPECT_EQ(counts.boundMenuItems, kBoundMenuItemCount);
}

TEST(ActionCatalogue, NamesCaptionsAndRightCodesAreUniqueAndWellFormed) {
  // Category of the name -> menu digits of its right code.
  const QHash<QString, QString> menuOfCategory = {
      {QStringLiteral("jcxx"), QStringLiteral("03")}, {QStringLiteral("cggl"), QStringLiteral("04")},
      {QStringLiteral("xsgl"), QStringLiteral("05")}, {QStringLiteral("kcgl"), QStringLiteral("06")},
      {QStringLiteral("cwgl"), QStringLiteral("07")}, {QStringLiteral("xtsz"), QStringLiteral("09")},
      {QStringLiteral("fzsz"), QString()}};
  // "04a3f1z" fits: menu 04, letter a, digit 3, the optional f1, then the closing z. The form
  // alone admits 08, which no category maps to, so the prefix is compared with the category's menu
  // separately.
  const QRegularExpression codeForm(QStringLiteral("^0[3-9][a-c][1-9](f[1-9])?z$"));
  const QRegularExpression classForm(QStringLiteral("^Tsp_[a-z]+_frm$"));

  QSet<QString> names, captions, codes;
  for (const ActionEntry& e : actionCatalogue()) {
    SCOPED_TRACE(e.name.toStdString());
    const QString category = e.name.section(QLatin1Char('_'), 0, 0);
    // Stops the test here, because an unknown category would look up an empty prefix below, and
    // every code starts with that.
    ASSERT_TRUE(menuOfCategory.contains(category));
    EXPECT_FALSE(names.contains(e.name));
    EXPECT_FALSE(captions.contains(e.caption));  // window captions never repeat
    names.insert(e.name);
    captions.insert(e.caption);

    if (category == QLatin1String("fzsz")) {
      EXPECT_TRUE(e.rightCode.isEmpty());
    } else {
      EXPECT_TRUE(codeForm.match(e.rightCode).hasMatch()) << e.rightCode.toStdString();
      EXPECT_TRUE(e.rightCode.startsWith(menuOfCategory[category]));
      // Only entries outside fzsz reach this set, so the empty codes of fzsz do not count as
      // repeats.
      EXPECT_FALSE(codes.contains(e.rightCode));
      codes.insert(e.rightCode);
    }

    const bool opensWindow = e.mode == OpenMode::Mdi || e.mode == OpenMode::Modal;
    // Compared both ways: an entry that opens a window needs a class name of this form, and one
    // that does not must not carry one.
    EXPECT_EQ(opensWindow, classForm.match(e.className).hasMatch()) << e.className.toStdString();
    if (opensWindow) {
      // Dropping the leading T gives the form name: Tsp_cgjhgl_frm becomes sp_cgjhgl_frm.
      EXPECT_EQ(e.formName, e.className.mid(1));
    }
    EXPECT_EQ(e.mode == OpenMode::Program, e.program != ProgramTarget::None);

    // Finance actions sit in the purchase or sales menu and again in the finance menu.
    ASSERT_EQ(e.paths.size(), category == QLatin1String("cwgl") ? 2 : 1);
    for (const MenuPath& p : e.paths) {
      EXPECT_TRUE(topLevelMenus().contains(p.menu)) << p.menu.toStdString();
      EXPECT_NE(p.menu, kWindowMenuCaption);
    }
    // Order matters: the finance menu is the second path.
    if (e.paths.size() == 2) {
      EXPECT_EQ(e.paths[1].menu, QStringLiteral("财务管理"));
    }
  }
}

TEST(ActionCatalogue, LookupAndSwitches) {
  const ActionEntry* receipts = findAction(QStringLiteral("cggl_cgjhgl"));
  ASSERT_NE(receipts, nullptr);
  EXPECT_EQ(receipts->caption, QStringLiteral("采购进货管理"));
  EXPECT_EQ(receipts->className, QStringLiteral("Tsp_cgjhgl_frm"));
  EXPECT_EQ(receipts->formName, QStringLiteral("sp_cgjhgl_frm"));
  EXPECT_EQ(receipts->rightCode, QStringLiteral("04a3f1z"));
  EXPECT_EQ(findAction(QStringLiteral("jcxx_ryxx"))->className, QStringLiteral("Tsp_ry_frm"));
  EXPECT_EQ(findAction(QStringLiteral("xtsz_xtcssz"))->mode, OpenMode::Modal);
  EXPECT_EQ(findAction(QStringLiteral("fzsz_zxdl"))->mode, OpenMode::Restart);
  EXPECT_EQ(findAction(QStringLiteral("nothing")), nullptr);

  QStringList multiCurrency, salesPerformance;
  for (const ActionEntry& e : actionCatalogue()) {
    if (e.obeys == ActionSwitch::MultiCurrency) multiCurrency << e.name;
    if (e.obeys == ActionSwitch::SalesPerformance) salesPerformance << e.name;
  }
  EXPECT_EQ(multiCurrency, QStringList{QStringLiteral("jcxx_bbyhl")});
  // List equality includes order, so these names must stand as the catalogue yields them.
  EXPECT_EQ(salesPerformance, QStringList({QStringLiteral("xsgl_ywyyjmx"), QStringLiteral("xsgl_ywyyjhz"),
                                           QStringLiteral("xsgl_bmyjmx"), QStringLiteral("xsgl_bmyjhz")}));
}

}  // namespace
}  // namespace sd::ui
