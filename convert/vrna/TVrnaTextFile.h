#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// The records of a VRNA text file: each a text line with its line number
// and the apparatus line after it. Line numbers rise through the file.
class TVrnaTextFile {
public:
    struct TRecord {
        int32_t Number = 0;
        QByteArray Text;       // after the line number, without its line end
        QByteArray Apparatus;  // without tabs and line end
    };
    // What a lookup finds: the line and the one after it; the last line's
    // following line is empty and its next number is its own.
    struct TLine {
        int32_t Number = 0;
        int32_t Next = 0;
        QByteArray Text;
        QByteArray Apparatus;
        QByteArray FollowingText;
    };

    // marker: the line marker of the configuration; digits: digits of a line
    // number. Records whose number is not decimal are skipped.
    TVrnaTextFile(const QByteArray& bytes, const QByteArray& marker, int32_t digits);

    bool Empty() const { return FRecords.empty(); }
    // Half the lines, rounded down; at least 1 for a file with any line.
    int32_t RecordCount() const { return FRecordCount; }
    // The line numbered w, or the first after it; past the end the last.
    TLine Lookup(int32_t w) const;

private:
    std::vector<TRecord> FRecords;
    // The highest number up to each record: the first record numbered w or
    // more is the first where this reaches w, found by halving, as every
    // line is looked up.
    std::vector<int32_t> FHighest;
    int32_t FRecordCount = 0;
};
