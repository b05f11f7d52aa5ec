#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A cupsd of its own, listening on a socket in a private folder, with one
// queue of the PDF printer driver; CUPS_SERVER points at it (also for the
// programs a test starts) until it is stopped with the object. The driver
// writes each job as a PDF file into the user's "PDF" folder.
class TPrivateCups {
public:
    static constexpr const char* Queue = "Lectiora-PDF";

    ~TPrivateCups();
    // Empty when it runs; else why it cannot.
    QString Start();
    // The queue becomes the server's default printer; false on failure.
    bool MakeQueueTheDefault();
    static QString PdfFolder();

    QString Socket;

private:
    void Write(const QString& name, const QByteArray& text);
    QTemporaryDir FDir;
    QProcess FDaemon;
};

// Polls Done every 20 ms until it is true (true) or Ms have passed (false).
bool WaitForCondition(const std::function<bool()>& Done, int Ms);
