#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

class TDownloadThread;

// Fetches URL over HTTP on the worker thread while a small modal
// "Downloading..." window keeps the program alive. With a file path in
// Dest the body replaces that file, and only after a complete, successful
// transfer (the file is untouched otherwise); with Dest empty, Dest
// receives the body as text. AVisible false keeps the window fully
// transparent, though the call still blocks. ANotify shows a failure's
// error text in a message box once the worker has ended. True on success.
bool DownloadToString(QWidget* AOwner, const QString& URL, QString& Dest, const QString& ACaption = {},
                      bool AVisible = true, bool ANotify = true);
// The error text of the last download; empty after a success.
QString DownloadErrorText();

// The modal window of one download: starts the worker 10 ms after it is
// created and closes when the worker has ended.
class TFrmDownload : public QDialog {
    Q_OBJECT
public:
    TFrmDownload(QWidget* AOwner, const QUrl& Src, QString& Dest, const QString& ACaption, bool AVisible);
    ~TFrmDownload() override;

    bool Success() const { return FSuccess; }
    const QString& ErrorText() const { return FErrorText; }

public slots:
    void reject() override;

private:
    void FormShow();
    void ThreadTerminate();
    void TakeResults();

    QUrl Src;
    QString& Dest;
    QString FTempFile;  // in the destination's folder, in file mode
    QTimer Timer;
    std::unique_ptr<TDownloadThread> FThread;
    bool FSuccess = false;
    QString FErrorText;
};
