// The end points of double-end-point entries that stand inside a word. The
// document's entries cover whole words; an anchor inside a word (a syllable,
// one character of a script without blanks) gets the invisible word
// separator at its place, so that its entry covers the anchored characters
// and no more.
#include "convert/teiimport/TDMTEI.h"

#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace tei_end_points_detail {

constexpr char WordSeparator = 29;  // a word delimiter that shows nothing

bool IsBlank(QChar c)
{
    return c.isSpace() || c == QChar(WordSeparator);
}

bool IsDelimiterByte(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == uint8_t(WordSeparator);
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

// A lemma glued to the words around it has no more than a few words there.
constexpr qsizetype MaxGluedChars = 4096;

bool IsLineBreak(xmlNodePtr node)
{
    return XmlDom::IsElement(node, "lb") || XmlDom::IsElement(node, "pb") || XmlDom::IsElement(node, "cb");
}

// Adds to run the main text at or below node up to the first blank, as the
// import writes it; true once the run has ended there (a blank, a block or
// a line break, another entry, a word element after one).
bool AddGluedText(xmlNodePtr node, bool words, QString& run)
{
    if (XmlDom::NodeType(node) == XmlDom::TextNode) {
        const QString data = XmlDom::CharacterData(node);
        const auto blank = std::find_if(data.cbegin(), data.cend(), IsBlank);
        run += QStringView(data.cbegin(), blank);
        return blank != data.cend() || run.size() > MaxGluedChars;
    }
    if (XmlDom::NodeType(node) != XmlDom::ElementNode)
        return false;
    if (IsLineBreak(node))
        return XmlDom::IsElement(node, "lb") && XmlDom::Attribute(node, "break") != u"no";
    if (EndsWord(node) || XmlDom::IsElement(node, "app") || XmlDom::IsElement(node, "gap") ||
        (words && TDMTEI::HoldsWordElement(node)))
        return true;
    if (StandsApart(node) || XmlDom::IsElement(node, "del") || XmlDom::IsElement(node, "index"))
        return false;
    if (XmlDom::IsElement(node, "choice")) {
        xmlNodePtr branch = nullptr;
        for (const char* name : {"corr", "reg", "expan"})
            if (branch == nullptr)
                branch = XmlDom::FirstChildElement(node, name);
        branch = branch != nullptr ? branch : XmlDom::FirstChildElement(node);
        return branch != nullptr && AddGluedText(branch, words, run);
    }
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child))
        if (AddGluedText(child, words, run))
            return true;
    return false;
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

// The text that follows the entry with no blank between: the rest of the
// word its lemma ends in.
QString TDMTEI::GluedTextAfter(xmlNodePtr app)
{
    using namespace tei_end_points_detail;
    const bool words = HoldsWordElement(app);
    QString run;
    for (xmlNodePtr at = app; at != nullptr && !EndsWord(at); at = XmlDom::Parent(at))
        for (xmlNodePtr next = XmlDom::NextSibling(at); next; next = XmlDom::NextSibling(next))
            if (AddGluedText(next, words, run))
                return run;
    return run;
}

// The main text from the start of the word at the position up to it: the
// part of a word that an entry's lemma continues.
void TDMTEI::GluedTextBefore(const TTarget& T, TGlue& glue)
{
    using namespace tei_end_points_detail;
    if (!IsMainText(T) || !FollowsText(T))
        return;
    const int32_t last = *T.Pos - 1;
    if (IsDelimiterByte(T.F->GetChar(last)))
        return;
    int32_t start = last;
    while (start > 1 && !IsDelimiterByte(T.F->GetChar(start - 1)) && last - start < MaxGluedChars)
        --start;
    glue.Before = T.F->GetFormatString(start, last);
    glue.BeforeText = T.F->GetPlainWideString(start, last, 0);
}
