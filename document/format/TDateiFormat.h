#pragma once

#include "core/TDateiFormatBasic.h"
#include "core/formatpart/TFormatAppComm.h"
#include "core/formatpart/TFormatCompatibility.h"
#include "core/formatpart/TFormatGuidelines.h"
#include "core/formatpart/TFormatLineNumbers.h"
#include "core/formatpart/TFormatPageNr.h"
#include "core/formatpart/TFormatSilbentrennung.h"
#include "core/formatpart/TLesezeichen.h"
#include "core/formatpart/TPageFormat.h"
#include "core/formatpart/TParaVorlAbst.h"
#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TSiglum.h"

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class TAppFile;
class TBiblioBasic;
class TAppNotFile;
class TDCFile;
class TDateiFormatOwner;
class TFormatAsString;
class THdlFile;
class TNotFile;
class TQRXMainFile;
class TTxtFile;
class TFontTable;

// Options of associated documents, one bit each in this order.
enum TEnumAssocOptions : uint8_t {
    aoMaster, aoCommands, aoParagraphs, aoLines, aoRestartPageLine, aoExpandInternal,
    aoBalancedFloating, aoExemptFromAlign, aoSharePageLines, aoShareChapterLines,
    aoSwitchFacingPages, aoPropagateChanges
};
using TAssocOptions = uint16_t;

// The Format key of each option, in the order the Format part writes them.
struct TAssocOptionKey {
    const char* Key;
    TEnumAssocOptions Option;
};

// Everything of one document that is not running text: its part files, the
// templates, sigla and font table, the bibliographies and the page, notes,
// numbering and association settings. Owns the part files; there are
// always 1..24 notes and 1..24 apparatus parts besides the main text and
// its header/footer. Lengths in tenths of a millimetre; versions packed as
// major * 10000 + minor * 100 + build.
//
// Part numbering: DCFile is 0-based over all parts (main text,
// header/footer, apparatus 1..nApp, notes 1..nNot); ANotApp is 1-based over
// the notes parts first, then the apparatus parts.
class TDateiFormat : public TDateiFormatBasic {
public:
    static constexpr uint32_t CurrentVersion = 100400;
    static constexpr uint32_t OldestSavableVersion = 90300;
    static constexpr int32_t MaxParts = 24;  // notes parts, and apparatus parts
    static constexpr TAssocOptionKey AssocOptionKeys[] = {
        {"VertSyncMaster", aoMaster},           {"VertSyncCommands", aoCommands},
        {"VertSyncClient", aoParagraphs},       {"VertSyncSplitParagraph", aoLines},
        {"ExpandInternally", aoExpandInternal}, {"ExemptFromAlign", aoExemptFromAlign},
        {"RestartPageLine", aoRestartPageLine}, {"SharePageLines", aoSharePageLines},
        {"ShareChapterLines", aoShareChapterLines}, {"PropagateFormatChanges", aoPropagateChanges},
        {"BalancedFloating", aoBalancedFloating},   {"SwitchFacingPages", aoSwitchFacingPages}};

    // ADatei: the owning document, or none for a free-standing format. With
    // AWithFiles the parts live in temporary files.
    TDateiFormat(TDateiFormatOwner* ADatei, bool AWithFiles);
    ~TDateiFormat() override;
    TDateiFormat(const TDateiFormat&) = delete;
    TDateiFormat& operator=(const TDateiFormat&) = delete;

    // Fonts ----------------------------------------------------------------
    int32_t FontToID(const QString& fontName) override;
    QString IDToFontStr(int32_t id) override;
    TFontTable& FontTable() { return *FFontTable; }
    // The table: "|" + id + "|" + name + "|" ...; "|" when empty.
    QString Fonts() const;
    void SetFonts(const QString& table);

    // The parts -------------------------------------------------------------
    int32_t nNot() const { return int32_t(ANot.size()); }
    int32_t nApp() const { return int32_t(AApp.size()); }
    int32_t nNotApp() const { return nNot() + nApp(); }
    int32_t DCFileCount() const { return nNotApp() + 2; }
    TDCFile* DCFile(int32_t i) const;         // 0-based; nullptr beyond
    TAppNotFile* ANotApp(int32_t i) const;    // 1-based; nullptr beyond
    TAppFile* AppFile(int32_t i) const;       // 1-based; nullptr beyond
    TNotFile* NotFile(int32_t i) const;       // 1-based; nullptr beyond
    THdlFile* HdlFile() const { return FHdlFile.get(); }

    // Counts outside 1..24 are ignored.
    void SetNNot(uint16_t N, bool FileAction = true);
    void SetNApp(uint16_t N, bool FileAction = true);
    // Typ 'A' or 'N'; with Force the count is raised to Nr first.
    TAppNotFile* AppNotFromNr(char Typ, int32_t Nr, bool Force);
    // S a part tag such as "N2" or "a1".
    TAppNotFile* AppNotFromNr(const QString& S, bool Force);

    // Print order: the ONr-th part in NotesOrder whose PrintAs shares a bit
    // with PrintAs (any part for a negative PrintAs).
    bool Anmerkung(uint16_t ONr, TAppNotFile*& AN, int32_t PrintAs = 31) const;
    TAppNotFile* Anmerkung(uint16_t ONr, int32_t PrintAs) const;
    int32_t NAnmerkung(int32_t PrintAs) const;
    bool AppNotIsPrinted(const TAppNotFile& AN) const;
    bool HasEndNotes() const;
    TAppFile* DefaultCriticalApp() const;
    TAppFile* DefaultWitnessApp() const;

    // Flags bit 1 (2) copies the sigla too; with bit 0 (1) clear the
    // document-bound data (bibliographies, links, bookmarks ...) as well.
    void AssignFrom(TDateiFormat& A, uint8_t Flags);

    // Versions ------------------------------------------------------------
    uint32_t SavedVersion() const { return FSavedVersion; }
    uint32_t MinVersion() const { return FMinVersion; }
    // Values above the highest savable version are ignored.
    void SetSavedVersion(uint32_t value);
    void SetMinVersion(uint32_t value);
    // True when the document may be saved in version V, asking the user
    // before raising the version.
    bool RequestVersion(uint32_t V);
    // A minimal Format part for fragments, framed as the part "Format".
    static QByteArray SaveVersion(const QByteArray& Frm);

    // Rendering: the document's level capped by the level the system offers
    // (UniscribeLevel); RenderingMessage warns when the cap lowers it.
    static uint8_t SystemRendering();
    uint8_t LocalRendering() const { return Rendering < SystemRendering() ? Rendering : SystemRendering(); }
    bool OpenType() const { return Rendering >= 2; }
    void RenderingMessage() const;

    bool BalancedFloatingNotes() const { return HasAssocOption(aoBalancedFloating); }
    void SetBalancedFloatingNotes(bool on) { SetAssocOption(aoBalancedFloating, on); }
    bool SwitchFacingPages() const { return HasAssocOption(aoSwitchFacingPages); }
    void SetSwitchFacingPages(bool on) { SetAssocOption(aoSwitchFacingPages, on); }
    bool HasAssocOption(TEnumAssocOptions o) const { return (AssocOptions >> o) & 1u; }
    void SetAssocOption(TEnumAssocOptions o, bool on);

    // Sigla -----------------------------------------------------------------
    int32_t nSigla() const { return int32_t(Sigla.size()); }
    QByteArray SiglaToString();
    void SiglaFromString(const QByteArray& Str, bool IsUTF8);
    // Sigla are addressed by 1-based position or by ID (unique, from 1).
    // With Free the list's storage is released too.
    void ClearSigla(bool Free);
    // A new default siglum at Index (appended beyond the end, first below
    // 1); its ID is the smallest one no other siglum has.
    uint16_t NeuesSiglum(int32_t Index);
    int32_t SiglumIDToIndex(uint32_t ID) const;  // -1 none
    // Whether Sig may stand for witnesses of Mss; HPresentMss null: no
    // presence list. HasAusnahmen receives whether some of Sig's witnesses
    // are not in Mss.
    bool SiglumApplies(std::span<const TBlockMs> Mss, const TSiglum& Sig, bool Ausnahmen, bool* HasAusnahmen,
                       const std::vector<TBlockMs>* HPresentMss) const;
    // Sigla texts are built in growable strings; this is only a size hint.
    int32_t AllocMssBlockString(std::span<const TBlockMs> Mss) const;
    // The sigla text of an entry's witnesses at A of F (DoSigla 0 numbers
    // only, 1 single-witness sigla, 2 groups too; Ausnahmen: groups with
    // exceptions), comments read from FileK (null: F). The entries' Done
    // marks are used on the way.
    QByteArray MssBlockToString(std::span<TBlockMs> Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm, TAppFile& F,
                                int32_t A, TAppFile* FileK, const std::vector<TBlockMs>* HPresentMss);
    // A witness list grouped by sigla, each group's witnesses in brackets
    // taken by Level from the pairs of Parentheses ("( ) [ ]").
    QByteArray MssBlockToMssList(std::span<TBlockMs> Mss, int32_t Realm, TAppFile& F, int32_t A,
                                 const std::vector<TBlockMs>* HPresentMss, const QString& Parentheses, int32_t Level,
                                 int32_t FromSig);
    QByteArray MsToString(const TBlockMs& Ms, TAppFile& F, int32_t A);
    int32_t MsToSiglumNr(const TMs& Ms) const;  // 1-based, -1 none
    // A name for files of the witness's text.
    QString MsToSiglum(const TMs& Ms) const;
    bool SiglaListToClipboard();

    // Bibliographies (TDateiFormatBiblio.cpp): the list, the active one and
    // the pool of items taken out of deleted bibliographies.
    TBiblioBasic* NewBiblio(bool Force);  // none when the user cancels its set-up
    // Moves its cited items into the pool; FActBiblio is the caller's.
    void DeleteBiblio(int32_t i);
    TBiblioBasic* Biblio(int32_t i) const;  // none outside 0..count-1
    int32_t BiblioCount() const { return int32_t(FBiblio.size()); }
    TBiblioBasic* ActBiblio();
    TBiblioBasic* BiblioFromName(const QString& N);
    TBiblioBasic* BiblioFromID(int64_t ID) const;
    TBiblioBasic* BiblioPool();            // created on first use
    bool HasBiblioPool() const { return FBiblioPool != nullptr; }
    bool HasOrMakeBiblio(bool Force);

    // Referenced documents (TDateiFormatDocRefs.cpp). A reference ID is 0
    // for the document itself and i >= 1 for entry i of DocRefFiles; links
    // store it, so entries are only ever appended.
    int32_t DocRefFileToID(const QString& FN);
    QString DocRefFileFromID(int32_t ID, bool Ask);
    // FN, or where a missing document has gone: remembered substitutions
    // first, then (with Ask) the user. Relative paths in and out against
    // the container's path.
    QString GetFileSubst(const QString& FN, bool IsRelativePath, bool Ask);
    // The byte-01 lists of "ReferencedDocs" (relative) and "SecondaryDocs";
    // paths written on Windows read with "\" as "/".
    void FileListFromString(QByteArrayView text, QStringList& list, bool Unique, bool Relative) const;
    QByteArray FileListToString(const QStringList& list, bool Relative) const;
    // Relative to the folder of relativeTo when that is not empty.
    static QByteArray FileListToString(const QStringList& list, const QString& relativeTo);

    // Takes over the formats of another document file: its templates
    // redefine those of the same name and add the others; false when the
    // file is no document container (TDateiFormatImport.cpp).
    bool ImportFromFile(const QString& FileName);
    // The same from an open container, which stays open.
    void ImportFrom(TQRXMainFile& Source);
    // FileName opened read-only as a document container; none when it is
    // not a regular file holding a document.
    static std::unique_ptr<TQRXMainFile> OpenImportSource(const QString& FileName);

    // Defaults and older versions ---------------------------------------
    // The user's default format from the settings store (section
    // "Standard"), the built-in defaults where it names nothing; with
    // UserTemplates also the user's default templates. Never fails: a
    // value that cannot be read counts as missing.
    void ReadIni(bool UserTemplates);
    // Brings a format of an older Version up to date after its items are
    // read; the print order and the placements are put right every time.
    void UpgradeFormat();
    // The program-wide default paragraph format (with its two margin
    // parts) every paragraph template text is read over.
    static QByteArray DefaultParagraphFormat();
    // The legacy items "TextPunctuation" and "PunctuationNoUnicode".
    void LegacyPunctuation(const QByteArray& value);
    void PunctuationNoUnicode(int32_t value);

    // The Format, Description, Fonts and Sigla parts -----------------------
    QByteArray AsString(uint16_t Flg, const QString& Beschreibung = QString());
    // Every item of the Format part with the version as it stands (not set
    // for writing) and the font table: what changes when the format does.
    QByteArray ComparableState();
    // T nullptr: into the settings store, section "Standard".
    void WriteTo(TFormatAsString* T, uint16_t Flg, const QString& Beschreibung = QString());
    void WriteToMainFile(TQRXMainFile& F, uint16_t Flg, const QString& Beschreibung);
    void FromString(const QByteArray& Str, int32_t ChangeNr, bool Importing);
    void ReadFromFile(TQRXMainFile& F, int32_t ChangeNr, bool Importing, QString* Beschreibung);
    void ReadBeschreibung(TQRXMainFile& F, QString& Beschreibung);
    void WriteFonts(TQRXMainFile& F);
    // Reads the font table and repairs legacy names by the version of the
    // document's Format part, which it looks up itself: the table must be
    // right before the Format part's formats are read through it.
    void ReadFonts(TQRXMainFile& F);
    void WriteSigla(TQRXMainFile& F);
    void ReadSigla(TQRXMainFile& F);
    // Reads the parts in the order they need each other: Fonts, Format
    // (with Description when wanted), Sigla.
    void ReadParts(TQRXMainFile& F, int32_t ChangeNr, bool Importing, QString* Beschreibung);
    // Names of the items the last reading skipped as malformed.
    const QStringList& ReadWarnings() const { return FReadWarnings; }

    // Part settings: the defaults text first (as the current version), then
    // the text of version Vers.
    void ReadPartSettings(uint32_t Vers, const QByteArray& text, uint8_t mode, TDCFile& part,
                          const QByteArray& defaults);

    // Paragraph templates ---------------------------------------------------
    // Templates are addressed by ID; where a paragraph-template ID is
    // expected, -256 (main text), -512 (header/footer), -(1024 + n) (notes
    // part n) and -(2048 + n) (apparatus part n) name a part's own format.
    // Adds or redefines; the 1-based number in the store, 0 when refused.
    int32_t NeueParaVorlage(const QString& Name, int32_t ID, int32_t BO, const TAbsatz& Abs, bool forceBO);
    // Deleting leaves the paragraphs naming the template to the caller's
    // CleanUpDeletedTemplates.
    bool DelParaVorlage(const QString& Name);
    bool DelParaVorlage(int32_t ID);
    bool DelParVrl(int32_t Nr);  // 1-based
    // A part identifier gives a pseudo-template of the part; FV may be null.
    bool GetParaVorlage(int32_t ID, TParaVorl* FV);
    int32_t ParaVorlageToID(const QString& F) const;  // -1 empty, 0 U+0001, -2 none
    QString ParaVorlageFromID(int32_t ID) const;
    int32_t ParaVorlageIDToNr(int32_t ID) const;
    int32_t ParaVorlageNrToID(int32_t Nr) const;
    int32_t GetParentParaVorl(int32_t ID, TAbsatz& Ab);
    bool ParaVorlIsBasedOn(int32_t ID, int32_t BID);
    bool RenameParaVorl(int32_t ID, const QString& S);
    void SortParaVorlagen();
    TAbsatz GetParagraphTemplate(int32_t ID) const;
    void SetParagraphTemplate(int32_t ID, const TAbsatz& Value);
    // The parts first (DCFile order), then the store; beyond, an empty record.
    TParaVorl GetAllParagraphTemplates(int32_t i) const;
    int32_t AllParagraphTemplatesCount() const { return DCFileCount() + nParaVorl(); }
    // Names with their IDs; First > 0 adds that string-table text first
    // (object -2).
    void ParaVorlagenToStrings(QStringList& SL, QList<int32_t>& Objects, int32_t First, bool Unique) const;
    int32_t HeaderNrToParaVorlage(int32_t h, TParaVorl* FV) const;
    int32_t HeaderNrToTocID(int32_t Nr) const;
    // After template ActAbsID changed from AltAbs to ActAbs: every part and
    // template derived from it follows, keeping what it set itself.
    void ChangeParaVorl(TAbsatz ActAbs, int32_t ActAbsID, const TAbsatz& AltAbs);
    void ImportParaVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name);
    void ImportParaVorlAbst(TDateiFormat& ImpFrm);
    int32_t AdoptParaVorlage(TDateiFormat& FS, int32_t ID);  // the ID here, -1 when none
    // The part whose paragraph format a part identifier names; nullptr for
    // other values.
    TDCFile* PartOfID(int32_t id) const;
    void CleanUpDeletedTemplates();

    // Spacing between pairs of paragraph templates.
    void AddParaVorlAbst(const TParaVorlAbst& entry);
    void AddParaVorlAbst(int32_t ID1, int32_t ID2, int32_t Abst, int32_t maxAdd);
    void AddParaVorlAbst(const QString& Name1, const QString& Name2, const TParaVorlAbst& VA);
    void DelParaVorlAbst(int32_t i);
    int32_t GetParaVorlAbstNr(int32_t ID1, int32_t ID2) const;  // 0-based, -1 none
    int32_t GetParaVorlAbstNr(const QString& Name1, const QString& Name2) const;
    bool GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const override;
    bool FontNameOrID(QByteArray& pc, bool makeIDs) override;
    void SortParaVorlAbst();

    // Font templates ----------------------------------------------------------
    int32_t NeueFontVorlage(const QString& Name, int32_t ID, int32_t BO, const TSchrift& S, bool forceBO);
    bool DelFontVorlage(const QString& Name);
    bool DelFontVorlage(int32_t ID);
    bool DelFntVrl(int32_t Nr);
    bool GetFontVorlage(int32_t ID, TFontVorl* FV) const;
    int32_t FontVorlageToID(const QString& F) const;  // -1 empty, -2 U+0001, -3 none
    QString FontVorlageFromID(int32_t ID) const;
    int32_t FontVorlageIDToNr(int32_t ID) const;
    int32_t FontVorlageNrToID(int32_t Nr) const;
    int32_t GetParentFontVorl(int32_t ID, TSchrift& Sch) const;
    bool FontVorlIsBasedOn(int32_t ID, int32_t BID) const;
    bool RenameFontVorl(int32_t ID, const QString& S);
    void SortFontVorlagen();
    TSchrift GetFontTemplate(int32_t ID) const;
    void SetFontTemplate(int32_t ID, const TSchrift& Value);
    void ChangeFontVorl(const TSchrift& ActSch, int32_t ActSchID, const TSchrift& AltSch);
    void ImportFontVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name);
    int32_t AdoptFontVorlage(TDateiFormat& FS, int32_t ID);
    void FontVorlagenToStrings(QStringList& SL, QList<int32_t>& Objects, int32_t First, bool Unique) const;

    // Margin templates --------------------------------------------------------
    int32_t NeueMargVorlage(const QString& Name, int32_t ID, int32_t BO, const TMargin& M, bool forceBO);
    bool DelMargVorlage(const QString& Name);
    bool DelMargVorlage(int32_t ID);
    bool DelMrgVrl(int32_t Nr);
    bool GetMargVorlage(int32_t ID, TMargVorl* FV) const;
    int32_t MargVorlageToID(const QString& F) const;  // -1 empty, -2 U+0001, -3 none
    QString MargVorlageFromID(int32_t ID) const;
    int32_t MargVorlageIDToNr(int32_t ID) const;
    int32_t MargVorlageNrToID(int32_t Nr) const;
    int32_t GetParentMargVorl(int32_t ID, TMargin& Mrg) const;
    bool MargVorlIsBasedOn(int32_t ID, int32_t BID) const;
    bool RenameMargVorl(int32_t ID, const QString& S);
    void SortMargVorlagen();
    TMargin GetMarginTemplate(int32_t ID) const;
    void SetMarginTemplate(int32_t ID, const TMargin& Value);
    void ChangeMargVorl(const TMargin& ActMrg, int32_t ActMrgID, const TMargin& AltMrg, const TSchrift* ActSch);
    void ImportMargVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name);
    // PC: a margin format text of FI; its template reference "P" + ID is
    // turned into this format's ID of the same name, the template added
    // here first when missing. Raises ESilentAbort when that fails.
    void ChangeMargFormatIDs(TDateiFormat& FI, QByteArray& PC);

    // Template texts of the Format part.
    void ParaTemplateFromString(uint32_t Vers, const QByteArray& text, int32_t& BasedOn, TAbsatz& Ab);
    void FontTemplateFromString(uint32_t Vers, const QByteArray& text, int32_t& BasedOn, TSchrift& S);
    void MargTemplateFromString(uint32_t Vers, const QByteArray& text, int32_t& BasedOn, TMargin& M);
    // Font names of texts up to version 80400 stored blanks as dots.
    QByteArray FontDelDots(QByteArray text) const;

    // Three-way merge -------------------------------------------------------
    // Applies the differences between DOld and DNew (two versions of
    // another document's format) to this format: a field still equal to
    // DOld's takes DNew's value when that differs; fields this format set
    // differently stay.
    void TransferChanges(TDateiFormat& DOld, TDateiFormat& DNew);
    void TransferParaTemplateChange(TAbsatz& Value, int32_t ID, const TAbsatz& Old, const TAbsatz& New);
    void TransferFontTemplateChange(TSchrift& Value, int32_t ID, const TSchrift& Old, const TSchrift& New);
    void TransferMargTemplateChange(TMargin& Value, int32_t ID, const TMargin& Old, const TMargin& New);
    void TransferPartChange(TDCFile& Part, TDCFile& Old, TDCFile& New);
    // An apparatus keyword as marked-up text, in the font template that
    // AppComm.FontVorl names when that exists.
    QByteArray FormatAppComm(const QString& S) const;

    // Fields ----------------------------------------------------------------
    TDateiFormatOwner* D = nullptr;           // not owned; none for a free-standing format
    bool WithFiles = false;
    std::unique_ptr<TTxtFile> TxtFile;        // the main text; never null
    std::vector<TSiglum> Sigla;
    std::vector<std::unique_ptr<TNotFile>> ANot;  // notes parts 1..nNot
    std::vector<std::unique_ptr<TAppFile>> AApp;  // apparatus parts 1..nApp
    std::vector<std::unique_ptr<TBiblioBasic>> FBiblio;
    std::unique_ptr<TBiblioBasic> FBiblioPool;  // none until first used
    int32_t FActBiblio = -1;                  // index into FBiblio; -1 none
    int32_t maxDropCapLines = 0;
    bool SiglaVorhanden = false;
    bool UpdateTextRef = false;
    QStringList CombinationFiles;
    QStringList DocRefFiles;                  // duplicates allowed, case-sensitive
    int32_t WordOffset = 0;
    TLesezeichen Lesezeichen;                 // bookmarks
    QString PathName;                         // carried in a format text
    QByteArray PrevHyphStore;
    int32_t NavigationMode = 0;
    uint8_t Rendering = 0;                    // 0 classic, 1 script shaping, 2 OpenType
    uint8_t Mirror = 0;
    QByteArray NotesOrder;                    // print order, tags such as "N1A1"
    QByteArray EndNotesOrder;                 // legacy, read only
    uint8_t Spacing = 0;
    uint8_t LastPageSpacing = 0;
    int32_t PageTop = 0;
    int32_t PageBottom = 0;
    int32_t Headline = 0;
    int32_t Footline = 0;
    int32_t Int0 = 0;                         // space before the text
    int32_t Int1 = 0;                         // space between text and notes
    int32_t Int2 = 0;                         // space between notes parts
    int32_t maxApparatAbstand = 0;
    int32_t MaxAddSpacing = 0;
    QString MrgTrennung;                      // separator of margin notes
    bool ShiftMargins = false;
    QString KapitelBeistrich;                 // after a chapter number
    uint8_t SiglaSecurity = 0;
    QString SiglumMinus;
    QByteArray SiglumMinusFont;
    uint8_t SiglumWantPresent = 0;
    bool SiglaAcceptInNotes = false;
    uint8_t HTMLChapterAndLine = 0;
    bool HTMLWriteChapter = false;
    QString InterpunktPlus;
    QString InterpunktMinus;
    bool UseOldCodes = false;
    uint8_t FileCombination = 0;
    uint8_t FileSync = 0;
    uint8_t FileSyncStrictness = 0;
    TAssocOptions AssocOptions = 0;
    uint8_t FloatDirection = 0;
    bool OpenCombFiles = false;
    bool FloatingHeader = false;
    bool LineHierarchy = false;
    bool CleanFootnotes = false;
    bool RestrictedFormatting = false;
    uint8_t AdjustToWindow = 0;
    int32_t minDigits = 0;
    uint8_t QuotationMarks = 0;
    int32_t PunctLang = 0;
    TPageFormat PageFormat;
    std::vector<TParaVorlAbst> ParaVorlAbst;
    QByteArray Index;
    TFormatLineNumbers LineNumbers;
    TFormatPageNr PageNr;
    TFormatSilbentrennung Silbentrennung;
    TFormatGuidelines Guidelines;
    uint8_t PDFBookmarks = 0;
    TFormatAppComm AppComm;
    TFormatCompatibility Compatibility;
    QByteArray UnknownFormats;                // unknown items, "key\value\" each

private:
    std::unique_ptr<TDCFile> NewPart(char kind, int32_t nr);
    void CreateParts();
    void FreeAllParts();
    void TellNotesTheApparatusCount();
    template <class TPart>
    void ResizeParts(std::vector<std::unique_ptr<TPart>>& parts, char kind, int32_t kindBase, int32_t N,
                     bool FileAction);
    void RedirectRemovedPart(TAppNotFile& removed, int32_t kindBase, int32_t N);
    void AddedPartFrom(TAppNotFile& added, TAppNotFile* previous);
    void FreePart(std::unique_ptr<TDCFile> part);
    void AssignSettingsFrom(const TDateiFormat& A);
    void AssignPartsFrom(TDateiFormat& A);
    void AssignRecordsFrom(const TDateiFormat& A);
    void AssignSiglaFrom(TDateiFormat& A);
    void AssignDocumentDataFrom(const TDateiFormat& A);
    void AdjustWrittenVersion();
    QString ContainerPath() const;
    void WriteItems(TFormatAsString* T, uint16_t Flg, const QString& containerPath);
    int32_t ParaParent(int32_t id);
    void ResolvePendingParents();
    QByteArray ParaFontDelDots(QByteArray text) const;
    void TransferAssocOptions(const TDateiFormat& DOld, const TDateiFormat& DNew);
    void TransferPartChanges(TDateiFormat& DOld, TDateiFormat& DNew);
    void TransferTemplateChanges(TDateiFormat& DOld, TDateiFormat& DNew);
    void TransferSpacingChanges(TDateiFormat& DOld, TDateiFormat& DNew);
    std::vector<TAppNotFile*> PartsNamedIn(const QByteArray& order);
    void UpgradeBelow80000();
    void MainTextTakesNotesSettings();
    template <class TPart>
    void FreeParts(std::vector<std::unique_ptr<TPart>>& parts, size_t from);

    std::unique_ptr<TFontTable> FFontTable;
    std::unique_ptr<THdlFile> FHdlFile;       // the main text's HdlFile
    uint32_t FSavedVersion = 0;
    uint32_t FMinVersion = 0;
    QStringList FReadWarnings;
    bool FReadingItems = false;  // parts made now follow the text's print order
    // Font and margin templates whose parent is read after them: (ID, parent).
    std::vector<std::pair<int32_t, int32_t>> FPendingFontParents;
    std::vector<std::pair<int32_t, int32_t>> FPendingMargParents;

    friend class TFormatReader;
    friend class TDefaultsReader;
};
