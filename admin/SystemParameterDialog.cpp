/*
 * Edits the system settings as one ParameterValues set. The constructor builds the widgets, then
 * reads the stored values and shows them through setValues(); save() collects them with values(),
 * has them checked, writes them to the database and only then updates the running client's
 * settings, so a failed write leaves those as they were. applyEnabling() keeps the dependent boxes
 * in step with the switches that govern them.
 */
#include "admin/SystemParameterDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/ui/MainWindow.h"
#include "core/ui/Messages.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

// The main window's re-login, when the program has one.
void restartClient() {
  // The loop ends with the first main window found. Returning right after relogin() also avoids
  // touching further pointers of this list, which may be stale if the re-login destroyed windows.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<ui::MainWindow*>(w)) {
      main->relogin();
      return;
    }
  }
}

}  // namespace

// The boxes start as children of the dialog; the group boxes' layouts take them over as parents
// when they are added. All of them exist before any signal is connected, so applyEnabling() can
// touch each one.
SystemParameterDialog::SystemParameterDialog(QWidget* parent)
    : QDialog(parent),
      restart(restartClient),
      qty_(new QLineEdit(this)),
      price_(new QLineEdit(this)),
      amount_(new QLineEdit(this)),
      panelHidden_(new QCheckBox(u"不显示商品小精灵"_s, this)),
      pageLabel_(new QLabel(u"默认显示页"_s, this)),
      page_(new QComboBox(this)),
      pagesGroup_(new QGroupBox(u"界面显示"_s, this)),
      noPictures_(new QCheckBox(u"商品无图片"_s, this)),
      modeGroup_(new QGroupBox(u"商品图片存放方式"_s, this)),
      folderLabel_(new QLabel(u"图片路径(为空代表使用默认路径)"_s, this)),
      folder_(new QLineEdit(this)),
      folderButton_(new QPushButton(u"选择路径"_s, this)),
      multiCurrency_(new QCheckBox(u"多种交易币别"_s, this)),
      negativeStock_(new QCheckBox(u"商品负库存时提醒"_s, this)),
      salesPerformance_(new QCheckBox(u"统计销售业绩"_s, this)) {
  setObjectName(u"sp_xtcssz_frm"_s);
  setWindowTitle(u"系统初始设置"_s);

  auto* decimals = new QGroupBox(u"小数位数"_s, this);
  auto* decimalsLayout = new QGridLayout(decimals);
  const QPair<QString, QLineEdit*> boxes[] = {{u"数量"_s, qty_}, {u"单价"_s, price_}, {u"金额"_s, amount_}};
  for (int i = 0; i < 3; ++i) {
    decimalsLayout->addWidget(new QLabel(boxes[i].first, decimals), 0, i);
    decimalsLayout->addWidget(boxes[i].second, 1, i);
  }

  auto* panel = new QGroupBox(u"商品小精灵"_s, this);
  auto* panelLayout = new QVBoxLayout(panel);
  // Being editable lets the box show a stored page name that is not in the list, since
  // setEditText() works only on an editable box. NoInsert keeps typed text from being added to the
  // list on Enter.
  page_->setEditable(true);
  page_->setInsertPolicy(QComboBox::NoInsert);
  page_->addItems(panelPageNames());
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(pageLabel_);
  pageRow->addWidget(page_, 1);
  // The pages' group title is blue, grey while the panel is switched off.
  pagesGroup_->setStyleSheet(u"QGroupBox::title { color: blue; } QGroupBox::title:disabled { color: gray; }"_s);
  auto* pagesLayout = new QHBoxLayout(pagesGroup_);
  // The position of a caption is the index in hidePage_ and in ParameterValues::hidePage, so
  // reordering the captions would change what the stored flags mean.
  const QString hideCaptions[] = {u"不显示商品信息"_s, u"不显示库存信息"_s, u"不显示多条码"_s, u"不显示高清图"_s};
  for (int i = 0; i < 4; ++i) {
    hidePage_[i] = new QCheckBox(hideCaptions[i], pagesGroup_);
    pagesLayout->addWidget(hidePage_[i]);
  }
  panelLayout->addWidget(panelHidden_);
  panelLayout->addLayout(pageRow);
  panelLayout->addWidget(pagesGroup_);

  auto* pictures = new QGroupBox(u"商品图片"_s, this);
  auto* picturesLayout = new QVBoxLayout(pictures);
  auto* modeLayout = new QVBoxLayout(modeGroup_);
  auto* modes = new QButtonGroup(this);
  // The position is the pictureMode value: 0 for the database, 1 for a web address, 2 for this
  // computer. applyEnabling() relies on 2 being the mode that uses a folder.
  const QString modeCaptions[] = {u"存放到数据库里面"_s, u"存放网址"_s, u"存放到本机"_s};
  auto* modeRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    mode_[i] = new QRadioButton(modeCaptions[i], modeGroup_);
    modes->addButton(mode_[i], i);
    modeRow->addWidget(mode_[i]);
  }
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(folderButton_);
  modeLayout->addLayout(modeRow);
  modeLayout->addWidget(folderLabel_);
  modeLayout->addLayout(folderRow);
  picturesLayout->addWidget(noPictures_);
  picturesLayout->addWidget(modeGroup_);

  auto* other = new QGroupBox(u"其它设置"_s, this);
  auto* otherLayout = new QHBoxLayout(other);
  for (QCheckBox* b : {multiCurrency_, negativeStock_, salesPerformance_}) otherLayout->addWidget(b);

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(u"帮助&K"_s, this);
  auto* ok = new QPushButton(u"确定&Y"_s, this);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  buttons->addWidget(help);
  buttons->addStretch();
  // The help button already stands left of the stretch, so only the other two are added here.
  // Without auto-default, Enter is left to eventFilter().
  for (QPushButton* b : {help, ok, quit}) {
    b->setAutoDefault(false);
    if (b != help) buttons->addWidget(b);
  }
  connect(help, &QPushButton::clicked, this, [this] { dictionary::openHelpTopic(u"系统设置\\"_s + windowTitle() + u".htm"_s); });
  connect(ok, &QPushButton::clicked, this, &SystemParameterDialog::save);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(folderButton_, &QPushButton::clicked, this, &SystemParameterDialog::chooseFolder);
  // toggled also fires when code changes a button, so applyEnabling() runs several times during
  // setValues() as well as on clicks.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{panelHidden_, noPictures_, mode_[0], mode_[1], mode_[2]}) {
    connect(b, &QAbstractButton::toggled, this, &SystemParameterDialog::applyEnabling);
  }

  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{decimals, panel, pictures, other}) layout->addWidget(w);
  layout->addLayout(buttons);

  // Enter in a box, check box or radio button saves; in the page list only
  // while its list is closed (the list takes the key while open). The page
  // list takes the key itself and hands it to its edit box past the
  // filters, so both are watched.
  for (QWidget* w : std::initializer_list<QWidget*>{qty_, price_, amount_, panelHidden_, page_, page_->lineEdit(),
                                                    hidePage_[0], hidePage_[1], hidePage_[2], hidePage_[3],
                                                    noPictures_, mode_[0], mode_[1], mode_[2], folder_,
                                                    multiCurrency_, negativeStock_, salesPerformance_}) {
    w->installEventFilter(this);
  }

  // Loading comes last, when widgets, signals and filters are in place. ready_ turns true only
  // after the values were read and shown, so a caller can test isReady() before opening the
  // dialog.
  try {
    setValues(readParameters(db::accountSetConnection()));
    restartMarker = u"N"_s;
    ready_ = true;
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    // Inside the constructor no exec() is running yet that reject() could end. The zero timer
    // delays it until the event loop runs, so a dialog opened in spite of the failure closes at
    // once.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

void SystemParameterDialog::setValues(const ParameterValues& v) {
  qty_->setText(v.qtyDecimals);
  price_->setText(v.priceDecimals);
  amount_->setText(v.amountDecimals);
  panelHidden_->setChecked(v.panelHidden);
  page_->setEditText(v.defaultPage);
  for (int i = 0; i < 4; ++i) hidePage_[i]->setChecked(v.hidePage[i]);
  noPictures_->setChecked(v.noPictures);
  // The group is exclusive, so unchecking the checked button has no effect; it goes off when
  // another is checked. Going from mode 0 to 2, the pass for 0 changes nothing and the pass for 2
  // switches both. A value outside 0 to 2 leaves the earlier choice standing.
  for (int i = 0; i < 3; ++i) mode_[i]->setChecked(v.pictureMode == i);
  folder_->setText(v.pictureFolder);
  multiCurrency_->setChecked(v.multiCurrency);
  negativeStock_->setChecked(v.negativeStockReminder);
  salesPerformance_->setChecked(v.salesPerformance);
  // Needed although toggled is connected, because setChecked() signals only real changes. On a
  // fresh dialog with both switches off and pictureMode -1 nothing would fire, and the folder box
  // would stay enabled.
  applyEnabling();
}

ParameterValues SystemParameterDialog::values() const {
  ParameterValues v;
  v.qtyDecimals = qty_->text();
  v.priceDecimals = price_->text();
  v.amountDecimals = amount_->text();
  v.panelHidden = panelHidden_->isChecked();
  v.defaultPage = page_->currentText();
  for (int i = 0; i < 4; ++i) v.hidePage[i] = hidePage_[i]->isChecked();
  v.noPictures = noPictures_->isChecked();
  // Stays -1 when no mode button is checked, as in a fresh dialog before a mode is set.
  v.pictureMode = -1;
  for (int i = 0; i < 3; ++i) {
    if (mode_[i]->isChecked()) v.pictureMode = i;
  }
  v.pictureFolder = folder_->text();
  v.multiCurrency = multiCurrency_->isChecked();
  v.negativeStockReminder = negativeStock_->isChecked();
  v.salesPerformance = salesPerformance_->isChecked();
  return v;
}

// Only the enabled state changes here: disabled boxes keep their contents, and values() still
// reads them, so settings under a switched-off group are passed on to be saved too.
void SystemParameterDialog::applyEnabling() {
  const bool panel = !panelHidden_->isChecked();
  pageLabel_->setEnabled(panel);
  page_->setEnabled(panel);
  for (QCheckBox* b : hidePage_) b->setEnabled(panel);
  pagesGroup_->setEnabled(panel);
  const bool pictures = !noPictures_->isChecked();
  for (QRadioButton* b : mode_) b->setEnabled(pictures);
  modeGroup_->setEnabled(pictures);
  // The folder needs both conditions: with mode 2 chosen but pictures switched off, the path and
  // its button are disabled.
  const bool folder = pictures && mode_[2]->isChecked();
  folderLabel_->setEnabled(folder);
  folder_->setEnabled(folder);
  folderButton_->setEnabled(folder);
}

void SystemParameterDialog::chooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, u"请选择一个文件夹用于存放商品图片!"_s, folder_->text());
  // An empty result means the folder choice was cancelled, and the present path is kept.
  if (!chosen.isEmpty()) folder_->setText(chosen);
}

// Maps a refused value to the widget that gets the focus. The picture mode has three buttons, and
// the first stands for them all; None gives nullptr, which leaves the focus where it is.
QWidget* SystemParameterDialog::boxOf(ParameterBox box) const {
  switch (box) {
    case ParameterBox::Qty: return qty_;
    case ParameterBox::Price: return price_;
    case ParameterBox::Amount: return amount_;
    case ParameterBox::Page: return page_;
    case ParameterBox::PictureMode: return mode_[0];
    case ParameterBox::Folder: return folder_;
    case ParameterBox::None: break;
  }
  return nullptr;
}

void SystemParameterDialog::save() {
  ParameterValues v = values();
  const ParameterRefusal refusal = checkParameters(v);
  // Done before the refusal test, so any change checkParameters() makes to the path is visible
  // whether or not the values are accepted.
  folder_->setText(v.pictureFolder);
  if (refusal.refused()) {
    ui::information(refusal.message);
    if (QWidget* box = boxOf(refusal.box)) box->setFocus();
    return;
  }
  try {
    saveParameters(db::accountSetConnection(), v);
  } catch (const std::exception& e) {
    // The dialog stays open with its entries, and the session settings below have not been touched
    // yet.
    ui::failure(u"保存数据时出现错误!"_s, e);
    return;
  }
  session::SystemSettings& settings = session::sysSettings();
  // Has to come before applyParameters(), because it compares the new values with the settings
  // still in force; once they are applied there would be no difference to find. The local name
  // hides the function restartClient(), which is reached through the member restart.
  const bool restartClient = restartNeeded(v, settings);
  applyParameters(v, settings);
  restartMarker = restartClient ? u"Y"_s : u"N"_s;
  ui::information(u"数据保存成功!"_s);
  if (!restartClient) {
    accept();
    return;
  }
  ui::information(u"由于设置了一些参数,本软件将会自动重新启动!"_s);
  // The dialog is closed before the re-login starts. The test matters because calling an empty
  // std::function throws.
  accept();
  if (restart) restart();
}

bool SystemParameterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main Enter key, Key_Enter the one on the numeric keypad.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      save();
      // The key ends here whatever save() decided, so neither the box nor the dialog handles it
      // again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::admin
