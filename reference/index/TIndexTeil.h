#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TDCFile;
struct TTextFlags;

// The index settings of one part of a document (its main text, an apparatus
// or a notes part). Byte settings hold 0 (off) or 1 (on); a merged record
// (Schnitt) holds 2 where its sources differ. The number lists read
// ".1.3." for the index numbers 1 and 3, empty for none, and "-" where a
// merge met different lists.
class TIndexTeil {
public:
    uint8_t Complete = 0;      // "Full Text"
    uint8_t FromFile = 0;      // words of the lemma file
    uint8_t IsSource = 0;      // entries of an apparatus or notes part
    uint8_t Lemmatize = 0;
    uint8_t RegEx = 0;
    uint8_t InclHidden = 0;
    uint8_t ExemptNotes = 0;
    QByteArray EntriesNr;       // "i:" numbers taken as entries
    QByteArray ExemptFromFull;  // "i:" numbers that exempt the next word
    uint8_t pfText = 1;
    uint8_t pfChapter = 0;
    uint8_t pfInnerMargin = 0;
    uint8_t pfOuterMargin = 0;
    TDCFile* AN = nullptr;     // the part the builder reads when not the part itself; not owned
    uint8_t HasNotes = 0;      // an apparatus or notes record
    int32_t ActPos = 0;        // the builder's read position

    static constexpr uint8_t Various = 2;
    static constexpr char VariousList[] = "-";

    // Every byte setting 2, both lists "-".
    void Undefine();
    // Merges R in: a setting that differs becomes 2, a list that differs "-".
    void Schnitt(const TIndexTeil& R);
    bool HasEntryNr(int32_t n) const;
    bool HasExemptNr(int32_t n) const;
    // Whether a text position with these area flags belongs to the index.
    bool HasFlg(const TTextFlags& Flags) const;
    void BeforeExec();
    // A source: any entry-giving setting on, or entry numbers set.
    bool IsSourceNode() const;

    QByteArray ToString() const;
    void FromString(const QByteArray& S);

    // Every maximal run of ASCII digits becomes "." + the run, closed by a
    // final "." when there was any: "1, 3 and 12" gives ".1.3.12.".
    static QByteArray NumbersToList(const QString& Text);
    // ".1.3." shows as "1 3".
    static QString ListToNumbers(const QByteArray& List);
};
