#pragma once

#include <QByteArray>
#include <cstdint>

class TAppNotFile;
class TTeil;
class TTeilFile;

// Routines on the page text of a part. A page text is its content framed
// as 01 content CR LF 01 01 01: content starts at position 1 and the
// closing framing takes the last five bytes. "End - 6" (the last content
// byte, or the opening 01) is where appended text goes in after.
namespace TeilPageText {

// The position after which text is appended: PosLast - 6.
int32_t AppendAfter(const TTeilFile& F);
// Whether the content ends with a paragraph end (CR LF).
bool EndsWithParagraph(TTeilFile& F);
// Whether the page text holds nothing but its framing.
bool IsEmpty(const TTeilFile& F);
void Append(TTeilFile& F, const QByteArray& Text);
// Deletes the content after position N (N itself stays).
void DeleteAfter(TTeilFile& F, int32_t N);
// Inserts Text at P; map entries from P on move by its length, and an
// entry that holds P is split in two around the insertion.
void InsertAt(TTeilFile& F, int32_t P, const QByteArray& Text);

// The part is drawn in a block on the page (footnotes, also with their
// remainder at the section end).
bool IsPrintedOnPage(const TAppNotFile& AN);
// The part goes into the running text at a section or document end.
bool IsEndNotePart(const TAppNotFile& AN);

}  // namespace TeilPageText
