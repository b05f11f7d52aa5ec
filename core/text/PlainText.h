#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The reduction of marked-up text to plain text: the flags choose which
// kinds of areas survive, with or without their content, and what becomes of
// line breaks, word separators (byte 29), caret codes and characters above
// U+00FF. Unless a flag keeps them, areas lose their brackets and keep their
// content; L, N, P, Q and S areas always go whole.

constexpr int32_t mpMarginText = 0x0001;      // I and O keep their content (else they go whole)
constexpr int32_t mpWordCharsOnly = 0x0002;   // characters that are no word characters go
constexpr int32_t mpKeepCodes = 0x0004;       // CR, LF, TAB and caret codes stay; byte 29 too unless mpSeparatorAsSpace
constexpr int32_t mpKeepCodesAndSeparator = 0x0008;  // CR, LF, TAB, caret codes and byte 29 stay
constexpr int32_t mpChapterText = 0x0010;     // C keeps its content (else it goes whole)
constexpr int32_t mpDropEntries = 0x0020;     // W goes whole
constexpr int32_t mpDropSigla = 0x0040;       // V goes whole
constexpr int32_t mpDropWide = 0x0080;        // characters above U+00FF go
constexpr int32_t mpWideAsQuestion = 0x0100;  // characters above U+00FF become "?" (wins over mpDropWide)
constexpr int32_t mpKeepPunctCodes = 0x0200;  // codes of ! " * + - . / _ stay unless exclude lists them
constexpr int32_t mpSeparatorAsSpace = 0x0400;  // byte 29 becomes a space
constexpr int32_t mpKeepSeparator = 0x0800;   // byte 29 stays
constexpr int32_t mpFootnoteMarks = 0x1000;   // footnote marks keep their content (else they go whole)
constexpr int32_t mpKeepFormats = 0x2000;     // F areas stay whole, brackets included
constexpr int32_t mpMarginIfOnly = 0x4000;    // without mpMarginText: margin text stays when the text is
                                              // nothing but brackets and whole I, O, P and S areas
constexpr int32_t mpWordApostrophes = 0x8000;  // with mpWordCharsOnly: an apostrophe (U+2019) between two
                                               // word characters stays, as part of its word ("woman’s")

// In place. An area whose opening has no closing, where the area is to go
// whole, ends the text at its opening; a closing of such an area before any
// opening (the text began inside it) takes everything before it along.
void MarkupToPlainBuf(QByteArray& buf, int32_t flags, const QString& exclude, const QString& include);
QByteArray MarkupToPlain(const QByteArray& s, int32_t flags, const QString& exclude = {},
    const QString& include = {});

// A place between two steps of the reduction: the byte of the text it is
// before and the length of the plain text written up to it. Reducing the
// text from one such place to another, alone, gives exactly what was written
// between them, unless the byte before the second is a lead byte.
struct TPlainStep {
    int32_t Raw;
    int32_t Plain;
};

// MarkupToPlainBuf, with the places between its steps in order, the text's
// end last when the walk reached it. False, and no places, when a closing
// took what came before it along, or when mpMarginIfOnly decides on the
// whole text: then pieces of the text reduce otherwise.
bool MarkupToPlainSteps(QByteArray& buf, int32_t flags, const QString& exclude, const QString& include,
                        std::vector<TPlainStep>& steps);
