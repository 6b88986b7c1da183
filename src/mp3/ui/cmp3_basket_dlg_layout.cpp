// The basket window's widgets: built once, laid out, their signals wired.
#include "mp3/ui/cmp3_basket_dlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mp3/genre_table.h"
#include "mp3/id3v2_copy.h"
#include "mp3/mp3_basket_texts.h"
#include "mp3/ui/basket_list_widget.h"
#include "mp3/ui/byte_limit_validator.h"
#include "mp3/ui/genre_combo.h"
#include "platform/codepage.h"
#include "texts/translate.h"
#include "views/czq_tree_view.h"
#include "views/refill_safe_selection.h"
#include "views/view_icons.h"

namespace zq {

namespace {

// Byte limits, not character limits: 8 for the console name, 30 for title, artist and album, and 4
// for the year. These are the ID3v1 field sizes apart from the name.
constexpr std::size_t kConsoleNameLimit = 8;
constexpr std::size_t kTextLimit = 30;
constexpr std::size_t kYearLimit = 4;

QString Qs(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The roots of the platform's volumes as the drive rows name them: without
// their trailing separator, except the root of all.
std::vector<std::string> PlatformVolumeRoots() {
  std::vector<std::string> roots;
  for (const DriveNode& drive : CZQTreeView::PlatformDrives()) {
    std::string root = drive.rootPath;
    // "/mnt/usb/" becomes "/mnt/usb", and "/" stays as it is. PcFolderBrowser::List adds the
    // separator back before comparing.
    if (root.size() > 1 && root.back() == '/') {
      root.pop_back();
    }
    roots.push_back(root);
  }
  return roots;
}

// A flat list with no tree decorations, in which focus and selection cover the whole row.
QTreeWidget* MakeReportList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  return list;
}

// Widths are matched to columns by index; columns without a width keep Qt's default.
void SetColumns(QTreeWidget* list, const QStringList& columns, const std::vector<int>& widths) {
  list->setHeaderLabels(columns);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    list->setColumnWidth(static_cast<int>(i), widths[i]);
  }
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

CMp3BasketDlg::CMp3BasketDlg(UserInterface& ui, Settings& settings, DeviceOperations& operations,
                             const std::string& programFolder, std::int64_t smcFree,
                             const std::string& consoleFolderLabel, QWidget* parent)
    : QDialog(parent),
      basket_(ui, settings, programFolder, smcFree, consoleFolderLabel),
      ui_(ui),
      operations_(operations),
      volumes_(PlatformVolumeRoots()),
      stateIcons_{QIcon(), QIcon(), QIcon(), QIcon()} {
  // The program resources are made ready before ProgramPicture loads the four state pictures;
  // until then stateIcons_ holds empty icons.
  EnsureProgramResources();
  // Indexed by the entry's state flags: ready, no tag, no console name, both.
  stateIcons_ = {ProgramPicture("icons/basket_ready"), ProgramPicture("icons/basket_no_tag"),
                 ProgramPicture("icons/basket_no_name"), ProgramPicture("icons/basket_both")};
  setWindowTitle(QString(Tr("MP3 Basket")));
  setFont(QFont(QStringLiteral("Verdana"), 8));

  // A two-by-two grid: the PC and basket lists on top, with the tag fields and the space display
  // below. Only the top row takes extra height.
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakePcSide(), 0, 0);
  layout->addWidget(MakeBasketSide(), 0, 1);
  layout->addWidget(MakeTagGroup(), 1, 0);
  layout->addWidget(MakeSpaceAndButtons(), 1, 1);
  layout->setRowStretch(0, 1);

  for (QPushButton* button : buttons_) {
    // Enter closes the dialog wherever the focus is.
    button->setAutoDefault(false);
  }
  // The model keeps the console folder as CP949 bytes, which are converted for display.
  consoleFolder_->setText(Qs(Cp949ToUtf8(basket_.ConsoleFolder())));
  ShowTotal();
  free_->setText(QString::number(basket_.SmcFree()));
  EnableFields();
  // The PC list is filled last, after every widget it writes to exists.
  FillPcList();
  resize(760, 660);
}

CMp3BasketDlg::~CMp3BasketDlg() = default;

// Every button made here goes into buttons_, which the auto-default loop in the constructor and
// Button both walk.
QPushButton* CMp3BasketDlg::AddButton(const QString& text) {
  auto* button = new QPushButton(text, this);
  buttons_.push_back(button);
  return button;
}

// The match is on the exact button text, including any '&' mnemonic, and the first match wins.
// Returns nullptr when no button matches.
QPushButton* CMp3BasketDlg::Button(const QString& text) const {
  for (QPushButton* button : buttons_) {
    if (button->text() == text) {
      return button;
    }
  }
  return nullptr;
}

QTreeWidget* CMp3BasketDlg::BasketList() const {
  return basketList_;
}

QWidget* CMp3BasketDlg::MakePcSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QHBoxLayout;
  auto* pcHeading = new QLabel(QString(Tr("My Computer")), side);
  heading->addWidget(pcHeading);
  heading->addStretch();
  QPushButton* setDefault = AddButton(QString(Tr("set this folder as default")));
  connect(setDefault, &QPushButton::clicked, this, [this] { OnSetDefaultFolder(); });
  heading->addWidget(setDefault);
  column->addLayout(heading);
  pcFolder_ = ReadOnlyEdit(side);
  // The label's buddy lets a screen reader name the folder field by the heading.
  pcHeading->setBuddy(pcFolder_);
  column->addWidget(pcFolder_);

  auto* lists = new QHBoxLayout;
  pcList_ = MakeReportList(side);
  pcList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  pcList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  RefillSafeSelection::Attach(pcList_);
  pcList_->setAccessibleName(pcHeading->text());
  SetColumns(pcList_, {QString(Tr("file name")), QString(Tr("size"))}, {150, 80});
  pcList_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  connect(pcList_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OnPcDoubleClicked(pcList_->indexOfTopLevelItem(item)); });
  lists->addWidget(pcList_, 1);

  auto* arrows = new QVBoxLayout;
  arrows->addStretch();
  QPushButton* add = AddButton(QStringLiteral(">"));
  QPushButton* remove = AddButton(QStringLiteral("<"));
  // The arrow buttons show only ">" and "<", so they get spoken names of their own.
  add->setAccessibleName(QString::fromUtf8(Tr(baskettext::kAddButtonName)));
  remove->setAccessibleName(QString::fromUtf8(Tr(baskettext::kRemoveButtonName)));
  for (QPushButton* arrow : {add, remove}) {
    arrow->setFixedWidth(32);
    arrows->addWidget(arrow);
  }
  arrows->addStretch();
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
  lists->addLayout(arrows);
  column->addLayout(lists, 1);
  return side;
}

QWidget* CMp3BasketDlg::MakeBasketSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  auto* basketHeading = new QLabel(QString(Tr("MP3 file list")), side);
  column->addWidget(basketHeading);
  consoleFolder_ = ReadOnlyEdit(side);
  basketHeading->setBuddy(consoleFolder_);
  column->addWidget(consoleFolder_);
  basketList_ = new BasketListWidget(side);
  basketList_->setAccessibleName(basketHeading->text());
  SetColumns(basketList_,
             {QString(Tr("file name(PC)")), QString(Tr("file name(ZQ)")), QString(Tr("path"))},
             {100, 100, 200});
  // The widget reports rows by index. A press on empty space gives a negative row, which
  // OnBasketPressed treats as no choice.
  connect(basketList_, &BasketListWidget::rowPressed, this,
          [this](int row) { OnBasketPressed(row); });
  connect(basketList_, &BasketListWidget::rowDropped, this,
          [this](int dragged, int target) { OnRowDropped(dragged, target); });
  connect(basketList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    OnBasketDoubleClicked(basketList_->indexOfTopLevelItem(item));
  });
  column->addWidget(basketList_, 1);
  return side;
}

QGroupBox* CMp3BasketDlg::MakeTagGroup() {
  auto* group = new QGroupBox(QString(Tr("MP3 information  (version 1)")), this);
  auto* grid = new QGridLayout(group);
  int row = 0;
  // Each label names its field for a screen reader (its buddy).
  const auto label = [group, grid, &row](const char* text) {
    auto* caption = new QLabel(QString::fromUtf8(text), group);
    grid->addWidget(caption, row, 0);
    return caption;
  };
  // Each limited edit gets a byte-count validator and is recorded in fieldEdits_, so EnableFields
  // can make it read-only or editable.
  const auto limitedEdit = [this, group](std::size_t bytes) {
    auto* edit = new QLineEdit(group);
    edit->setValidator(new ByteLimitValidator(bytes, edit));
    fieldEdits_.push_back(edit);
    return edit;
  };

  // pcFile_ is not added to fieldEdits_, so it stays read-only whatever the model allows.
  label(Tr("File name"))->setBuddy(pcFile_ = ReadOnlyEdit(group));
  // The two "File name" fields, told apart as the basket's columns are.
  pcFile_->setAccessibleName(QString::fromUtf8(Tr(baskettext::kPcNameField)));
  grid->addWidget(pcFile_, row++, 1, 1, 3);

  label(Tr("File name"))->setBuddy(consoleName_ = limitedEdit(kConsoleNameLimit));
  consoleName_->setAccessibleName(QString::fromUtf8(Tr(baskettext::kZqNameField)));
  grid->addWidget(consoleName_, row, 1);
  // The ".mp3" label shows the extension that the 8-byte console name leaves out.
  grid->addWidget(new QLabel(QStringLiteral(".mp3"), group), row, 2);
  QPushButton* copyName = AddButton(QString(Tr("copy PC file name")));
  connect(copyName, &QPushButton::clicked, this, [this] { OnCopyPcFileName(); });
  grid->addWidget(copyName, row++, 3);

  // The size field is read-only and is filled only from the model, never typed.
  label(Tr("size"))->setBuddy(size_ = ReadOnlyEdit(group));
  size_->setAlignment(Qt::AlignRight);
  grid->addWidget(size_, row, 1);
  grid->addWidget(new QLabel(QString(Tr("Bytes")), group), row++, 2);

  label(Tr("Title"))->setBuddy(title_ = limitedEdit(kTextLimit));
  grid->addWidget(title_, row++, 1, 1, 3);
  label(Tr("Artist"))->setBuddy(artist_ = limitedEdit(kTextLimit));
  grid->addWidget(artist_, row++, 1, 1, 3);
  label(Tr("Album"))->setBuddy(album_ = limitedEdit(kTextLimit));
  grid->addWidget(album_, row++, 1, 1, 3);
  label(Tr("Year"))->setBuddy(year_ = limitedEdit(kYearLimit));
  // The year and genre share one row: the year in column 1, the genre label in column 2 and the
  // combo box in column 3.
  grid->addWidget(year_, row, 1);

  auto* genreLabel = new QLabel(QString(Tr("Genre")), group);
  grid->addWidget(genreLabel, row, 2);
  genre_ = new GenreCombo(group);
  genreLabel->setBuddy(genre_);
  grid->addWidget(genre_, row++, 3);

  comment_ = new QLineEdit(group);
  label(Tr("Comment"))->setBuddy(comment_);  // no limit in the field; Apply cuts to 30 bytes
  // The comment edit is added to fieldEdits_ by hand, since it bypasses limitedEdit, so
  // EnableFields still covers it.
  fieldEdits_.push_back(comment_);
  grid->addWidget(comment_, row++, 1, 1, 3);

  auto* actions = new QHBoxLayout;
  QPushButton* apply = AddButton(QString(Tr("&Apply")));
  QPushButton* reset = AddButton(QString(Tr("&Reset")));
  QPushButton* backUp = AddButton(QString(Tr("&Back up...")));
  QPushButton* copyV2 = AddButton(QString(Tr("Copy ver.2 info")));
  connect(copyV2, &QPushButton::clicked, this, [this] { OnCopyVersion2Info(); });
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
  connect(backUp, &QPushButton::clicked, this, [this] { OnBackUp(); });
  for (QPushButton* button : {apply, reset, backUp, copyV2}) {
    actions->addWidget(button);
  }
  grid->addLayout(actions, row, 0, 1, 4);

  // These controls are enabled and disabled together by EnableFields, separately from the edits.
  fieldControls_ = {genre_, copyName, apply, reset, backUp, copyV2};
  return group;
}

QWidget* CMp3BasketDlg::MakeSpaceAndButtons() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QString(Tr("SMC space")), side);
  auto* grid = new QGridLayout(group);
  total_ = new QLabel(group);
  free_ = new QLabel(group);
  int row = 0;
  // Two rows, each a caption, a right-aligned number and a "bytes" label: the basket's total on
  // top and the SMC's free space below.
  for (auto [caption, value] : {std::pair{"MP3 :", total_}, std::pair{Tr("SMC :"), free_}}) {
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(new QLabel(QString(Tr("bytes")), group), row++, 2);
  }
  grid->setColumnStretch(1, 1);
  column->addWidget(group);
  column->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* help = AddButton(QString(Tr("&Help")));
  // Help is created but disabled, and no handler is connected to it.
  help->setEnabled(false);
  QPushButton* send = AddButton(QString(Tr("&Send")));
  QPushButton* close = AddButton(QString(Tr("&Close")));
  connect(send, &QPushButton::clicked, this, [this] { OnSend(); });
  // Close rejects the dialog, while Enter accepts it through keyPressEvent.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* button : {help, send, close}) {
    buttons->addWidget(button);
  }
  column->addLayout(buttons);
  return side;
}

}  // namespace zq
