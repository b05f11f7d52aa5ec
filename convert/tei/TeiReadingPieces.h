#pragma once

#include "document/text/entries/TVariants.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TAppFile;

// The text in front of one witness block of an entry, split at the entry's
// separators: the block's witnesses read only the last piece; a piece that
// follows the previous block without a separator is a note on that
// reading; each other piece is a reading that names no witness (a
// conjecture). A separator with nothing after it (the ";" of "dd; B")
// belongs to the reading.
struct TTeiReadingPieces {
    struct TRange {
        int32_t Start;
        int32_t End;  // exclusive, after the last character that is no blank
    };
    std::vector<TRange> Notes;
    std::vector<TRange> Unwitnessed;
    int32_t ReadingStart = 0;  // the witnessed reading: ReadingStart..v.T2
};

// Whether the entry separator (without its blanks) stands at p, before End.
// A separator followed by a permitted break ("^!") is text of its reading
// or note: the TEI import writes the file's own separators so.
bool IsEntrySeparatorAt(TAppFile& Part, int32_t p, int32_t End, const QByteArray& Separator);

// Whether A..End-1 of an entry holds no text (blanks and markup only).
bool IsBlankEntryText(TAppFile& Part, int32_t A, int32_t End);

// From: after the previous block, or after the entry's head; AfterBlock
// tells which. Separator: the entry separator without its blanks. The
// reading keeps its own marks at its start (", et leur", "...quo").
TTeiReadingPieces SplitReadingText(TAppFile& Part, int32_t From, const TVariant& v, bool AfterBlock,
                                   const QByteArray& Separator);

// The names that end a reading of no witness as the sources it comes from
// ("fictos {V\Smith\V}", names joined by ", "): siglum areas that name no
// siglum of the table. An empty one, or one that holds a digit alone (a
// number of the reading's own text), is none.
struct TTeiReadingSources {
    std::vector<QString> Names;
    int32_t Start = 0;  // the end of the reading's text, before its blanks
};
TTeiReadingSources TrailingSources(TAppFile& Part, int32_t A, int32_t End);

// Source names that stand alone between a witness block and the next
// separator ("multo 2 {V\Smith\V}; ..."): the sources of that block's
// reading. Range: the names without the blanks around them. No names when
// anything else stands there too (a note).
struct TTeiSourcesAfterBlock {
    std::vector<QString> Names;
    TTeiReadingPieces::TRange Range{0, 0};
};
TTeiSourcesAfterBlock SourcesAfterBlock(TAppFile& Part, int32_t From, int32_t End, const QByteArray& Separator);

// Who made the lemma, where the entry's own bracket is off and the entry
// opens with names and the bracket ("{V\Smith\V}] elata ..."): names
// as source areas, references written out ("BL 9.17") among them.
// End: past the bracket and its blanks, where the readings start; -1 when
// the entry opens otherwise.
struct TTeiLemmaSources {
    std::vector<QString> Names;
    int32_t End = -1;
};
TTeiLemmaSources LemmaSources(TAppFile& Part, int32_t From, int32_t End);

// A reading that holds an entry of its own in parentheses, as the import
// writes one: "xx yy (zz C) ww" before the outer block. Positions are
// ranges of the part, ends exclusive.
struct TTeiNestedReading {
    bool Found = false;
    int32_t Start = 0;          // the outer reading
    int32_t PrefixEnd = 0;      // before the blanks ahead of "("
    int32_t LastWordStart = 0;  // the word the inner readings stand for
    int32_t InnerStart = 0;
    int32_t InnerEnd = 0;
    int32_t SuffixStart = 0;    // after ")"
    int32_t SuffixEnd = 0;
};

// Whether Inner's block stands inside a parenthesis that opens in the text
// after From and closes before Outer's block.
TTeiNestedReading FindNestedReading(TAppFile& Part, int32_t From, const TVariant& Inner, const TVariant& Outer);
