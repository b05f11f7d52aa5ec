/*
 * Runs one HTTP download on a worker thread behind a modal dialog and hands the result back to a
 * blocking caller. DownloadToString executes the dialog; a timer starts the worker, its finished
 * signal leads to ThreadTerminate, and that collects the results and ends the dialog. The error
 * text is copied into an application-wide outcome, so it can still be asked for after the dialog
 * is gone.
 */
#include "editor/TFrmDownload.h"

#include "core/files/TempFiles.h"
#include "document/container/SafeFileExchange.h"
#include "editor/TDownloadThread.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The outcome of the last download, written on the main thread once the
// worker has ended.
struct TDownloadOutcome {
    QString FErrorText;
};

TDownloadOutcome& Outcome()
{
    return TAppContext::Current().Global<TDownloadOutcome>();
}

constexpr int StartDelayMs = 10;

}  // namespace

TFrmDownload::TFrmDownload(QWidget* AOwner, const QUrl& Src, QString& Dest, const QString& ACaption,
                           bool AVisible)
    : QDialog(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Src(Src), Dest(Dest)
{
    setWindowTitle(ACaption.isEmpty() ? tr("Downloading...") : ACaption);
    setCursor(Qt::WaitCursor);
    // A busy bar in place of the file-copy animation.
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busy);
    resize(280, 60);
    if (!AVisible)
        setWindowOpacity(0.0);
    // An empty FTempFile means text mode from here on: TakeResults then stores the body in Dest
    // itself.
    if (!Dest.isEmpty())
        FTempFile = NewTempFileNameIn(QFileInfo(Dest).absolutePath());
    Timer.setSingleShot(true);
    Timer.setInterval(StartDelayMs);
    connect(&Timer, &QTimer::timeout, this, &TFrmDownload::FormShow);
    Timer.start();
}

TFrmDownload::~TFrmDownload()
{
    // A QThread must not be destroyed while running, and the worker must be done with the
    // temporary file before it is removed.
    if (FThread)
        FThread->wait();
    if (!FTempFile.isEmpty())
        QFile::remove(FTempFile);
}

void TFrmDownload::FormShow()
{
    FThread = std::make_unique<TDownloadThread>(Src, FTempFile);
    // Queued, so the slot runs in the dialog's thread and not in the worker.
    connect(FThread.get(), &QThread::finished, this, &TFrmDownload::ThreadTerminate, Qt::QueuedConnection);
    FThread->start(QThread::HighPriority);
}

void TFrmDownload::ThreadTerminate()
{
    // The finished signal is emitted just before the thread really ends, so wait for it before
    // reading its results.
    FThread->wait();
    TakeResults();
    accept();
}

// The body reaches the destination only now, on the main thread, and only
// when the transfer was complete and the server said yes.
void TFrmDownload::TakeResults()
{
    FSuccess = FThread->Success();
    FErrorText = FThread->ErrorText();
    if (!FSuccess)
        return;
    if (FTempFile.isEmpty()) {
        Dest = FThread->Text();
        return;
    }
    try {
        ExchangeSavedFile(FTempFile, Dest, QString());
        // The name is dropped once the exchange succeeds, so the destructor removes nothing. If
        // the exchange throws, the name stays and the destructor deletes the leftover.
        FTempFile.clear();
    } catch (const EFileError& e) {
        FSuccess = false;
        FErrorText = QString::fromStdString(e.what());
    }
}

// The window closes only when the worker has ended.
void TFrmDownload::reject()
{
}

bool DownloadToString(QWidget* AOwner, const QString& URL, QString& Dest, const QString& ACaption,
                      bool AVisible, bool ANotify)
{
    TDownloadOutcome& outcome = Outcome();
    outcome.FErrorText.clear();
    bool success = false;
    try {
        TFrmDownload frm(AOwner, QUrl(URL), Dest, ACaption, AVisible);
        frm.exec();
        success = frm.Success();
        // Copied while the dialog still exists; its own text goes with it at the end of this
        // block.
        outcome.FErrorText = frm.ErrorText();
    } catch (const EQrxError& e) {
        outcome.FErrorText = QString::fromStdString(e.what());
    }
    if (ANotify && !success && !outcome.FErrorText.isEmpty())
        TAppContext::Current().UI().MessageBox(outcome.FErrorText, QString(), 0);
    return success;
}

QString DownloadErrorText()
{
    return Outcome().FErrorText;
}
