// The document object: construction, reading its parts, showing, closing.
#include "document/TDatei.h"

#include "core/files/FileCompression.h"
#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/MacroDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDocumentOutput.h"
#include "document/TDateien.h"
#include "document/container/TZipArchive.h"
#include "document/transfer/ImportDetection.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/text/store/TUndoFile.h"
#include "document/container/TQRXMainFileText.h"
#include "document/objects/TQRXObjects.h"
#include "document/TRecentFiles.h"
#include "document/TUmbruch.h"
#include "document/TUntitledNames.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TSiglaServices.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndo.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

bool& NoAskFlag()
{
    static bool flag = false;
    return flag;
}

namespace {

// Raises the busy cursor and shows a status text for the time of a shown
// document's reading; lowered also when the reading raises.
class TBusyReading {
public:
    explicit TBusyReading(bool shown) : FShown(shown)
    {
        if (!FShown)
            return;
        BeginBusy();
        DateiShell().SetStatusLine(LoadStr(39));
    }
    ~TBusyReading() { End(); }
    void End()
    {
        if (!FShown)
            return;
        FShown = false;
        EndBusy();
        DateiShell().SetStatusLine(QString());
    }

private:
    bool FShown;
};

// "File format is invalid." with what went wrong, so that a document that
// does not open never does so without a word.
void ReportInvalid(const QString& detail)
{
    QString text = LoadStr(20);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    TAppContext::Current().UI().MessageBox(text, LoadStr(19), MsgBox::Ok | MsgBox::IconError);
}

// A file operation failed (a full disk, a folder without rights): the
// system's reason, not a verdict on the document.
void ReportFileError(const EFileError& e)
{
    TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(19), MsgBox::Ok | MsgBox::IconError);
}

// A file cut at a part boundary reads without a fault of its own, its
// missing parts as empty; saved in place it would pass for complete.
void ReportCutShort()
{
    TAppContext::Current().UI().MessageBox(
        LoadStr(20) + QStringLiteral("\n\nThe file is incomplete: it ends before its end mark, and parts after the "
                                     "last complete one may be missing. Save it under another name."),
        LoadStr(19), MsgBox::Ok | MsgBox::IconWarning);
}

// Items that could not be read were skipped so that the rest of the
// document opens; the user learns once which they were.
void ReportSkippedItems(const QStringList& items)
{
    if (items.isEmpty())
        return;
    TAppContext::Current().UI().MessageBox(LoadStr(20) + QStringLiteral("\n\n") + items.join(QStringLiteral(", ")),
                                           LoadStr(19), MsgBox::Ok | MsgBox::IconWarning);
}

// A file of another kind held as a container would be replaced by one at
// the first save; it is imported, never opened. Sound zip archives are
// judged by the zip container, which reports what it misses.
void RefuseForeignFile(const QString& AName)
{
    if (TZipArchive::IsSound(AName))
        return;
    if (OpensAsDocument(DetectImportKind(AName)))
        return;
    ReportInvalid(QStringLiteral("%1 is not a document of this program; File > Import > Document... reads it.")
                      .arg(QDir::toNativeSeparators(AName)));
    throw ESilentAbort();
}

QByteArray PartName(const char* kind, int32_t n)
{
    return QByteArray(kind) + QByteArray::number(n);
}

}  // namespace

// ---- construction ----

TDatei::TDatei() = default;

// Every constructor runs through here. A failure leaves nothing behind: the
// document is freed and a new document's file deleted. Exceptions other
// than the silent abort become message 20 with their text, so that a
// document with one bad item never fails to open without a word.
TDatei* TDatei::Construct(const std::function<void(TDatei&)>& build)
{
    std::unique_ptr<TDatei> D(new TDatei);
    try {
        build(*D);
    } catch (const ESilentAbort&) {
        D->DeleteNewContainerFile();
        throw;
    } catch (const EFileError& e) {
        D->DeleteNewContainerFile();
        D.reset();
        ReportFileError(e);
        throw ESilentAbort();
    } catch (const std::exception& e) {
        D->DeleteNewContainerFile();
        D.reset();
        ReportInvalid(QString::fromStdString(e.what()));
        throw ESilentAbort();
    }
    return Dateien().Adopt(std::move(D));
}

TDatei* TDatei::Open(const QString& AName, TDatei* RequiredBy, bool AAuf)
{
    return Construct([&](TDatei& D) { D.OpenFile(AName, RequiredBy, AAuf); });
}

// The file is read through a read-only container whatever the lock says:
// the document never writes into the file it was opened from, and a zip
// container opened for writing would commit itself when it goes.
void TDatei::OpenFile(const QString& AName, TDatei* RequiredBy, bool AAuf)
{
    if (AAuf) {
        for (TDatei* shown : Dateien().GetAll()) {
            if (shown->Auf && !shown->PathName().isEmpty() && TRecentFiles::SamePath(shown->PathName(), AName)) {
                DateiShell().BringToFront(*shown);
                throw ESilentAbort();
            }
        }
    }
    IsDirty = false;
    if (QFileInfo(AName).isFile()) {
        RefuseForeignFile(AName);
        FLock = Dateien().TakeClaimedLock(AName);
        if (!FLock)
            FLock = TFileLock::Acquire(AName);
        FReadOnly = FLock == nullptr;
        FStamp = TFileStamp::Of(AName);  // before reading: a change meanwhile is taken for a foreign one
        MainFile = TQRXMainFile::GetPhysical(AName, true);  // a damaged archive is reported as such
    }
    if (!MainFile) {
        ResMessageBox(88, 19, MsgBox::Ok | MsgBox::IconError);
        throw ESilentAbort();
    }
    if (!Initialisieren(AAuf, RequiredBy)) {
        MainFile.reset();
        throw ESilentAbort();
    }
    if (MainFile->IsCutShort()) {
        FCutShort = true;
        ReportCutShort();
    }
    if (AAuf && !IsAutoBackup && Dateien().CombMarker() == nullptr)
        AddToRecentFiles(AName);
    if (AAuf && FReadOnly)
        ReportReadOnly(AName);
}

// A file that another instance holds is no read-only file: the person may
// close it there and open it here again.
void TDatei::ReportReadOnly(const QString& path)
{
    if (TFileLock::IsHeld(path))
        ResFmtMessageBox(5383, 5384, {QFileInfo(path).fileName()}, MsgBox::Ok | MsgBox::IconWarning);
    else
        ResMessageBox(298, 299, MsgBox::Ok | MsgBox::IconWarning);
}

TDatei* TDatei::CreateVirtual(const char* PC, int32_t lPC)
{
    return Construct([&](TDatei& D) {
        D.MainFile = TQRXMainFileText::CreateVirtual(PC, lPC);
        if (!D.MainFile || !D.Initialisieren(false, nullptr))
            throw ESilentAbort();
    });
}

TDatei* TDatei::M_New(bool AAuf)
{
    return Construct([&](TDatei& D) {
        if (!D.CreateUntitledContainer())
            throw ESilentAbort();
        D.MainFile->AddEmptyText();
        D.IsDirty = false;
        if (!D.Initialisieren(AAuf, nullptr))
            throw ESilentAbort();
    });
}

TDatei* TDatei::M_NewFromTemplate()
{
    const QString templateFile = DateiShell().ChooseTemplate();
    if (templateFile.isEmpty() || !QFileInfo(templateFile).isFile())
        throw ESilentAbort();
    return Construct([&](TDatei& D) {
        if (!D.CreateUntitledContainer())
            throw ESilentAbort();
        D.WriteTemplateFormat(templateFile);
        D.MainFile->AddEmptyText();
        D.IsDirty = false;
        if (!D.Initialisieren(true, nullptr))
            throw ESilentAbort();
    });
}

// The template's format, font table and sigla, read through a format of
// their own, become the new document's Format, Fonts and Sigla parts.
void TDatei::WriteTemplateFormat(const QString& templateFile)
{
    TDateiFormat format(nullptr, true);
    std::unique_ptr<TQRXMainFile> source;
    try {
        source = TQRXMainFile::GetPhysical(templateFile, true);
    } catch (const EDamagedData&) {
    }
    if (!source)
        throw ESilentAbort();
    format.ReadParts(*source, 3, true, &Beschreibung);
    source.reset();
    MainFile->Rewrite();
    format.WriteToMainFile(*MainFile, 7, Beschreibung);
    format.WriteFonts(*MainFile);
    if (format.nSigla() > 0)
        format.WriteSigla(*MainFile);
}

bool TDatei::CreateUntitledContainer()
{
    FNeueDatei = true;
    TAppContext& context = TAppContext::Current();
    const QString folder = TUntitledNames::Folder(context.Global<TRecentFiles>().First());
    const QString name = context.Global<TUntitledNames>().CreateNext(folder);
    if (!name.isEmpty()) {
        try {
            MainFile = TQRXMainFileText::CreatePhysical(name, false);
        } catch (const EQrxError&) {
            QFile::remove(name);
        }
    }
    if (!MainFile) {
        context.UI().Beep();
        ResMessageBox(29, 19, MsgBox::Ok);
        return false;
    }
    MainFile->Rewrite();
    TDateiFormat format(nullptr, true);
    format.ReadIni(true);
    format.WriteToMainFile(*MainFile, 7, QString());
    format.WriteFonts(*MainFile);
    return true;
}

// ---- reading ----

bool TDatei::Initialisieren(bool AAuf, TDatei* RequiredBy)
{
    TBusyReading busy(AAuf);
    const bool wasDirty = IsDirty;  // building the header/footer is no change of the user's
    Initialized = true;
    ManagingHeader = 0;
    FDateiID = double(TAppContext::Current().Random().Next(0x7FFFFFFFu)) / double(0x7FFFFFFFu);
    Umbruch = std::make_unique<TUmbruch>(this);
    Format = std::make_unique<TDateiFormat>(this, true);
    MayUse.clear();
    FindSiglaAusnahmen = true;
    TextChanged = -1;
    FChangeWords.Clear();
    IsAutoBackup = false;
    MainFile->StartDocument(QString());
    ReadFormatParts();

    std::unique_ptr<TQRXMainFile> original;
    if (!MainFile->IsUTF8())
        original = ConvertToUTF8();
    if (Format->Version > CurrentVersion) {
        RestoreOriginal(original);
        busy.End();
        DateiShell().BringApplicationToFront();
        ResMessageBox(82, 81, MsgBox::Ok);
        return false;
    }
    bool Err = false;
    try {
        ReadSiglaAndParts(Err);
    } catch (...) {
        RestoreOriginal(original);
        throw;
    }
    RestoreOriginal(original);
    busy.End();
    IsDirty = wasDirty;
    if (Err) {
        ReportInvalid(QString());
        if (FNeueDatei)
            DeleteContainerFile();
        return false;
    }
    ReportSkippedItems(Format->ReadWarnings());
    if (AAuf)
        ShowWindows(RequiredBy);
    SaveTime = TAppContext::Current().Clock().Now();
    return true;
}

// The font table comes before the Format part, whose formats name fonts
// through it.
void TDatei::ReadFormatParts()
{
    Format->ReadIni(false);
    Format->ReadFonts(*MainFile);
    Format->ReadFromFile(*MainFile, 3, false, &Beschreibung);
}

// The second pass reads the font table from the converted copy too: the
// part texts of the copy name the fonts by the copy's table, and a format
// created anew would otherwise hold none.
std::unique_ptr<TQRXMainFile> TDatei::ConvertToUTF8()
{
    DateiShell().SetStatusLine(LoadStr(139));
    std::unique_ptr<TQRXMainFile> converted =
        MainFile->ToUTF8([](int32_t percent) { DateiShell().SetStatusGauge(percent); });
    DateiShell().SetStatusGauge(0);
    if (!converted)
        throw EFileError("the document could not be converted", EIO);
    std::unique_ptr<TQRXMainFile> original = std::move(MainFile);
    MainFile = std::move(converted);
    try {
        Format = std::make_unique<TDateiFormat>(this, true);
        MainFile->StartDocument(QString());
        ReadFormatParts();
    } catch (...) {
        RestoreOriginal(original);
        throw;
    }
    DateiShell().SetStatusLine(QString());
    return original;
}

// The document stays tied to the file it was opened from; the converted
// copy goes.
void TDatei::RestoreOriginal(std::unique_ptr<TQRXMainFile>& original)
{
    if (!original)
        return;
    MainFile->Delete();
    MainFile = std::move(original);
}

void TDatei::ReadSiglaAndParts(bool& Err)
{
    Format->ReadSigla(*MainFile);
    ReadTextParts(Err);
    FObjects = std::make_unique<TQRXObjects>(this, *MainFile, Err);
    Dateien().Register(this);
}

// Notes before apparatus, the main text before the header/footer: the
// order is binding. A missing part keeps what the format created.
void TDatei::ReadTextParts(bool& Err)
{
    // Each part read is brought up from the document's version.
    auto read = [&](const QByteArray& name, TDCFile& part) {
        MainFile->ReadPart(name, TMarkedUpPart{part, [&part] { part.VersionUpdate(); }}, false, Err);
    };
    read("Text", *Format->TxtFile);
    ReadHeaderFooter(Err);
    for (int32_t n = 1; n <= Format->nNot(); ++n)
        read(PartName("Notes", n), *Format->NotFile(n));
    for (int32_t n = 1; n <= Format->nApp(); ++n)
        read(PartName("Apparatus", n), *Format->AppFile(n));
}

// Without either name the header/footer is built: one empty section, then
// one more for every further section of the main text.
void TDatei::ReadHeaderFooter(bool& Err)
{
    THdlFile& hdl = *Format->HdlFile();
    if (MainFile->ReadPart("HeaderFooter", TMarkedUpPart{hdl, {}}, false, Err))
        return;
    if (MainFile->ReadPart("Headlines", TMarkedUpPart{hdl, {}}, false, Err))
        return;
    ++ManagingHeader;
    hdl.Insert(0, 1, "\r\n\r\n\r\n{S\\\\S}");
    TTxtFile& text = *Format->TxtFile;
    int32_t further = 0;
    if (const auto known = text.KnownPairCount(TPairTally::SectionOpening))
        further = std::max(*known - 1, 0);
    else
        for (int32_t p = text.Search(1, "{S"); p >= 0 && (p = text.Search(p + 2, "{S")) >= 0;)
            ++further;
    // In one change: adding them one by one looked for the last section
    // each time, and thousands of sections took minutes.
    hdl.AppendSections(further);
    --ManagingHeader;
}

void TDatei::DeleteContainerFile()
{
    if (MainFile && !MainFile->IsVirtual())
        MainFile->Delete();
}

// A file opened without its lock is another holder's (an AutoSave copy
// another instance still works on): it is never this document's to delete.
void TDatei::DeleteNewContainerFile()
{
    if (FNeueDatei && !FReadOnly)
        DeleteContainerFile();
}

// ---- the document's state ----

TDatei::~TDatei()
{
    CoClass.Gone();  // before anything of the document goes
    ForgetMacroDatei(this);
    if (Initialized) {
        Dateien().Unregister(this);
        DeleteNewContainerFile();
        MainFile.reset();
        DateiShell().CloseWindows(*this);
        DateiShell().DateiAbmelden(*this);
        Format.reset();
        Umbruch.reset();
        MayUse.clear();
    }
    FObjects.reset();
    Undos.reset();
}

QString TDatei::PathName() const
{
    if (!MainFile)
        return QString();
    if (MainFile->IsVirtual())
        return Format ? Format->PathName : QString();
    return MainFile->PathName();
}

QString TDatei::Caption() const
{
    return QFileInfo(PathName()).completeBaseName();
}

bool TDatei::IsReadOnly() const
{
    return FReadOnly;
}

bool TDatei::IsBackupFile() const
{
    return PathName().endsWith(QLatin1String(".~qr"));
}

void TDatei::ShowWindows(TDatei* RequiredBy)
{
    if (Auf)
        return;
    Auf = true;
    Undos = std::make_unique<TDocUndos>(*this);
    if (IsAutoBackup) {
        TakeRestoredCopy();
        FNeueDatei = true;
        IsDirty = true;
        MainFile->StartDocument(QString());
        ReadPendingChanges(*MainFile);
        UpdateWordChanges();
    }
    {
        const TNavigatorUpdates onceForAllWindows;
        if (Format->OpenCombFiles)
            M_OpenCombFiles(true, RequiredBy);
        DateiShell().OpenWindows(*this);
    }
    if (Dateien().CombMarker() == nullptr)
        M_ScaleDoc(-1);
    SetUndo(1, false);
    Undos->Clear();
    Format->RenderingMessage();
}

bool TDatei::CanFileClose(bool Force)
{
    // A long operation with its progress dialog may be working on this
    // document; only a forced close goes ahead of it.
    if (ProcDlgCount() > 0 && !Force)
        return false;
    bool close = true;
    if (!NoAskFlag() && IsDirty) {
        const uint32_t buttons = Force ? MsgBox::YesNo : MsgBox::YesNoCancel;
        // A document never saved under a name of its own (new, imported)
        // lives in the temporary folder: the user knows it by the name its
        // windows show, not by that file.
        const QString named = FNeueDatei ? Caption() : PathName();
        const int32_t answer = ResFmtMessageBox(18, 17, {named}, buttons | MsgBox::IconQuestion);
        if (answer == MsgBox::IdNo) {
            for (int32_t n = 2; n <= Format->nApp(); ++n)
                Format->AppFile(n)->Temporary = false;
        } else if (answer == MsgBox::IdYes) {
            const bool saved = M_Save();
            close = Force || saved;
        } else {
            close = Force;
        }
    }
    // The preview holds the document's page layout, which goes with it.
    if (PrintPrevWnd != nullptr)
        DocumentOutput().ClosePrintPreview(*this);
    if (close) {
        ForgetAutoRecoverEntry();
        DeleteAutoSaveFile();
    }
    return close;
}

bool TDatei::M_Close(bool Force)
{
    if (Format && Format->OpenCombFiles && Dateien().CombMarker() == nullptr)
        CloseCombFiles();
    if (!CanFileClose(Force))
        return false;
    DateiShell().CloseWindows(*this);
    Dateien().Free(this);
    return true;
}

void TDatei::CloseWithoutSaving()
{
    NoAskFlag() = true;
    try {
        M_Close(true);
    } catch (...) {
        NoAskFlag() = false;
        throw;
    }
    NoAskFlag() = false;
}

void TDatei::AddToRecentFiles(const QString& path)
{
    TAppContext::Current().Global<TRecentFiles>().Add(path);
}

// Unlisted first: another instance starting meanwhile finds no listing of
// a copy that is gone.
void TDatei::DeleteAutoSaveFile()
{
    if (AutoSaveFile.isEmpty())
        return;
    Settings().DeleteKey(QStringLiteral("AutoRecover"), AutoSaveFile);
    TAppContext::Current().Files().Unlink(AutoSaveFile);
    AutoSaveFile.clear();
    FAutoSaveLock.reset();
}

// The listing of a copy another instance holds is that instance's.
void TDatei::ForgetAutoRecoverEntry()
{
    if (IsAutoBackup && !FReadOnly)
        Settings().DeleteKey(QStringLiteral("AutoRecover"), PathName());
}

// ---- what the parts and the format ask of their document ----

void TDatei::AddUndo(std::unique_ptr<TUndo> U, int32_t Stop)
{
    if (!Undos)
        return;
    std::unique_ptr<TUndo> queueBefore = TakeQueueBefore(*U);
    Undos->Add(std::move(U), std::move(queueBefore));
    if (Stop > 0)
        Undos->SetUndo(Stop, false);
}

// The queue kept by BeforeTextChange goes with the main text's own record.
std::unique_ptr<TUndo> TDatei::TakeQueueBefore(const TUndo& U)
{
    const auto* change = dynamic_cast<const TUndoFile*>(&U);
    if (!FQueueBeforeChange || change == nullptr || TxtFile() == nullptr || change->Fl != TxtFile()->DCFileIndex())
        return nullptr;
    auto record = std::make_unique<TUndoWordChanges>(std::move(*FQueueBeforeChange));
    FQueueBeforeChange.reset();
    return record;
}

void TDatei::SetUndo(int32_t ID, bool InRedo)
{
    if (!Undos)
        return;
    // While a macro plays, its end closes one step for all it did here.
    if (MacroPlaying() && MacroDateienExist()) {
        AddMacroDatei(this);
        return;
    }
    Undos->SetUndo(ID, InRedo);
}

TDateiFormatBasic* TDatei::DateiFormat()
{
    return Format.get();
}

TDCFile* TDatei::TxtFile()
{
    return Format ? Format->TxtFile.get() : nullptr;
}

// A document made without a container read (a new one) gets its empty
// list when the first object comes.
TQRXObjectsBasic* TDatei::Objects()
{
    if (!FObjects && Initialized)
        FObjects = std::make_unique<TQRXObjects>(this);
    return FObjects.get();
}

void TDatei::TextChangedFrom(int32_t N)
{
    if (TextChanged < 0 || N < TextChanged)
        TextChanged = N;
}

int32_t TDatei::CleanUpOnSaving() const
{
    return Preferences().CleanUpOnSaving;
}
