#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TDCFile;

// One index entry as the first pass found it and the second pass writes
// it: its sort key, where it stands (page, page line, printed page number,
// chapter and chapter line) and its text. Lines are -1 when there is none;
// UseLineNr is the numbering style lines are cited in, -1 for no line.
struct TIndexRecord {
    int32_t Count = 0;         // running number in the order found; a range end takes its start's
    QByteArray Key;            // sort key, compared byte by byte
    int32_t Page = 0;          // 1 for the first page
    int32_t Line = 0;          // page line
    QString PageNumber;        // as printed; "0" when empty
    int32_t UseLineNr = -1;
    bool SecondEntry = false;  // ends the range begun by its start
    QString Chapter;           // plain chapter text in force
    int32_t ChapterLine = -1;
    QString Word;              // the entry text
    TDCFile* File = nullptr;   // not owned: the part the entry was found in (read from it in KWIC and with formats)
    int32_t A1 = 0;            // first and last position in File
    int32_t A2 = 0;
    bool ToApparatus = false;  // found in an apparatus or notes block
};
