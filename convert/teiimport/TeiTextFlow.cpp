// The text between the elements of an import: character data read as XML
// mixed content, and the blocks that end the paragraph they stand in.
#include "convert/teiimport/TDMTEI.h"

#include "convert/xml/ImportedText.h"
#include "core/markup/MarkupConversion.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"

#include <QSet>

#include <algorithm>
#include <initializer_list>

namespace tei_text_flow_detail {

bool IsTextFlowSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsTextFlowSpaceOnly(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), IsTextFlowSpace);
}

bool IsTextFlowNamed(xmlNodePtr element, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return XmlDom::IsElement(element, name); });
}

// Elements whose content is other elements: white space between their
// children is the file's layout, never a blank of the text.
bool IsTextFlowElementOnly(xmlNodePtr element)
{
    return IsTextFlowNamed(element, {"TEI", "text", "front", "body", "back", "group", "div", "lg", "sp", "app",
                                     "rdgGrp", "listApp", "choice", "subst", "listWit"});
}

// Element-only containers that hold a sequence of the text, not the
// alternatives of an entry or a choice: besides blocks they may hold
// entries, quotations or words side by side, which white space separates.
bool IsTextFlowSequence(xmlNodePtr element)
{
    return IsTextFlowNamed(element, {"TEI", "text", "front", "body", "back", "group", "div", "lg", "sp"});
}

// Elements that stand apart from the running text around them: white
// space beside them is the file's layout.
bool IsTextFlowBlockElement(xmlNodePtr element)
{
    return IsTextFlowNamed(element, {"teiHeader", "text", "front", "body", "back", "group", "div", "p", "l", "lg",
                                     "head", "ab", "sp", "speaker", "trailer", "list", "item", "table", "figure",
                                     "listApp", "listWit", "listBibl", "bibl", "opener", "closer", "argument",
                                     "epigraph", "byline", "dateline", "docTitle", "titlePage", "stage", "castList"});
}

xmlNodePtr TextFlowSiblingElement(xmlNodePtr node, bool before)
{
    for (xmlNodePtr s = before ? XmlDom::PreviousSibling(node) : XmlDom::NextSibling(node); s != nullptr;
         s = before ? XmlDom::PreviousSibling(s) : XmlDom::NextSibling(s))
        if (XmlDom::NodeType(s) == XmlDom::ElementNode)
            return s;
    return nullptr;
}

// White space in an element-only container is layout, but between two
// entries (or quotations) of a division without paragraphs it parts
// their words.
bool IsTextFlowLayout(xmlNodePtr node)
{
    xmlNodePtr parent = XmlDom::Parent(node);
    if (!IsTextFlowElementOnly(parent))
        return false;
    if (!IsTextFlowSequence(parent))
        return true;
    xmlNodePtr before = TextFlowSiblingElement(node, true);
    xmlNodePtr after = TextFlowSiblingElement(node, false);
    return before == nullptr || after == nullptr || IsTextFlowBlockElement(before) || IsTextFlowBlockElement(after);
}

// Elements at whose edges a run of text starts or ends: a blank there
// stands next to nothing.
bool IsTextFlowEdge(xmlNodePtr element)
{
    return IsTextFlowElementOnly(element) ||
           IsTextFlowNamed(element, {"p", "l", "head", "ab", "speaker", "trailer", "lem", "rdg", "note",
                                     "witDetail", "item", "label", "cell"});
}

// The blocks that end the paragraph they stand in, before and after them.
bool IsTextFlowBlock(const QString& name)
{
    static const QSet<QString> blocks{u"ab"_qs,      u"div"_qs,    u"sp"_qs,      u"speaker"_qs, u"lg"_qs,
                                      u"trailer"_qs, u"list"_qs,   u"item"_qs,    u"opener"_qs,  u"closer"_qs,
                                      u"byline"_qs,  u"dateline"_qs, u"argument"_qs, u"epigraph"_qs, u"stage"_qs};
    return blocks.contains(name);
}

// Containers of alternatives: their children are no sequence of words.
bool HoldsAlternatives(xmlNodePtr node)
{
    return IsTextFlowNamed(node, {"app", "rdgGrp", "choice", "subst"});
}

// Elements whose content the import leaves out: the text shows nothing of
// them, so white space beside them may stand at an edge.
bool IsTextFlowSilent(xmlNodePtr element)
{
    return XmlDom::IsElement(element, "del") && !TDMTEI::ShowsDeletedText(element);
}

// The edge element the run of text reaches before (or after) the node with
// nothing shown in between; null when an element or character data other
// than white space stands there first.
xmlNodePtr TextFlowEdgeReached(xmlNodePtr node, bool before)
{
    for (xmlNodePtr level = node; level != nullptr; level = XmlDom::Parent(level)) {
        // The branch a choice reads stands in the text in the choice's
        // place: the other branches show nothing, and the text goes on
        // beside the choice ("Qual<choice><sic>'</sic><corr> </corr></choice>è").
        if (level != node && IsTextFlowEdge(level) && !IsTextFlowNamed(level, {"choice"}))
            return level;
        if (IsTextFlowNamed(XmlDom::Parent(level), {"choice"}))
            continue;
        for (xmlNodePtr s = before ? XmlDom::PreviousSibling(level) : XmlDom::NextSibling(level); s != nullptr;
             s = before ? XmlDom::PreviousSibling(s) : XmlDom::NextSibling(s)) {
            const int type = XmlDom::NodeType(s);
            if (type == XmlDom::ElementNode && !IsTextFlowSilent(s))
                return nullptr;
            if (type == XmlDom::TextNode && !IsTextFlowSpaceOnly(XmlDom::CharacterData(s)))
                return nullptr;
        }
    }
    return nullptr;
}

// A reading that is the main text (the lemma of parallel segmentation)
// keeps the blank at its edge where the text beside its entry brings
// none: "ego<app><lem> dura</lem>...</app>" still reads "ego dura".
bool TextFlowReadingNeedsBlank(xmlNodePtr edge, bool before)
{
    if (!XmlDom::IsElement(edge, "lem") && !XmlDom::IsElement(edge, "rdg"))
        return false;
    xmlNodePtr app = XmlDom::Ancestor(edge, "app");
    xmlNodePtr beside = before ? XmlDom::PreviousSibling(app) : XmlDom::NextSibling(app);
    if (XmlDom::NodeType(beside) != XmlDom::TextNode)
        return false;
    const QString text = XmlDom::CharacterData(beside);
    return !text.isEmpty() && !IsTextFlowSpace(before ? text.back() : text.front());
}

// An element that breaks a word (a line, page or column beginning with
// break="no") takes the white space beside it with it: that is the file's
// layout, no boundary between words.
bool TextFlowJoinsWord(xmlNodePtr node, bool before)
{
    auto step = [before](xmlNodePtr n) { return before ? XmlDom::PreviousSibling(n) : XmlDom::NextSibling(n); };
    xmlNodePtr beside = step(node);
    // A mark without text (a milestone, an anchor) between the word and the
    // break stands inside the word as well.
    while (beside != nullptr && XmlDom::Attribute(beside, "break") != u"no" && !XmlDom::IsElement(beside, "lb") &&
           IsTextFlowSpaceOnly(XmlDom::TextContent(beside)))
        beside = step(beside);
    return XmlDom::NodeType(beside) == XmlDom::ElementNode && XmlDom::Attribute(beside, "break") == u"no";
}

QString TextFlowWithoutSpaceAtJoins(xmlNodePtr node, QString s)
{
    if (TextFlowJoinsWord(node, true))
        s.remove(0, std::find_if_not(s.cbegin(), s.cend(), IsTextFlowSpace) - s.cbegin());
    if (TextFlowJoinsWord(node, false))
        s.chop(std::find_if_not(s.crbegin(), s.crend(), IsTextFlowSpace) - s.crbegin());
    return s;
}

// Where preserved white space is the file's layout: between elements that
// hold only elements, and outside the paragraphs and readings that hold text.
bool IsPreservedLayout(xmlNodePtr node)
{
    xmlNodePtr parent = XmlDom::Parent(node);
    if (parent == nullptr)
        return true;
    if (IsTextFlowElementOnly(parent))
        return IsTextFlowLayout(node);
    for (xmlNodePtr level = parent; level != nullptr; level = XmlDom::Parent(level))
        if (IsTextFlowNamed(level, {"p", "l", "head", "ab", "lem", "rdg"}))
            return false;
    return true;
}

bool IsLineBreakChar(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Whether the white space at the start (end) of s holds a line break.
bool HasLineBreakAtEdge(const QString& s, bool start)
{
    if (start) {
        const auto end = std::find_if_not(s.cbegin(), s.cend(), IsTextFlowSpace);
        return std::any_of(s.cbegin(), end, IsLineBreakChar);
    }
    const auto end = std::find_if_not(s.crbegin(), s.crend(), IsTextFlowSpace);
    return std::any_of(s.crbegin(), end, IsLineBreakChar);
}

// Every run of white space that holds a line break one blank; the others as written.
QString LineBreaksCollapsed(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (auto at = s.cbegin(); at != s.cend();) {
        if (!IsTextFlowSpace(*at)) {
            out += *at++;
            continue;
        }
        const auto end = std::find_if_not(at, s.cend(), IsTextFlowSpace);
        if (std::any_of(at, end, IsLineBreakChar))
            out += u' ';
        else
            out += QStringView(at, end);
        at = end;
    }
    return out;
}

bool IsBesideLineBreak(xmlNodePtr node, bool before)
{
    return XmlDom::IsElement(before ? XmlDom::PreviousSibling(node) : XmlDom::NextSibling(node), "lb");
}

// Every run of white space one blank.
QString TextFlowCollapsed(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (!IsTextFlowSpace(c))
            out += c;
        else if (out.isEmpty() || out.back() != u' ')
            out += u' ';
    }
    return out;
}

// The position of the character before pos, over font spans and commands,
// which show nothing; an area that shows something (a reference, a field,
// a footnote mark) counts as a character, also while the import has not
// yet filled its text. A paragraph end is found at its CR. -1 at the
// part's start and after an entry's head, where the entry's own text starts.
int32_t TextFlowCharBefore(TDCFile& F, int32_t pos)
{
    for (int32_t caret = F.Pos2LeftPos(pos); caret > 1;) {
        const bool closing = caret >= 4 && F.GetChar(caret - 3) == '\\' && F.GetChar(caret - 1) == '}';
        if (!closing)
            return F.GetChar(caret - 1) == '\n' && F.GetChar(caret - 2) == '\r' ? caret - 2 : caret - 1;
        const uint8_t letter = F.GetChar(caret - 2);
        if (letter == 'W')
            return -1;
        if (letter != 'Q')
            return caret - 3;
        const int32_t opening = F.SearchBack(caret - 4, "{Q");
        if (opening < 1)
            return -1;
        caret = F.Pos2LeftPos(opening);
    }
    return -1;
}

}  // namespace tei_text_flow_detail

// XML mixed content: white space between words, also between elements,
// is one blank; at the edges of a paragraph or reading, after a blank and
// in an element that holds only elements it is none.
void TDMTEI::ConvertFlowText(xmlNodePtr node, const QString& data, TTarget& T)
{
    using namespace tei_text_flow_detail;
    if (IsTextFlowSpaceOnly(data) && IsTextFlowLayout(node))
        return;
    QString s = TextFlowCollapsed(TextFlowWithoutSpaceAtJoins(node, data));
    if (s.startsWith(u' ') && (!FollowsText(T) || DropsEdgeBlank(node, true, T)))
        s.remove(0, 1);
    if (s.endsWith(u' ') && DropsEdgeBlank(node, false, T))
        s.chop(1);
    s = ImportedText::SpecialsToCodes(ImportedText::CleanControls(s));
    if (!s.isEmpty())
        InsertVisibleText(T, StrToMarkup(s, false), node);
}

// Blanks and tabs stay as written. A line break of the file, with the
// indentation around it, is white space as in mixed content: one blank
// between words (and entries), none at the edges of a paragraph or reading
// or beside a line-break element. A blank after a blank of the text before
// is left out, as the program's own files were read.
void TDMTEI::ConvertPreservedText(xmlNodePtr node, QString data, TTarget& T)
{
    using namespace tei_text_flow_detail;
    if (IsTextFlowSpaceOnly(data) && IsPreservedLayout(node))
        return;
    data = TextFlowWithoutSpaceAtJoins(node, data);
    const bool breakBefore = HasLineBreakAtEdge(data, true);
    const bool breakAfter = HasLineBreakAtEdge(data, false);
    data = LineBreaksCollapsed(data);
    if (breakBefore && data.startsWith(u' ') &&
        (!FollowsText(T) || DropsEdgeBlank(node, true, T) || IsBesideLineBreak(node, true)))
        data.remove(0, 1);
    if (breakAfter && data.endsWith(u' ') && (DropsEdgeBlank(node, false, T) || IsBesideLineBreak(node, false)))
        data.chop(1);
    QString s = ImportedText::SpecialsToCodes(ImportedText::CleanControls(data));
    const int32_t left = T.F->LeftChar(*T.Pos);
    if (left >= 0 && T.F->GetChar(left) == ' ')
        s.remove(0, std::find_if(s.cbegin(), s.cend(), [](QChar c) { return c != u' '; }) - s.cbegin());
    if (!s.isEmpty())
        InsertVisibleText(T, StrToMarkup(s, false), node);
}

bool TDMTEI::DropsEdgeBlank(xmlNodePtr node, bool before, const TTarget& T) const
{
    using namespace tei_text_flow_detail;
    xmlNodePtr edge = TextFlowEdgeReached(node, before);
    return edge != nullptr && !(IsMainText(T) && TextFlowReadingNeedsBlank(edge, before));
}

bool TDMTEI::HoldsWordElement(xmlNodePtr node)
{
    if (XmlDom::IsElement(node, "w"))
        return true;
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child))
        if (HoldsWordElement(child))
            return true;
    return false;
}

void TDMTEI::SeparateWordElements(xmlNodePtr node, TTarget& T)
{
    using namespace tei_text_flow_detail;
    // Empty elements between two words (a milestone, an anchor) part nothing.
    xmlNodePtr before = XmlDom::PreviousSibling(node);
    while (XmlDom::NodeType(before) == XmlDom::ElementNode && XmlDom::FirstChild(before) == nullptr &&
           !XmlDom::IsElement(before, "w"))
        before = XmlDom::PreviousSibling(before);
    if (XmlDom::NodeType(node) != XmlDom::ElementNode || XmlDom::NodeType(before) != XmlDom::ElementNode ||
        HoldsAlternatives(XmlDom::Parent(node)) || !HoldsWordElement(before) || !HoldsWordElement(node) ||
        !FollowsText(T))
        return;
    InsertTEIMarkup(T, " ");
}

bool TDMTEI::FlowBlock(xmlNodePtr node, const QString& name, TTarget& T)
{
    // Inside an entry a block is part of the entry's one paragraph.
    if (!tei_text_flow_detail::IsTextFlowBlock(name) || (FEntryApp != nullptr && IsApparatus(T)))
        return false;
    EndOpenParagraph(node, T);
    ConvertTEIChildren(node, T);
    EndOpenParagraph(node, T);
    return true;
}

void TDMTEI::EndOpenParagraph(xmlNodePtr node, TTarget& T)
{
    DropTrailingBlank(node, T);
    if (ParagraphHasText(T))
        InsertTEIMarkup(T, "\r\n");
}

// Only a blank right before the position: one behind markup (a font
// span's end) is left where it stands.
void TDMTEI::DropTrailingBlank(xmlNodePtr node, TTarget& T)
{
    if (XmlDom::PreservesSpace(node) || *T.Pos < 2 || T.F->GetChar(*T.Pos - 1) != ' ')
        return;
    T.F->Insert(*T.Pos - 2, *T.Pos, "");
}

bool TDMTEI::FollowsText(const TTarget& T) const
{
    const int32_t left = tei_text_flow_detail::TextFlowCharBefore(*T.F, *T.Pos);
    if (left < 1)
        return false;
    const char c = char(T.F->GetChar(left));
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

int32_t TDMTEI::WordBeforeBreaks(const TTarget& T) const
{
    auto isBreak = [&](int32_t p) {
        const char c = char(T.F->GetChar(p));
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1D';
    };
    int32_t left = tei_text_flow_detail::TextFlowCharBefore(*T.F, *T.Pos);
    while (left >= 1 && isBreak(left))
        left = tei_text_flow_detail::TextFlowCharBefore(*T.F, left);
    return left >= 1 ? Frm->TxtFile->Pos2Wort(left) : -1;
}

// A paragraph end is CR LF; a CR alone breaks a line inside the paragraph.
bool TDMTEI::ParagraphHasText(const TTarget& T) const
{
    const int32_t left = tei_text_flow_detail::TextFlowCharBefore(*T.F, *T.Pos);
    if (left < 1)
        return false;
    return !(T.F->GetChar(left) == '\r' && T.F->GetChar(left + 1) == '\n');
}
