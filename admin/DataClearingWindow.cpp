/*
 * Shows the clearing catalogue as a tree of ticks and hands the ticked nodes to clearItems(). The
 * constructor builds the buttons and panes and reads the catalogue last; an exception there leaves
 * the constructor, and create() turns it into a null pointer. The tree is the only store of the
 * choice: each node's caption and code are read back from it when the user starts the clearing.
 */
#include "admin/DataClearingWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSqlField>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/DataClearing.h"
#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/ProgressDialog.h"
#include "core/ui/Messages.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

DataClearingWindow::DataClearingWindow(QWidget* parent)
    : ui::MdiChild(u"Tsp_sjqk_frm"_s, u"sp_sjqk_frm"_s, parent), tree_(new grid::CheckTree(this)) {
  setWindowTitle(u"数据清空设置"_s);
  tree_->setObjectName(u"TreeView1"_s);
  tree_->setHeaderHidden(true);
  tree_->setEditable(true);

  auto* notes = new QPlainTextEdit(this);
  notes->setReadOnly(true);
  notes->setPlainText(u"注意:请在右边的清空列表中打勾选择对应要\n清空的项目,一旦执行清空操作后,系统将会\n"
                      "删除带勾的对应项目,数据将不能恢复,请在\n清空前备份好数据库,以防不小心清掉有用的\n数据时可以恢复!"_s);
  closeOnEscape({notes, tree_});
  auto* left = new QGroupBox(u"注意事项:"_s, this);
  (new QVBoxLayout(left))->addWidget(notes);
  auto* right = new QGroupBox(u"清空列表:"_s, this);
  (new QVBoxLayout(right))->addWidget(tree_);

  auto* bar = new QHBoxLayout;
  // Buttons stand in the bar in the order of these calls.
  const auto add = [this, bar](const QString& text, const std::function<void()>& run) {
    auto* b = new QToolButton(this);
    b->setText(text);
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, run);
  };
  add(u"全选&T"_s, [this] { tickAll(); });
  add(u"全空&W"_s, [this] { untickAll(); });
  add(u"展开&R"_s, [this] { tree_->expandAll(); });
  add(u"收缩&M"_s, [this] { tree_->collapseAll(); });
  add(u"清空&A"_s, [this] { clear(); });
  // The help page is found by the window title, so a changed title also needs a help page of that
  // name.
  add(u"帮助&K"_s, [this] { dictionary::openHelpTopic(u"系统设置\\"_s + windowTitle() + u".htm"_s); });
  add(u"退出&Q"_s, [this] { closeWindow(); });
  bar->addStretch();

  auto* body = new QHBoxLayout;
  body->addWidget(left, 1);
  body->addWidget(right, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(body, 1);

  // Comes last because it needs the finished tree and may throw.
  fill();
}

// Packs the items into records with named fields, the form fillCheckTree takes. What goes in as bm
// and qkmc is what clear() later reads back as node code and node text.
void DataClearingWindow::fill() {
  const QList<ClearingItem> items = readClearingCatalogue(db::accountSetConnection());
  db::Rows rows;
  for (const ClearingItem& item : items) {
    QSqlRecord r;
    for (const QString& f : {u"bm"_s, u"qkmc"_s, u"pxbh"_s}) r.append(QSqlField(f, QMetaType(QMetaType::QString)));
    r.setValue(u"bm"_s, item.bm);
    r.setValue(u"qkmc"_s, item.qkmc);
    r.setValue(u"pxbh"_s, item.pxbh);
    rows << r;
  }
  grid::fillCheckTree(u"bm"_s, u"qkmc"_s, u"pxbh"_s, *tree_, rows);
  for (QTreeWidgetItem* node : tree_->nodesInTreeOrder()) {
    const QString caption = node->text(0);
    // These two put reports and settings back to their initial state instead of clearing entered
    // data, so they start unticked and need a deliberate tick.
    if (caption == u"恢复初始报表"_s || caption == u"恢复初始设置"_s) {
      grid::CheckTree::setState(node, grid::CheckTree::Unticked);
    }
  }
  tree_->expandAll();
}

DataClearingWindow* DataClearingWindow::create(QWidget* parent) {
  // The catalogue could not be read: the window does not open, and nothing
  // is said.
  try {
    return new DataClearingWindow(parent);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DataClearingWindow::tickAll() {
  // Includes the two reset items that fill() leaves unticked.
  for (QTreeWidgetItem* node : tree_->nodesInTreeOrder()) grid::CheckTree::setState(node, grid::CheckTree::Ticked);
}

void DataClearingWindow::untickAll() {
  for (QTreeWidgetItem* node : tree_->nodesInTreeOrder()) grid::CheckTree::setState(node, grid::CheckTree::Unticked);
}

// Collects the ticked nodes in tree order, which becomes the order of clearing. Any state other
// than Ticked is passed over.
void DataClearingWindow::clear() {
  QList<ClearingItem> items;
  for (QTreeWidgetItem* node : tree_->nodesInTreeOrder()) {
    if (grid::CheckTree::state(node) != grid::CheckTree::Ticked) continue;
    // pxbh stays empty because clearItems() works from the caption and the table list alone.
    items.append({QString(), node->text(0), grid::nodeCode(node)});
  }
  if (items.isEmpty()) {
    ui::information(u"至少要选择一项要清空的项目!"_s);
    return;
  }
  if (!ui::confirm(u"清空后数据将不能恢复,真的要清空选择的项目吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  // Clearing cannot stop halfway, so the progress shows no "中断&Q".
  grid::ProgressDialog progress(static_cast<int>(items.size()), window());
  progress.setCancellable(false);
  progress.start();
  try {
    clearItems(db::accountSetConnection(), items, [&progress] { progress.step(); });
  } catch (const std::exception&) {
    // The progress ends before the message appears, here as well as on success. The user sees a
    // fixed text, not that of the exception.
    progress.finish();
    ui::information(u"数据清空时出现错误!"_s);
    return;
  }
  progress.finish();
  ui::information(u"数据清空完毕!"_s);
}

}  // namespace sd::admin
