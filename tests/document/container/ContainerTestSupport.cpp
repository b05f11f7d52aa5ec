/*
 * Helpers for the container tests: framed part contents, calls of outside tools, repeatable random
 * data, folder listings and broken zip archives. The broken archives are made by writing a sound
 * one with the container under test, reading it back as bytes and changing single places in
 * copies.
 */
#include "ContainerTestSupport.h"

#include "document/container/TQRXMainFile.h"
#include "document/container/TQRXMainFileZip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <random>

QByteArray Framed(const QByteArray& content)
{
    return PartFraming::Lead + content + PartFraming::Trail;
}

std::unique_ptr<TFile> MarkedStore(const QByteArray& content)
{
    const QByteArray framed = Framed(content);
    return TFile::CreateVirtual(framed.constData(), int32_t(framed.size()));
}

bool RunTool(const QString& program, const QStringList& arguments, QByteArray& output, int& exitCode,
             const QByteArray& input)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess tool;
    tool.start(path, arguments);
    if (!tool.waitForStarted())
        return false;
    tool.write(input);
    // Closing the input lets a tool that reads to the end of its input finish.
    tool.closeWriteChannel();
    tool.waitForFinished(120000);
    output = tool.readAllStandardOutput();
    // A tool that crashed gives -1, so its exit code is not mistaken for a regular one.
    exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return true;
}

QByteArray RandomBytes(int32_t count, uint32_t seed)
{
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on every
    // platform.
    std::mt19937 rng(seed);
    QByteArray bytes(count, '\0');
    for (char& b : bytes)
        b = char(rng() & 0xFF);
    return bytes;
}

QStringList FilesIn(const QString& folder)
{
    // Sorted by name, so that two listings of a folder can be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

namespace {

// Writes the lowest byte first, as zip fields are stored: 0x7FFFFFF0 becomes F0 FF FF 7F.
void PutUInt32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

QList<std::pair<const char*, QByteArray>> DamagedZips(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("sound.zip"));
    {
        // The inner block ends the container's life before the file is read back and removed.
        auto zip = TQRXMainFileZip::CreatePhysical(path, false);
        for (const char* name : {"Format", "Text", "Sigla", "Description", "Texu"})
            zip->WritePart(name, QByteArray("content of ") + name);
        zip->CheckSaved();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray sound = file.readAll();
    file.close();
    QFile::remove(path);

    const qsizetype endRecord = sound.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QByteArray badEnd = sound;
    // Offset 16 of the end record holds the start of the central directory.
    PutUInt32(badEnd, endRecord + 16, uint32_t(sound.size() + 1000));  // directory beyond the file
    QByteArray hugeEntry = sound;
    PutUInt32(hugeEntry, sound.indexOf(QByteArray("PK\x01\x02", 4)) + 20, 0x7FFFFFF0u);  // compressed size
    QByteArray twice = sound;
    // "Texu" has the same length as "Text", so the renaming shifts no offset in the archive.
    twice.replace("Texu", "Text");
    return {
        {"cut short", sound.left(sound.size() * 2 / 3)},
        {"bad end record", badEnd},
        {"impossible declared size", hugeEntry},
        {"duplicate entry names", twice},
    };
}
