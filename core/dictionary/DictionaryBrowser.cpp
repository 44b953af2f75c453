#include "core/dictionary/DictionaryBrowser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/EntryForm.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/db/Transaction.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

DictionaryBrowser::DictionaryBrowser(const DictionaryMember& member, BrowserRole role, QWidget* parent)
    : QWidget(parent), member_(member), role_(role), grid_(new grid::DataGrid(this)) {
  rows_.setObjectName(QStringLiteral("ADOQuery1"));
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  grid_->installEventFilter(this);
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    grid::RowColors colors;
    if (member_.paintsRed(rows_, row)) colors.text = Qt::red;
    return colors;
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (role_ == BrowserRole::Picker) {
      Q_EMIT pickRequested();
    } else if (offers(Command::View)) {
      view();
    }
  });

  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  addButton(Command::All, QStringLiteral("全部&A"), bar);
  addButton(Command::Add, QStringLiteral("添加&N"), bar);
  addButton(Command::Edit, QStringLiteral("修改&E"), bar);
  addButton(Command::Delete, QStringLiteral("删除&D"), bar);
  if (role_ == BrowserRole::Picker) addButton(Command::Pick, QStringLiteral("选中&S"), bar);
  addButton(Command::Find, QStringLiteral("查询&F"), bar);
  addButton(Command::View, QStringLiteral("查看&V"), bar);
  const DictionaryDescriptor& d = member_.descriptor();
  if (role_ == BrowserRole::List && d.columnsButton) addButton(Command::Columns, QStringLiteral("网格列&T"), bar);
  if (role_ == BrowserRole::List || d.pickerHelp) addButton(Command::Help, QStringLiteral("帮助&K"), bar);
  addButton(Command::Quit, QStringLiteral("退出&Q"), bar);
  bar->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(grid_);
  applyRights();
}

DictionaryBrowser::~DictionaryBrowser() = default;

void DictionaryBrowser::addButton(Command command, const QString& text, QLayout* bar) {
  auto* b = new QToolButton(this);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(b);
  buttons_.insert(command, b);
  connect(b, &QToolButton::clicked, this, [this, command] { run(command); });
}

void DictionaryBrowser::applyRights() {
  const DictionaryDescriptor& d = member_.descriptor();
  const auto gate = [this](Command command, const QString& right) {
    if (QToolButton* b = button(command)) b->setVisible(grid::hasPermission(right));
  };
  gate(Command::Add, d.right(1));
  gate(Command::Edit, d.right(2));
  gate(Command::Delete, d.right(3));
  if (role_ == BrowserRole::List) {
    gate(Command::All, d.right(4));
    gate(Command::Find, d.right(4));
    gate(Command::View, d.right(4));
    gate(Command::Columns, d.right(5));
  }
}

bool DictionaryBrowser::offers(Command command) const {
  const QToolButton* b = button(command);
  return b && !b->isHidden();
}

bool DictionaryBrowser::setUp() {
  const DictionaryDescriptor& d = member_.descriptor();
  try {
    const db::Connection conn = db::accountSetConnection();
    rows_.setQuery(conn, d.listSql(true));
    rows_.open();
    QStringList fields;
    for (const DictionaryColumn& c : d.gridColumns()) fields << c.field;
    grid_->setColumns(fields);
    for (const DictionaryColumn& c : d.gridColumns()) {
      grid_->setColumnTitle(c.field, c.title);
      grid_->setFieldWidth(c.field, c.width);
    }
    for (const DictionaryColumn& c : d.gridColumns()) {
      if (!c.format.isEmpty() && !grid::setDisplayFormat(rows_, c.format, c.field)) {
        ui::information(grid::kDisplayFormatFailed);
        return false;
      }
    }
    if (d.frozenColumns > 0) grid_->setFrozenColumns(d.frozenColumns);
    if (d.columnsButton && !grid::loadGridLayout(conn, layoutKey(), *grid_, false)) {
      ui::information(grid::kGridLayoutFailed);
      return false;
    }
  } catch (const std::exception&) {
    ui::information(QStringLiteral("出现错误,可能是数据库连接中断引起的!"));
    return false;
  }
  try {
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
    return false;
  }
  if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false)) {
    ui::information(grid::kGridFooterFailed);
    return false;
  }
  return true;
}

QString DictionaryBrowser::layoutKey() const {
  const DictionaryDescriptor& d = member_.descriptor();
  return role_ == BrowserRole::List ? d.listForm() : d.pickerForm();
}

void DictionaryBrowser::run(Command command) {
  switch (command) {
    case Command::All: showAll(); break;
    case Command::Add: add(); break;
    case Command::Edit: edit(); break;
    case Command::Delete: remove(); break;
    case Command::Pick: Q_EMIT pickRequested(); break;
    case Command::Find: find(); break;
    case Command::View: view(); break;
    case Command::Columns: columns(); break;
    case Command::Help: help(); break;
    case Command::Quit: Q_EMIT closeRequested(); break;
  }
}

void DictionaryBrowser::showAll() {
  try {
    rows_.setQuery(db::accountSetConnection(), member_.descriptor().listSql(false));
    rows_.open();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

void DictionaryBrowser::openEntryForm(const QString& mode) {
  try {
    std::unique_ptr<EntryForm> form(member_.createEntryForm(window()));
    form->entryMode = mode;
    form->callerQuery = &rows_;
    form->exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::add() { openEntryForm(kAddMode); }

void DictionaryBrowser::edit() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要修改的数据!"));
    return;
  }
  openEntryForm(kUpdateMode);
}

void DictionaryBrowser::view() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要查看的数据!"));
    return;
  }
  openEntryForm(kLookMode);
}

void DictionaryBrowser::remove() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要删除的数据!"));
    return;
  }
  const int row = rows_.currentRow() >= 0 ? rows_.currentRow() : 0;
  const DictionaryDescriptor& d = member_.descriptor();
  try {
    const QString refusal = member_.deleteRefusal(db::accountSetConnection(), rows_, row);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
  } catch (const db::DbError& e) {
    ui::warning(e.text());
    return;
  }
  if (!ui::confirm(QStringLiteral("真的要删除这条数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) return;
  try {
    const db::Connection conn = db::accountSetConnection();
    db::Transaction tx(conn);
    const DictionaryStore store(conn, d);
    const QVariant id = rows_.value(row, QStringLiteral("id"));
    store.lock(id);
    const QString refusal = member_.deleteRefusal(conn, rows_, row);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    store.remove(id);
    tx.commit();
    rows_.removeRows(row, 1);
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

void DictionaryBrowser::columns() {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, layoutKey(), member_.descriptor().caption,
                                   window());
    dialog.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::find() {
  try {
    FilterDialog& filter = obtainGlobalForm<FilterDialog>(member_.descriptor().filterClass(),
                                                          [this] { return member_.createFilter(); });
    filter.targetQuery = &rows_;
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::help() { openHelpTopic(member_.descriptor().listHelpTopic()); }

bool DictionaryBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Q_EMIT closeRequested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::dictionary
