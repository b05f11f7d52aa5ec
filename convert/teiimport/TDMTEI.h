#pragma once

#include "convert/teiimport/TTEIEntryHints.h"
#include "convert/xml/TDMXML.h"
#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAppFile;
class TAppNotFile;
class TDCFile;
class TDatei;
class TDateiFormat;

// What an import noticed beyond success: references that named no anchor,
// pictures that were not followed, sigla merged into an earlier one.
struct TTEIImportReport {
    int32_t UnresolvedReferences = 0;
    int32_t RefusedPictures = 0;
    int32_t MergedSigla = 0;
    int32_t DroppedNotes = 0;  // notes inside entries or notes, which have no place of their own
    int32_t DroppedReadings = 0;  // readings of entries inside notes or entries
    int32_t StandOffEntries = 0;  // entries of a stand-off apparatus, which is not read
    int32_t PointingEntries = 0;  // listed entries whose readings only point into other files
    QStringList UnreadableZones;  // ids of facsimile zones whose coordinates could not be read
    QString Refusal;  // why the file could not be read, when it could not
    double PlaceholderSeconds = 0;  // spent resolving placeholders, for measurements
};

// Reads a TEI P5 file into a new document: the header's sigla, templates,
// part formats and titles, then the text with its paragraphs, font spans,
// apparatus (double end point or parallel segmentation), notes, anchors,
// references, index entries, fields and objects. Lives for one import.
class TDMTEI : public TDMXML {
public:
    // True when a text element was converted.
    bool Import(const QString& XMLFileName, TDatei& Datei);
    const TTEIImportReport& Report() const { return FReport; }

    // Takes the next blank-separated token off Value and reads the witness
    // it names (Ms.Ms 0: none); fixes the witness-id prefix on first use.
    void ParseWitToken(QString& Value, QString* Token, TMs& Ms);
    const QString& WitPrefix() const { return FWitPrefix; }

private:
    // The parts of the words an entry's lemma is glued to, before and after
    // it: its readings are widened with them.
    struct TGlue {
        QString BeforeText, AfterText;  // as plain text
        QByteArray Before, After;       // as markup
        bool IsEmpty() const { return Before.isEmpty() && After.isEmpty(); }
    };
    // One container's insertion position (a mark of its part) and language.
    struct TTarget {
        TDCFile* F = nullptr;
        int32_t* Pos = nullptr;   // registered with F
        int32_t Lang = 0;
    };

    void Run(xmlNodePtr root);
    // The headers and texts of a TEI document or corpus; true when a text was converted.
    bool ConvertTEIDocument(xmlNodePtr root, int32_t depth);
    void ConvertText(xmlNodePtr text);
    // The node's children as a container of their own at pos (a mark of F).
    void ConvertContainer(xmlNodePtr node, TDCFile& F, int32_t& pos);
    void ConvertAtMark(TDCFile& F, int32_t& pos, const std::function<void(TTarget&)>& convert);
    void ConvertTEINode(xmlNodePtr node, TTarget& T);
    void ConvertTEIChildren(xmlNodePtr node, TTarget& T);
    void ConvertElement(xmlNodePtr node, const QString& name, TTarget& T);
    void ConvertTextNode(xmlNodePtr node, TTarget& T);
    void InsertTEIMarkup(TTarget& T, const QByteArray& markup);
    void InsertVisibleText(TTarget& T, const QByteArray& markup, xmlNodePtr text = nullptr);
    static bool SaysOnlyAKeyword(xmlNodePtr text, const QStringList& keywords);

    void FontSpan(xmlNodePtr node, TTarget& T);
    void Paragraph(xmlNodePtr node, TTarget& T);
    void Apparatus(xmlNodePtr node, TTarget& T);
    void ApparatusOutsideMainText(xmlNodePtr node, TTarget& T);
    // Lists of entries (TeiApparatusList.cpp): entries at their anchors,
    // at the lines they name, or notes.
    void ApparatusList(xmlNodePtr node, TTarget& T);
    void ListedEntry(xmlNodePtr app, TTarget& T);
    void StandOffApparatus(xmlNodePtr node, TTarget& T);
    void ListEntryNote(xmlNodePtr app, TTarget& T);
    void WriteListNote(xmlNodePtr app, TAppNotFile& part, int32_t at, int32_t lang,
                       const std::function<void(TTarget&)>& write);
    void LocatedEntry(xmlNodePtr app, TTarget& T);
    void LocatedReadings(xmlNodePtr app, TTarget& N);
    void StandOff(xmlNodePtr standOff);
    void Reading(xmlNodePtr node, TTarget& T);
    void ReadingText(xmlNodePtr node, TTarget& T);
    void FragmentaryWitness(xmlNodePtr node, TTarget& T);
    void WriteWitnessMarks(xmlNodePtr app, TTarget& T);
    void MarkReadingWitnesses(xmlNodePtr reading, int32_t witnessesAt, TTarget& T);
    void TrackWitnessList(TAppFile& part);
    bool NeedsNoteMark(xmlNodePtr note, TTarget& E) const;
    void WriteWitnessListStarts();
    void Note(xmlNodePtr node, TTarget& T);
    void Anchor(xmlNodePtr node, TTarget& T);
    void Reference(xmlNodePtr node, TTarget& T);
    void IndexEntry(xmlNodePtr node, TTarget& T);
    void Mentioned(xmlNodePtr node, TTarget& T);
    bool FieldElement(xmlNodePtr node, TTarget& T);
    bool ObjectElement(xmlNodePtr node, TTarget& T);
    void NoteDirection(xmlNodePtr note, TDCFile& part, int32_t at, bool paras);
    // An entry on entryWord, or free text of the part without it; apart:
    // an entry of its own where the words have one already.
    void ConvertNoteContent(xmlNodePtr node, TAppNotFile& part, int32_t W, std::optional<int32_t> entryWord,
                            bool apart);
    int32_t NoteEntry(TAppNotFile& part, int32_t W, bool CRLF, uint16_t flag, bool apart = false, int32_t W2 = -1);
    int32_t NoteEntryAfter(TAppNotFile& part, int32_t existingTag, int32_t W, bool CRLF, uint16_t flags);

    static bool NamesTheProgramAsMaker(xmlNodePtr notesStmt);
    QByteArray TEIEntryHead() const;
    QByteArray WitnessList(const QString& wit, TDCFile& F, int32_t at);
    // The witnesses of one token as the entry names them: the siglum made
    // for the token's witness or group, else each witness by its number.
    struct TWitnessName {
        QByteArray Markup;
        bool Siglum = false;
    };
    TWitnessName WitnessName(const QString& token, const std::vector<TMs>& witnesses, TDCFile& F, int32_t at) const;
    // Whether the entry names its witnesses by sigla, so that a number of
    // its notes is text; makes the sigla it lacks for that.
    bool NamesWitnessesBySigla(xmlNodePtr app);
    // The 1-based index of the first siglum that stands for the witness
    // alone; -1 when none does.
    int32_t SiglumOfWitness(const TMs& ms) const;
    int32_t NewWitnessSiglum(const TMs& ms) const;  // its 1-based index
    // The file names witnesses and numbers as the program does (its own
    // export, or a list of its witness ids and sigla).
    bool OwnConvention() const { return FOwnExport || FProgramWitnessList; }
    QByteArray WitnessNameSeparator(const TWitnessName& previous, const TWitnessName& next, const TDCFile& F) const;
    QByteArray Keyword(TTarget& T, const QString& keyword);
    void InsertSeparator(TTarget& T);
    int32_t WordAt(const TTarget& T) const;
    bool IsMainText(const TTarget& T) const;
    bool IsApparatus(const TTarget& T) const;

    // Apparatus (TeiApparatus.cpp): true when the element is one of its own.
    bool ApparatusElement(xmlNodePtr node, const QString& name, TTarget& T);
    // The entry state of an "app", kept over the entries inside its lemma.
    struct TEntryState {
        TAppNotFile* AppPart;
        int32_t W1, W2, EntryFlag;
        QString FromRef, ToRef;
        bool LemmaIsReading, EmptyLemma, Appending, BySigla;
        int32_t WitMarks;
        TGlue Glue;
        xmlNodePtr EntryApp;
        std::vector<xmlNodePtr> EntryNotes, EntryReadings;
    };
    TEntryState EntryState() const;
    void RestoreEntryState(const TEntryState& s);
    QString ApparatusMethod(xmlNodePtr app) const;
    static bool HasLemmaWitnesses(xmlNodePtr lemma);
    bool IsAgreeingAbsence(xmlNodePtr reading) const;
    xmlNodePtr CurrentEntryLemma() const;
    bool HasEntryContent(xmlNodePtr app, xmlNodePtr lemma) const;
    int32_t LastWordBefore(const TTarget& T) const;
    void WriteEntry(xmlNodePtr app, xmlNodePtr lemma, TAppFile& part);
    void WriteEntryChildren(xmlNodePtr parent, TTarget& E);
    void WriteEntryNotes(TTarget& E);
    void EntryBlock(xmlNodePtr node, TTarget& T);
    bool EntryHasTextBefore(const TTarget& T) const;
    void InnerReadings(const std::vector<xmlNodePtr>& readings, TTarget& T);
    bool InsertSources(xmlNodePtr reading, TTarget& T, bool blank);
    void ReadingWithItsWitnesses(xmlNodePtr reading, TTarget& T);
    void InsertLemmaSources(xmlNodePtr lemma, TTarget& E);
    void InsertWitnessDetails(xmlNodePtr reading, const QString& id, const QString& token, TTarget& T);
    void InsertReadingWitnesses(xmlNodePtr node, const QString& wit, TTarget& T, int32_t& count,
                                TWitnessName& previous);
    void WitnessedReading(xmlNodePtr node, const QString& wit, bool later, TTarget& T);
    // A reading that holds entries of its own, written for each group of its
    // witnesses that read alike (its "wit" tokens), none when it is written once.
    std::vector<QStringList> InnerEntryWitnessGroups(xmlNodePtr reading, const TTarget& T);
    static xmlNodePtr InnerReadingOf(xmlNodePtr app, const QString& wit);
    static void InnerReadingsOf(xmlNodePtr node, const QString& wit, std::vector<xmlNodePtr>& out);
    bool HasLaterReading(xmlNodePtr node) const;
    // Whether the reading is one of the current entry's, widened with the word its lemma is glued to.
    bool IsWidened(xmlNodePtr reading, const TTarget& T) const;
    // The marks before and after the words of the entry's span, as the
    // source has them (none where the span is not known).
    struct TSpanMarks {
        QString Span, Head, Tail;
        bool IsEmpty() const { return Head.isEmpty() && Tail.isEmpty(); }
    };
    TSpanMarks SpanMarks() const;
    // Takes the marks of the entry's span off the reading written from
    // ReadingStart, or marks the reading as having none of them.
    void DropSpanMarks(int32_t ReadingStart, TTarget& T);
    // Writes a reading that adds words after the whole span as an addition.
    bool AddsAfterSpan(int32_t ReadingStart, const QByteArray& spanMarkup, TTarget& T);

    // Header (TeiHeaderReader.cpp).
    void ReadTEIHeader(xmlNodePtr first);
    void ReadFileDesc(xmlNodePtr first);
    void ReadEncodingDesc(xmlNodePtr first);
    void ReadRenditions(xmlNodePtr first);
    void ReadPartTitles(xmlNodePtr first);
    void KeepSourceTitle();

    // Witnesses (TeiWitnesses.cpp). Every witness list of the file, in the
    // header or the text, is read before the text is converted.
    void ScanWitnessNumbers(xmlNodePtr node);
    void ReadWitnessLists(xmlNodePtr node);
    // The witnesses the next token of Value names: a listed witness or
    // group, a numbered id, else a witness of its own for the name.
    std::vector<TMs> NextWitnesses(QString& Value, QString* Token);
    TMs NewNamedWitness(const QString& id, xmlNodePtr witness);
    void WitnessSiglum(const TMs& ms, const QString& id, xmlNodePtr witness);
    void ReadNamedHead(int32_t siglumIndex, xmlNodePtr element, const QString& fallback);
    static bool HasOwnSiglum(xmlNodePtr witness, const QString& id);
    bool SiglumTextTaken(const QString& text, int32_t siglumIndex) const;
    void ReadListWit(xmlNodePtr listWit, std::vector<TMs>* enclosing);
    void ReadWitness(xmlNodePtr witness, std::vector<TMs>* enclosing);
    void ReadSiglumHead(int32_t siglumIndex, xmlNodePtr element);
    // The index of the siglum with ID S, appended or, for a repeated id, the earlier one.
    int32_t SiglumForId(int32_t S);

    // Entry end points (TeiEndPoints.cpp): the words an anchor that an
    // entry names starts or ends.
    void CollectEntryEndPoints(xmlNodePtr root);
    void EntryEndPoint(xmlNodePtr anchor, const QString& id, TTarget& T);
    // Lines that a "loc" names by the "n" of their line break.
    void LineStart(xmlNodePtr lb, const TTarget& T);
    // The first and last word of the lines a "loc" names, when the text has them.
    std::optional<std::pair<int32_t, int32_t>> LocatedWords(const QString& loc) const;
    void GluedTextBefore(const TTarget& T, TGlue& glue);
    static QString GluedTextAfter(xmlNodePtr app);
    static QString WordAfter(xmlNodePtr app);
    void AddedBeforeNextWord(xmlNodePtr app, const TTarget& T, TGlue& glue);
    void SeparateGluedEntry(xmlNodePtr app, TTarget& T);
    void EntryStartInsideWord(xmlNodePtr app, TTarget& T);
    void SplitWordHere(TTarget& T);
    static bool PartsFromGluedRun(const QString& glued, const QString& lemma, bool before);

    // Placeholders (TeiPlaceholders.cpp).
    void ResolveTEIPlaceholders(TDCFile& F);
    // The word a reference "#id" names as a range's start or end, once its anchor is met.
    std::optional<int32_t> AnchorWord(const QString& reference, bool end) const;

    // Text flow (TeiTextFlow.cpp): character data read as XML mixed
    // content, and the blocks that end their paragraph.
    void ConvertFlowText(xmlNodePtr node, const QString& data, TTarget& T);
    // Character data under xml:space="preserve": every blank as written.
    void ConvertPreservedText(xmlNodePtr node, QString data, TTarget& T);
    // Whether the blank at the node's start (end) stands at the edge of its
    // paragraph or reading, where it separates nothing.
    bool DropsEdgeBlank(xmlNodePtr node, bool before, const TTarget& T) const;
    bool FlowBlock(xmlNodePtr node, const QString& name, TTarget& T);
    // A blank between words tokenised as elements that the file writes
    // without one ("<w>aa</w><w>bb</w>").
    void SeparateWordElements(xmlNodePtr node, TTarget& T);

public:
    // A word element, or an element (an entry, a span) that holds one.
    static bool HoldsWordElement(xmlNodePtr node);
    static bool HasLemmaText(xmlNodePtr app);  // its lemma of parallel segmentation holds text
    static xmlNodePtr ParallelLemma(xmlNodePtr app);
    // Deleted text that a reading or a note shows (TeiApparatus.cpp).
    static bool ShowsDeletedText(xmlNodePtr del);

private:
    void EndOpenParagraph(xmlNodePtr node, TTarget& T);
    // The blank a paragraph end would leave behind its last word.
    void DropTrailingBlank(xmlNodePtr node, TTarget& T);
    // Whether a visible character other than white space stands before the position.
    bool FollowsText(const TTarget& T) const;
    // The last word before the position, blanks and breaks passed; -1 when none.
    int32_t WordBeforeBreaks(const TTarget& T) const;
    bool ParagraphHasText(const TTarget& T) const;

    // Editorial signs (TeiEditorialSigns.cpp): the marks an edition prints
    // for supplied, superfluous and lost text, one branch of a choice.
    bool EditorialSign(xmlNodePtr node, const QString& name, TTarget& T);
    void Choice(xmlNodePtr node, TTarget& T);
    void Bracketed(xmlNodePtr node, TTarget& T, const QString& open, const QString& close);
    void Deleted(xmlNodePtr node, TTarget& T);

    TDatei* Datei = nullptr;
    TDateiFormat* Frm = nullptr;
    QString XMLFileName;
    QHash<QString, int32_t> IdWords;       // anchor xml:id -> main-text word
    QSet<QString> FEntryEndPoints;         // ids that an "app" names in "from" or "to"
    QHash<QString, int32_t> FEndWords;     // such an anchor as a range's end -> the word before it
    QHash<QString, int32_t> FStartWords;   // such an anchor at a word's end -> the word after it
    QHash<QString, int32_t> FLineStarts;   // "n" of a line break -> where its line starts in the main text
    std::vector<xmlNodePtr> FStandOffs;    // read after the texts, whose anchors they name
    int32_t FTextEnd = 0;                  // the main text's insertion position after the texts
    struct TIndexSpan {
        QString Path;
        int32_t Index = 0;
    };
    QHash<QString, TIndexSpan> IndexSpans;  // spanTo -> term path and index number
    QStringList ImportTags;
    QString Method;
    QString FWitPrefix;
    QString FSourceTitle;  // of the file's titleStmt
    bool FOwnExport = false;  // the program wrote the file
    TAppNotFile* AppPart = nullptr;
    int32_t W1 = 0;
    int32_t W2 = -1;
    int32_t EntryFlag = -1;
    QString FromRef;
    QString ToRef;
    bool LemmaIsReading = false;
    bool EmptyLemma = false;
    bool Appending = false;
    bool FEntryBySigla = false;  // the entry names its witnesses by sigla
    int32_t WitMarks = 0;
    bool InSiglumRef = false;
    int32_t FGluedEntryWord = -1;                // the word the last entry's lemma ends in, when no blank follows it
    QString FInnerWitness;                       // the witness whose inner readings a reading is written with
    xmlNodePtr FEntryApp = nullptr;              // the "app" whose entry is being read
    TGlue FGlue;                                 // what its readings are widened with
    std::vector<xmlNodePtr> FEntryNotes;         // its notes, written after its readings
    std::vector<xmlNodePtr> FEntryReadings;      // its readings, those of its groups included
    int32_t FEntryStart = 0;                     // where its text starts in its part
    struct TWitnessMark {
        xmlNodePtr Mark;
        xmlNodePtr Reading;
        xmlNodePtr App;
    };
    std::vector<TWitnessMark> FPendingWitnessMarks;  // met in an entry's readings, written after them
    std::vector<TAppFile*> FWitnessListParts;      // not owned: parts the import made witness lists
    bool FWritingEntryNotes = false;
    bool FWritingWitnessDetail = false;
    QHash<QString, std::vector<TMs>> FWitnessIds;  // xml:id of a listed witness or group -> its witnesses
    QHash<QString, uint32_t> FSiglumIds;          // xml:id of a witness or group -> ID of the siglum made for it
    uint32_t FLastWitnessNr = 0;                 // the highest witness number read or given
    QSet<uint32_t> FNumberedWitnesses;           // listed as the program lists them ("M2"), by number
    bool FProgramWitnessList = false;            // a list names witnesses as the program does ("M2", "sig3")
    QHash<QString, xmlNodePtr> FChangeIds;       // xml:id of a "change" of a listChange -> the change
    TTEIImportReport FReport;
    std::unique_ptr<TTEIEntryHints> EntryHints;  // during Import only
};

// Imports XMLFileName into Datei; false when it could not be interpreted.
bool ImportTEI(const QString& XMLFileName, TDatei& Datei, TTEIImportReport* report = nullptr);
