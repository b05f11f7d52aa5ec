/*
 * Keeps a SQLite store locked from a second process, so a test can see how the program copes with
 * a busy store. The child takes the lock, prints a word and then blocks reading its standard
 * input; the constructor waits for that word, so the lock is in place once Held() is true.
 */
#pragma once

#include <QProcess>
#include <QString>

// Another program holding a settings store in a write transaction: a
// Python process with the store locked exclusively until this object goes.
class TStoreHolder {
public:
    explicit TStoreHolder(const QString& path)
    {
        FProcess.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sqlite3, sys\n"
                                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                       "c.execute('CREATE TABLE IF NOT EXISTS holder (x)')\n"
                                       "c.execute('BEGIN EXCLUSIVE')\n"
                                       "c.execute('INSERT INTO holder VALUES (1)')\n"
                                       "print('held', flush=True)\n"
                                       "sys.stdin.read()\n"),
                        path});
        FHeld = FProcess.waitForStarted(10000) && FProcess.waitForReadyRead(10000) &&
                FProcess.readAllStandardOutput().startsWith("held");
    }
    ~TStoreHolder()
    {
        // End of input lets the script finish. Its open transaction is never committed, so the
        // inserted row is rolled back, while the holder table, created before BEGIN, stays.
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(10000))
            FProcess.kill();
    }
    TStoreHolder(const TStoreHolder&) = delete;
    TStoreHolder& operator=(const TStoreHolder&) = delete;
    bool Held() const { return FHeld; }

private:
    QProcess FProcess;
    bool FHeld = false;
};
