#pragma once

#include "platform/TAppContext.h"
#include "platform/TShell.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The context every fuzz target runs in, made once per process: a private
// temporary folder for temporary files, documents and the settings stores
// (XDG folders point into it, so no run touches the user's settings), the
// headless interaction that answers every box with its default button,
// and a shell that starts nothing: an input must never reach a program or
// a URL.
class TFuzzContext {
public:
    TFuzzContext()
    {
        QDir().mkpath(Temp());
        QDir().mkpath(Docs());
        setenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.filePath(QStringLiteral("config"))).constData(), 1);
        setenv("XDG_CONFIG_DIRS", QFile::encodeName(FFolder.filePath(QStringLiteral("machine-config"))).constData(), 1);
        FContext = std::make_unique<TAppContext>();
        FContext->SetTempFolder(Temp());
        FContext->SetShell(std::make_unique<TNoShell>());
    }

    TAppContext& Context() { return *FContext; }
    QString Temp() const { return FFolder.filePath(QStringLiteral("temp")); }
    QString Docs() const { return FFolder.filePath(QStringLiteral("docs")); }

    // The input as a file in the documents folder.
    QString Write(const QString& name, const uint8_t* data, size_t size) const
    {
        const QString path = QDir(Docs()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
        return path;
    }

    // Files a run left in the temporary folder: each input would add more
    // until the disk is full.
    bool TempIsEmpty() const
    {
        return QDir(Temp()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    class TNoShell : public TShell {
    public:
        bool Open(const QString&) override { return false; }
    };

    QTemporaryDir FFolder;
    std::unique_ptr<TAppContext> FContext;
};

