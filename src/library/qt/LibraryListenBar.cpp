#include "library/qt/LibraryListenBar.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"

namespace mv {

LibraryListenBar::LibraryListenBar(QTableView* grid, LibraryLogModel* model, QWidget* parent)
    : QWidget(parent), grid_(grid), model_(model) {
  const auto button = [this](const char* text, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setToolTip(QString::fromLatin1(tip));
    b->setEnabled(false);
    return b;
  };
  c_.PlayButton = button("PLAY", "Plays the selected log, then each one after it (Ctrl+P)");
  c_.PauseButton = button("PAUSE", "Pauses the log playing, or goes on with it (Ctrl+Space)");
  c_.PreviousButton = button("PREVIOUS", "The log before (Ctrl+Left)");
  c_.NextButton = button("NEXT", "The log after (Ctrl+Right)");
  c_.StopButton = button("STOP", "Stops playing");
  c_.UnheardOnlyCheckBox = new QCheckBox(QStringLiteral("UNHEARD ONLY"), this);
  c_.UnheardOnlyCheckBox->setToolTip(
      QStringLiteral("Only the logs not yet played to their end in this window"));
  c_.ClearHeardButton = new QPushButton(QStringLiteral("CLEAR HEARD"), this);
  c_.ClearHeardButton->setToolTip(QStringLiteral("Clears the heard marks of the logs shown"));
  c_.ClearAllHeardButton = new QPushButton(QStringLiteral("CLEAR ALL HEARD"), this);
  c_.ClearAllHeardButton->setToolTip(QStringLiteral("Clears every heard mark of the library"));
  c_.NowPlaying = new QLabel(this);
  c_.NowPlaying->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b :
       {c_.PlayButton, c_.PauseButton, c_.PreviousButton, c_.NextButton, c_.StopButton})
    layout->addWidget(b);
  // What plays is shown by the window, on its status line: this row has
  // no room left for it on a narrow screen.
  layout->addStretch(1);
  layout->addWidget(c_.UnheardOnlyCheckBox);
  layout->addWidget(c_.ClearHeardButton);
  layout->addWidget(c_.ClearAllHeardButton);
  WireKeys();
}

LibraryListenBar::~LibraryListenBar() = default;

void LibraryListenBar::SetPlayer(SoundPlayer* player) {
  listener_.reset();
  if (player) {
    LibraryListener::Rows rows;
    rows.Hit = [this](int row) { return model_->Hit(row); };
    rows.Count = [this] { return model_->rowCount(); };
    rows.FetchMore = [this] {
      if (!model_->canFetchMore({})) return false;
      model_->fetchMore({});
      return true;
    };
    listener_ = std::make_unique<LibraryListener>(*player, std::move(rows));
    connect(listener_.get(), &LibraryListener::RowStarted, this, &LibraryListenBar::FollowRow);
    connect(listener_.get(), &LibraryListener::StateChanged, this, &LibraryListenBar::ShowState);
    connect(listener_.get(), &LibraryListener::Heard, this, &LibraryListenBar::Heard);
    connect(listener_.get(), &LibraryListener::Failed, this, &LibraryListenBar::Failed);
  }
  ShowState();
}

void LibraryListenBar::WireKeys() {
  connect(c_.PlayButton, &QPushButton::clicked, this, &LibraryListenBar::OnPlay);
  connect(c_.PauseButton, &QPushButton::clicked, this, [this] { listener_->PauseResume(); });
  connect(c_.PreviousButton, &QPushButton::clicked, this, [this] { listener_->Previous(); });
  connect(c_.NextButton, &QPushButton::clicked, this, [this] { listener_->Next(); });
  connect(c_.StopButton, &QPushButton::clicked, this, [this] { listener_->Stop(); });
  // Keys act through their buttons: a disabled button's key does nothing.
  const std::pair<QKeyCombination, QPushButton*> keys[] = {
      {Qt::CTRL | Qt::Key_P, c_.PlayButton},
      {Qt::CTRL | Qt::Key_Space, c_.PauseButton},
      {Qt::CTRL | Qt::Key_Left, c_.PreviousButton},
      {Qt::CTRL | Qt::Key_Right, c_.NextButton},
  };
  for (const auto& [key, target] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), parentWidget());
    connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
  }
}

void LibraryListenBar::OnPlay() {
  if (!listener_) return;
  const QModelIndex current = grid_->currentIndex();
  listener_->Play(current.isValid() ? current.row() : 0);
}

void LibraryListenBar::RowsChanged() {
  if (listener_) listener_->RowsChanged();
}

void LibraryListenBar::FollowRow(int row) {
  const QModelIndex index =
      model_->index(row, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0);
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index);
  if (const LibraryHit* hit = model_->Hit(row)) {
    const size_t slash = hit->Path.rfind('/');
    c_.NowPlaying->setText(
        QFile::decodeName(QByteArray::fromStdString(hit->Path.substr(slash + 1))) +
        QStringLiteral("  ") +
        QString::fromLatin1(hit->Cells[kLogColStart] + "  " + hit->Cells[kLogColFreq]));
  }
}

void LibraryListenBar::ShowState() {
  using State = LibraryListener::State;
  const State s = listener_ ? listener_->CurrentState() : State::Idle;
  c_.PlayButton->setEnabled(listener_ != nullptr);
  c_.PauseButton->setEnabled(s != State::Idle);
  c_.PauseButton->setText(s == State::Paused ? QStringLiteral("RESUME") : QStringLiteral("PAUSE"));
  c_.PreviousButton->setEnabled(s != State::Idle);
  c_.NextButton->setEnabled(s != State::Idle);
  c_.StopButton->setEnabled(s != State::Idle);
  if (s == State::Idle) c_.NowPlaying->clear();
}

}  // namespace mv
