#pragma once

#include "document/container/TExportFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// One page file of the HTML export, open for writing from creation to
// Close, which puts it in the place of the file of its name. Write failures
// raise EFileError, so an export never reports a page it could not write,
// and a page not closed leaves the earlier file of its name as it was.
class THtmlPage {
public:
    // Raises EFileError when the file cannot be created.
    explicit THtmlPage(const QString& path);

    const QString& Path() const { return FPath; }
    QIODevice& Device() { return FFile; }
    void Write(const QByteArray& bytes);
    void WriteLn(const QByteArray& line) { Write(line + "\r\n"); }
    // Raises EFileError when the last bytes could not be written.
    void Close();
    // After Close: the first occurrence of from in the file becomes to.
    void ReplaceFirst(const QByteArray& from, const QByteArray& to);
    // Closes and drops what was written.
    void Erase();

private:
    QString FPath;
    TExportFile FExport;
    QFile FFile;
};
