#pragma once

#include <QByteArray>
#include <cstdint>

class TDCFile;

// Turning a paragraph of a part right to left, for the roads that decide a
// paragraph's direction by the program's rule (core/tables/WritingDirection)
// after its text is in: the paragraph font's right-to-left attribute on, and
// an alignment to the left side mirrored, so that short last lines end at
// the right as the right-to-left paragraphs of the other roads do.

// The paragraph format area ("{P\...\P}") that turns a paragraph in the
// part's default format right to left; it stands before the paragraph's
// CR LF.
QByteArray RightToLeftParagraphArea(TDCFile& F);

// Turns the paragraph holding position A right to left, keeping what its
// format sets; a paragraph already right to left stays as it is.
void MakeParagraphRightToLeft(TDCFile& F, int32_t A);
