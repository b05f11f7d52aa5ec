#pragma once

#include "convert/tei/TTEIOutputFile.h"
#include "core/numbers/Geometry.h"
#include "core/witnesses/TBlockMs.h"
#include "witnesses/reconstruction/TVMXML.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TAppFile;
class TAppNotFile;
class TDCFile;
struct TFootnote;
struct TTeiLemmaSources;
class TDatei;
class TProgress;
class TTEIEntryCursor;
class TTEIPartWriter;
struct TVariant;

// The TEI export of one document: a prolog, the header with witnesses,
// sigla, layers and renditions, the main text with its apparatus and notes
// merged in at their words, the facsimile areas the text links to, and the
// optional companion CSS file. Lives for one export; the output file is
// opened by the constructor and removed again when Run does not succeed.
class TDateiToTEI : private TTEIOutputFile, public TVMXML {
public:
    // Raises EFileError when the file cannot be created.
    TDateiToTEI(TDatei& ADatei, uint32_t ADocType, const QString& AFileName);
    ~TDateiToTEI() override;

    // True when the file was written completely and not cancelled. Errors
    // pass on; the file is removed then as well.
    bool Run();

    // A new "ID" + n.
    QByteArray GetUniqueID();
    QByteArray MsToWit(const TMs& Ms) const;
    QByteArray MsToWit(const TBlockMs& Ms) const { return MsToWit(Ms.AsMs()); }
    // The id of FN's surface (made on first request) or of its zone Zone.
    QString AddSurface(const QString& FN, const TPolygonArray* Zone);

    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;

    // Mode bit 4: the text of a reading. B is the last position written.
    void WritePart(TDCFile& F, int32_t A, uint32_t Mode, bool MainPass, int32_t B);
    // "w" + n, "w" + n + "s" with Start, or the id of the footnote mark on word n.
    QByteArray WordId(int32_t n, bool Start) const;
    // The apparatus entries and notes whose first word is W.
    void WriteEntriesAt(int32_t W);
    // Whether WriteEntriesAt(W) would write an entry.
    bool EntriesStartAt(int32_t W) const;
    // Those on words past the text's last, which have no anchor to point to.
    void WriteEntriesAfterText();

    const QString& Filename() const { return FFileName; }
    TXMLFile& XMLFile() { return Fl; }
    // Raw tags ("t" commands, XML notes) that were written as text.
    int32_t RejectedRawTags() const { return FRejectedRawTags; }

    static constexpr uint32_t ReadingMode = 4;

private:
    friend class TTEIPartWriter;

    struct TZone {
        QByteArray ID;
        TPolygonArray Polygons;
    };
    struct TSurface {
        QString FN;
        QByteArray ID;
        std::vector<TZone> Zones;
    };
    // A witness that begins or ends at an entry of a witness-list part.
    struct TWitnessChange {
        TBlockMs Ms;
        int32_t W2 = 0;
        int32_t Kind = 0;  // 1 begins, -1 ends
        TAppFile* Part = nullptr;
    };
    // An XML note's element, closed at the end of its last word.
    struct TXmlSpan {
        QByteArray Name;
        int32_t W2 = 0;
    };

    // The apparatus and notes parts in print order; parts the order misses
    // follow, so that no part is left out.
    std::vector<TAppNotFile*> PartsInPrintOrder() const;

    // Header (TDateiToTEIHeader.cpp).
    void WriteProlog();
    void WriteHeader();
    void WriteEncodingDesc();
    void WriteRenditions();
    void WriteWitnessList();
    void WriteFacsimile();
    void WriteZone(const TZone& zone);
    void WriteCssFile();
    bool WantsCssFile() const;
    QString CssFileName() const;

    // Body (TDateiToTEIBody.cpp).
    void PrepareBody();
    // "fn" + the mark's number, or "fr" + the id of the note it refers to;
    // a second mark of the same id (footnotes and endnotes both numbered
    // from 1) gets "-2", "-3" ...
    QByteArray UniqueMarkId(const TFootnote& fr, std::set<QByteArray>& given) const;
    void WriteInitialWitnesses();
    void AddRef(int32_t W, uint8_t Flag);
    // The reference flags of W; smaller words are dropped.
    uint8_t TakeRefFlags(int32_t W);
    void WriteEntry(TAppNotFile& Part, int32_t Tag, std::vector<TWitnessChange>& Changes);
    void WriteApp(TAppFile& Part, int32_t Tag, int32_t W1, int32_t W2, uint16_t Flag);
    // The witnesses of the reading's block; false for a witness list's marks.
    // Marked: the block opens or closes its witnesses; v's text then ends
    // before the bracket of an opening mark.
    void ReadingWitnesses(TAppFile& Part, TVariant& v, std::vector<TBlockMs>& Mss, bool& Marked);
    // Past the "]" of a closing mark that follows A over blanks; A when none does.
    int32_t PastClosingMark(TAppFile& Part, int32_t A, int32_t End) const;
    QByteArray WitAttribute(const std::vector<TBlockMs>& Mss) const;
    // "source" pointing to each name; nothing without names.
    QByteArray SourceAttribute(const std::vector<QString>& Names) const;
    void WriteReading(TAppFile& Part, int32_t Tag, int32_t W1, const TVariant& v, const std::vector<TBlockMs>& Mss,
                      bool NotPositive, const std::vector<QString>& Sources);
    // The lemma's witnesses and who made it.
    void WriteLemma(int32_t W1, int32_t W2, const std::vector<TBlockMs>& Mss, const TTeiLemmaSources& Sources);
    void WriteEntryRest(TAppFile& Part, int32_t Tag, int32_t W1, int32_t A, int32_t End, bool NoWitnesses);
    void WriteEntryPiece(TAppFile& Part, int32_t Tag, int32_t W1, int32_t A, int32_t End, bool Reading);
    // False when Inner's block is no entry inside Outer's reading.
    bool WriteNestedReadings(TAppFile& Part, int32_t From, const TVariant& Inner, const TVariant& Outer,
                             const std::vector<TBlockMs>& InnerMss);
    // After the entry's last visible character: before the next entry or the part's end.
    int32_t EntryTextEnd(TAppNotFile& Part, int32_t Tag) const;
    bool IsBlankText(TAppFile& Part, int32_t A, int32_t End) const;
    void CollectWitnessChanges(TAppFile& Part, int32_t Tag, int32_t W2, std::vector<TWitnessChange>& Changes);
    void WriteWitnessChanges(std::vector<TWitnessChange>& Changes);
    void WriteNote(TAppNotFile& Part, int32_t Tag, int32_t W1, int32_t W2, uint16_t Flag);
    void OpenXmlNote(TAppNotFile& Part, int32_t Tag, int32_t W2);
    void CloseXmlSpans(int32_t W);
    bool WritesApp(TAppNotFile& Part) const;
    // A raw start, end or empty tag, checked; text when it is no well-formed tag.
    void WriteRawTag(const QByteArray& Text, uint8_t State);
    bool AskAbort();

    QString FFileName;
    uint32_t DocType = 0;
    int32_t nUniqueID = 0;
    std::map<int32_t, uint8_t> Ref;          // word -> 1 a reference starts, 2 one ends
    std::unique_ptr<TProgress> PD;
    std::vector<std::unique_ptr<TTEIEntryCursor>> Cursors;  // print order
    std::map<QByteArray, QByteArray> IndexSpanIDs;
    std::map<int32_t, QByteArray> FootnoteIDs;  // word -> the xml:id of its mark
    std::map<int32_t, int32_t> FootnoteMarks;  // word -> the "{" of its mark
    std::vector<TSurface> Surfaces;
    std::vector<TXmlSpan> XmlSpans;
    std::vector<QByteArray> RawOpen;         // elements raw tags opened, innermost last
    int32_t FRejectedRawTags = 0;
    bool Cancelled = false;
    bool AfterText = false;  // the entries written name no end anchor
    int32_t GaugeEnd = 1;
};

// Exports D as TEI into FN; false (after a message) when it failed or was
// cancelled. Opens nothing, so that batch exports can run without windows.
bool ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType);
