#pragma once

#include "reference/index/build/TIndexRecord.h"
#include "reference/index/build/TIndexReferenceFormat.h"

#include <QString>
#include <cstdint>
#include <vector>

class TIndexBuildFields;
class TIndexOutput;

// The second pass's writer of entries: it groups the records of one entry
// under one heading, lays out sub-entries (levels split at ":"), prints
// cross-references (the text after ";") instead of page references, joins
// pages into ranges, adds statistics, and in KWIC mode writes one context
// line per record. A reference is kept pending until it is known that no
// range grows from it; Finish writes what is pending.
class TIndexEntryWriter {
public:
    // Depth: the largest number of ":" levels of any entry (D).
    TIndexEntryWriter(TIndexBuildFields& Ind, TIndexOutput& Out, int32_t Depth);

    // Statistics divide by the records of the whole index; 0: none.
    void SetTotal(int64_t Total) { FTotal = Total; }
    // A letter heading before the next entry.
    void Heading(const QString& Letter);
    // One record; SameText: the records from this one on with the same
    // text (for statistics).
    void Write(const TIndexRecord& R, int64_t SameText);
    // Closes the open range and writes the pending reference.
    void Finish();

    const TIndexReferenceFormat& Format() const { return FFormat; }

private:
    struct TLevel {
        QString Text;
        int32_t A1 = -1;  // in the record's part; -1 unknown
        int32_t A2 = -1;
    };
    struct TEntry {
        std::vector<TLevel> Levels;  // Depth + 1
        TLevel X;                    // the cross-reference
        bool HasX = false;
        int32_t Filled = 0;          // levels the text gave
    };

    TEntry Split(const TIndexRecord& R) const;
    int32_t NarrowAt(const TIndexRecord& R, const TLevel& L, QChar Sep, TLevel& Before, TLevel& After) const;
    void Reference(const TIndexRecord& R, QString& Ref, int32_t& Line) const;
    QString Cited(const QString& Ref, int32_t Line, int32_t U, bool ToApp) const;
    void WriteRangeEnd(const TIndexRecord& R, const QString& Ref, int32_t Line);
    void WriteOccurrence(const TIndexRecord& R, TEntry& E, const QString& Ref, int32_t Line, int64_t SameText);
    int32_t EqualLevels(const TEntry& E) const;
    int32_t SkippedColumns(const QString& Now, const QString& Before) const;
    void WriteHeadingLines(const TIndexRecord& R, const TEntry& E, int32_t m, int32_t Skip);
    void WriteLevel(const TIndexRecord& R, const TLevel& L, int32_t SkipColumns);
    void WriteStatistics(int64_t SameText);
    void MakePending(const TIndexRecord& R, const QString& Ref, int32_t Line, bool ToApp);
    void CloseRange(const TIndexRecord* RangeEnd);
    void WritePending();
    void EndParagraph();
    void Put(const QString& S);
    void Remember(const TIndexRecord& R, const TEntry& E, const QString& Ref, int32_t Line);
    // KWIC.
    void WriteKwic(const TIndexRecord& R, const QString& Ref, int32_t Line);
    bool ToApparatus(const TIndexRecord& R) const;

    TIndexBuildFields& Ind;  // not owned
    TIndexOutput& Out;       // not owned
    TIndexReferenceFormat FFormat;
    int32_t FDepth = 0;
    bool FIntoPart = false;  // writing into a document part (an index field)
    int64_t FTotal = 0;

    bool FHasPrevious = false;
    TEntry FPrevious;
    QString FPrevWord;
    QString FPending;
    bool FHasPrevRef = false;
    QString FPrevRef;
    int32_t FPrevLine = -1;
    int32_t FPrevPage = -1;  // -1 none
    bool FRangeOpen = false;
    QString FRangeStart;
    int32_t FRangeGrowth = 0;
    TIndexReferenceValues FValues;
    int32_t FPendingU = -1;
    bool FParagraphOpen = false;
};
