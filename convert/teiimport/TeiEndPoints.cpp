// The end points of double-end-point entries. The document's entries cover
// whole words; an anchor inside a word (a syllable, one character of a
// script without blanks) gets the invisible word separator at its place, so
// that its entry covers the anchored characters and no more. An anchor
// between words starts its entry with the word after it and ends it with
// the word before, whichever side its blank stands on.
#include "convert/teiimport/TDMTEI.h"

#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace tei_end_points_detail {

constexpr char WordSeparator = 29;  // a word delimiter that shows nothing

// U+200C is read as the separator itself.
bool IsBlank(QChar c)
{
    return c.isSpace() || c == QChar(WordSeparator) || c == QChar(0x200C);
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

// A break inside a word ("break" no) ends no word.
bool EndsWord(xmlNodePtr node)
{
    if (XmlDom::IsElement(node, "lb"))
        return XmlDom::Attribute(node, "break") != u"no";
    return XmlDom::IsElement(node, "p") || XmlDom::IsElement(node, "l") || XmlDom::IsElement(node, "head") ||
           XmlDom::IsElement(node, "ab") || XmlDom::IsElement(node, "div");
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
    // An addition writes no words: the word goes on after it, unless its
    // lemma breaks the line.
    if (XmlDom::IsElement(node, "app") && !TDMTEI::HasLemmaText(node)) {
        xmlNodePtr lemma = TDMTEI::ParallelLemma(node);
        for (xmlNodePtr child = lemma != nullptr ? XmlDom::FirstChild(lemma) : nullptr; child;
             child = XmlDom::NextSibling(child))
            if (AddGluedText(child, words, run))
                return true;
        return false;
    }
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

// Letters of a script written without blanks between its words (Chinese,
// Japanese, Thai ...).
bool WrittenWithoutBlanks(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return true;
    default:
        return false;
    }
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

// Of the whole document: an entry kept apart from the text (a list in the
// back, a stand-off) names anchors of the text too.
void TDMTEI::CollectEntryEndPoints(xmlNodePtr root)
{
    FEntryEndPoints.clear();
    FEndWords.clear();
    FStartWords.clear();
    tei_end_points_detail::CollectEndPoints(root, FEntryEndPoints);
}

// An entry's end point between two letters of a word splits the word
// there: the entry starting at it begins with the next word, the one ending
// at it ends with the word before. One after a word's last letter starts
// with the next word; one after a blank or a break ends with the word
// before it, not with the word that follows.
void TDMTEI::EntryEndPoint(xmlNodePtr anchor, const QString& id, TTarget& T)
{
    using namespace tei_end_points_detail;
    if (!IsMainText(T) || !FEntryEndPoints.contains(id))
        return;
    if (!FollowsText(T)) {
        const int32_t before = WordBeforeBreaks(T);
        if (before >= 0)
            FEndWords.insert(id, before);
        return;
    }
    if (IsBlank(CharAfter(anchor))) {
        FStartWords.insert(id, WordAt(T) + 1);
        return;
    }
    SplitWordHere(T);
    FEndWords.insert(id, WordAt(T) - 1);
}

// The main-text position where the line of a numbered break starts; a later
// break of the same number (the next edition's) takes its place.
void TDMTEI::LineStart(xmlNodePtr lb, const TTarget& T)
{
    const QString n = XmlDom::Attribute(lb, "n").simplified();
    if (!n.isEmpty() && IsMainText(T))
        FLineStarts.insert(n, *T.Pos);
}

// "3", or a range "1-3" (also with a dash): from the first word of the first
// line to the last word of the last, which ends at the next break.
std::optional<std::pair<int32_t, int32_t>> TDMTEI::LocatedWords(const QString& loc) const
{
    const auto isDash = [](QChar c) { return c == u'-' || c == QChar(0x2013); };
    const qsizetype dash = std::find_if(loc.begin(), loc.end(), isDash) - loc.begin();
    const bool range = dash > 0 && dash < loc.size();
    const QString firstLine = (range ? loc.left(dash) : loc).trimmed();
    const QString lastLine = range ? loc.mid(dash + 1).trimmed() : firstLine;
    const auto first = FLineStarts.constFind(firstLine);
    const auto last = FLineStarts.constFind(lastLine);
    if (first == FLineStarts.constEnd() || last == FLineStarts.constEnd())
        return std::nullopt;
    TTxtFile& txt = *Frm->TxtFile;
    const int32_t textEnd = txt.PosLast() - 11;
    auto isBreak = [&](int32_t p) {
        const char c = char(txt.GetChar(p));
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    int32_t start = *first;
    while (start < textEnd && isBreak(start))
        ++start;
    const int32_t lineEnd = txt.SearchUntil(*last, textEnd, "\r");
    int32_t end = (lineEnd >= 0 ? lineEnd : textEnd) - 1;
    while (end > *last && isBreak(end))
        --end;
    const int32_t W1 = txt.Pos2Wort(start);
    return std::make_pair(W1, std::max(W1, txt.Pos2Wort(end)));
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

// The word after the entry and the blanks that follow it.
QString TDMTEI::WordAfter(xmlNodePtr app)
{
    using namespace tei_end_points_detail;
    const bool words = HoldsWordElement(app);
    QString run;
    for (xmlNodePtr at = app; at != nullptr && !EndsWord(at); at = XmlDom::Parent(at))
        for (xmlNodePtr next = XmlDom::NextSibling(at); next; next = XmlDom::NextSibling(next)) {
            if (run.isEmpty() && XmlDom::NodeType(next) == XmlDom::TextNode) {
                const QString data = XmlDom::CharacterData(next);
                const auto start = std::find_if_not(data.cbegin(), data.cend(), IsBlank);
                const auto blank = std::find_if(start, data.cend(), IsBlank);
                run += QStringView(start, blank);
                if (blank != data.cend())
                    return run;
            } else if (AddGluedText(next, words, run)) {
                return run;
            }
        }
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

// In a script written without blanks a run of letters is no word: a lemma
// glued to such letters is a word of its own, parted from them by the
// invisible separator, rather than the whole run being its lemma. Glued is
// the run before (or after) the lemma.
bool TDMTEI::PartsFromGluedRun(const QString& glued, const QString& lemma, bool before)
{
    using namespace tei_end_points_detail;
    const QString lemmaText = lemma.trimmed();
    if (glued.isEmpty() || lemmaText.isEmpty())
        return false;
    const QList<uint> outside = (before ? glued.right(2) : glued.left(2)).toUcs4();
    const QList<uint> inside = (before ? lemmaText.left(2) : lemmaText.right(2)).toUcs4();
    return !outside.isEmpty() && !inside.isEmpty() &&
           WrittenWithoutBlanks(before ? outside.back() : outside.front()) &&
           WrittenWithoutBlanks(before ? inside.front() : inside.back());
}

// An entry without "from" begins where its app stands: inside a word the
// word is split there, as at an anchor, so that the entry covers only the
// characters after it.
void TDMTEI::EntryStartInsideWord(xmlNodePtr app, TTarget& T)
{
    using namespace tei_end_points_detail;
    if (!IsMainText(T) || !FollowsText(T) || IsBlank(CharAfter(app)))
        return;
    SplitWordHere(T);
}

// Two entries in one word, side by side or with letters but no blank
// between (words of a script that writes none, a source that lost its
// blanks, letters inside a name or an emphasis): each covers its own
// letters, parted by the invisible word separator as an end point inside a
// word is, so that no witness has two readings for one place. The letters
// between stay with the first entry.
void TDMTEI::SeparateGluedEntry(xmlNodePtr app, TTarget& T)
{
    using namespace tei_end_points_detail;
    if (FGluedEntryWord < 0 || !HasLemmaText(app) || !FollowsText(T) || IsDelimiterByte(T.F->GetChar(*T.Pos - 1)) ||
        LastWordBefore(T) != FGluedEntryWord)
        return;
    InsertTEIMarkup(T, QByteArray(1, WordSeparator));
}

// Parts the word at the position with the invisible separator, once.
void TDMTEI::SplitWordHere(TTarget& T)
{
    using namespace tei_end_points_detail;
    if (T.F->GetChar(*T.Pos - 1) != uint8_t(WordSeparator))
        InsertTEIMarkup(T, QByteArray(1, WordSeparator));
}
