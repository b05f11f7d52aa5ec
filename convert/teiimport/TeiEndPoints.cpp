// The end points of double-end-point entries that stand inside a word. The
// document's entries cover whole words; an anchor inside a word (a syllable,
// one character of a script without blanks) gets the invisible word
// separator at its place, so that its entry covers the anchored characters
// and no more.
#include "convert/teiimport/TDMTEI.h"

#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

namespace tei_end_points_detail {

constexpr char WordSeparator = 29;  // a word delimiter that shows nothing

// U+200C is read as the separator itself.
bool IsBlank(QChar c)
{
    return c.isSpace() || c == QChar(WordSeparator) || c == QChar(0x200C);
}

// Elements whose content is no main text at the anchor's place.
bool StandsApart(xmlNodePtr node)
{
    return XmlDom::IsElement(node, "app") || XmlDom::IsElement(node, "note") || XmlDom::IsElement(node, "anchor") ||
           XmlDom::IsElement(node, "witDetail") || XmlDom::IsElement(node, "listApp");
}

bool EndsWord(xmlNodePtr node)
{
    return XmlDom::IsElement(node, "p") || XmlDom::IsElement(node, "l") || XmlDom::IsElement(node, "head") ||
           XmlDom::IsElement(node, "ab") || XmlDom::IsElement(node, "lb") || XmlDom::IsElement(node, "div");
}

// The first character of text at or below node; null when none, a blank
// when a block or line break comes first. Found says whether node decided it.
QChar FirstTextChar(xmlNodePtr node, bool& found)
{
    found = false;
    if (XmlDom::NodeType(node) == XmlDom::TextNode) {
        const QString data = XmlDom::CharacterData(node);
        found = !data.isEmpty();
        return found ? data.front() : QChar();
    }
    if (XmlDom::NodeType(node) != XmlDom::ElementNode || StandsApart(node))
        return QChar();
    if (EndsWord(node)) {
        found = true;
        return QChar(u' ');
    }
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child)) {
        const QChar c = FirstTextChar(child, found);
        if (found)
            return c;
    }
    return QChar();
}

// The main-text character that follows the node; a blank at a block's end.
QChar CharAfter(xmlNodePtr node)
{
    for (xmlNodePtr at = node; at != nullptr && !EndsWord(at); at = XmlDom::Parent(at)) {
        for (xmlNodePtr next = XmlDom::NextSibling(at); next; next = XmlDom::NextSibling(next)) {
            bool found = false;
            const QChar c = FirstTextChar(next, found);
            if (found)
                return c;
        }
    }
    return QChar(u' ');
}

void CollectEndPoints(xmlNodePtr node, QSet<QString>& ids)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "app"))
            for (const char* end : {"from", "to"}) {
                const QString value = XmlDom::Attribute(child, end).trimmed();
                if (value.size() > 1 && value.startsWith(u'#'))
                    ids.insert(value.mid(1));
            }
        CollectEndPoints(child, ids);
    }
}

}  // namespace tei_end_points_detail

void TDMTEI::CollectEntryEndPoints(xmlNodePtr text)
{
    FEntryEndPoints.clear();
    FEndWords.clear();
    tei_end_points_detail::CollectEndPoints(text, FEntryEndPoints);
}

// An entry's end point between two letters of a word splits the word
// there: the entry starting at it begins with the next word, the one ending
// at it ends with the word before.
void TDMTEI::EndPointInsideWord(xmlNodePtr anchor, const QString& id, TTarget& T)
{
    using namespace tei_end_points_detail;
    if (!IsMainText(T) || !FEntryEndPoints.contains(id) || !FollowsText(T) || IsBlank(CharAfter(anchor)))
        return;
    if (T.F->GetChar(*T.Pos - 1) != uint8_t(WordSeparator))
        InsertTEIMarkup(T, QByteArray(1, WordSeparator));
    FEndWords.insert(id, WordAt(T) - 1);
}

// An entry without "from" begins where its app stands: inside a word the
// word is split there, as at an anchor, so that the entry covers only the
// characters after it.
void TDMTEI::EntryStartInsideWord(xmlNodePtr app, TTarget& T)
{
    using namespace tei_end_points_detail;
    if (!IsMainText(T) || !FollowsText(T) || IsBlank(CharAfter(app)))
        return;
    if (T.F->GetChar(*T.Pos - 1) != uint8_t(WordSeparator))
        InsertTEIMarkup(T, QByteArray(1, WordSeparator));
}
