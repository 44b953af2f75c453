/*
 * Asks for a role name and stores it as a new role. Enter in the name box and the confirm button
 * both lead to confirm(), which tests the text, looks the name up in the account set's database,
 * adds the role and only then accepts the dialog. A refusal or database error leaves the dialog
 * open with the typed text in place, so a caller should use name() only after acceptance.
 */
#include "admin/RoleAddDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/RightsStore.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/NameBox.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

// What the name box's F1 suggestions read.
const dictionary::DictionaryDescriptor& roleNames() {
  static const dictionary::DictionaryDescriptor d = {.stem = QStringLiteral("sp_js"),
                                                     .caption = QStringLiteral("添加角色"),
                                                     .table = QStringLiteral("sp_jsqxb"),
                                                     .nameColumn = QStringLiteral("jsmc"),
                                                     .nameLabel = QStringLiteral("角色名称"),
                                                     .suggestionWidth = 160};
  return d;
}

}  // namespace

RoleAddDialog::RoleAddDialog(QWidget* parent) : QDialog(parent), box_(new dictionary::NameBox(roleNames(), this)) {
  setObjectName(QStringLiteral("Tsp_jsadd_frm"));
  setWindowTitle(QStringLiteral("添加角色"));
  box_->setObjectName(QStringLiteral("jsmc"));
  connect(box_, &dictionary::NameBox::enterPressed, this, &RoleAddDialog::confirm);
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Push buttons in a dialog are auto-default, so an Enter that reached the dialog would press one
  // of them. With this off, Enter in the name box acts only through enterPressed.
  ok->setAutoDefault(false);
  quit->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &RoleAddDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("角色名称")));
  row->addWidget(box_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(320, 200);
}

QString RoleAddDialog::name() const { return box_->text(); }

void RoleAddDialog::confirm() {
  const QString name = box_->text();
  if (name.isEmpty()) {
    ui::information(QStringLiteral("角色名称不能为空!"));
    box_->setFocus();
    return;
  }
  try {
    const db::Connection conn = db::accountSetConnection();
    // The administrator role is always listed, though never stored.
    if (name.compare(kAdministratorRole, Qt::CaseInsensitive) == 0 || rights_store::roleExists(conn, name)) {
      ui::information(QStringLiteral("已经存在这个角色了,请输入另外一个!"));
      return;
    }
    rights_store::addRole(conn, name);
  } catch (const db::DbError& e) {
    // A failure of the connection, the lookup or the insert ends up here; the dialog stays open,
    // so the operator can try again.
    ui::warning(db::operatorText(e));
    return;
  }
  accept();
}

void RoleAddDialog::mousePressEvent(QMouseEvent* e) {
  // Runs for clicks on the dialog's own surface, and for those its child widgets pass on.
  box_->hideSuggestions();
  QDialog::mousePressEvent(e);
}

}  // namespace sd::admin
