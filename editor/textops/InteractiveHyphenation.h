#pragma once

#include <QByteArray>

struct TTextStatus;
class TDChild;

// The document window's side of the hyphenation dialog: finding the next
// word to hyphenate by hand and putting the hyphen in.
namespace InteractiveHyphenation {

// Lays out lines from St's position when St.MaxUmbruch is negative (the
// dialog starts; the caret goes there), else from the caret, up to the
// next line that pushed a word to the next line leaving more room than
// the hyphenation zone, or that could not break at all. The caret goes to
// the last hyphen the hyphenation service allows in that word (its end
// when none); false at the text's end. St is left at that next line.
bool Next(TDChild& W, TTextStatus& St);

// Inserts the hyphen text at the caret as one undo step.
void Perform(TDChild& W, const QByteArray& HyS);

}  // namespace InteractiveHyphenation
