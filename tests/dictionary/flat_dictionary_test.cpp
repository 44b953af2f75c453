/*
 * Exercises a flat dictionary's list window, entry form, filter dialog, suggestion list and picker
 * against its database table, mostly through the same widgets and keys an operator uses. A test
 * typically loads the table with fill(), opens the list window, then works a form or dialog over
 * it. The entry form is given the list window's own record set, so a save or a move in the form
 * shows in the list. Results are therefore compared on two sides: stored() for the table and
 * listed() for the rows in the window. Message boxes are announced on `messages` ahead of the
 * action that raises them, in the order they will appear.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/grid/DataGrid.h"
#include "tests/dictionary/dictionary_fixture.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/ShownCells.h"

namespace sd::dictionary::test {
namespace {

using ui::Answer;

// The payment methods stand for every flat dictionary.
class PaymentMethodsTest : public DictionaryTest {
 protected:
  // The order of these two matters: members are initialised as declared, and `d` is taken from
  // `member`.
  const DictionaryMember& member = basic::paymentMethods();
  const DictionaryDescriptor& d = member.descriptor();

  // An entry form on the list window's rows, shown as its opener shows it.
  std::unique_ptr<NameEntryForm> form(const QString& mode, int row = 0) {
    // A reference, not a copy: the form must work on the very rows the list window shows. The
    // window therefore has to outlive the form.
    data::RecordSet& rows = window->browser().rows();
    // A row outside the range leaves the current row alone, so form(mode) with the default row 0
    // also works on an empty list.
    if (row >= 0 && row < rows.rowCount()) rows.setCurrentRow(row);
    auto f = std::make_unique<NameEntryForm>(d);
    // Mode and rows are set before show(), so the form has both by the time it appears.
    f->entryMode = mode;
    f->callerQuery = &rows;
    f->show();
    return f;
  }

  // The names as the open window holds them, in its row order. Compared with stored(d), they tell
  // whether the window kept up with the table.
  QStringList listed() const { return names(window->browser().rows(), d); }
};

TEST_F(PaymentMethodsTest, EmptyTableRefusesEditDeleteAndView) {
  fill(d, {});
  DictionaryBrowser& list = openList(member).browser();
  ASSERT_TRUE(window->isReady());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("支付方式"));
  EXPECT_EQ(window->className(), QStringLiteral("Tsp_zffs_frm"));
  EXPECT_EQ(window->formName(), QStringLiteral("sp_zffs_frm"));
  // The footer under the name column counts the rows: "0" here, "4" once four names are listed.
  EXPECT_EQ(list.grid().footerText(QStringLiteral("zffs"), 0), QStringLiteral("0"));

  // The three refusals are queued in the order of the three calls below. With no row to act on, a
  // command stops at its message.
  messages->expectInformation(QStringLiteral("没有要修改的数据!"));
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  messages->expectInformation(QStringLiteral("没有要查看的数据!"));
  list.edit();
  list.remove();
  list.view();
  // Without a help page installed the help button says so.
  messages->expectInformation(QStringLiteral("没有找到帮助文件!"));
  list.help();
}

TEST_F(PaymentMethodsTest, AddAsksForMoreAndRefusesEmptyAndDuplicateNames) {
  fill(d, {QStringLiteral("现金")});
  openList(member);
  auto f = form(kAddMode);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("添加支付方式"));
  EXPECT_EQ(f->nameLabel()->text(), QStringLiteral("支付方式"));
  EXPECT_FALSE(f->keepDataBox()->isHidden());
  EXPECT_TRUE(f->continueBox()->isHidden());
  EXPECT_FALSE(f->okButton()->isHidden());
  EXPECT_TRUE(f->previousButton()->isHidden());
  EXPECT_TRUE(f->nextButton()->isHidden());

  // The box is still empty at this point. The refusal leaves the form open, so the same form
  // serves the saves that follow.
  messages->expectInformation(QStringLiteral("支付方式不能为空!"));
  f->save();
  // The table compares without regard to letter case.
  f->nameBox()->setText(QStringLiteral("Card"));
  // Yes stores the name and keeps the form open with an empty box, ready for the next one.
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  f->save();
  EXPECT_TRUE(f->nameBox()->text().isEmpty());
  f->nameBox()->setText(QStringLiteral("CARD"));
  messages->expectInformation(QStringLiteral("已经存在这个支付方式,请输入另外一个!"));
  f->save();
  // A refused name stays in the box, so the operator can correct it rather than type it again.
  EXPECT_EQ(f->nameBox()->text(), QStringLiteral("CARD"));

  // "保存后保留数据" keeps the text; blanks are a name like any other.
  f->keepDataBox()->setChecked(true);
  // One blank passes the empty test, which shows that the text is not trimmed before it is checked
  // or stored.
  f->nameBox()->setText(QStringLiteral(" "));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  key(f->keepDataBox(), Qt::Key_Return);  // Enter on a check box saves too
  EXPECT_EQ(f->nameBox()->text(), QStringLiteral(" "));
  f->nameBox()->setText(QStringLiteral("支票"));
  // No ends the adding: the name is saved, and the form closes as accepted.
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  key(f->nameBox(), Qt::Key_Return);  // Enter in the box saves
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->result(), QDialog::Accepted);

  // The expected names keep the order in which they were saved. "CARD" is missing because its save
  // was refused.
  EXPECT_EQ(stored(d), (QStringList{"现金", "Card", " ", "支票"}));
  // New rows show at once at the end of the list, the last one current.
  EXPECT_EQ(listed(), (QStringList{"现金", "Card", " ", "支票"}));
  // Four rows are numbered 0 to 3, so 3 is "支票", the name added last.
  EXPECT_EQ(window->browser().rows().currentRow(), 3);
  EXPECT_EQ(window->browser().grid().footerText(QStringLiteral("zffs"), 0), QStringLiteral("4"));
}

TEST_F(PaymentMethodsTest, UniqueIndexRefusesTheSecondOfTwoEqualNames) {
  // Two clients that both passed the duplicate test: the second insert fails.
  fill(d, {});
  // Writing through the store goes past the entry form and its duplicate message, so the refusal
  // has to come from the insert itself.
  DictionaryStore store(conn(), d);
  store.insert({{QStringLiteral("zffs"), QStringLiteral("汇款")}});
  EXPECT_THROW(store.insert({{QStringLiteral("zffs"), QStringLiteral("汇款")}}), DuplicateEntry);
  // insert() returns the key of the new row, which update() needs to address it.
  const QVariant id = store.insert({{QStringLiteral("zffs"), QStringLiteral("Wire")}});
  EXPECT_THROW(store.update(id, {{QStringLiteral("zffs"), QStringLiteral("汇款")}}), DuplicateEntry);
  // Neither refused write left a trace: the second "汇款" is absent and "Wire" kept its name.
  EXPECT_EQ(stored(d), (QStringList{"汇款", "Wire"}));
}

TEST_F(PaymentMethodsTest, UpdateSavesCaseOnlyChangesAndContinuesToTheLastRow) {
  fill(d, {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
  openList(member);
  {
    // The inner scope destroys this form before the second one is opened on the same rows.
    auto f = form(kUpdateMode, 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("修改支付方式"));
    EXPECT_EQ(f->nameBox()->text(), QStringLiteral("alpha"));
    EXPECT_TRUE(f->keepDataBox()->isHidden());
    EXPECT_FALSE(f->continueBox()->isHidden());
    // Another entry's name, in other letters, is refused.
    f->nameBox()->setText(QStringLiteral("BETA"));
    messages->expectInformation(QStringLiteral("已经存在这个支付方式,请输入另外一个!"));
    f->save();
    messages->expectInformation(QStringLiteral("支付方式不能为空!"));
    f->nameBox()->clear();
    f->save();
    // A change of letter case alone is saved without the test.
    f->nameBox()->setText(QStringLiteral("Alpha"));
    // "Alpha" equals its own stored "alpha" when case is ignored, so a plain duplicate test would
    // refuse it. No message is queued: with the continue box unchecked, a good save just closes
    // the form.
    f->save();
    EXPECT_FALSE(f->isVisible());
  }
  EXPECT_EQ(stored(d), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(listed(), (QStringList{"Alpha", "beta", "gamma"}));

  // Row 1 is "beta". With the continue box checked, save() reports success and moves to row 2,
  // "gamma"; there the next save finds no further row, gives the second message and closes.
  auto f = form(kUpdateMode, 1);
  f->continueBox()->setChecked(true);
  f->nameBox()->setText(QStringLiteral("beta2"));
  messages->expectInformation(QStringLiteral("数据保存成功!"));
  f->save();
  // The form moved on to the next row.
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(window->browser().rows().currentRow(), 2);
  EXPECT_EQ(f->nameBox()->text(), QStringLiteral("gamma"));
  f->nameBox()->setText(QStringLiteral("gamma2"));
  messages->expectInformation(QStringLiteral("数据保存成功!"));
  messages->expectInformation(QStringLiteral("已经是最后一笔数据了!"));
  f->save();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(stored(d), (QStringList{"Alpha", "beta2", "gamma2"}));
  EXPECT_EQ(listed(), (QStringList{"Alpha", "beta2", "gamma2"}));
}

TEST_F(PaymentMethodsTest, LookBrowsesTheCallersRowsReadOnly) {
  fill(d, {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")});
  openList(member);
  auto f = form(kLookMode, 0);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("查看支付方式"));
  EXPECT_TRUE(f->nameBox()->isReadOnly());
  EXPECT_TRUE(f->okButton()->isHidden());
  EXPECT_TRUE(f->helpButton()->isEnabled());
  EXPECT_TRUE(f->quitButton()->isEnabled());

  // One move and the state expected after it. A null `move` checks the form as it opened, before
  // any browsing.
  struct Step {
    void (EntryForm::*move)();
    const char* name;
    bool previous;
    bool next;
  };
  const Step steps[] = {
      {nullptr, "a1", false, true},
      {&EntryForm::next, "a2", true, true},
      {&EntryForm::next, "a3", true, false},
      {&EntryForm::next, "a3", true, false},
      {&EntryForm::previous, "a2", true, true},
      {&EntryForm::previous, "a1", false, true},
  };
  for (const Step& s : steps) {
    // unique_ptr has no ->* operator, so the member pointer is called through the raw pointer. The
    // third next() is made on the last row: the form stays on "a3" with the same buttons enabled.
    if (s.move) (f.get()->*s.move)();
    EXPECT_EQ(f->nameBox()->text(), QString::fromUtf8(s.name));
    EXPECT_EQ(f->previousButton()->isEnabled(), s.previous) << s.name;
    EXPECT_EQ(f->nextButton()->isEnabled(), s.next) << s.name;
  }
  // The steps ended on "a1", row 0, so this move goes to "a2", row 1. reject() must not put the
  // list back on the row where browsing began.
  f->next();
  f->reject();
  // The list stays on the row last shown.
  EXPECT_EQ(window->browser().rows().currentRow(), 1);

  // With one row both browse buttons are disabled.
  fill(d, {QStringLiteral("only")});
  // Brings the refilled table into the list's rows, which the next form browses.
  window->browser().showAll();
  auto one = form(kLookMode, 0);
  EXPECT_FALSE(one->previousButton()->isEnabled());
  EXPECT_FALSE(one->nextButton()->isEnabled());
}

TEST_F(PaymentMethodsTest, ToolbarOpensTheEntryFormOnTheListsRows) {
  fill(d, {QStringLiteral("现金"), QStringLiteral("转账")});
  DictionaryBrowser& list = openList(member).browser();
  list.rows().setCurrentRow(1);
  QString caption;
  QString shown;
  // Registered before view(), because the form is reached only through the callback. It must have
  // run by the time view() returns: the checks below read what it copied into the locals.
  whenShown<NameEntryForm>([&](NameEntryForm& f) {
    caption = f.windowTitle();
    shown = f.nameBox()->text();
  });
  list.view();
  EXPECT_EQ(caption, QStringLiteral("查看支付方式"));
  EXPECT_EQ(shown, QStringLiteral("转账"));

  whenShown<NameEntryForm>([&](NameEntryForm& f) {
    caption = f.windowTitle();
    f.nameBox()->setText(QStringLiteral("支票"));
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
    f.save();
  });
  // Goes through the toolbar button, where the view above called the method, so the button's
  // connection is covered too.
  list.button(ui::ListCommand::Add)->click();
  EXPECT_EQ(caption, QStringLiteral("添加支付方式"));
  EXPECT_EQ(listed(), (QStringList{"现金", "转账", "支票"}));
}

TEST_F(PaymentMethodsTest, DeleteAsksFirst) {
  fill(d, {QStringLiteral("现金"), QStringLiteral("转账"), QStringLiteral("支票")});
  DictionaryBrowser& list = openList(member).browser();
  // The row is looked up by its name because the list opens in name order, not in the order given
  // to fill().
  list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("zffs"), QStringLiteral("转账")));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::No);
  list.remove();
  // After No the table still has its three rows, and the same row stays current for the second
  // attempt.
  EXPECT_EQ(stored(d).size(), 3);
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.button(ui::ListCommand::Delete)->click();
  EXPECT_EQ(stored(d), (QStringList{"现金", "支票"}));
  EXPECT_EQ(listed(), (QStringList{"现金", "支票"}));
  // The last box shown was the delete question, so this says that the question carries the
  // information title.
  EXPECT_EQ(messages->titles().last(), ui::kInformationTitle);
}

TEST_F(PaymentMethodsTest, ListOpensWithTheFirstHundredAndFilterHasNoLimit) {
  QStringList many;
  // Three digits padded with zeros give "m000" to "m119". With the two names added below, the
  // table holds 122.
  for (int i = 0; i < 120; ++i) many << QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
  many << QStringLiteral("x%y") << QStringLiteral("abc");
  fill(d, many);
  DictionaryBrowser& list = openList(member).browser();
  // The opening query stops at 100 of the 122 rows. "abc" was filled last but sorts first, so the
  // limit applies after the ordering.
  EXPECT_EQ(list.rows().rowCount(), 100);
  EXPECT_EQ(listed().first(), QStringLiteral("abc"));  // in name order

  // A filter text and the number of rows it should leave. "M11" finds "m110" to "m119", ten names,
  // whatever the case; "a_c" finds "abc"; "%y" finds "x%y"; the empty text finds the whole table,
  // beyond the opening hundred.
  struct Case {
    const char* typed;
    int rows;
  };
  // The typed "%" and "_" act as wildcards.
  const Case cases[] = {{"", 122}, {"M11", 10}, {"a_c", 1}, {"%y", 1}, {"none", 0}};
  // Filled inside the callback while the dialog is up and compared after find() has returned.
  QList<int> counts;
  whenShown<FilterDialog>([&](FilterDialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("查询支付方式"));
    EXPECT_EQ(f.objectName(), QStringLiteral("sp_zffsfind_frm"));
    for (const Case& c : cases) {
      f.box(0)->setText(QString::fromUtf8(c.typed));
      key(f.box(0), Qt::Key_Return);  // Enter runs the filter; the dialog stays
      EXPECT_TRUE(f.isVisible());
      counts << list.rows().rowCount();
    }
  });
  list.find();
  EXPECT_EQ(counts, (QList<int>{122, 10, 1, 1, 0}));
  // The dialog is kept between showings with its text, until the window closes.
  auto* filter = qobject_cast<FilterDialog*>(globalForm(d.filterClass()));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->box(0)->text(), QStringLiteral("none"));

  list.showAll();
  // The last filter left no rows; showAll() drops it and loads the 122 without the opening limit.
  EXPECT_EQ(list.rows().rowCount(), 122);
  window->close();
  // Closing the window has to free the dialog at once, as no events are processed between the two
  // lines.
  EXPECT_EQ(globalForm(d.filterClass()), nullptr);
}

TEST_F(PaymentMethodsTest, SuggestionListOffersUpToFiveMatchingNames) {
  fill(d, {QStringLiteral("银行1"), QStringLiteral("银行2"), QStringLiteral("银行3"), QStringLiteral("银行4"),
           QStringLiteral("银行5"), QStringLiteral("银行6"), QStringLiteral("现金"), QStringLiteral("x_1")});
  openList(member);
  auto f = form(kAddMode);
  NameBox* box = f->nameBox();

  key(box, Qt::Key_F1);  // an empty box lists nothing
  EXPECT_FALSE(box->suggestionsShown());
  box->setText(QStringLiteral("银行"));
  key(box, Qt::Key_F1);
  ASSERT_TRUE(box->suggestionsShown());
  // Six names contain "银行", but the list stops at five.
  EXPECT_EQ(box->suggestions().rowCount(), 5);
  EXPECT_EQ(box->suggestionList().columnTitle(QStringLiteral("zffs")), QStringLiteral("支付方式"));
  // Narrower than the 150 that the same column has in the list window.
  EXPECT_EQ(box->suggestionList().fieldWidth(QStringLiteral("zffs")), 90);
  key(box, Qt::Key_F2);
  EXPECT_FALSE(box->suggestionsShown());

  // A text that no name contains opens no list at all, rather than an empty one.
  box->setText(QStringLiteral("无此项"));
  key(box, Qt::Key_F1);
  EXPECT_FALSE(box->suggestionsShown());

  // "_" matches any one character; Down and Enter take a name from the list.
  box->setText(QStringLiteral("金"));
  key(box, Qt::Key_F1);
  ASSERT_TRUE(box->suggestionsShown());
  // "金" is the second character of "现金", so a match may lie anywhere in the name.
  EXPECT_EQ(box->suggestions().rowCount(), 1);
  key(box, Qt::Key_Down);
  key(box, Qt::Key_Return);  // takes the name instead of saving
  EXPECT_FALSE(box->suggestionsShown());
  EXPECT_EQ(box->text(), QStringLiteral("现金"));
  box->setText(QStringLiteral("x_"));
  key(box, Qt::Key_F1);
  EXPECT_EQ(box->suggestions().rowCount(), 1);
  // Escape closes the form without saving.
  key(box, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
  // The eight names from fill() and no more: neither taking a suggestion nor Escape saved
  // anything.
  EXPECT_EQ(stored(d).size(), 8);
}

// F1 shows every matching name whole, its title row too, however little
// of the form lies below the box: the list reaches past the form's edge.
// The typing stays in the box, and a click on a name chooses it.
TEST_F(PaymentMethodsTest, SuggestionListShowsWholeBeyondTheFormsEdge) {
  // "承兑汇票" stands in the middle of these four names and not in "现金", so four rows are expected,
  // below the limit of five.
  const QStringList matching{QStringLiteral("工商银行 承兑汇票 北京分行 一号"), QStringLiteral("工商银行 承兑汇票 上海分行 二号"),
                             QStringLiteral("工商银行 承兑汇票 广州分行 三号"), QStringLiteral("工商银行 承兑汇票 深圳分行 四号")};
  fill(d, matching + QStringList{QStringLiteral("现金")});
  openList(member);
  auto f = form(kAddMode);
  // The form must be active and the box focused, or the focusWidget() check after the click would
  // prove nothing.
  QApplication::setActiveWindow(f.get());
  NameBox* box = f->nameBox();
  box->setFocus();
  box->setText(QStringLiteral("承兑汇票"));
  key(box, Qt::Key_F1);
  ASSERT_TRUE(box->suggestionsShown());
  ASSERT_EQ(box->suggestions().rowCount(), 4);
  grid::DataGrid& list = box->suggestionList();
  // An empty text means no cell is cut off. Compared as a string, a failure prints the cells
  // concerned.
  EXPECT_EQ(sd::test::cellsNotWhollyShown(list).join(u' ').toStdString(), "");
  // Under the box, reaching below the form.
  const QRect shown(list.mapToGlobal(QPoint(0, 0)), list.size());
  // One pixel of overlap with the lower edge of the box is allowed.
  EXPECT_GE(shown.top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
  EXPECT_GT(shown.bottom(), f->mapToGlobal(QPoint(0, f->height())).y());

  // The click makes row 2 the chosen one but leaves the list open and the focus in the box, so the
  // Return below reaches the box.
  sd::test::click(list.viewport(), list.visualRect(list.model()->index(2, 0)).center());
  EXPECT_TRUE(box->suggestionsShown());
  EXPECT_EQ(QApplication::focusWidget(), box);
  key(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), matching.at(2));
  EXPECT_FALSE(box->suggestionsShown());
  // That Return took the name and was not also treated as a save, which would have asked about
  // adding more.
  EXPECT_TRUE(f->isVisible());
}

TEST_F(PaymentMethodsTest, RightsDecideTheButtonsOfListAndPicker) {
  fill(d, {QStringLiteral("现金")});
  // Edit granted, view and the rest denied or absent.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"),
                        QStringLiteral("03a5f1z_3/03a5f1k2z_2/03a5f1k4z_1/")};
  DictionaryBrowser& list = openList(member).browser();
  // Collects the offered commands in a fixed order, so one comparison covers both what is present
  // and what is missing.
  const auto shown = [](const DictionaryBrowser& b) {
    QList<ui::ListCommand> commands;
    for (ui::ListCommand c : {ui::ListCommand::All, ui::ListCommand::Add, ui::ListCommand::Edit, ui::ListCommand::Delete, ui::ListCommand::Pick, ui::ListCommand::Find,
                      ui::ListCommand::View, ui::ListCommand::Help, ui::ListCommand::Quit}) {
      if (b.offers(c)) commands << c;
    }
    return commands;
  };
  // Without the view right the list window loses All and Find along with View; Help and Quit
  // remain.
  EXPECT_EQ(shown(list), (QList<ui::ListCommand>{ui::ListCommand::Edit, ui::ListCommand::Help, ui::ListCommand::Quit}));
  DictionaryPicker& picker = obtainPicker(member);
  // With the same rights the picker still offers All, Find and View, while Add and Delete are
  // missing and Edit follows its right.
  EXPECT_EQ(shown(picker.browser()), (QList<ui::ListCommand>{ui::ListCommand::All, ui::ListCommand::Edit, ui::ListCommand::Pick, ui::ListCommand::Find,
                                                      ui::ListCommand::View, ui::ListCommand::Quit}));
  // A double click does not open a view the operator may not see.
  Q_EMIT list.grid().doubleClicked(list.grid().model()->index(0, 0));
  // A view form would be a visible top-level QDialog, so finding none shows that the double click
  // opened nothing.
  const QWidgetList tops = QApplication::topLevelWidgets();
  EXPECT_TRUE(std::none_of(tops.begin(), tops.end(),
                           [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr && w->isVisible(); }));

  // Escape in the grid closes the list window.
  key(&list.grid(), Qt::Key_Escape);
  // The closed window is deleted through a deferred event, which has to be delivered by hand here.
  // Afterwards `window` is null, and `list` must not be used again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace sd::dictionary::test
