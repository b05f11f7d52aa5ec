#include "ContainerTestSupport.h"

#include "document/container/TQRXMainFile.h"

#include <QDir>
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
    tool.closeWriteChannel();
    tool.waitForFinished(120000);
    output = tool.readAllStandardOutput();
    exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return true;
}

QByteArray RandomBytes(int32_t count, uint32_t seed)
{
    std::mt19937 rng(seed);
    QByteArray bytes(count, '\0');
    for (char& b : bytes)
        b = char(rng() & 0xFF);
    return bytes;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
