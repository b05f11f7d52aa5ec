#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormat;
class TTxtFile;
class TUmbruch;

// One target of the go-to dialog: the text shown and the main-text
// position it leads to.
struct TGotoItem {
    QString Text;
    int32_t Pos = 0;
};

// The targets of the main text, in text order. Texts are plain and
// trimmed; an area whose text is empty is not listed.
namespace GotoItems {

// Each chapter tag, with the chapter identifier's text.
std::vector<TGotoItem> Chapters(TTxtFile& T);
// Each paragraph whose template is a heading: 2 x level - 2 spaces, then
// the paragraph's text; position: the paragraph's start.
std::vector<TGotoItem> Headings(TTxtFile& T);
// Each inner ('I') or outer ('O') margin area with its text; position: the tag.
std::vector<TGotoItem> Margins(TTxtFile& T, char kind);
// Pages 2 to the last of the page-break state: the formatted page number
// with the previous page's end as position.
std::vector<TGotoItem> Pages(TUmbruch& U);

// The item before the first at or after caret (the first when that is
// the first), the last when none lies at or after it; -1 when empty.
int32_t Preselected(const std::vector<TGotoItem>& items, int32_t caret);

// Text cut to maxChars characters, the last three of them "...".
QString Shortened(const QString& text, int32_t maxChars);

}  // namespace GotoItems
