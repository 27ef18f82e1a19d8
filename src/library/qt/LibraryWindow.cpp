/*
 * Runs the library window. The list of library folders and the window's place live in an INI file
 * beside the index. Indexing and rebuild runs go through LibraryIndexJob, whose progress and
 * outcome come back as signals and end in a new search. Every change of a filter control reads the
 * controls into a LibraryQuery and searches a read-only opening of the index. The result goes to
 * LibraryLogModel, the count label, the date range offer and the problems link. Column widths are
 * recomputed whenever the grid's viewport changes width.
 */
#include "library/qt/LibraryWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "library/LibraryDatabase.h"
#include "library/NameLists.h"
#include "library/SqliteError.h"
#include "library/qt/LibraryBeaconsView.h"
#include "library/qt/LibraryDateRange.h"
#include "library/qt/LibraryExportActions.h"
#include "library/qt/LibraryIndexJob.h"
#include "library/qt/LibraryListenBar.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryProblemsDialog.h"
#include "platform/DateTime.h"
#include "sys/FileRead.h"
#include "view/qt/FilterControls.h"

namespace mv {
namespace {

// The display format of both date edits; the sample width in DateEdit follows it.
const QString kDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// Each edit starts disabled; its FROM or TO checkbox enables it through the connections in
// WireControls.
QDateTimeEdit* DateEdit(QWidget* parent, const QDateTime& value) {
  auto* edit = new QDateTimeEdit(value, parent);
  edit->setDisplayFormat(kDateTimeFormat);
  edit->setCalendarPopup(true);
  // Room for the widest text in this format plus 48 px.
  edit->setMinimumWidth(
      edit->fontMetrics().horizontalAdvance(QStringLiteral("2099/12/31 23:59:59")) +
      48);  // room for the arrow
  edit->setEnabled(false);
  return edit;
}

// No bound is set when the box is unchecked or when TryEncodeDateTime rejects the date, so the
// query stays open on that side. Otherwise the bound is the encoded double.
std::optional<double> DateValue(const QCheckBox* use, const QDateTimeEdit* edit) {
  if (!use->isChecked()) return std::nullopt;
  const QDateTime t = edit->dateTime();
  double value = 0;
  if (!TryEncodeDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                         t.time().minute(), t.time().second(), value))
    return std::nullopt;
  return value;
}

}  // namespace

// The index is library.db in the data folder. The constructor puts library.ini, holding folders
// and geometry, beside it.
QString LibraryWindow::DatabaseIn(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("library.db"));
}

LibraryWindow::LibraryWindow(const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      databasePath_(DatabaseIn(dataFolder)),
      settingsPath_(QDir(dataFolder).filePath(QStringLiteral("library.ini"))) {
  // The folder is made first, so QSettings can write library.ini there and the index can be
  // created in it.
  QDir().mkpath(dataFolder);
  setWindowTitle(QStringLiteral("LIBRARY"));
  ChooseFolder = [](QWidget* p) { return QFileDialog::getExistingDirectory(p); };
  Confirm = [](QWidget* p, const QString& question) {
    return QMessageBox::question(p, QString(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  ChooseNameList = [](QWidget* p) {
    return QFileDialog::getOpenFileName(p, QString(), QString(), QStringLiteral("CSV (*.csv)"));
  };
  // The order matters. BuildLayout makes the controls and the model, and the job follows. Folders
  // are loaded before Refresh so the first search can pass them to the model. Refresh comes last,
  // once everything it reads exists.
  BuildLayout();
  job_ = new LibraryIndexJob(this);
  const QSettings settings(settingsPath_, QSettings::IniFormat);
  // Holds the list SaveFolders wrote; a missing key gives an empty list.
  c_.Folders->addItems(settings.value(QStringLiteral("folders")).toStringList());
  WireControls();
  RestorePlace();
  Refresh();
}

void LibraryWindow::BuildLayout() {
  // Folders and indexing.
  auto* folderBox = new QGroupBox(QStringLiteral("FOLDERS"), this);
  c_.Folders = new QListWidget(folderBox);
  c_.Folders->setMaximumHeight(90);
  // A long path keeps its last folder in sight, the whole path in its
  // tooltip: the end is what tells two cards apart.
  c_.Folders->setTextElideMode(Qt::ElideLeft);
  // There is no horizontal scrolling: with ElideLeft a long path is cut at its start instead.
  c_.Folders->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c_.AddButton = new QPushButton(QStringLiteral("ADD..."), folderBox);
  c_.AddButton->setToolTip(QStringLiteral("Adds a folder to the library and indexes it"));
  c_.RemoveButton = new QPushButton(QStringLiteral("REMOVE"), folderBox);
  c_.ReindexButton = new QPushButton(QStringLiteral("RE-INDEX"), folderBox);
  c_.RebuildButton = new QPushButton(QStringLiteral("REBUILD"), folderBox);
  c_.RebuildButton->setToolTip(
      QStringLiteral("Makes the index anew from the folders' recordings (for a damaged index); "
                     "the old one is replaced only once the new one is whole"));
  c_.CancelButton = new QPushButton(QStringLiteral("CANCEL"), folderBox);
  c_.CancelButton->setEnabled(false);
  c_.BeaconsButton = new QPushButton(QStringLiteral("BEACONS..."), folderBox);
  c_.BeaconsButton->setToolTip(QStringLiteral("The beacon messages of every recording"));
  c_.NamesButton = new QPushButton(QStringLiteral("NAMES..."), folderBox);
  c_.NamesButton->setToolTip(
      QStringLiteral("Imports a channel list or a DMR ID list (CSV) for the NAME column"));
  auto* namesMenu = new QMenu(c_.NamesButton);
  namesMenu->addAction(QStringLiteral("Channel list..."), this, [this] {
    const QString f = ChooseNameList ? ChooseNameList(this) : QString();
    if (!f.isEmpty()) ImportNames(LibraryDatabase::NameKind::Channels, f);
  });
  namesMenu->addAction(QStringLiteral("DMR ID list..."), this, [this] {
    const QString f = ChooseNameList ? ChooseNameList(this) : QString();
    if (!f.isEmpty()) ImportNames(LibraryDatabase::NameKind::RadioIds, f);
  });
  c_.NamesButton->setMenu(namesMenu);
  c_.Progress = new QProgressBar(folderBox);
  // A 0..1 range at value 0 shows an idle bar; StartJob turns it into a busy bar with (0, 0).
  c_.Progress->setRange(0, 1);
  c_.Progress->setValue(0);
  auto* folderButtons = new QVBoxLayout;
  for (QPushButton* b : {c_.AddButton, c_.RemoveButton, c_.ReindexButton, c_.RebuildButton,
                         c_.CancelButton, c_.BeaconsButton, c_.NamesButton})
    folderButtons->addWidget(b);
  folderButtons->addStretch();
  auto* folderLayout = new QGridLayout(folderBox);
  folderLayout->addWidget(c_.Folders, 0, 0);
  folderLayout->addLayout(folderButtons, 0, 1, 2, 1);
  folderLayout->addWidget(c_.Progress, 1, 0);

  // The status line lies under the grid, across the window: a long
  // summary neither widens the folder box (squeezing the filters) nor
  // moves its buttons.
  c_.StatusLabel = new QLabel(this);
  // The Ignored horizontal policy lets the label shrink below its text's width, so a long summary
  // is cut instead of widening the window.
  c_.StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  c_.StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c_.ProblemsLink = new QLabel(this);
  c_.ProblemsLink->setTextFormat(Qt::RichText);
  c_.ProblemsLink->setToolTip(
      QStringLiteral("The recordings that were refused or not read through, and why"));
  // Stays hidden until ShowProblemCount finds at least one problem recording.
  c_.ProblemsLink->hide();

  // The main window's filters, and the date range.
  auto* modeBox = new QGroupBox(QStringLiteral("MODE"), this);
  auto* modeLayout = new QGridLayout(modeBox);
  for (int i = 0; i < kModeFilterCount; ++i) {
    c_.ModeBoxes[static_cast<size_t>(i)] =
        new QCheckBox(QString::fromLatin1(ModeFilterCaption(i)), modeBox);
    c_.ModeBoxes[static_cast<size_t>(i)]->setChecked(true);
    // The boxes fill columns of five. Box i goes to row i % 5 and column i / 5, so box 7 goes to
    // row 2, column 1.
    modeLayout->addWidget(c_.ModeBoxes[static_cast<size_t>(i)], i % 5, i / 5);
  }
  // Builds a titled box holding an edit and an ALL checkbox. The widgets it creates are written
  // back through the reference parameters. The edit starts disabled and ALL starts checked.
  const auto textFilter = [this](const QString& title, QLineEdit*& edit, QCheckBox*& all) {
    auto* box = new QGroupBox(title, this);
    edit = new QLineEdit(box);
    edit->setEnabled(false);
    // Room for a frequency and a few characters more, whatever the others claim.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.00000 00")));
    all = new QCheckBox(QStringLiteral("ALL"), box);
    all->setChecked(true);
    auto* l = new QHBoxLayout(box);
    l->addWidget(edit);
    l->addWidget(all);
    return box;
  };
  QGroupBox* freqBox = textFilter(QStringLiteral("FREQUENCY"), c_.FreqEdit, c_.FreqAllCheckBox);
  QGroupBox* codeBox = textFilter(QStringLiteral("VARIOUS"), c_.CodeEdit, c_.CodeAllCheckBox);
  // Takes these widgets over. Its Changed signal is wired to Refresh in WireControls.
  filters_ = new FilterControls(
      {c_.ModeBoxes, c_.FreqEdit, c_.FreqAllCheckBox, c_.CodeEdit, c_.CodeAllCheckBox}, this);
  auto* dateBox = new QGroupBox(QStringLiteral("START"), this);
  c_.FromCheckBox = new QCheckBox(QStringLiteral("FROM"), dateBox);
  // The defaults span today from 00:00:00 to 23:59:59. They count only once the matching checkbox
  // is ticked.
  c_.FromEdit = DateEdit(dateBox, QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
  c_.ToCheckBox = new QCheckBox(QStringLiteral("TO"), dateBox);
  c_.ToEdit = DateEdit(dateBox, QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
  auto* dateLayout = new QGridLayout(dateBox);
  dateLayout->addWidget(c_.FromCheckBox, 0, 0);
  dateLayout->addWidget(c_.FromEdit, 0, 1);
  dateLayout->addWidget(c_.ToCheckBox, 1, 0);
  dateLayout->addWidget(c_.ToEdit, 1, 1);
  auto* textFilters = new QVBoxLayout;
  textFilters->addWidget(freqBox);
  textFilters->addWidget(codeBox);
  // NAME narrows like the other filters and stands with them (in the row
  // of buttons it was squeezed to "N…").
  auto* nameBox = new QGroupBox(QStringLiteral("NAME"), this);
  c_.NameEdit = new QLineEdit(nameBox);
  c_.NameEdit->setPlaceholderText(QStringLiteral("NAME"));
  c_.NameEdit->setToolTip(QStringLiteral("Only the logs whose NAME holds this text"));
  c_.NameEdit->setClearButtonEnabled(true);
  (new QHBoxLayout(nameBox))->addWidget(c_.NameEdit);
  auto* dateColumn = new QVBoxLayout;
  // With stretch factors 2:1, the date box gets twice NAME's share of the column's height.
  dateColumn->addWidget(dateBox, 2);
  dateColumn->addWidget(nameBox, 1);

  // The grid of matching logs, sorted by the index itself.
  model_ = new LibraryLogModel(this);
  c_.Grid = new QTableView(this);
  // Tab goes on to the next control instead of through every cell.
  c_.Grid->setTabKeyNavigation(false);
  c_.Grid->setModel(model_);
  c_.Grid->setSortingEnabled(true);
  // Column -1 makes the model's sort use the search's own order until a header is clicked.
  c_.Grid->sortByColumn(-1, Qt::AscendingOrder);  // the search's order until a header is clicked
  c_.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows may be chosen for EXPORT; Enter opens the current one.
  c_.Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  c_.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Arrows move within the grid; Tab goes on to the next control.
  c_.Grid->setTabKeyNavigation(false);
  // Each row is one line of text plus 6 px.
  c_.Grid->verticalHeader()->setDefaultSectionSize(c_.Grid->fontMetrics().height() + 6);
  c_.Grid->horizontalHeader()->setStretchLastSection(true);
  // The columns follow the grid's own width, whenever it changes.
  c_.Grid->viewport()->installEventFilter(this);
  c_.CountLabel = new QLabel(QStringLiteral("0 / 0 log(s)"), this);
  listenBar_ = new LibraryListenBar(c_.Grid, model_, this);
  export_ = new LibraryExportActions(c_.Grid, model_, this);

  auto* top = new QHBoxLayout;
  // The top row is split 3:2:2:2 between folders, modes, text filters and dates.
  top->addWidget(folderBox, 3);
  top->addWidget(modeBox, 2);
  top->addLayout(textFilters, 2);
  top->addLayout(dateColumn, 2);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(c_.StatusLabel, 1);
  statusRow->addWidget(listenBar_->Controls().NowPlaying, 1);
  statusRow->addWidget(c_.ProblemsLink);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(c_.CountLabel);
  countRow->addWidget(listenBar_, 1);
  countRow->addWidget(export_);
  layout->addLayout(countRow);
  layout->addWidget(c_.Grid, 1);
  layout->addLayout(statusRow);
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::closeEvent(QCloseEvent* event) {
  // The run ends with the recordings being read; the window need not wait.
  if (job_->Running()) OnCancelIndexing();
  // Nothing plays on from a window that is gone: the log cut short is not
  // heard.
  if (LibraryListener* listener = listenBar_->Listener()) listener->Stop();
  // Cleared so that IndexFinished starts no follow-up run for a folder added during this run.
  runAgain_ = false;
  SavePlace();
  // Opened again, the window tells what happens from then on, not what
  // an earlier action said.
  c_.StatusLabel->clear();
  QWidget::closeEvent(event);
}

void LibraryWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StretchColumns();
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  // The base class's answer is returned, so the resize still reaches the viewport.
  if (watched == c_.Grid->viewport() && event->type() == QEvent::Resize) StretchColumns();
  return QWidget::eventFilter(watched, event);
}

void LibraryWindow::StretchColumns() {
  QHeaderView* header = c_.Grid->horizontalHeader();
  const int width = c_.Grid->viewport()->width();
  // A width of 0 means the grid is not laid out yet. An unchanged width skips the work, so
  // repeated resize events cost nothing.
  if (width <= 0 || width == gridWidth_) return;
  gridWidth_ = width;
  // Values of a fixed form (dates, frequencies, levels) are never cut:
  // their columns get the room of their widest value or title, and the
  // columns of free text share the rest. A window too narrow for all of it
  // scrolls rather than cutting values.
  const QFontMetrics values = c_.Grid->fontMetrics();
  const QFontMetrics titles = header->fontMetrics();
  const int columns = model_->columnCount();
  std::vector<int> sizes(static_cast<size_t>(columns));
  int fixed = 0, weights = 0;
  for (int col = 0; col < columns; ++col) {
    const int title = titles.horizontalAdvance(
                          model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()) +
                      12;
    const QString widest = LibraryLogModel::WidestValue(col);
    if (widest.isEmpty()) {
      // At least its title and a usual value ("REC0001.wav").
      sizes[size_t(col)] =
          std::max(title, values.horizontalAdvance(LibraryLogModel::UsualValue(col)) + 10);
      // Free-text columns only add their weight here; their share of the width left over is given
      // in the next loop.
      weights += LibraryLogModel::Weight(col);
    } else {
      sizes[size_t(col)] = std::max(title, values.horizontalAdvance(widest) + 10);
      fixed += sizes[size_t(col)];
    }
  }
  // An example: a width of 1000 with 700 px of fixed columns leaves 300. A free column of weight 2
  // out of 3 gets max(its minimum, 300 * 2 / 3 = 200). If the fixed columns exceed the width, rest
  // is 0, every column keeps its minimum and the grid scrolls.
  const int rest = std::max(0, width - fixed);
  for (int col = 0; col < columns; ++col) {
    if (!LibraryLogModel::WidestValue(col).isEmpty()) continue;
    sizes[size_t(col)] =
        std::max(sizes[size_t(col)], rest * LibraryLogModel::Weight(col) / std::max(weights, 1));
  }
  // stretchLastSection can still widen the last column to fill whatever rounding left over.
  for (int col = 0; col < columns; ++col) header->resizeSection(col, sizes[size_t(col)]);
}

void LibraryWindow::RestorePlace() {
  const QSettings settings(settingsPath_, QSettings::IniFormat);
  // restoreGeometry returns false when no geometry was saved or it cannot be read. The window is
  // then sized to 1100×640 and centred below.
  const bool kept = restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
  if (!kept) resize(1100, 640);
  // A place kept from a larger screen, or the first one, must fit the
  // screen it opens on: title bar and bottom edge both within reach.
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  QRect place = geometry();
  // Before the window is shown its frame is not known: room is kept for a
  // title bar all the same (the first place was the screen's corner, with
  // the title bar above it, off the screen).
  const int frameHeight = std::max(40, frameGeometry().height() - height());
  const int titleHeight = std::max(30, geometry().top() - frameGeometry().top());
  if (!kept) place.moveCenter(room.center());
  place.setWidth(std::min(place.width(), room.width()));
  place.setHeight(std::min(place.height(), room.height() - frameHeight));
  // The width is already at most the room's width, so the clamp's bounds never cross. This keeps
  // the right edge on the screen.
  place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
  // The top stays at least titleHeight below the screen's top, so the title bar can be reached.
  // The inner max stops the upper bound from falling below the lower one. For example, with room
  // 0..1079, frame 40, title 30 and a height of 1040, both bounds are 30.
  place.moveTop(
      std::clamp(place.top(), room.top() + titleHeight,
                 std::max(room.top() + titleHeight,
                          room.bottom() - place.height() - (frameHeight - titleHeight) + 1)));
  setGeometry(place);
}

void LibraryWindow::SavePlace() const {
  QSettings settings(settingsPath_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("geometry"), saveGeometry());
}

void LibraryWindow::ShowInFront() {
  // Only the minimized bit is cleared, so a maximized window comes back maximized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void LibraryWindow::SetFileSystem(const LibraryFileSystem* fs) { job_->SetFileSystem(fs); }

void LibraryWindow::WireControls() {
  // Esc and Ctrl+W close the window, as the record window does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  connect(closeKey, &QShortcut::activated, this, &QWidget::close);
  connect(c_.ProblemsLink, &QLabel::linkActivated, this, &LibraryWindow::OnShowProblems);
  connect(c_.BeaconsButton, &QPushButton::clicked, this, &LibraryWindow::OnShowBeacons);
  connect(c_.NameEdit, &QLineEdit::textChanged, this, &LibraryWindow::Refresh);
  const LibraryListenControls& listen = listenBar_->Controls();
  connect(listenBar_, &LibraryListenBar::Heard, this, &LibraryWindow::OnHeard);
  connect(listenBar_, &LibraryListenBar::Failed, this, &LibraryWindow::ShowError);
  connect(export_, &LibraryExportActions::Done, this, &LibraryWindow::ShowError);
  connect(listen.UnheardOnlyCheckBox, &QCheckBox::toggled, this, &LibraryWindow::Refresh);
  connect(listen.ClearHeardButton, &QPushButton::clicked, this, [this] { OnClearHeard(false); });
  connect(listen.ClearAllHeardButton, &QPushButton::clicked, this, [this] { OnClearHeard(true); });
  connect(c_.AddButton, &QPushButton::clicked, this, &LibraryWindow::OnAddFolder);
  connect(c_.RemoveButton, &QPushButton::clicked, this, &LibraryWindow::OnRemoveFolder);
  connect(c_.ReindexButton, &QPushButton::clicked, this, &LibraryWindow::OnReindex);
  connect(c_.RebuildButton, &QPushButton::clicked, this, &LibraryWindow::OnRebuild);
  connect(c_.CancelButton, &QPushButton::clicked, this, &LibraryWindow::OnCancelIndexing);
  connect(job_, &LibraryIndexJob::Progress, this, &LibraryWindow::IndexProgress);
  // Replaces the status text until the next progress report.
  connect(job_, &LibraryIndexJob::Waiting, this, [this] {
    c_.StatusLabel->setText(
        QStringLiteral("Waiting for another indexing or rebuild of the library to end"));
  });
  connect(job_, &LibraryIndexJob::Finished, this, &LibraryWindow::IndexFinished);
  connect(model_, &LibraryLogModel::ReadFailed, this, &LibraryWindow::ShowError);
  connect(filters_, &FilterControls::Changed, this, &LibraryWindow::Refresh);
  connect(c_.FromCheckBox, &QCheckBox::toggled, c_.FromEdit, &QWidget::setEnabled);
  connect(c_.ToCheckBox, &QCheckBox::toggled, c_.ToEdit, &QWidget::setEnabled);
  connect(c_.FromCheckBox, &QCheckBox::toggled, this, &LibraryWindow::Refresh);
  connect(c_.ToCheckBox, &QCheckBox::toggled, this, &LibraryWindow::Refresh);
  connect(c_.FromEdit, &QDateTimeEdit::dateTimeChanged, this, &LibraryWindow::Refresh);
  connect(c_.ToEdit, &QDateTimeEdit::dateTimeChanged, this, &LibraryWindow::Refresh);
  // Enter and a double click both activate a row.
  connect(c_.Grid, &QTableView::activated, this, &LibraryWindow::OpenCurrentLog);
}

QStringList LibraryWindow::Folders() const {
  QStringList out;
  for (int i = 0; i < c_.Folders->count(); ++i) out << c_.Folders->item(i)->text();
  return out;
}

bool LibraryWindow::Indexing() const { return job_->Running(); }

void LibraryWindow::SaveFolders() const {
  QSettings settings(settingsPath_, QSettings::IniFormat);
  settings.setValue(QStringLiteral("folders"), Folders());
}

void LibraryWindow::OnAddFolder() {
  const QString chosen = ChooseFolder ? ChooseFolder(this) : QString();
  if (chosen.isEmpty()) return;
  // The path is made absolute and cleaned before the duplicate check, so a trailing slash or a
  // ".." segment does not add the same folder twice.
  const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
  if (Folders().contains(folder)) return;
  c_.Folders->addItem(folder);
  SaveFolders();
  ShowFolderStates();
  // A folder is added to be searched: its recordings are read at once,
  // after the run going on when there is one.
  if (job_->Running())
    runAgain_ = true;
  else
    OnReindex();
}

void LibraryWindow::ShowFolderStates() {
  std::vector<std::string> unreachable;
  for (int i = 0; i < c_.Folders->count(); ++i) {
    QListWidgetItem* item = c_.Folders->item(i);
    // A folder counts as offline when its path does not exist now. Its path goes to the model
    // encoded by QFile::encodeName.
    const bool offline = !QFileInfo::exists(item->text());
    if (offline) unreachable.push_back(QFile::encodeName(item->text()).toStdString());
    item->setForeground(offline ? palette().brush(QPalette::Disabled, QPalette::Text)
                                : palette().brush(QPalette::Active, QPalette::Text));
    item->setToolTip(offline ? QStringLiteral("offline: cannot be reached; its recordings are "
                                              "kept and searchable until it is removed\n") +
                                   item->text()
                             : item->text());
  }
  // The model greys the rows of these folders at once, without a new indexing run.
  model_->SetUnreachable(unreachable);
}

void LibraryWindow::showEvent(QShowEvent* event) {
  // A card taken out while the window was closed is grey when it opens
  // again, not only after the next indexing run.
  ShowFolderStates();
  QWidget::showEvent(event);
}

void LibraryWindow::OnRemoveFolder() {
  const int row = c_.Folders->currentRow();
  if (row < 0) return;
  // takeItem gives up the item, so it is deleted here. The index keeps the folder's recordings
  // until the next run, as the status text says.
  delete c_.Folders->takeItem(row);
  SaveFolders();
  c_.StatusLabel->setText(QStringLiteral("RE-INDEX to drop the folder's recordings"));
}

void LibraryWindow::OnReindex() { StartJob(false, QStringLiteral("Indexing...")); }

void LibraryWindow::OnRebuild() { StartJob(true, QStringLiteral("Rebuilding...")); }

void LibraryWindow::StartJob(bool rebuild, const QString& status) {
  using Mode = LibraryIndexJob::Mode;
  // When Start refuses, the buttons and the status line stay as they are.
  if (!job_->Start(databasePath_, Folders(), rebuild ? Mode::Rebuild : Mode::Update)) return;
  c_.ReindexButton->setEnabled(false);
  c_.RebuildButton->setEnabled(false);
  c_.CancelButton->setEnabled(true);
  c_.Progress->setRange(0, 0);  // busy until the walk has counted the files
  c_.StatusLabel->setText(status);
  // Clears the problem list that the last run left in the tooltip.
  c_.StatusLabel->setToolTip({});
}

void LibraryWindow::OnCancelIndexing() {
  job_->Cancel();
  // Only Cancel is disabled here. RE-INDEX and REBUILD come back in IndexFinished, once the run
  // has actually ended.
  c_.CancelButton->setEnabled(false);
}

void LibraryWindow::IndexProgress(int done, int total) {
  // With total 0 the bar is 0..1 at value 1, so it shows full rather than empty. With 3 of 10 done
  // it shows 3/10.
  c_.Progress->setRange(0, std::max(total, 1));
  c_.Progress->setValue(total == 0 ? 1 : done);
  c_.StatusLabel->setText(QStringLiteral("Indexing: %1 of %2 recordings").arg(done).arg(total));
}

void LibraryWindow::IndexFinished(bool ok, const QString& summary, const QStringList& problems) {
  if (runAgain_) {
    // A folder came while it ran: the window's run is the next one.
    runAgain_ = false;
    // When the follow-up run starts, this run's summary is never shown and the buttons stay
    // disabled. If it fails to start, the normal ending below runs.
    if (job_->Start(databasePath_, Folders(), LibraryIndexJob::Mode::Update)) return;
  }
  c_.ReindexButton->setEnabled(true);
  c_.RebuildButton->setEnabled(true);
  c_.CancelButton->setEnabled(false);
  c_.Progress->setRange(0, 1);
  c_.Progress->setValue(ok ? 1 : 0);
  // The first few paths that could not be read under the summary, all of
  // them in the tooltip.
  constexpr int kShown = 3;
  QString text = summary;
  for (int i = 0; i < std::min<int>(kShown, static_cast<int>(problems.size())); ++i)
    text += QLatin1Char('\n') + problems[i];
  // With 5 problems, the first 3 are listed, followed by "...".
  if (problems.size() > kShown) text += QStringLiteral("\n...");
  // The run's own outcome first; a search that then fails says so after it.
  const QString searchError = Search();
  if (ok && !searchError.isEmpty()) text += QLatin1Char('\n') + searchError;
  c_.StatusLabel->setText(text);
  c_.StatusLabel->setToolTip(problems.join(QLatin1Char('\n')));
  // Emitted after the status line and the grid are updated.
  emit IndexingFinished(ok);
}

LibraryQuery LibraryWindow::ReadFilterControls() const {
  LibraryQuery q;
  q.Filter = filters_->Read();
  q.From = DateValue(c_.FromCheckBox, c_.FromEdit);
  q.To = DateValue(c_.ToCheckBox, c_.ToEdit);
  q.UnheardOnly = listenBar_->Controls().UnheardOnlyCheckBox->isChecked();
  q.NameText = c_.NameEdit->text().toStdString();
  return q;
}

void LibraryWindow::ShowError(const QString& error) {
  // While a run is going, the status line belongs to its progress, and other errors are dropped.
  if (!job_->Running()) c_.StatusLabel->setText(error);
}

void LibraryWindow::Refresh() {
  const QString error = Search();
  if (!error.isEmpty()) ShowError(error);
}

QString LibraryWindow::Search() {
  int64_t shown = 0, total = 0;
  std::string error;
  std::shared_ptr<const LibraryDatabase> db;
  // When there is no index file, db stays null: the model shows nothing, the counts read 0 / 0 and
  // there is no error.
  if (QFileInfo::exists(databasePath_)) {
    LibraryOpenResult opened = LibraryDatabase::OpenLibrary(
        QFile::encodeName(databasePath_).toStdString(), LibraryDatabase::Access::ReadOnly);
    db = std::move(opened.Db);
    error = opened.Error;
  }
  try {
    if (db) {
      ShowLibraryDates(*db);
      ShowProblemCount(*db);
    }
    LibraryQuery query = ReadFilterControls();
    // A library of version 1 on a read-only disk has no heard marks.
    if (db && db->Version() < 2) {
      query.UnheardOnly = false;
      query.NameText.clear();
    }
    // The listen bar is told before the model shows the new rows.
    listenBar_->RowsChanged();
    if (db) {
      shown = CountLibraryHits(*db, query);
      total = db->LogTotal();
    }
    model_->SetFolders(Folders());
    model_->Show(db, query);
  } catch (const SqliteError& e) {
    error = e.what();
    shown = total = 0;
    // After a failure the grid empties, and the counts read 0 / 0 alongside the error.
    model_->Show(nullptr, {});
  }
  c_.CountLabel->setText(QStringLiteral("%1 / %2 log(s)").arg(shown).arg(total));
  // Each search also rechecks which folders can be reached.
  ShowFolderStates();
  return QString::fromLocal8Bit(error);
}

void LibraryWindow::OnShowBeacons() {
  // The beacons view is made on first use and kept. Later clicks only refresh it and bring it to
  // the front.
  if (!beaconsView_) {
    beaconsView_ = new LibraryBeaconsView(databasePath_, this);
    // OpenRecord is read at call time, so a value set after the view was made still takes effect.
    beaconsView_->OpenRecord = [this](const std::string& path, int recordIndex) {
      if (OpenRecord) OpenRecord(path, recordIndex);
    };
  }
  beaconsView_->Refresh();
  if (beaconsView_->isMinimized())
    beaconsView_->setWindowState(beaconsView_->windowState() & ~Qt::WindowMinimized);
  beaconsView_->show();
  beaconsView_->raise();
  beaconsView_->activateWindow();
}

void LibraryWindow::SetPlayer(SoundPlayer* player) { listenBar_->SetPlayer(player); }

void LibraryWindow::ShowLibraryDates(const LibraryDatabase& db) {
  OfferLibraryDates({c_.FromCheckBox, c_.FromEdit, c_.ToCheckBox, c_.ToEdit}, db);
}

void LibraryWindow::ShowProblemCount(const LibraryDatabase& db) {
  // Every problem recording is read only to count them. The link shows only when there is at least
  // one.
  const size_t count = db.ProblemRecordings().size();
  c_.ProblemsLink->setVisible(count > 0);
  c_.ProblemsLink->setText(
      QStringLiteral("<a href=\"problems\">%1 recording(s) with problems</a>").arg(count));
}

void LibraryWindow::OnShowProblems() {
  std::vector<LibraryDatabase::ProblemRecording> problems;
  std::string error;
  // A separate read-only opening of the index, so the dialog lists what the index holds when it is
  // clicked.
  if (const std::unique_ptr<LibraryDatabase> db =
          LibraryDatabase::Open(QFile::encodeName(databasePath_).toStdString(),
                                LibraryDatabase::Access::ReadOnly, error)) {
    try {
      problems = db->ProblemRecordings();
    } catch (const SqliteError& e) {
      error = e.what();
    }
  }
  if (!error.empty()) {
    ShowError(QString::fromLocal8Bit(error));
    return;
  }
  // The previous dialog is deleted before a new one replaces it. With WA_DeleteOnClose off, a
  // closed dialog stays alive until then, so the pointer stays valid.
  delete problemsDialog_;
  problemsDialog_ = new LibraryProblemsDialog(problems, this);
  problemsDialog_->setAttribute(Qt::WA_DeleteOnClose, false);
  problemsDialog_->show();
}

void LibraryWindow::OpenCurrentLog() {
  const QModelIndex current = c_.Grid->currentIndex();
  if (!current.isValid()) return;
  // Hit is null for rows beyond those fetched or when the index cannot be read. Such rows, and
  // rows with no path, open nothing.
  const LibraryHit* hit = model_->Hit(current.row());
  if (!hit || hit->Path.empty() || !OpenLog) return;
  OpenLog(hit->Path, hit->Position);
}

}  // namespace mv
