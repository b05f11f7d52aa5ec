#pragma once

#include "document/container/TExportFile.h"
#include "witnesses/reconstruction/TVMRebuilder.h"

#include <memory>

class TTextFile;
enum TTextFileTyp : uint8_t;

// Rebuilds into a text file: a variant in a note as "{" lemma "[" reading
// "]}". The text goes into an export file (TExportFile), which takes the
// target's name only in Complete: a run that is stopped or fails leaves the
// target as it was and no stray file.
class TVMTextFile : public TVMRebuilder {
public:
    // Raises EFileError when the target is taken or the file cannot be
    // created there.
    TVMTextFile(TDatei& ADatei, const QString& AFileName, TTextFileTyp typ);
    ~TVMTextFile() override;

    void BeginVariant() override { Write(QStringLiteral("{")); }
    void EndLemma() override {}
    void BeginNote() override { Write(QStringLiteral("[")); }
    void NoteText(TDCFile& F, int32_t A1, int32_t A2) override { OutTxt(F, A1, A2, false); }
    void NoteLiteral(const QByteArray& S) override { AppendText(S); }
    void EndNote() override { Write(QStringLiteral("]}")); }
    void AppendText(const QByteArray& S) override { Write(QString::fromUtf8(S)); }
    // Flushes the file to disk and gives it its name; raises EFileError.
    void Complete() override;

protected:
    void Write(const QString& text);

    std::unique_ptr<TTextFile> ExpFile;  // owned; writes the export file's temporary file

private:
    TExportFile FFile;
};
