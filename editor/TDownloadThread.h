#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QUrl>

// The one worker thread of the program: one HTTP GET of Src. With a file
// path the body is streamed into that (temporary) file in blocks of 1 MiB;
// without one it is kept as text, decoded by the response's character set
// (UTF-8 when it names none). A status other than 2xx is a failure with
// the status in the error text, so an error page never passes for the
// content. The results are read only after the thread has finished.
class TDownloadThread : public QThread {
    Q_OBJECT
public:
    TDownloadThread(const QUrl& src, const QString& filePath);

    bool Success() const { return FSuccess; }
    const QString& ErrorText() const { return FErrorText; }
    const QString& Text() const { return FText; }

    static constexpr qint64 CopyBufferSize = 0x100000;
    // Texts are tables and dates; anything larger is not what was asked for.
    static constexpr qint64 MaxTextBytes = 64 * 1024 * 1024;
    static constexpr int TransferTimeoutMs = 60000;  // a silent server must not hang the program

protected:
    void run() override;

private:
    const QUrl FSrc;
    const QString FFilePath;  // empty: the body as text
    bool FSuccess = false;
    QString FErrorText;
    QString FText;
};
