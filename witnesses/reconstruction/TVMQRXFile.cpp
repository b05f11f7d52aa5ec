#include "witnesses/reconstruction/TVMQRXFile.h"

#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint8_t FormatWithSiglaKeepData = 3;
constexpr uint16_t NewEntryFlags = 0x80;

// The save writes beside its target: a folder that takes no file fails
// here (the temporary name is made by creating the file), before any work.
void CheckFolderTakesFiles(const QString& fileName)
{
    const QString probe = NewTempFileNameIn(QFileInfo(fileName).absolutePath());
    TAppContext::Current().Files().Unlink(probe);
}

}  // namespace

TVMQRXFile::TVMQRXFile(TDatei& ADatei, const QString& AFileName) : TVMRebuilder(ADatei), FileName(AFileName)
{
    CheckFolderTakesFiles(AFileName);
    ExpFile = TDatei::M_New(false);
    // A new document without windows that nobody uses is unloaded by the
    // next idle pass, which can run inside the export: the export holds it.
    Dateien().Lock(ExpFile, &ADatei);
    try {
        TDateiFormat& format = *ExpFile->Format;
        format.AssignFrom(*ADatei.Format, FormatWithSiglaKeepData);
        format.SetNNot(1);
        format.SetNApp(1);
        format.AppFile(1)->SetCriticus(1);
        Ins3 = NewText().PosLast() - 1;
    } catch (...) {
        ExpFile->CloseWithoutSaving();
        throw;
    }
}

TVMQRXFile::~TVMQRXFile()
{
    if (!ExpFile)
        return;
    try {
        if (FMarked)
            NewApp().ReleaseMark(VarCaret);
        ExpFile->CloseWithoutSaving();
    } catch (...) {
    }
}

TTxtFile& TVMQRXFile::NewText() const
{
    return *ExpFile->Format->TxtFile;
}

TAppFile& TVMQRXFile::NewApp() const
{
    return *ExpFile->Format->AppFile(1);
}

int32_t TVMQRXFile::InsertionPoint() const
{
    return NewText().PosLast() - Ins3;
}

int32_t TVMQRXFile::WordBeforeInsertionPoint() const
{
    const int32_t p = InsertionPoint();
    return p <= 1 ? -1 : NewText().Pos2Wort(p - 1);
}

void TVMQRXFile::BeginVariant()
{
    VarW1 = WordBeforeInsertionPoint() + 1;
}

void TVMQRXFile::EndLemma()
{
    VarW2 = std::max(WordBeforeInsertionPoint(), VarW1);
}

// The note goes at the end of its entry's paragraph, a new one or the one
// that has these words already.
void TVMQRXFile::BeginNote()
{
    ExpFile->UpdateWordChanges();
    TAppFile& app = NewApp();
    const int32_t at = app.NewReference(0, VarW1, VarW2, true, NewEntryFlags);
    const int32_t end = at >= 0 ? at : app.Search(-at, "\r\n");
    VarCaret = std::max(end, 1) + 1;
    app.SetMark(VarCaret);
    FMarked = true;
}

void TVMQRXFile::NoteText(TDCFile& F, int32_t A1, int32_t A2)
{
    if (A2 > A1)
        NewApp().InsertFromDCFile(F, A1, A2, VarCaret - 1);
}

void TVMQRXFile::NoteLiteral(const QByteArray& S)
{
    if (!S.isEmpty())
        NewApp().Insert(VarCaret - 2, VarCaret - 1, S.constData());
}

void TVMQRXFile::EndNote()
{
    if (FMarked)
        NewApp().ReleaseMark(VarCaret);
    FMarked = false;
}

void TVMQRXFile::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    if (A2 > A1)
        NewText().InsertFromDCFile(F, A1, A2, InsertionPoint());
}

void TVMQRXFile::AppendText(const QByteArray& S)
{
    const int32_t p = InsertionPoint();
    if (!S.isEmpty())
        NewText().Insert(p - 1, p, S.constData());
}

void TVMQRXFile::Complete()
{
    ExpFile->UpdateWordChanges();
    if (!ExpFile->SaveAs(FileName, false))
        throw ESilentAbort();
    TDatei* written = ExpFile;
    ExpFile = nullptr;
    written->CloseWithoutSaving();
}
