#pragma once

#include "convert/rtf/RtfCodePages.h"
#include "convert/rtf/RtfControlWords.h"
#include "convert/rtf/TRtfColorTable.h"
#include "convert/rtf/TRtfEbene.h"
#include "convert/rtf/TRtfFontTable.h"
#include "core/sections/TAbschnitt.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class TDatei;
class TDCFile;
class TDateiFormat;
class TAppNotFile;
class TProgress;
class TRtfFieldInstruction;

// Thrown when RTF input is damaged beyond reading (nesting past the bound).
class ERtfDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One reading of RTF into a document part: the scanner, the group stack,
// the destinations and the writer that turns text and formats into the
// part's marked-up text, with the font and colour tables, the style sheet,
// fields, annotations and index entries. Text goes in behind position Pos
// of F; a whole-document reading also takes page settings and the parts'
// default formats. In the main text, footnotes and endnotes become entries
// of the notes or apparatus parts the preferences name.
class TRtfReader {
public:
    TRtfReader(TDatei& D, TDCFile& F, int32_t Pos, bool wholeDocument);
    ~TRtfReader();
    TRtfReader(const TRtfReader&) = delete;
    TRtfReader& operator=(const TRtfReader&) = delete;

    // Reads the input; false when it is no RTF (nothing changed) or was
    // aborted; throws ERtfDamaged or another exception on damage. Text
    // inserted before an abort or an exception stays.
    bool Run(const QByteArray& input);
    bool Aborted() const { return FAborted; }
    // The input ended inside a group: what came before it was read.
    bool EndedInsideAGroup() const { return FOpenGroups > 0; }
    // Where the next text would go.
    int32_t InsertPosition() const { return FPos; }

private:
    // A style of the RTF style sheet that became a document template.
    struct TNeuVorlage {
        int32_t WID = 0;      // RTF style number + 1
        int32_t QRXID = 0;    // the document template's id
        int32_t WBasedOn = 0;  // RTF number + 1 of the style it is based on
        bool Used = false;
        bool New = false;
        TAbsatz Ab;   // paragraph styles
        TSchrift Sch;  // character styles
    };

    // The call (TRtfReader.cpp).
    void Begin();
    void ScanAll();
    void Finish(bool ok);
    void ResetLevel1();
    bool Step();
    TRtfEbene& Top() { return FStack.back(); }
    TRtfEbene& Parent() { return FStack[FStack.size() - 2]; }
    int32_t Depth() const { return int32_t(FStack.size()) - 1; }
    void OpenGroup();
    void CloseGroup();
    void ControlSymbol(char c);
    void ControlWord();
    bool SkipFallback();  // true when the character was one to skip
    void PlainByte(uint8_t c);
    void HexCharacter();
    void Utf8Byte(uint8_t b);
    void FlushUtf8();
    int32_t EffectiveCodePage() const;  // the level's, else the ANSI code page
    void WriteBytes(QByteArrayView bytes);
    static QByteArray AreaEnd(TAnnot annot);
    void UnicodeCharacter(int32_t n);
    void WriteCodePoint(char32_t cp);
    void WriteDecoded(const QString& text);

    // Control words (TRtfReaderWords.cpp).
    void Dispatch(TRtfWord word, std::optional<int32_t> param);
    bool CharacterWord(TRtfWord word, std::optional<int32_t> param);
    bool DestinationWord(TRtfWord word, std::optional<int32_t> param);
    bool PageWord(TRtfWord word, std::optional<int32_t> param);
    bool ParagraphWord(TRtfWord word, std::optional<int32_t> param);
    bool FormatWord(TRtfWord word, std::optional<int32_t> param);
    bool StyleWord(TRtfWord word, std::optional<int32_t> param);
    void SetAttribute(uint32_t mask, std::optional<int32_t> param);
    void SetUnderline(int32_t value, std::optional<int32_t> param);
    void AddTab(int32_t x, char kind, char16_t fill);
    void OpenHeader(TDest dest);
    void SetFontChange() { Top().FontChange = true; }

    // The destination writer (TRtfReaderText.cpp).
    void Write(const QByteArray& text);
    // Markup that opens or closes an area: an open font span is closed
    // first and reopened inside, so spans and areas nest.
    void WriteStructural(const QByteArray& text);
    void WriteToDest(TDest dest, const QByteArray& text);
    void Collect(TDest dest, const QByteArray& text);
    void EvaluateFontChange(bool forText);
    bool& SpanFlag(TDest dest);
    QByteArray& SpanEntries(TDest dest);  // of the span open in the destination's class
    TDCFile& ReceivingPart(TDest dest);
    const TAbsatz& StyleBase(TDest dest) const;
    void EndParagraph();
    static char StartSideAlign(char named, const TAbsatz& base, const TAbsatz& partBase);
    void EndSection();
    void FlushMain();
    void InsertMain(const QByteArray& text);
    void LocateHeaderSlots();
    void WriteHeader(TDest dest, const QByteArray& text);
    int32_t HeaderSlot(bool footer, bool left);
    TNeuVorlage* FindParaStyle(int32_t wid);
    TNeuVorlage* FindFontStyle(int32_t wid);

    // Fonts, colours, fields, annotations, index entries and styles
    // (TRtfReaderCollect.cpp).
    void ApplyStyleFont(TSchrift& s);
    void SelectFont(int32_t number);
    void SetCharset(int32_t charset);
    void RecomputeCodePage();
    void ColourWord(int32_t n);
    void EvaluateField();
    void WriteSymbol(const TRtfFieldInstruction& instruction);
    void WriteHyperlink(const TRtfFieldInstruction& instruction);
    void Annotation();
    void StyleNameComplete();
    void ParaStyleComplete(const QString& name);
    void FontStyleComplete(const QString& name);
    void LinkTemplates();

    // Footnotes and endnotes (TRtfReaderFootnotes.cpp).
    void BeginNotes();
    void ReferenceRun();
    QByteArray ReadAheadGroupText();
    void FootnoteWord();
    QByteArray TakeOwnNoteSign();
    QString ReadAheadNoteSign(qsizetype& end);
    bool RemoveTextBefore(const QByteArray& markup);
    bool ChooseDesignatedTarget(int32_t& W1);
    bool ChooseTargetBySetting(bool endnote);
    void EndNoteGroup();
    void CloseOpenNote();
    void NoteFlag(std::optional<int32_t> param);
    void NoteDigits(QByteArrayView run);
    void FlushFootnote();
    void FinishNotes(bool ok);
    void ReportDroppedNotes();
    void ShiftNewEntries(int32_t wordEnd);
    void ConvertNotesToLemmata(int32_t setting);
    TAppNotFile* NotePart(char kind, int32_t nr, bool create);

    TDatei& FD;
    TDateiFormat& FFormat;
    TDCFile& FF;
    int32_t FPos;               // text goes in behind this position of F
    const bool FWhole;          // a whole document: page settings and defaults too
    const bool FIsMainText;
    const QByteArray* FInput = nullptr;  // not owned
    qsizetype FRead = 0;        // read position in the input
    std::vector<TRtfEbene> FStack;
    TRtfCodePageConverter FConverter;
    std::unique_ptr<TProgress> FProgress;
    bool FAborted = false;
    int32_t FOpenGroups = 1;  // the groups begun and not closed, the outermost's "{" included

    QByteArray FMainBuffer;
    bool FMainSpanOpen = false;
    bool FFootnoteSpanOpen = false;
    bool FHeaderSpanOpen = false;
    QByteArray FMainSpan;  // the entries of the open spans
    QByteArray FFootnoteSpan;
    QByteArray FHeaderSpan;
    int32_t FHeaderSection = 0;  // main-text section whose slots headers go to; 0 none

    TRtfFontTable FFonts;
    int32_t FDeff = -1;
    TRtfColorTable FColors;
    TAbsatz FNormal;    // the "Normal" style's format
    TAbsatz FFootnoteBase;
    TAbsatz FEndnoteBase;
    std::vector<TNeuVorlage> FParaStyles;
    std::vector<TNeuVorlage> FFontStyles;
    int32_t FStyleDefined = -1;
    QByteArray FStyleName;
    int32_t FFootnoteRefStyle = -1;
    int32_t FEndnoteRefStyle = -1;
    std::vector<int32_t> FNoteSignStyles;  // RTF numbers of the styles of a note's sign in the note

    TAbschnitt FSection;
    int32_t FPaperW = 0;  // twips
    int32_t FPaperH = 0;
    int32_t FMargL = -1, FMargR = -1, FMargT = -1, FMargB = -1;

    int32_t FSkip = 0;         // fallback characters still to drop after "\u"
    int32_t FLeadByte = -1;    // pending DBCS lead byte
    QByteArray FUtf8Pending;   // bytes of an unfinished UTF-8 character
    int32_t FHighSurrogate = -1;
    int32_t FAnsiCodePage = -2;  // -2: the legacy code page preference

    QByteArray FFieldInst;
    bool FFieldHandled = false;
    QByteArray FAtnId;

    int32_t FTabX = 0;
    char FTabKind = 'L';
    char16_t FTabFill = 0;

    int32_t FWordStart = 0;
    int32_t FStartPos = 0;  // the insertion position when the import began

    // The footnote import of the main text.
    struct TNoteRange {
        int32_t P1 = -1;  // the range of the new entries in the part; -1 none yet
        int32_t P2 = -1;
    };
    struct TNoteMark {
        bool Designated = false;
        QByteArray T;  // at most 5 characters
    };
    struct TNoteReference {
        QByteArray Mark;
        int32_t Word = 0;
    };
    bool FNotesActive = false;
    std::vector<TNoteRange> FAppRanges;  // by apparatus part, 0-based
    std::vector<TNoteRange> FNotRanges;  // by notes part, 0-based
    TAppNotFile* FNoteTarget = nullptr;  // not owned; the part the current footnote goes to
    char FNoteKind = 0;                  // 'A' or 'N'
    int32_t FNoteNr = 0;
    int32_t FNotePos = 0;                // the footnote's text goes in behind this position of the target
    bool FNoteParagraphOpen = false;     // text of the footnote's last paragraph not ended yet
    QByteArray FFootnoteBuffer;
    std::vector<TNoteMark> FNoteMarks;
    std::vector<TNoteReference> FNoteReferences;
    TNoteReference FLastConsumed;
    bool FAftnRestart = false;
    bool FNoteRestart = false;
    int32_t FFootnotesDropped = 0;
    int32_t FEndnotesDropped = 0;
    int32_t FNotesFound = 0;
    int32_t FNotesConverted = 0;
};
