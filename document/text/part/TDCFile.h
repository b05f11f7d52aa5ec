#pragma once

#include "core/format/TAbsatz.h"
#include "core/sections/TAbschnitt.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/formatpart/TAppNotLinie.h"
#include "core/witnesses/TChangeWord.h"
#include "core/format/TSchrift.h"
#include "core/markup/TCommandStr.h"
#include "core/markup/TTextFlags.h"
#include "core/files/ClipboardBlocks.h"
#include "document/text/markup/TFlagCache.h"
#include "document/text/part/TLineLayout.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/part/TLocation.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/store/TQRXFile.h"
#include "platform/TRect.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QList>
#include <chrono>
#include <climits>
#include <functional>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TRegEx;
class TRegExRangesArray;
class TFindReplData;
class TDateiBasic;
struct TQRXObjRef;
struct TChapter;
struct TFootnote;
struct TMs;
struct TBlockMs;
struct TSiglum;
class TTextFieldObject;
struct TTextStatus;
class TDateiFormatBasic;
class TDChildBas;
struct TFontVorl;
struct TMargVorl;
struct TParaVorl;
struct TMargin;

// True only while ChangeEintragWords rewrites the numbers of a tag.
bool& ChangingEntryWords();

// Whether changes are recorded for undo; only uiUndo records.
enum TInsMode : uint8_t { uiNever, uiUndo, uiRedo };
// The kind of change being made, set by the editor before a change.
enum TInsertMode : uint8_t { im_None, im_Insert, im_Delete, im_Paste, im_Keyboard };

// One marked-up document part: the byte text bound to its document, with
// its default paragraph format, its part settings, the caches for walking
// the markup, the registered position marks and the link to its window.
// Every change goes through Insert, which records undo, keeps caches and
// marks in step and runs the change hooks. The main text, header/footer,
// apparatus and notes parts derive from it.
class TDCFile : public TQRXFile {
public:
    // A part over the file AName (a new temporary file when empty) that
    // records undo.
    static std::unique_ptr<TDCFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName = QString(),
                                                   bool AReadOnly = false);
    // A part in memory that records no undo: empty without PC, else the
    // framed text PC.
    static std::unique_ptr<TDCFile> CreateVirtual(TDateiBasic* ADatei, const char* PC = nullptr);
    // A part in memory of AF's document holding AF's N..M as a fragment,
    // in AF's default paragraph format.
    static std::unique_ptr<TDCFile> CreateVirtualFrom(TDCFile& AF, int32_t N, int32_t M);
    ~TDCFile() override;

    TDateiBasic* Datei() const { return D; }
    TDateiFormatBasic* GetDateiFormat() const;
    TDateiFormatBasic* DateiFormat() const { return GetDateiFormat(); }

    // Editing ------------------------------------------------------------
    // Replaces the bytes strictly between N and M by the zero-terminated PC.
    void Insert(int32_t N, int32_t M, const char* PC) override;
    // The same change through the part's window when it has one.
    void Ins(int32_t N, int32_t M, const char* PC) override;
    // Deletes N..M inclusive but keeps the markup that must survive; Flags
    // bit 0 deletes the entries (W areas) in the range too.
    virtual void DeleteText(int32_t N, int32_t M, int32_t Flags);
    void MoveText(int32_t SrcStart, int32_t SrcEnd, int32_t Dest);
    // Inserts the text of the file FN at A; false when it cannot be opened
    // or read (what was read before a read failure stays inserted).
    bool ImportTextfile(const QString& FN, int32_t A);
    void InsertWideString(int32_t N, int32_t M, const QString& S);

    // A registered variable is moved by every change until it is released.
    void SetMark(int32_t& M);
    void ReleaseMark(int32_t& M);

    // Walking the markup: each forwards to a walker over this text and FlagBuf.
    virtual TTextFlags Pos2Flag(int32_t A);
    void InvalidateFlagBuffer(int32_t A);
    // Fills FlagBuf block by block from its furthest entry towards the end,
    // at least one block, until deadline; true while blocks remain. Work for
    // a resting window: a far jump then walks one block, not the text.
    bool WarmFlagBuffer(std::chrono::steady_clock::time_point deadline);
    bool IsWithinFlag(int32_t N, int32_t M, uint16_t MaySitWithin, uint16_t MayContain);
    int32_t LeaveFlag(int32_t A, uint16_t Kinds);
    int32_t Pos2EndOfBlock(int32_t A, uint16_t Kinds);
    int32_t Pos2StartOfBlock(int32_t A, uint16_t Kinds);
    int32_t Right(int32_t A, TTextFlags* CaretFlg = nullptr, bool* AbsatzChanged = nullptr);
    int32_t Left(int32_t A, TTextFlags* CaretFlg = nullptr, bool* AbsatzChanged = nullptr);
    int32_t Pos2RightChar(int32_t A);
    int32_t Pos2LeftPos(int32_t A);
    int32_t RightChar(int32_t A);
    int32_t LeftChar(int32_t A);
    bool MoveRight(int32_t& A, char32_t& C);
    char32_t GetNextWideChar(int32_t A);
    char32_t GetPreviousWideChar(int32_t A);
    // Sch receives the character format at the new A when a font span,
    // margin or paragraph end was crossed.
    bool CharRightP(int32_t& A, TTextFlags* PFlag = nullptr, TSchrift* Sch = nullptr);
    bool CharLeftP(int32_t& A, TTextFlags* PFlag = nullptr, TSchrift* Sch = nullptr);
    int32_t CorrectCaretPosition(int32_t A);
    int32_t CorrectCharBegin(int32_t A);
    int32_t CorrectCharEnd(int32_t A);
    bool IsWortBeginn(int32_t A);
    bool IsWortEnde(int32_t A);
    int32_t ThisAbsatz(int32_t A);
    int32_t AbsatzBeginn(int32_t A);
    int32_t ThisAllAbsatz(int32_t A);
    bool GetCommand(int32_t A, TCommandStr& C);
    int32_t GetInt(int32_t A);
    // The L area whose letter is at N, with the object looked up in the document.
    bool GetObjRef(int32_t N, TQRXObjRef& ORef);

    // Formats at a position (TDCFileFormats.cpp) ----------------------------
    // N is the letter F of a span: its parameters override S's fields.
    // A query never edits: an opening without "\\" reads as no format.
    void GetSchrift(int32_t N, TSchrift& S, TFontVorl* FontVorlage = nullptr);
    // The governing span's F letter outside / inside margin text; -1 none.
    int32_t Pos2LastSchrift(int32_t A);
    int32_t Pos2BereichSchrift(int32_t A);
    int32_t Pos2PosSchrift(int32_t A);  // its "{", margin-aware
    bool Pos2SchriftString(int32_t A, QByteArray& PC);
    virtual void Pos2Schrift(int32_t A, TSchrift& S, TFontVorl* FontVorlage = nullptr);
    // Abs null: the part's Ab.
    void GetMarginSchrift(int32_t A, int32_t Flg, const TAbsatz* Abs, TSchrift& Sch);
    void GetCommonSchrift(int32_t N, int32_t M, TSchrift& Result, bool OnlyExplicit);
    void ReadMarginData(int32_t N, TMargin& Mrg, TMargVorl* FV = nullptr);
    int32_t GetRelevantMargin(int32_t A);
    int32_t Pos2PosMargin(int32_t A);
    bool GetMarginData(int32_t N, int32_t M, TMargin& Mrg);
    void GetAbsatz(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage = nullptr);
    int32_t Pos2PosAbsatzFormat(int32_t A);
    virtual int32_t Pos2PosAllAbsatzFormat(int32_t A);
    virtual void Pos2AbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage = nullptr);
    virtual void Pos2AllAbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage = nullptr);
    int32_t Pos2ParaVorlID(int32_t A);
    int32_t TrueAbstVor(int32_t AV, int32_t A);
    int32_t TrueAbstNach(int32_t AN, int32_t A);
    int32_t Pos2BerFlag(int32_t A);
    char Pos2ReferenceTyp(int32_t A);
    bool IsFootnoteReference(int32_t A);
    QString SequensInContext(int32_t A);
    void GetUsedTemplates(std::vector<int32_t>& T);
    void GetUsedFontTemplates(std::vector<int32_t>& T);
    void GetUsedMargTemplates(std::vector<int32_t>& T);
    bool IsWhiteSpace(int32_t N, int32_t M);

    // Format changes (TDCFileFormatChange.cpp) --------------------------------
    void ChangeSchrift(int32_t N, int32_t M, const TSchrift& NS, int32_t TempID, bool Intern);
    void DefaultFont(int32_t N, int32_t M, TSchrift* Schr, bool KeepVorl);
    bool DoDefaultFont(int32_t N, int32_t M, TSchrift* Schr, bool KeepVorl);
    void DefaultFontStr(int32_t A);
    void DefaultParagraph(int32_t N1, int32_t M1);
    bool DoDefaultParagraph(int32_t N1, int32_t M1);
    void DefaultParagraphStr(int32_t A);
    void ChangeAbsatzFormat(int32_t N, const TAbsatz& NA, int32_t TempID);
    void ChangeMargins(int32_t N, int32_t M, const TMargin* Mrg, int32_t TempID);
    void ChangeMargin(int32_t N, const TMargin* Mrg, int32_t TempID);
    void SchriftConvertRelativeToAbsolute(int32_t A, QByteArray& S);
    QByteArray SchriftRelativeToAbsolute(int32_t A, const QByteArray& S);
    void GetApplicableRange(int32_t& N, int32_t& M);

    // Clean-up and upgrades (TDCFileCleanUp.cpp) ------------------------------
    void CheckUnicode();
    void VersionUpdate();
    void CheckComplex();

    // Windows --------------------------------------------------------------
    TDChildBas* OpenWindow();
    void ReOpenWindow();
    void EnsureOpenWindow();
    void WndUpdate();
    uint32_t ColorTxtBk() const;
    uint32_t BrushWindow() const { return ColorTxtBk(); }  // colour of the solid background brush
    void Hyphenate(int32_t A, const QByteArray& HyS) { InsertHyphenation(A, HyS); }

    void AssignFrom(TDCFile& AF);

    // Entry (W) and cross-reference (R) tags; A is the position of the "{".
    // False, and E unchanged, when no "\" follows A.
    bool ReadEintrag(int32_t A, TAppEintrag& E, TEintragHyphenation* PHyph);
    bool ReadCrossRef(int32_t A, TAppEintrag& E) { return ReadEintrag(A, E, nullptr); }
    uint16_t ReadEintragFlag(int32_t A);  // always with 0x80 set
    // The written form of a flag: one character U+0080..U+00FF per byte, low
    // byte first, as UTF-8.
    static QByteArray FlagToStr(uint32_t Flg);
    uint16_t ChangeEintragFlag(int32_t A, uint16_t Fl, bool Add);
    uint16_t ChangeEintragFlagExact(int32_t A, uint16_t Flg, uint16_t Raster);
    void GetEintragFlagRaster(char C, int32_t& A1, int32_t& A2, uint16_t& Flg, uint16_t& FlgRaster);
    void ChangeEintragWords(int32_t A, const TAppEintrag& Eint);
    // Rewrites only the flag characters of the tag at A; its items stay.
    void RewriteEntryFlag(int32_t A, uint16_t Flg);
    void MakeReferenceDirty(int32_t A, char C);
    // Applies queued main-text word changes to every tag of the part; the
    // part is left as it was when a rewrite fails, and the failure passes on.
    virtual void ChangeWords(std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr);
    bool ContainsReferencesBeyond(int32_t W);
    // Param is a letter and its value, put before the tag's "\".
    void AddEintragParam(int32_t A, const QByteArray& Param);
    void RemoveEintragParams(int32_t A, char Letter);  // either letter case
    virtual QByteArray MyDirtyReference() { return QByteArray(); }
    // Recomputes the reference text of the entry tag at A when its W1 is at
    // least FromWord; HasChanged, when given and still empty, receives the
    // first place whose text changed. A plain part has no entries.
    virtual void UpdateReference(int32_t A, ::TLocation* HasChanged = nullptr, int32_t FromWord = 0) {}

    // Computed references (TDCFileRefresh.cpp) --------------------------------
    // Records in HasChanged the change of N+1..M-1 to PC when its visible
    // text differs and no earlier place was recorded (N1, M1: the place to
    // record, -1 for N and the end of PC).
    void GetHasChanged(::TLocation* HasChanged, int32_t N, int32_t M1, int32_t N1, const QByteArray& PC, int32_t M);
    // The first word of the part's synchronisation at N.
    int32_t GetSynchronize(int32_t N);
    // Refreshes the next computed reference after A (up to B; B < 0 the end)
    // and leaves A on it. Flags bit 0 skips dirty entries and those a queued
    // word change reaches, bit 1 all but footnote entries, bit 2 sigla.
    bool UpdateReferenceAction(int32_t& A, int32_t B, ::TLocation* HasChanged, int32_t FromWord, int32_t Flags);
    // Every computed reference from B1 on, with a progress display; false
    // when Abort was pressed and AbortRequest confirmed it.
    bool UpdateReferences(int32_t Typ, int32_t Nr, ::TLocation* HasChanged,
                          const std::function<bool()>& AbortRequest, int32_t FromWord, int32_t B1);
    void UpdateTextRef(int32_t A, ::TLocation* HasChanged);
    // The part's citations of bibliography entry ID in text order, numbered
    // from 1; built at the first use and kept until every use is released.
    const std::vector<std::unique_ptr<TTextFieldObject>>& GetBiblioReferences(int64_t ID);
    void ReleaseBiblioReferences();
    // Appends the footnote number of entry Eint on the mark W11..W12.
    virtual bool GetFootnoteNumber(int32_t A, int32_t W11, int32_t W12, const TAppEintrag& Eint, QByteArray& PC,
                                   bool WithFont, const QByteArray& Bracket)
    {
        return false;
    }
    virtual int32_t GetPageRefWort(int32_t N) { return 0; }

    // Footnote marks (TDCFileFootnotes.cpp); A is the position of the space.
    bool ReadFootnote(int32_t A, TFootnote& FR);
    // Here only reference marks are refreshed.
    virtual void UpdateFootnote(int32_t A, ::TLocation* HasChanged);
    bool UpdateFootnotes(::TLocation* HasChanged, const std::function<bool()>& AbortRequest, int32_t FromPos);

    // Cross references (TDCFileCrossRefs.cpp): the tags made for pasting
    // (none for N < 0) and the refresh of the first R tag from A2.
    TClipboardHandle CreateCrossRefHandle(int32_t N, int32_t M);
    TClipboardHandle CreatePageRefHandle(int32_t N, int32_t M);
    TClipboardHandle CreateIndexRefHandle(int32_t N, int32_t M);
    TClipboardHandle CreateCrossDocRefHandle(int32_t N, int32_t M, int32_t Typ);
    void UpdateCrossRef(int32_t A2, bool Force, bool AddForce, int32_t FromWord, ::TLocation* HasChanged);
    // The page label of main-text word W; empty when no page holds it yet.
    QByteArray WortToSeitenNr(int32_t W);

    // Sigla in the text (TDCFileSigla.cpp).
    enum TUseColor : uint8_t { ucNo, ucUse, ucSelected };
    int32_t GetSiglumIndex(int32_t A, int32_t& B);
    virtual void Siglum2Mss(int32_t A, int32_t& B, std::vector<TBlockMs>& HMss, int32_t& nMss);
    void GetSiglumData(int32_t A, uint32_t& ID, std::vector<TMs>& HMissing, int32_t& nMissing);
    QByteArray Siglum2String(const TSiglum& S, int32_t A, const std::vector<TMs>& HMissing, int32_t nMissing,
                             TUseColor UseColor, int32_t Realm);
    void UpdateSiglum(int32_t A, ::TLocation* HasChanged);
    bool RefreshSigla();

    // Part settings: "|" + key + value items.
    virtual QByteArray SettingsToString();
    virtual void ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P);
    virtual void TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll);
    void TransferChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll);

    // Virtual operations with the defaults of a plain part ------------------
    virtual void CommonInit(TDateiBasic* ADatei);
    virtual void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) {}
    virtual void NotifyAfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) {}
    virtual void DeleteUnusedFootnotes() {}
    virtual TWindowClass WindowClass() const { return TWindowClass::None; }
    virtual bool GetUsePageLines() const { return true; }
    // Whether sigla hide the witnesses absent at their place.
    virtual bool GetHideAbsentMss() { return false; }
    virtual void SetUsePageLines(bool) {}
    virtual void InsertHyphenation(int32_t A, const QByteArray& HyS);
    virtual QString IDStr() const { return QString(); }
    virtual void UndefineSettings();
    virtual void ModifySettings(TDCFile& AF);
    virtual void ApplySettings();
    // The upgrade of settings read from a document of format version Vers.
    virtual void ApplySettings(uint32_t Vers) { ApplySettings(); }
    virtual void CleanUp(int32_t Flags);
    virtual void CleanUpDeletedTemplates();
    virtual int32_t StandardTemplateID() const { return -256; }
    virtual int32_t GetTemplateID(const QString& Temp);
    virtual int32_t GetFontTemplateID(const QString& Temp);
    virtual TAbsatz* GetBasicAb(int32_t A) { return &Ab; }
    virtual int32_t Pos2PosAbschnitt(int32_t A) { return -1; }
    // The section format in force at N: here the part's own.
    virtual void Pos2Abschnitt(int32_t N, TAbschnitt& A) { A = Abschnitt; }
    virtual int32_t Pos2EstablishChapterLinePos(int32_t A) { return A; }
    virtual int32_t ThisAbschnitt(int32_t A) { return PosLast() - 4; }
    virtual int32_t AbschnittBeginn(int32_t A) { return 1; }
    virtual void OnMetricChange();
    virtual void GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2) { W1 = W2 = 0; }
    virtual int32_t Pos2FootnoteNumber(int32_t A) { return 0; }
    // The main-text positions of the first and the last word that A stands
    // for; -1 without a main text.
    virtual int32_t TextFilePos1(int32_t A);
    virtual int32_t TextFilePos2(int32_t A);
    // Whether the part's references cite pages.
    virtual bool PageZitat() const { return false; }
    // The need bits this part adds to the page-break state, whose bits so
    // far are Need: what its cross references ask the pagination to
    // compute. Nothing once the state may use stored line positions.
    virtual uint32_t GetNeedUmbruch(bool WithExternal, uint32_t Need);
    virtual QString Caption() const { return QString(); }
    virtual int32_t DCFileIndex() const { return -1; }
    virtual TDCFile* TxtFile();
    virtual void SetUndo(int32_t ID, bool InRedo);

    // Chapters and lines ---------------------------------------------------
    // The parameters of the chapter tag whose parameters start at A: the
    // document's default chapter overlaid by them; undefined for A < 0.
    virtual void GetChapterData(int32_t A, TChapter& Ch);
    // The caption of the chapter tag whose "{" is at A, as plain text.
    QByteArray GetChapterText(int32_t A);
    // Prepares S for laying out lines from the paragraph start at or before
    // A; A becomes that start.
    virtual void SetTextStatus(int32_t& A, TTextStatus& S, bool Relevant);
    // N..M laid out as one line in N's paragraph format from height Y; the
    // height includes the paragraph's space before and after. Nothing for
    // N < 0 or M < N.
    TLineHeight PrintAsZeile(int32_t N, int32_t M, int32_t Y);
    // The "{F" letter of the font span open at A; -1 for the paragraph's font.
    int32_t FontSpanAt(int32_t A);
    // The index number of the main-text range from the word W11..W12 to
    // the word W21..W22 (positions) among equal words of its line or
    // chapter: 0 when it is unique, else its place among them. CAL 7: the
    // chapter's reference mode, else this part's ChapterAndLine.
    int32_t PossToIndex(int32_t W11, int32_t W12, int32_t W21, int32_t W22, uint8_t CAL);
    // Appends the written form of an index number in this part's FIndices.
    void IndexToStr(int32_t Index, QByteArray& PC);
    // The column-header command "bm" at or before A, and the height of its
    // content laid out as one line.
    bool GetColumnHeader(int32_t A, TCommandStr& Comm, int32_t& H);

    // Fragments (TDCFileFragments.cpp) ---------------------------------------
    // N..M (inclusive) as a self-contained fragment: spans and margins
    // opened and closed within it.
    QByteArray GetFormatString(int32_t N, int32_t M);
    QByteArray GetFormatAnsiString(int32_t N, int32_t M) { return GetFormatString(N, M); }
    // N..M reduced to plain text (Flg: the mp flags; IUP kept, IUM dropped).
    QByteArray GetPlainString(int32_t N, int32_t M, int32_t Flg, const QString& IUP = {}, const QString& IUM = {});
    QString GetPlainWideString(int32_t N, int32_t M, int32_t Flg, const QString& IUP = {}, const QString& IUM = {});
    // Prepares S to replace N+1..M-1 (M < 0: a pure insertion at N): Flags
    // bit 0 covers it with spans, bit 1 continues the span before N.
    void ExpInsString(int32_t N, int32_t M, QByteArray& S, int32_t Flags, bool AdjustInternalFont);
    // ExpInsString, then Ins; nothing when the bytes already equal PC.
    virtual void ExpAndInsString(int32_t N, int32_t M, const QByteArray& PC, int32_t Flags,
                                 bool AdjustInternalFont);
    // The same, leaving no adjacent equal spans and no empty ones.
    void CleanExpAndInsString(int32_t N, int32_t M, const QByteArray& PC, int32_t Flags, bool AdjustInternalFont);
    // The bytes of File from its current place to its end put in place of
    // A..M-1 (M < 0: at A), in pieces ending with LF.
    void ExpAndInsFromFile(int32_t A, int32_t M, QIODevice& File);
    // The range between N and M (its end excluded) as a document fragment
    // in a memory text container: HData receives its bytes. Flags bit 0:
    // with the notes and apparatus entries of the range; bit 1: for a cut.
    virtual void MarkedToQRXText(int32_t N, int32_t M, QByteArray* HData, int32_t Flags);
    // The range put on the clipboard; false, with the warning beep, when
    // that failed.
    bool EditCopy(int32_t N, int32_t M, bool Cut);
    // Inserts the document fragment HData at N through the document, with
    // the notes and apparatus entries it carries when WithNotes; DateiID:
    // the document it was taken from.
    void PasteQRXText(const QByteArray& HData, double DateiID, bool Cut, int32_t N, bool WithNotes);
    // Copies N..M of part F (end excluded) to A of this part, without entries.
    void InsertFromDCFile(TDCFile& F, int32_t N, int32_t M, int32_t A);

    // Finding and replacing (TDCFileFind.cpp) ---------------------------------
    // A found range is B1..B2 (B2 after its end); 1 found, 0 not, -1 when
    // Esc stopped the search of window FW (none: not stoppable). Flags bit 0
    // case-sensitive, 1 ignore diacritics, 2 whole word, 3 skip combining
    // marks, 5 a whole word may begin inside a word.
    int32_t FindString(const void* FW, int32_t A, int32_t B, const QString& Txt, int32_t Flags, int32_t& B1,
                       int32_t& B2);
    int32_t FindString(int32_t A, int32_t B, const QString& Txt);  // the start, -1 none
    int32_t CountString(int32_t A, int32_t B, const QString& Txt);
    // The first word in A..B similar to Txt (SimilarDistance): Found its
    // start (-1 none), WordEnd the end of the last word read.
    void FindSimilarWord(int32_t A, int32_t B, int32_t& WordEnd, int32_t& Found, const QString& Txt);
    // Regular expressions: without EmptyAtA an empty match at A is passed
    // over, as the search that goes on after an empty match there needs.
    // A pattern that runs into a match limit throws ERegExTooComplex: the
    // search did not finish, which is not "not found".
    int32_t FindStringRegEx(const void* FW, int32_t A, int32_t SearchUntil, const QString& Txt, int32_t Flags,
                            int32_t& B1, int32_t& B2, TRegExRangesArray* Ranges, bool EmptyAtA = true);
    // The same with a PCRE pattern as it stands.
    int32_t FindRegExPattern(const void* FW, int32_t A, int32_t SearchUntil, const QString& Pattern, int32_t& B1,
                             int32_t& B2, TRegExRangesArray* Ranges, bool EmptyAtA = true);
    // The first stretch from A in the character format S (Template -1 any,
    // -2 none), the first run of paragraphs in the format Abs (Template -1
    // any, 0 none), the next stretch inside an area of kind Flag (1: plain
    // text); SearchUntil < 0: to the end.
    int32_t FindSchrift(const void* FW, int32_t A, int32_t SearchUntil, const TSchrift& S, int32_t Template,
                        int32_t& B1, int32_t& B2);
    int32_t FindAbsatz(const void* FW, int32_t A, int32_t SearchUntil, const TAbsatz& Abs, int32_t Template,
                       int32_t& B1, int32_t& B2);
    int32_t FindFlag(const void* FW, int32_t A, int32_t SearchUntil, uint8_t Flag, int32_t& B1, int32_t& B2);
    // The find window's search with everything FindData asks for (text or
    // regular expression, formats, templates, area kind), from N (M when
    // N < 0), backwards with its backwards flag; at most to SearchUntil
    // (< 0: the text's end or start). Found: N..M the range, Found set.
    // Without EmptyAtN a forward search passes over an empty match at N.
    int32_t FindFormatStringData(int32_t& N, int32_t& M, TFindReplData& FindData, int32_t SearchUntil,
                                 bool EmptyAtN = true);
    // The next (B >= A) or previous command between A and B named Comm
    // (without Exact: whose name begins with it).
    bool FindCommand(int32_t A, int32_t B, const QByteArray& Comm, bool Exact, TCommandStr& C);
    // Proc for every occurrence of a pattern of PCs in N..M, last first.
    void SearchAndDo(int32_t N, int32_t M, const QList<QByteArray>& PCs,
                     const std::function<void(TDCFile&, int32_t, void*)>& Proc, void* Param);
    // Lines "pattern" TAB "replacement" applied to N..M.
    void RegExReplace(int32_t N, int32_t M, const QString& Patterns);
    void RegExTransform(int32_t N, int32_t M, const QString& FileName);

    // Changing case and transliterating (TDCFileCasing.cpp) -------------------
    void ChangeCasing(int32_t N, int32_t M, int32_t Action);
    void Transliterate(int32_t N, int32_t M, const QString& FileName);

    // Fields ---------------------------------------------------------------
    TDateiBasic* D = nullptr;            // not owned; none for a free-standing copy
    std::vector<int32_t*> Marks;         // not owned; registration order
    TFlagCache FlagBuf;                  // area stacks, one anchor per 5000 bytes
    int32_t LastSchriftPos = -1;         // font-span cache; -1 when empty
    int32_t LastSchriftA = 0;
    TAbsatz Ab;                          // default paragraph format
    TDChildBas* Wnd = nullptr;           // not owned; the window clears it when it goes
    int32_t WindowUpdate = 0;            // changes repaint the window only below 1
    TInsMode InsMode = uiNever;
    TInsertMode InsertMode = im_None;
    TInsertMode LastInsertMode = im_None;
    int32_t BasedOn = 0;                 // the part whose settings these are based on
    TAbschnitt Abschnitt;                // the part's section format
    uint8_t AnsichtModus = 0;            // the window's view mode
    bool ShowAbsatzmarken = false;
    bool ReadOnly = false;
    // Part settings.
    bool WndOpen = false;
    int32_t HScroll = 0;
    int32_t WndZoom = 0;
    TRect rectWnd{INT32_MIN, 0, 0, 0};   // Left INT32_MIN: none stored
    uint8_t FootnoteStyle = 0;
    uint8_t ChapterAndLine = 0;
    uint8_t NumberNextLine = 0;
    QString Sequens, BisZeichen, NachQuerverweis, CrossRefStrPage, CrossRefStrLine;
    TSchrift FIndices;                   // character format of index numbers
    uint8_t IndicesNrTyp = 0;
    uint8_t SpaceZwischenSigla = 0;
    TAppNotLinie Linie;                  // separator line above the notes
    // Citation fields of GetBiblioReferences and their use count.
    std::vector<std::unique_ptr<TTextFieldObject>> FBiblioReferences;
    int32_t FBiblioReferenceUses = 0;

protected:
    TDCFile(TPhysicalStore, const QString& AName, bool AReadOnly);
    TDCFile(TVirtualStore);
    // The steps after construction, kept apart so that the parts deriving
    // from this one run them with their own CommonInit.
    void InitPhysical(TDateiBasic* ADatei);
    void InitVirtual(TDateiBasic* ADatei, const char* PC);

    void BeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void AfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;

private:
    void FillRegExRanges(const TRegEx& regEx, const std::vector<int32_t>& pos, TRegExRangesArray& Ranges);
    void ReplaceAll(int32_t from, int32_t& M, const QString& pattern, const QByteArray& replacement);
    bool IsChange(int32_t N, int32_t M, const char* PC);
    void RecordUndo(int32_t N, int32_t M, const char* PC);
    void MoveMarks(int32_t N, int32_t M, int32_t delta);
    int32_t TrimRangeEnd(int32_t N, int32_t M);
    QByteArray MarkupToKeep(int32_t N, int32_t M, int32_t Flags);
    bool ParagraphEndsIn(int32_t from, int32_t M);
    int32_t OpeningInParagraph(int32_t end);
    bool EndsHidden(int32_t paragraphStart);
    int32_t CountLinesBetween(int32_t from, int32_t until);
};
