/*
 * Makes one format take over the contents of another, in groups that can be chosen. Plain
 * settings, the text parts, the paragraph, font and margin templates and the page records are
 * copied on each call, while sigla and document data depend on the flag bits. Plain values are
 * assigned member by member, the parts copy themselves through their own AssignFrom, and
 * bibliographies are cloned. Values that mean something only inside one format, such as font
 * numbers, are translated on the way.
 */
#include "document/format/TDateiFormat.h"

#include "document/format/TBiblioBasic.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

// Copying one format into another. Never copied: the owning document, the
// font table (each format numbers its own fonts), WithFiles, PathName and
// the legacy EndNotesOrder.

namespace {

constexpr uint8_t KeepDocumentData = 1;
constexpr uint8_t WithSigla = 2;

}  // namespace

// The two flag bits work in opposite directions: WithSigla adds a group, KeepDocumentData holds
// one back. Flags 0 therefore replaces the document data and leaves the sigla alone, while 3
// copies the sigla and keeps this format's own bibliographies, bookmarks and file lists.
void TDateiFormat::AssignFrom(TDateiFormat& A, uint8_t Flags)
{
    AssignSettingsFrom(A);
    AssignPartsFrom(A);
    ParaVorl = A.ParaVorl;
    FontVorl = A.FontVorl;
    MargVorl = A.MargVorl;
    AssignRecordsFrom(A);
    if (Flags & WithSigla)
        AssignSiglaFrom(A);
    if (!(Flags & KeepDocumentData))
        AssignDocumentDataFrom(A);
}

void TDateiFormat::AssignSettingsFrom(const TDateiFormat& A)
{
    Rendering = A.Rendering;
    Mirror = A.Mirror;
    NotesOrder = A.NotesOrder;
    Spacing = A.Spacing;
    MaxAddSpacing = A.MaxAddSpacing;
    LastPageSpacing = A.LastPageSpacing;
    PageTop = A.PageTop;
    PageBottom = A.PageBottom;
    Headline = A.Headline;
    Footline = A.Footline;
    Int0 = A.Int0;
    Int1 = A.Int1;
    Int2 = A.Int2;
    maxApparatAbstand = A.maxApparatAbstand;
    Version = A.Version;
    // Takes the higher of the two minimum versions, so copying from an older format does not lower
    // this one's requirement. The next line reads MinVersion() again and so has to follow: with
    // minimums 80000 here and 90000 in A, a saved version of 85000 in A is raised to 90000.
    SetMinVersion(std::max(MinVersion(), A.MinVersion()));
    SetSavedVersion(std::max(A.SavedVersion(), MinVersion()));
    LineNumbers = A.LineNumbers;
    MrgTrennung = A.MrgTrennung;
    ShiftMargins = A.ShiftMargins;
    SiglaSecurity = A.SiglaSecurity;
    SiglumMinus = A.SiglumMinus;
    SiglumMinusFont = A.SiglumMinusFont;
    SiglumWantPresent = A.SiglumWantPresent;
    SiglaAcceptInNotes = A.SiglaAcceptInNotes;
    HTMLChapterAndLine = A.HTMLChapterAndLine;
    HTMLWriteChapter = A.HTMLWriteChapter;
    InterpunktPlus = A.InterpunktPlus;
    InterpunktMinus = A.InterpunktMinus;
    UseOldCodes = A.UseOldCodes;
    QuotationMarks = A.QuotationMarks;
    PDFBookmarks = A.PDFBookmarks;
    PunctLang = A.PunctLang;
    KapitelBeistrich = A.KapitelBeistrich;
    FileCombination = A.FileCombination;
    FileSync = A.FileSync;
    FileSyncStrictness = A.FileSyncStrictness;
    AssocOptions = A.AssocOptions;
    FloatDirection = A.FloatDirection;
    OpenCombFiles = A.OpenCombFiles;
    FloatingHeader = A.FloatingHeader;
    CleanFootnotes = A.CleanFootnotes;
    LineHierarchy = A.LineHierarchy;
    minDigits = A.minDigits;
    RestrictedFormatting = A.RestrictedFormatting;
    AppComm = A.AppComm;
    Compatibility = A.Compatibility;
    AdjustToWindow = A.AdjustToWindow;
    Index = A.Index;
}

void TDateiFormat::AssignPartsFrom(TDateiFormat& A)
{
    TxtFile->AssignFrom(*A.TxtFile);
    FHdlFile->AssignFrom(*A.FHdlFile);
    // The counts are taken over first, because the loops below run to this format's own nNot() and
    // nApp() and ask A for the same numbers. Parts are numbered from 1.
    SetNNot(uint16_t(A.nNot()));
    SetNApp(uint16_t(A.nApp()));
    for (int32_t i = 1; i <= nNot(); ++i)
        NotFile(i)->AssignFrom(*A.NotFile(i));
    for (int32_t i = 1; i <= nApp(); ++i)
        AppFile(i)->AssignFrom(*A.AppFile(i));
}

// Font numbers belong to a format's own table: a siglum's fonts are carried
// over by name.
void TDateiFormat::AssignSiglaFrom(TDateiFormat& A)
{
    Sigla = A.Sigla;
    // The copied entries still hold numbers from A's table, so each is turned into a name there
    // and looked up here. Number 3 in A may become 7 in this format. A negative number names no
    // font and stays as it is.
    for (TSiglum& siglum : Sigla) {
        if (siglum.Font1 >= 0)
            siglum.Font1 = FontToID(A.IDToFontStr(siglum.Font1));
        if (siglum.Font2 >= 0)
            siglum.Font2 = FontToID(A.IDToFontStr(siglum.Font2));
    }
}

void TDateiFormat::AssignDocumentDataFrom(const TDateiFormat& A)
{
    // Cloning gives each format its own objects, since the list owns its entries through
    // unique_ptr. An entry that yields no clone is left out, so the list holds no null pointers.
    FBiblio.clear();
    for (const auto& biblio : A.FBiblio)
        if (std::unique_ptr<TBiblioBasic> clone = biblio->CloneBiblio())
            FBiblio.push_back(std::move(clone));
    FActBiblio = A.FActBiblio;
    // A missing pool stays missing; BiblioPool() creates one when it is first asked for.
    FBiblioPool = A.FBiblioPool ? A.FBiblioPool->CloneBiblio() : nullptr;
    SiglaVorhanden = A.SiglaVorhanden;
    maxDropCapLines = A.maxDropCapLines;
    UpdateTextRef = A.UpdateTextRef;
    CombinationFiles = A.CombinationFiles;
    DocRefFiles = A.DocRefFiles;
    WordOffset = A.WordOffset;
    Lesezeichen = A.Lesezeichen;
    NavigationMode = A.NavigationMode;
    PrevHyphStore = A.PrevHyphStore;
    UnknownFormats = A.UnknownFormats;
}

void TDateiFormat::AssignRecordsFrom(const TDateiFormat& A)
{
    PageNr = A.PageNr;
    Silbentrennung = A.Silbentrennung;
    Guidelines = A.Guidelines;
    PageFormat = A.PageFormat;
    ParaVorlAbst = A.ParaVorlAbst;
}
