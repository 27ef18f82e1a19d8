#include "library/qt/LibraryExportActions.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "library/LogClipExport.h"
#include "library/qt/LibraryLogModel.h"
#include "platform/qt/QtBridge.h"
#include "sys/FileReplace.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

QString Joined(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& l : lines) out << QString::fromLocal8Bit(l);
  return out.join(QLatin1Char('\n'));
}

}  // namespace

LibraryExportActions::LibraryExportActions(QTableView* grid, LibraryLogModel* model,
                                           QWidget* parent)
    : QWidget(parent), grid_(grid), model_(model) {
  ChooseFolder = [](QWidget* p) { return QFileDialog::getExistingDirectory(p); };
  clips_ = new QPushButton(QStringLiteral("CLIPS..."), this);
  clips_->setToolTip(QStringLiteral("Writes each selected log's sound as a WAV into a folder"));
  joined_ = new QPushButton(QStringLiteral("JOINED..."), this);
  joined_->setToolTip(QStringLiteral("Writes the selected logs' sound as one WAV, in order"));
  csv_ = new QPushButton(QStringLiteral("CSV..."), this);
  csv_->setToolTip(QStringLiteral("Writes the selected logs' rows as CSV"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {clips_, joined_, csv_}) layout->addWidget(b);
  connect(clips_, &QPushButton::clicked, this, &LibraryExportActions::OnClips);
  connect(joined_, &QPushButton::clicked, this, &LibraryExportActions::OnJoined);
  connect(csv_, &QPushButton::clicked, this, &LibraryExportActions::OnCsv);
}

QString LibraryExportActions::ChooseFile(const char* filter, const std::string& proposed) {
  FileDialogRequest request;
  request.filter = filter;
  request.defaultExtension = proposed.substr(proposed.rfind('.'));
  request.confirmOverwrite = true;
  request.initialFileName = proposed;
  const std::optional<std::string> chosen = dialogs_->SaveFile(HandleOf(this), request);
  return chosen ? PathToQt(*chosen) : QString();
}

std::vector<LibraryHit> LibraryExportActions::SelectedHits() const {
  std::vector<int> rows;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  std::vector<LibraryHit> hits;
  for (const int row : rows)
    if (const LibraryHit* hit = model_->Hit(row); hit && !hit->Path.empty()) hits.push_back(*hit);
  return hits;
}

void LibraryExportActions::OnClips() {
  const std::vector<LibraryHit> hits = SelectedHits();
  if (hits.empty()) return;
  const QString folder = ChooseFolder ? ChooseFolder(this) : QString();
  if (folder.isEmpty()) return;
  const ClipExportResult r = WriteLogClips(hits, QFile::encodeName(folder).toStdString());
  QString status = QStringLiteral("%1 clips written to %2").arg(r.Written.size()).arg(folder);
  if (!r.Problems.empty()) status += QLatin1Char('\n') + Joined(r.Problems);
  emit Done(status);
}

void LibraryExportActions::OnJoined() {
  const std::vector<LibraryHit> hits = SelectedHits();
  if (hits.empty()) return;
  const QString file = ChooseFile(kRecordingDialogFilter, ExportNameFor(hits, "joined", ".wav"));
  if (file.isEmpty()) return;
  JoinedLogClips join(hits);
  QString status;
  if (join.Count() == 0) {
    status = QStringLiteral("No log's sound could be read");
  } else {
    const FileResult w = WriteFileStreamed(QFile::encodeName(file).toStdString(),
                                           [&](const ChunkSink& put) { return join.Write(put); });
    if (w.Ok)
      status = QStringLiteral("%1 logs joined into %2").arg(join.Count()).arg(file);
    else if (!w.Error.empty())
      status = QString::fromLocal8Bit(w.Error);
    else
      status = QStringLiteral("Nothing written to %1").arg(file);
  }
  if (!join.Problems().empty()) status += QLatin1Char('\n') + Joined(join.Problems());
  emit Done(status);
}

void LibraryExportActions::OnCsv() {
  const std::vector<LibraryHit> hits = SelectedHits();
  if (hits.empty()) return;
  const QString file = ChooseFile(kCsvDialogFilter, ExportNameFor(hits, "logs", ".csv"));
  if (file.isEmpty()) return;
  const Charset cs = UserCharset();
  // With the NAME column the grid shows, as --search --names writes it.
  std::string text = LibraryCsvTitle(cs, true);
  for (const LibraryHit& hit : hits) AppendLibraryCsvLine(text, hit, cs, true);
  const FileResult w = WriteFileAtomically(QFile::encodeName(file).toStdString(), text);
  emit Done(w.Ok ? QStringLiteral("%1 logs written to %2").arg(hits.size()).arg(file)
                 : QString::fromLocal8Bit(w.Error));
}

}  // namespace mv
