// The apparatus of a TEI import: entries from "app" with their lemma,
// readings, witness details, sources and notes, and the fragmentary
// witnesses of a witness-list part.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/EntryFlagWords.h"
#include "convert/teiimport/TeiDirection.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/tables/TLanguageArray.h"
#include "core/text/PlainText.h"
#include "core/text/PunctuationMarks.h"
#include "core/text/SpaceCodes.h"
#include "core/text/WordChars.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/EntryNotes.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/ParagraphDirection.h"
#include "platform/FormattedMessages.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace tei_apparatus_detail {

constexpr int32_t LineNamedString = 5461;  // "l. %s:"

QString PointerName(QString value)
{
    value = value.trimmed();
    if (value.size() > 1 && value.startsWith(u'#'))
        value.remove(0, 1);
    // A pointer escapes what it may not hold ("#BL%209.17").
    return value.contains(u'%') ? QUrl::fromPercentEncoding(value.toUtf8()) : value;
}

bool PointsTo(const QString& pointers, const QString& name)
{
    const QStringList list = pointers.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(list.begin(), list.end(), [&](const QString& p) { return PointerName(p) == name; });
}

// A line or block that only repeats another one ("copyOf").
bool IsCopy(xmlNodePtr node)
{
    return XmlDom::HasAttribute(node, "copyOf") && XmlDom::FirstChild(node) == nullptr;
}

xmlNodePtr ElementWithId(xmlNodePtr node, const QString& id)
{
    for (xmlNodePtr e = XmlDom::FirstChildElement(node); e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::Attribute(e, "xml:id") == id)
            return e;
        if (xmlNodePtr found = ElementWithId(e, id))
            return found;
    }
    return nullptr;
}

bool IsWhiteSpaceText(xmlNodePtr node)
{
    return XmlDom::NodeType(node) == XmlDom::TextNode && XmlDom::CharacterData(node).trimmed().isEmpty();
}

// The readings and witness details of an entry in document order, those of
// its reading groups included.
void CollectEntryChildren(xmlNodePtr parent, const char* name, std::vector<xmlNodePtr>& out)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(parent); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, name))
            out.push_back(child);
        else if (XmlDom::IsElement(child, "rdgGrp"))
            CollectEntryChildren(child, name, out);
    }
}

// The witnesses an entry names in its lemma, readings and groups.
QSet<QString> EntryWitnesses(xmlNodePtr app)
{
    std::vector<xmlNodePtr> readings;
    CollectEntryChildren(app, "lem", readings);
    CollectEntryChildren(app, "rdg", readings);
    QSet<QString> names;
    for (xmlNodePtr r : readings)
        for (const QString& p : XmlDom::Attribute(r, "wit").split(u' ', Qt::SkipEmptyParts))
            names.insert(PointerName(p));
    return names;
}

// An entry that names a witness of the entries right before it on the same
// word (the additions before it, blanks between them passed over, and the
// entry of the word): added there, the witness would read twice at one place.
bool SharesWitnessWithAppsBefore(xmlNodePtr app, bool (*hasLemmaText)(xmlNodePtr))
{
    const QSet<QString> own = EntryWitnesses(app);
    for (xmlNodePtr before = XmlDom::PreviousSibling(app); before; before = XmlDom::PreviousSibling(before)) {
        if (IsWhiteSpaceText(before))
            continue;
        if (!XmlDom::IsElement(before, "app"))
            return false;
        if (own.intersects(EntryWitnesses(before)))
            return true;
        if (hasLemmaText(before))
            return false;
    }
    return false;
}

// A lemma whose first content is a line break that ends a word: its words
// start after the break.
bool OpensWithLineBreak(xmlNodePtr lemma)
{
    for (xmlNodePtr child = XmlDom::FirstChild(lemma); child; child = XmlDom::NextSibling(child)) {
        if (IsWhiteSpaceText(child) || XmlDom::IsElement(child, "milestone") || XmlDom::IsElement(child, "anchor"))
            continue;
        return XmlDom::IsElement(child, "lb") && XmlDom::Attribute(child, "break") != u"no";
    }
    return false;
}

// The entry a note or reading belongs to: its nearest "app".
xmlNodePtr OwningApp(xmlNodePtr node)
{
    return XmlDom::Ancestor(node, "app");
}

bool HasOwnNote(xmlNodePtr app, xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "note") && OwningApp(child) == app)
            return true;
        if (!XmlDom::IsElement(child, "app") && HasOwnNote(app, child))
            return true;
    }
    return false;
}

// A note of the entry (not of an entry inside it) holds a digit.
bool HasNoteWithDigit(xmlNodePtr app, xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "note") && OwningApp(child) == app) {
            const QString text = XmlDom::TextContent(child);
            if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return true;
        } else if (!XmlDom::IsElement(child, "app") && HasNoteWithDigit(app, child)) {
            return true;
        }
    }
    return false;
}

// Text of the reading itself: what "wit", "witDetail" and "note" hold is
// not its text, nor what a "del" holds (the import shows nothing of it); a
// gap is (the witness has a lacuna there, no omission).
bool HasReadingText(xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child)) {
        if (XmlDom::IsElement(child, "del")) {
            continue;
        } else if (XmlDom::NodeType(child) == XmlDom::TextNode) {
            if (!XmlDom::CharacterData(child).trimmed().isEmpty())
                return true;
        } else if (IsCopy(child) || XmlDom::IsElement(child, "gap") || XmlDom::IsElement(child, "g")) {
            return true;
        } else if (XmlDom::NodeType(child) == XmlDom::ElementNode && !XmlDom::IsElement(child, "wit") &&
                   !XmlDom::IsElement(child, "witDetail") && !XmlDom::IsElement(child, "note") &&
                   HasReadingText(child)) {
            return true;
        }
    }
    return false;
}

bool HasDeletedText(xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "del") && !XmlDom::TextContent(child).trimmed().isEmpty())
            return true;
        if (!XmlDom::IsElement(child, "wit") && !XmlDom::IsElement(child, "witDetail") &&
            !XmlDom::IsElement(child, "note") && HasDeletedText(child))
            return true;
    }
    return false;
}

// A reading whose words the witness deleted, all of them: they are its
// reading, shown as deleted, no omission.
bool HoldsOnlyDeletedText(xmlNodePtr reading)
{
    return !HasReadingText(reading) && HasDeletedText(reading);
}

int32_t InheritedLanguage(xmlNodePtr node)
{
    for (xmlNodePtr e = node; e != nullptr; e = XmlDom::Parent(e)) {
        const QString lang = XmlDom::Attribute(e, "xml:lang").trimmed();
        if (!lang.isEmpty())
            return TLanguageArray::FromISO639(lang.toUtf8());
    }
    return 0;
}

// The flag is set while the scope lasts, however it ends.
class TFlagSet {
public:
    explicit TFlagSet(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagSet() { FFlag = false; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

private:
    bool& FFlag;
};

// Where a witness starts or ends, or a lacuna in it: no text of a reading.
bool IsWitnessMark(xmlNodePtr node)
{
    return XmlDom::IsElement(node, "witStart") || XmlDom::IsElement(node, "witEnd") ||
           XmlDom::IsElement(node, "lacunaStart") || XmlDom::IsElement(node, "lacunaEnd");
}

// A mark that opens its witnesses: their text begins, or a lacuna ends.
bool OpensWitness(xmlNodePtr mark)
{
    return XmlDom::IsElement(mark, "witStart") || XmlDom::IsElement(mark, "lacunaEnd");
}

// The witness marks of the text in document order, each with its reading.
void ForEachWitnessMark(xmlNodePtr node, const std::function<void(xmlNodePtr, xmlNodePtr)>& visit)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (IsWitnessMark(child)) {
            if (xmlNodePtr reading = XmlDom::Ancestor(child, "rdg"))
                visit(child, reading);
        } else if (!XmlDom::IsElement(child, "teiHeader")) {
            ForEachWitnessMark(child, visit);
        }
    }
}

// A reading that only marks where its witnesses start or end: it is neither
// a lemma nor an omission.
bool HoldsOnlyWitnessMarks(xmlNodePtr reading)
{
    bool marked = false;
    for (xmlNodePtr child = XmlDom::FirstChild(reading); child; child = XmlDom::NextSibling(child)) {
        if (IsWitnessMark(child))
            marked = true;
        else if (XmlDom::NodeType(child) == XmlDom::ElementNode || !IsWhiteSpaceText(child))
            return false;
    }
    return marked;
}

// The "lem" of an entry, one inside a reading group included: the lemma is
// the edited text wherever it stands.
xmlNodePtr EntryLemma(xmlNodePtr parent)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(parent); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "lem"))
            return child;
        if (XmlDom::IsElement(child, "rdgGrp"))
            if (xmlNodePtr lemma = EntryLemma(child))
                return lemma;
    }
    return nullptr;
}

// The entry's first reading (its lemma included) whose "wit" names the witness.
xmlNodePtr FirstReadingOf(xmlNodePtr entry, const QString& wit)
{
    std::vector<xmlNodePtr> readings;
    if (xmlNodePtr lemma = EntryLemma(entry))
        readings.push_back(lemma);
    CollectEntryChildren(entry, "rdg", readings);
    for (xmlNodePtr r : readings)
        if (PointsTo(XmlDom::Attribute(r, "wit"), wit))
            return r;
    return nullptr;
}

bool IsBlockElement(const QString& name)
{
    return name == u"p" || name == u"l" || name == u"lg" || name == u"ab" || name == u"head" || name == u"div" ||
           name == u"list" || name == u"item";
}

// A lemma has a few words: the search for the end of its span stops here.
constexpr qsizetype MaxSpanChars = 4096;

bool IsEntryOrNote(xmlNodePtr node)
{
    for (const char* name : {"app", "note", "rdg", "lem", "rdgGrp", "witDetail"})
        if (XmlDom::IsElement(node, name))
            return true;
    return false;
}

// Adds the main text in node to text; true once the element with xml:id id
// (none when empty) is reached, or the text grew past the bound (then text
// is cleared).
bool SpanTextUntil(xmlNodePtr node, const QString& id, QString& text)
{
    if (XmlDom::NodeType(node) == XmlDom::TextNode) {
        text += XmlDom::CharacterData(node);
    } else if (XmlDom::NodeType(node) == XmlDom::ElementNode) {
        if (!id.isEmpty() && XmlDom::Attribute(node, "xml:id") == id)
            return true;
        // The main text shows nothing of a deletion.
        if (IsEntryOrNote(node) || XmlDom::IsElement(node, "del"))
            return false;
        for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child))
            if (SpanTextUntil(child, id, text))
                return true;
    }
    if (text.size() <= MaxSpanChars)
        return false;
    text.clear();
    return true;
}

// The main text an "app" without "from" spans: what follows it up to the
// element its "to" names, without what entries and notes hold; empty when
// that element is not near.
QString SpanAfter(xmlNodePtr app, const QString& to)
{
    const QString id = PointerName(to);
    QString text;
    for (xmlNodePtr node = app; node != nullptr; node = XmlDom::Parent(node))
        for (xmlNodePtr next = XmlDom::NextSibling(node); next; next = XmlDom::NextSibling(next))
            if (SpanTextUntil(next, id, text))
                return text;
    return {};
}

// The main text between the elements an "app" names by "from" and "to",
// without what entries and notes hold; empty when it is not near.
QString SpanBetween(xmlNodePtr root, const QString& from, const QString& to)
{
    xmlNodePtr start = ElementWithId(root, PointerName(from));
    return start != nullptr ? SpanAfter(start, to) : QString();
}

// The main text a lemma of parallel segmentation holds, without what the
// entries and notes inside it hold.
QString LemmaText(xmlNodePtr lemma)
{
    QString text;
    for (xmlNodePtr child = lemma != nullptr ? XmlDom::FirstChild(lemma) : nullptr; child; child = XmlDom::NextSibling(child))
        if (SpanTextUntil(child, QString(), text))
            break;
    return text;
}

// Text of a reading that stands in another file: a reading with no text
// of its own that points somewhere.
bool PointsAway(xmlNodePtr reading)
{
    if (HasReadingText(reading))
        return false;
    for (xmlNodePtr e = XmlDom::FirstChildElement(reading); e; e = XmlDom::NextSiblingElement(e))
        if (XmlDom::HasAttribute(e, "target") || PointsAway(e))
            return true;
    return false;
}

// A listed entry whose readings all stand in other files (a collation's
// stand-off apparatus): nothing of it can be shown here.
bool PointsElsewhere(xmlNodePtr app)
{
    xmlNodePtr lemma = EntryLemma(app);
    std::vector<xmlNodePtr> readings;
    std::vector<xmlNodePtr> notes;
    CollectEntryChildren(app, "rdg", readings);
    CollectEntryChildren(app, "note", notes);
    if (!notes.empty() || (lemma != nullptr && HasReadingText(lemma)))
        return false;
    bool pointing = false;
    for (xmlNodePtr r : readings) {
        if (HasReadingText(r))
            return false;
        pointing = pointing || PointsAway(r);
    }
    return pointing;
}

bool NamesItsPlace(xmlNodePtr app)
{
    return XmlDom::HasAttribute(app, "from") || XmlDom::HasAttribute(app, "to") || XmlDom::HasAttribute(app, "loc");
}

// Who a reading or group comes from: pointers ("#Smith #Jones") by their
// names, a reference written out ("BL 9.17") as it stands.
struct TSourceName {
    QString Name;
    bool Pointer;
};

std::vector<TSourceName> SourceNames(xmlNodePtr element)
{
    std::vector<TSourceName> names;
    for (const char* attribute : {"source", "resp"}) {
        const QString value = XmlDom::Attribute(element, attribute).simplified();
        const QStringList tokens = value.split(u' ', Qt::SkipEmptyParts);
        if (std::all_of(tokens.begin(), tokens.end(), [](const QString& t) { return t.startsWith(u'#'); }))
            for (const QString& t : tokens)
                names.push_back({PointerName(t), true});
        else
            names.push_back({value, false});
    }
    return names;
}

QStringList ReadingSources(xmlNodePtr element)
{
    QStringList names;
    for (const TSourceName& n : SourceNames(element))
        names << n.Name;
    return names;
}

// Who a reading comes from stands in a siglum area that names no siglum
// of the table, a pointer's name as a name written out ("autopsy"): it
// shows as a siglum and stays apart from the reading's words, so that no
// output reads it as words of the reading or its numbers as witnesses.
QByteArray SourceNameMarkup(const TSourceName& n)
{
    return "{V\\" + StrToMarkup(n.Name, false) + "\\V}";
}

// Where the lemma's witnesses have no words (the readings add words), a
// reading without text agrees with them: it is no reading of the entry. An
// empty lemma of no witness only holds a place.
bool AgreesWithEmptyLemma(xmlNodePtr reading, xmlNodePtr lemma)
{
    return lemma != nullptr && reading != lemma && XmlDom::IsElement(reading, "rdg") && !HasReadingText(reading) &&
           !HoldsOnlyWitnessMarks(reading) && !HasReadingText(lemma) &&
           !XmlDom::Attribute(lemma, "wit").trimmed().isEmpty();
}

// The entries a reading holds, not those inside them.
void InnerEntries(xmlNodePtr node, std::vector<xmlNodePtr>& out)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "app"))
            out.push_back(child);
        else if (!XmlDom::IsElement(child, "note") && !XmlDom::IsElement(child, "witDetail"))
            InnerEntries(child, out);
    }
}

// An inner entry that each witness of the outer reading can be read
// through: its readings name only witnesses of that reading, and it holds no
// note or detail, which a reading written for each witness would lose.
bool ReadsByWitness(xmlNodePtr app, const QStringList& outer)
{
    for (xmlNodePtr e = XmlDom::FirstChildElement(app); e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "note") || XmlDom::IsElement(e, "witDetail"))
            return false;
        const QStringList wit = XmlDom::Attribute(e, "wit").split(u' ', Qt::SkipEmptyParts);
        if (XmlDom::IsElement(e, "rdg") && wit.isEmpty() && !HoldsOnlyWitnessMarks(e))
            return false;
        if (!std::all_of(wit.begin(), wit.end(), [&](const QString& w) { return outer.contains(PointerName(w)); }))
            return false;
        if (!ReadsByWitness(e, outer))
            return false;
    }
    return true;
}

}  // namespace tei_apparatus_detail

bool TDMTEI::ApparatusElement(xmlNodePtr node, const QString& name, TTarget& T)
{
    if (name == u"app") {
        if (IsMainText(T))
            Apparatus(node, T);
        else
            ApparatusOutsideMainText(node, T);
    } else if (name == u"rdg") {
        Reading(node, T);
    } else if (tei_apparatus_detail::IsWitnessMark(node)) {
        FragmentaryWitness(node, T);
    } else if (name == u"listApp") {
        ApparatusList(node, T);
    } else if (name == u"witDetail" || name == u"witList" || name == u"listWit" || name == u"wit") {
        // written by their reading, or read with the witness lists
    } else if (name == u"note" && FEntryApp != nullptr && !FWritingEntryNotes &&
               tei_apparatus_detail::OwningApp(node) == FEntryApp) {
        FEntryNotes.push_back(node);
    } else if (tei_apparatus_detail::IsBlockElement(name) && FEntryApp != nullptr && IsApparatus(T)) {
        EntryBlock(node, T);
    } else if (tei_apparatus_detail::IsCopy(node) && XmlDom::Ancestor(node, "app") != nullptr) {
        // In the main text the repeated line stands at its own place.
    } else {
        return false;
    }
    return true;
}

// A file without a declaration is read by the form of each "app": with
// "from" or "to" it points at its place, else it stands there. A listed
// one with them points at its place whatever the file declares.
QString TDMTEI::ApparatusMethod(xmlNodePtr node) const
{
    const bool pointing = XmlDom::HasAttribute(node, "from") || XmlDom::HasAttribute(node, "to");
    if (pointing && XmlDom::IsElement(XmlDom::Parent(node), "listApp"))
        return QStringLiteral("double-end-point");
    if (!Method.isEmpty())
        return Method;
    if (pointing)
        return QStringLiteral("double-end-point");
    return QStringLiteral("parallel-segmentation");
}

TDMTEI::TEntryState TDMTEI::EntryState() const
{
    return TEntryState{AppPart,        W1,         W2,        EntryFlag,     FromRef,   ToRef,
                       LemmaIsReading, EmptyLemma, Appending, FEntryBySigla, WitMarks,  FGlue,
                       FEntryApp,      FEntryNotes, FEntryReadings};
}

void TDMTEI::RestoreEntryState(const TEntryState& s)
{
    AppPart = s.AppPart;
    W1 = s.W1;
    W2 = s.W2;
    EntryFlag = s.EntryFlag;
    FromRef = s.FromRef;
    ToRef = s.ToRef;
    LemmaIsReading = s.LemmaIsReading;
    EmptyLemma = s.EmptyLemma;
    Appending = s.Appending;
    FEntryBySigla = s.BySigla;
    WitMarks = s.WitMarks;
    FGlue = s.Glue;
    FEntryApp = s.EntryApp;
    FEntryNotes = s.EntryNotes;
    FEntryReadings = s.EntryReadings;
}

void TDMTEI::InsertSeparator(TTarget& T)
{
    InsertTEIMarkup(T, Frm->AppComm.SeparatorQRX());
}

// The last word before the insertion position; a lemma that ends with a
// paragraph ends at its last word, not at the next paragraph's first.
int32_t TDMTEI::LastWordBefore(const TTarget& T) const
{
    int32_t p = *T.Pos - 1;
    while (p > 1 && (T.F->GetChar(p) == '\n' || T.F->GetChar(p) == '\r'))
        --p;
    return Frm->TxtFile->Pos2Wort(p);
}

// The lemma of a parallel-segmentation entry: its "lem", else its first
// reading that has more than witness marks.
xmlNodePtr TDMTEI::ParallelLemma(xmlNodePtr app)
{
    if (xmlNodePtr lemma = tei_apparatus_detail::EntryLemma(app))
        return lemma;
    std::vector<xmlNodePtr> readings;
    tei_apparatus_detail::CollectEntryChildren(app, "rdg", readings);
    const auto first = std::find_if(readings.begin(), readings.end(),
                                    [](xmlNodePtr r) { return !tei_apparatus_detail::HoldsOnlyWitnessMarks(r); });
    return first != readings.end() ? *first : nullptr;
}

// An entry is made only when it has something to say beyond its lemma.
bool TDMTEI::HasEntryContent(xmlNodePtr app, xmlNodePtr lemma) const
{
    std::vector<xmlNodePtr> readings;
    tei_apparatus_detail::CollectEntryChildren(app, "rdg", readings);
    if (std::any_of(readings.begin(), readings.end(), [&](xmlNodePtr r) {
            return r != lemma && !tei_apparatus_detail::HoldsOnlyWitnessMarks(r) && !IsAgreeingAbsence(r);
        }))
        return true;
    if (lemma != nullptr && HasLemmaWitnesses(lemma))
        return true;
    // Another program's file says in an entry where a witness starts or ends.
    if (!OwnConvention() && std::any_of(readings.begin(), readings.end(), tei_apparatus_detail::HoldsOnlyWitnessMarks))
        return true;
    return tei_apparatus_detail::HasOwnNote(app, app);
}

// A reading of the current entry that agrees with its empty lemma: its
// witnesses join the lemma's. An entry added to another's words names no
// lemma witnesses to join.
bool TDMTEI::IsAgreeingAbsence(xmlNodePtr reading) const
{
    return FEntryApp != nullptr && !Appending &&
           tei_apparatus_detail::AgreesWithEmptyLemma(reading, CurrentEntryLemma());
}

// In parallel segmentation an entry without "lem" has its first reading as
// the lemma; an entry of end points has only its "lem".
xmlNodePtr TDMTEI::CurrentEntryLemma() const
{
    if (ApparatusMethod(FEntryApp) == u"parallel-segmentation")
        return ParallelLemma(FEntryApp);
    return tei_apparatus_detail::EntryLemma(FEntryApp);
}

bool TDMTEI::HasLemmaText(xmlNodePtr app)
{
    xmlNodePtr lemma = ParallelLemma(app);
    return lemma != nullptr && tei_apparatus_detail::HasReadingText(lemma);
}

bool TDMTEI::HasLemmaWitnesses(xmlNodePtr lemma)
{
    return !XmlDom::Attribute(lemma, "wit").trimmed().isEmpty() ||
           !tei_apparatus_detail::ReadingSources(lemma).isEmpty();
}

void TDMTEI::Apparatus(xmlNodePtr node, TTarget& T)
{
    const TEntryState outer = EntryState();
    FEntryApp = node;
    FEntryNotes.clear();
    FEntryReadings.clear();
    W2 = -1;
    FromRef.clear();
    ToRef.clear();
    LemmaIsReading = EmptyLemma = Appending = false;
    FEntryBySigla = NamesWitnessesBySigla(node);
    FGlue = {};
    const QString method = ApparatusMethod(node);
    const QString type = XmlDom::Attribute(node, "type");
    // In parallel segmentation the entry goes to the first apparatus part:
    // a part named by "type" is made only where an entry goes into it.
    AppPart = type.isEmpty() ? nullptr : Frm->AppNotFromNr(type, method == u"double-end-point");
    TAppNotFile* entryPart = nullptr;
    xmlNodePtr lemma = nullptr;
    bool entry = true;
    if (method == u"parallel-segmentation") {
        SeparateGluedEntry(node, T);
        W1 = WordAt(T);
        const bool opensParagraph = IsMainText(T) && !ParagraphHasText(T);
        lemma = ParallelLemma(node);
        // A word the lemma touches before its opening line break is none of
        // its words: the entry starts after the break, its readings unwidened.
        const bool startsAfterBreak = lemma != nullptr && FollowsText(T) && HasLemmaText(node) &&
                                      tei_apparatus_detail::OpensWithLineBreak(lemma);
        TGlue glue;
        if (!startsAfterBreak)
            GluedTextBefore(T, glue);
        const QString lemmaText = tei_apparatus_detail::LemmaText(lemma);
        if (PartsFromGluedRun(glue.BeforeText, lemmaText, true)) {
            SplitWordHere(T);
            W1 = WordAt(T);
            glue = {};
        }
        const int32_t lemmaStart = *T.Pos;
        if (lemma != nullptr) {
            int32_t at = *T.Pos;
            ConvertContainer(lemma, *T.F, at);
        }
        W2 = LastWordBefore(T);
        if (startsAfterBreak)
            W1 = std::min(W2, Frm->TxtFile->Pos2Wort(lemmaStart + 1));
        // An entry glued to this one's end (an addition inside a word too) covers its own letters.
        FGluedEntryWord = FollowsText(T) ? W2 : -1;
        // An empty lemma right after another entry adds to that entry's words.
        const bool addsToEntry = XmlDom::IsElement(XmlDom::PreviousSibling(node), "app") && !HasLemmaText(node);
        if (W2 < W1 || addsToEntry) {
            W1 = W2;
            W2 = -1;
            EmptyLemma = true;
            if (addsToEntry)
                glue = {};
        }
        // An addition that opens a paragraph has no word before it there:
        // it stands before the next word, which each reading holds after it.
        if (opensParagraph && !HasLemmaText(node) && !addsToEntry)
            AddedBeforeNextWord(node, T, glue);
        // A lemma inside a word (a syllable, a mark, a word of a script
        // without blanks) leaves the entry on the whole word: each reading
        // holds the word's other parts too, so no witness seems to lack them.
        if (FollowsText(T) && (!EmptyLemma || !glue.Before.isEmpty()) && !addsToEntry) {
            glue.AfterText = GluedTextAfter(node);
            glue.After = StrToMarkup(glue.AfterText, false);
        }
        if (PartsFromGluedRun(glue.AfterText, lemmaText, false)) {
            SplitWordHere(T);
            glue.After.clear();
            glue.AfterText.clear();
        }
        FGlue = glue;
        entryPart = Frm->AppFile(1);
        LemmaIsReading = XmlDom::IsElement(lemma, "rdg");
        entry = HasEntryContent(node, lemma);
    } else if (method == u"double-end-point") {
        // Another program's entry names no part of ours: the first apparatus.
        entryPart = type.isEmpty() ? Frm->AppFile(1) : AppPart;
        if (dynamic_cast<TAppFile*>(entryPart) != nullptr && !XmlDom::HasAttribute(node, "from"))
            EntryStartInsideWord(node, T);
        FromRef = XmlDom::Attribute(node, "from");
        ToRef = XmlDom::Attribute(node, "to");
        // The entry's place among the part's entries is its first word,
        // wherever the "app" stands.
        W1 = AnchorWord(FromRef, false).value_or(WordAt(T));
        lemma = tei_apparatus_detail::EntryLemma(node);
    }
    const QString rend = XmlDom::Attribute(node, "rend");
    EntryFlag = rend.isEmpty() ? -1 : XmlToEntryFlags(rend, false);
    TAppFile* part = dynamic_cast<TAppFile*>(entryPart);
    if (part == nullptr) {
        // No entry: what the app holds stays in the text, its notes too.
        FEntryApp = nullptr;
        if (method != u"parallel-segmentation")
            ConvertTEIChildren(node, T);
    } else if (entry) {
        WriteEntry(node, lemma, *part);
    }
    RestoreEntryState(outer);
}

void TDMTEI::AddedBeforeNextWord(xmlNodePtr app, const TTarget& T, TGlue& glue)
{
    const QString next = WordAfter(app);
    if (next.isEmpty())
        return;
    W1 = WordAt(T);
    W2 = -1;
    EmptyLemma = false;
    glue = {};
    glue.AfterText = u' ' + next;
    glue.After = StrToMarkup(glue.AfterText, false);
}

void TDMTEI::WriteEntry(xmlNodePtr app, xmlNodePtr lemma, TAppFile& part)
{
    int32_t at = 0;
    if (FromRef.isEmpty() && ToRef.isEmpty()) {
        const uint16_t flags = uint16_t(EntryFlag >= 0 ? EntryFlag : 0);
        at = EntryHints->NewReference(part, W1, W2, true, flags);
        // An addition whose lemma names witnesses, after a word that has an
        // entry, is an entry of its own there: joined to the other, its
        // lemma witnesses would read that entry's readings; so is one that
        // names a witness of the entries before it.
        if (at < 0 && EmptyLemma &&
            ((lemma != nullptr && HasLemmaWitnesses(lemma)) ||
             tei_apparatus_detail::SharesWitnessWithAppsBefore(app, &HasLemmaText)))
            at = EntryHints->FurtherReference(part, W1, flags);
        if (at < 0) {
            at = part.ThisAbsatz(-at);
            Appending = true;
            part.Insert(at - 1, at, Frm->AppComm.SeparatorQRX().constData());
            at += int32_t(Frm->AppComm.SeparatorQRX().size());
        }
    } else {
        const QByteArray head = TEIEntryHead();
        // After the entries on the same first word: they keep the file's order.
        const int32_t sync = EntryHints->SynchronizePos(part, W1 + 1);
        part.Insert(sync - 1, sync, (head + "\r\n").constData());
        at = sync + int32_t(head.size());
    }
    tei_apparatus_detail::CollectEntryChildren(app, "rdg", FEntryReadings);
    std::erase_if(FEntryReadings, tei_apparatus_detail::HoldsOnlyWitnessMarks);
    std::erase_if(FEntryReadings, [&](xmlNodePtr r) { return IsAgreeingAbsence(r); });
    part.SetMark(at);
    TTarget E{&part, &at, 0};
    const int32_t outerStart = FEntryStart;
    FEntryStart = at;
    try {
        // Who made the lemma stands with it, before the bracket; the
        // lemma's witnesses open the entry, as those of a reading that
        // serves as the lemma do.
        if (XmlDom::IsElement(lemma, "lem") && !Appending)
            InsertLemmaSources(lemma, E);
        if (XmlDom::IsElement(lemma, "lem") && !XmlDom::Attribute(lemma, "wit").trimmed().isEmpty()) {
            LemmaIsReading = true;
            Reading(lemma, E);
        }
        WriteEntryChildren(app, E);
        WriteWitnessMarks(app, E);
        WriteEntryNotes(E);
    } catch (...) {
        FEntryStart = outerStart;
        part.ReleaseMark(at);
        throw;
    }
    FEntryStart = outerStart;
    part.ReleaseMark(at);
    // An entry of its own is a paragraph: it takes its direction by the
    // rule of notes; one joined to another keeps that one's.
    if (!Appending && TeiNoteIsRightToLeft(app))
        MakeParagraphRightToLeft(part, at);
}

// The lemma's text stands in the main text already; readings, groups and
// other content are written in order, notes after them.
void TDMTEI::WriteEntryChildren(xmlNodePtr parent, TTarget& E)
{
    for (xmlNodePtr child = XmlDom::FirstChild(parent); child; child = XmlDom::NextSibling(child)) {
        if (tei_apparatus_detail::IsWhiteSpaceText(child) || XmlDom::IsElement(child, "lem"))
            continue;
        if (XmlDom::IsElement(child, "rdgGrp"))
            WriteEntryChildren(child, E);
        else
            ConvertTEINode(child, E);
    }
}

// Notes inside an entry follow its readings, each after a blank. In an
// apparatus part each stands after the note mark, which tells every output
// that it is a note of the entry: no reading's words, witness or source
// (a parenthesis right after a witness would be that witness's detail).
void TDMTEI::WriteEntryNotes(TTarget& E)
{
    FWritingEntryNotes = true;
    try {
        for (xmlNodePtr note : FEntryNotes) {
            if (EntryHasTextBefore(E))
                InsertTEIMarkup(E, " ");
            if (NeedsNoteMark(note, E))
                InsertTEIMarkup(E, EntryNotes::Mark);
            ConvertTEIChildren(note, E);
        }
    } catch (...) {
        FWritingEntryNotes = false;
        throw;
    }
    FWritingEntryNotes = false;
}

// The program's own files write a note of an entry after the witnesses of
// its last reading, where their convention reads a note; elsewhere, and in
// every file of another program, the note mark says it. So it does where
// the convention would read the note's start as the witnesses' (a
// parenthesis as their detail, a number as one more witness).
bool TDMTEI::NeedsNoteMark(xmlNodePtr note, TTarget& E) const
{
    auto* part = dynamic_cast<TAppFile*>(E.F);
    if (part == nullptr)
        return false;
    const QString text = XmlDom::TextContent(note).trimmed();
    if (!OwnConvention() || text.startsWith(u'(') || (!text.isEmpty() && text[0].isDigit()))
        return true;
    int32_t end = *E.Pos;
    while (end > FEntryStart && E.F->GetChar(end - 1) == ' ')
        --end;
    int32_t last = -1, b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    for (int32_t p = FEntryStart; p < end && part->GetMssBlock(p, b1, b2, mss, n) && b1 < end; p = b2 + 1)
        last = b2;
    return last < 0 || last + 1 < end;
}

// A paragraph or verse inside an entry is part of the entry's one
// paragraph: its content follows after a blank. A line that only copies
// another ("copyOf") reads as that line's text.
void TDMTEI::EntryBlock(xmlNodePtr node, TTarget& T)
{
    if (EntryHasTextBefore(T))
        InsertTEIMarkup(T, " ");
    if (!tei_apparatus_detail::IsCopy(node)) {
        ConvertTEIChildren(node, T);
        return;
    }
    const QString id = tei_apparatus_detail::PointerName(XmlDom::Attribute(node, "copyOf"));
    if (xmlNodePtr copied = tei_apparatus_detail::ElementWithId(Dom.DocumentElement(), id))
        InsertVisibleText(T, StrToMarkup(XmlDom::TextContent(copied).simplified(), false));
}

// Something of the entry stands before the position, and it is no blank.
bool TDMTEI::EntryHasTextBefore(const TTarget& T) const
{
    return *T.Pos > FEntryStart && T.F->GetChar(*T.Pos - 1) != ' ';
}

// An entry inside a note has no place of its own: in parallel segmentation
// its lemma is the text of the note and stays; in double end point that
// text stands around the entry already. Its readings cannot be kept: the
// report counts them. Inside an entry's reading the readings stay in the
// outer entry's text, in parentheses after the lemma, unless the reading is
// written for each group of its witnesses: then each inner entry gives the
// group's own reading.
void TDMTEI::ApparatusOutsideMainText(xmlNodePtr node, TTarget& T)
{
    if (!FInnerWitness.isEmpty() && FEntryApp != nullptr && IsApparatus(T)) {
        if (xmlNodePtr reading = InnerReadingOf(node, FInnerWitness))
            ConvertTEIChildren(reading, T);
        return;
    }
    xmlNodePtr lemma = nullptr;
    if (ApparatusMethod(node) != u"double-end-point")
        lemma = ParallelLemma(node);
    if (lemma != nullptr)
        ConvertTEIChildren(lemma, T);
    std::vector<xmlNodePtr> readings;
    tei_apparatus_detail::CollectEntryChildren(node, "rdg", readings);
    std::erase(readings, lemma);
    xmlNodePtr agreed = lemma != nullptr ? lemma : tei_apparatus_detail::EntryLemma(node);
    std::erase_if(readings, [&](xmlNodePtr r) { return tei_apparatus_detail::AgreesWithEmptyLemma(r, agreed); });
    if (FEntryApp != nullptr && IsApparatus(T)) {
        InnerReadings(readings, T);
        return;
    }
    FReport.DroppedReadings += int32_t(readings.size());
}

// A list of entries outside the running text. An entry that names its
// place (anchors by "from" and "to", lines by "loc") is an entry there; the
// others (parallel passages) point at no words of the text: their lemmata
// name passages and never become text, and each entry with something to
// say becomes a note on the word before the list.
void TDMTEI::ApparatusList(xmlNodePtr node, TTarget& T)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "app"))
            ListedEntry(child, T);
        else if (XmlDom::IsElement(child, "listApp"))
            ApparatusList(child, T);
    }
}

void TDMTEI::ListedEntry(xmlNodePtr app, TTarget& T)
{
    if (XmlDom::HasAttribute(app, "from") || XmlDom::HasAttribute(app, "to"))
        ApparatusElement(app, QStringLiteral("app"), T);
    else if (tei_apparatus_detail::PointsElsewhere(app))
        ++FReport.PointingEntries;
    else if (XmlDom::HasAttribute(app, "loc"))
        LocatedEntry(app, T);
    else
        ListEntryNote(app, T);
}

// A stand-off apparatus is read after the texts whose places it names; an
// entry that names none cannot be placed.
void TDMTEI::StandOffApparatus(xmlNodePtr node, TTarget& T)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (!XmlDom::IsElement(child, "app"))
            StandOffApparatus(child, T);
        else if (tei_apparatus_detail::NamesItsPlace(child))
            ListedEntry(child, T);
        else
            ++FReport.StandOffEntries;
    }
}

// An entry at the lines its "loc" names: a note on their words with the
// readings, each followed by its own notes, as an inscription's apparatus
// prints them. Where the text has no such line, a note on the word before
// the list that names the line.
void TDMTEI::LocatedEntry(xmlNodePtr app, TTarget& T)
{
    if (!IsMainText(T)) {
        ListEntryNote(app, T);
        return;
    }
    const QString loc = XmlDom::Attribute(app, "loc").simplified();
    const std::optional<std::pair<int32_t, int32_t>> words = LocatedWords(loc);
    TAppNotFile& part = *Frm->AppNotFromNr('N', 1, true);
    const int32_t at = words ? NoteEntry(part, words->first, true, 0, false, words->second)
                             : NoteEntry(part, LastWordBefore(T), true, 0);
    WriteListNote(app, part, at, T.Lang, [&](TTarget& N) {
        FEntryApp = app;
        if (!words)
            InsertTEIMarkup(N, StrToMarkup(FmtLoadStr(tei_apparatus_detail::LineNamedString, {loc}), false));
        LocatedReadings(app, N);
    });
}

// The note of a listed entry written at "at" of the part; the entry state
// is the outer one again afterwards, however the writing ends. The note
// takes its direction by the rule of notes.
void TDMTEI::WriteListNote(xmlNodePtr app, TAppNotFile& part, int32_t at, int32_t lang,
                           const std::function<void(TTarget&)>& write)
{
    const TEntryState outer = EntryState();
    part.SetMark(at);
    TTarget N{&part, &at, lang};
    const int32_t outerStart = FEntryStart;
    FEntryStart = at;
    try {
        write(N);
    } catch (...) {
        FEntryStart = outerStart;
        part.ReleaseMark(at);
        RestoreEntryState(outer);
        throw;
    }
    FEntryStart = outerStart;
    part.ReleaseMark(at);
    RestoreEntryState(outer);
    NoteDirection(app, part, at, false);
}

// The lemma, when the entry has one, then each reading with its witnesses,
// sources and notes, then the entry's own notes.
void TDMTEI::LocatedReadings(xmlNodePtr app, TTarget& N)
{
    using namespace tei_apparatus_detail;
    xmlNodePtr lemma = EntryLemma(app);
    std::vector<xmlNodePtr> readings;
    CollectEntryChildren(app, "rdg", readings);
    std::erase(readings, lemma);
    std::erase_if(readings, HoldsOnlyWitnessMarks);
    auto gap = [&] {
        if (EntryHasTextBefore(N))
            InsertTEIMarkup(N, " ");
    };
    bool first = true;
    if (lemma != nullptr && HasReadingText(lemma)) {
        gap();
        FEntryNotes.clear();
        ConvertTEIChildren(lemma, N);
        InsertTEIMarkup(N, "]");
        const QByteArray witnesses = WitnessList(XmlDom::Attribute(lemma, "wit"), *N.F, *N.Pos);
        if (!witnesses.isEmpty()) {
            InsertTEIMarkup(N, ' ' + witnesses);
            first = false;
        }
        WriteEntryNotes(N);
    }
    for (xmlNodePtr r : readings) {
        if (!first)
            InsertSeparator(N);
        else
            gap();
        first = false;
        FEntryNotes.clear();
        ReadingWithItsWitnesses(r, N);
        WriteEntryNotes(N);
    }
    FEntryNotes.clear();
    CollectEntryChildren(app, "note", FEntryNotes);
    WriteEntryNotes(N);
}

// The note of a listed entry: its lemma as the note's head, its notes, its
// readings in parentheses. Outside the main text there is no word for it.
void TDMTEI::ListEntryNote(xmlNodePtr app, TTarget& T)
{
    xmlNodePtr lemma = tei_apparatus_detail::EntryLemma(app);
    std::vector<xmlNodePtr> readings;
    std::vector<xmlNodePtr> notes;
    tei_apparatus_detail::CollectEntryChildren(app, "rdg", readings);
    tei_apparatus_detail::CollectEntryChildren(app, "note", notes);
    std::erase(readings, lemma);
    std::erase_if(readings, tei_apparatus_detail::HoldsOnlyWitnessMarks);
    if (notes.empty() && readings.empty())
        return;
    if (!IsMainText(T)) {
        FReport.DroppedNotes += int32_t(notes.size());
        FReport.DroppedReadings += int32_t(readings.size());
        return;
    }
    TAppNotFile& part = *Frm->AppNotFromNr('N', 1, true);
    WriteListNote(app, part, NoteEntry(part, LastWordBefore(T), true, 0), T.Lang, [&](TTarget& N) {
        if (lemma != nullptr && tei_apparatus_detail::HasReadingText(lemma)) {
            ConvertTEIChildren(lemma, N);
            InsertTEIMarkup(N, "]");
        }
        for (xmlNodePtr note : notes) {
            if (EntryHasTextBefore(N))
                InsertTEIMarkup(N, " ");
            ConvertTEIChildren(note, N);
        }
        InnerReadings(readings, N);
    });
}

void TDMTEI::InnerReadings(const std::vector<xmlNodePtr>& readings, TTarget& T)
{
    if (readings.empty())
        return;
    InsertTEIMarkup(T, EntryHasTextBefore(T) ? " (" : "(");
    bool first = true;
    for (xmlNodePtr r : readings) {
        if (!first)
            InsertSeparator(T);
        first = false;
        ReadingWithItsWitnesses(r, T);
    }
    InsertTEIMarkup(T, ")");
}

QByteArray TDMTEI::Keyword(TTarget& T, const QString& keyword)
{
    QByteArray text = Frm->FormatAppComm(keyword);
    T.F->ExpInsString(*T.Pos - 1, -1, text, 0, false);
    return text;
}

QByteArray TDMTEI::WitnessList(const QString& wit, TDCFile& F, int32_t at)
{
    QString value = wit;
    QByteArray list;
    TWitnessName previous;
    while (!value.trimmed().isEmpty()) {
        QString token;
        const std::vector<TMs> witnesses = NextWitnesses(value, &token);
        if (witnesses.empty())
            continue;
        const TWitnessName name = WitnessName(token, witnesses, F, at);
        if (!list.isEmpty())
            list += WitnessNameSeparator(previous, name, F);
        list += name.Markup;
        previous = name;
    }
    return list;
}

// Entries typed in the program name a witness by its siglum area, which
// shows the siglum's text and stands for its witnesses: an imported entry
// does the same wherever the file gave the witness or group a siglum.
TDMTEI::TWitnessName TDMTEI::WitnessName(const QString& token, const std::vector<TMs>& witnesses, TDCFile& F,
                                         int32_t at) const
{
    // The program's own files name a witness by number where its entry did.
    const bool numbered = FOwnExport && witnesses.size() == 1 && witnesses[0].Ms > 0 &&
                          !FWitPrefix.isEmpty() && tei_apparatus_detail::PointerName(token).startsWith(FWitPrefix);
    const auto siglum = FSiglumIds.constFind(tei_apparatus_detail::PointerName(token));
    int32_t index = !numbered && siglum != FSiglumIds.constEnd() ? Frm->SiglumIDToIndex(*siglum) : -1;
    // Another program's file names its witnesses by sigla alone: a witness
    // without one gets a siglum that shows its number.
    if (index < 1 && (FEntryBySigla || !OwnConvention()) && witnesses.size() == 1)
        index = SiglumOfWitness(witnesses[0]);
    if (index < 1 && (FEntryBySigla || !OwnConvention()) && witnesses.size() == 1 && witnesses[0].Ms > 0)
        index = NewWitnessSiglum(witnesses[0]);
    if (index >= 1)
        return {F.Siglum2String(Frm->Sigla[size_t(index - 1)], at, {}, 0, TDCFile::ucNo, -1), true};
    QStringList numbers;
    for (const TMs& ms : witnesses)
        numbers << MsToText(ms);
    return {StrToMarkup(numbers.join(QLatin1String(", ")), false), false};
}

// A number of an entry's text is a witness unless the entry names its
// witnesses by sigla, so an entry whose note holds a digit names them so: a
// witness the file names by its number gets a siglum of its own that shows
// the number. The program's own file writes every entry's witnesses by
// number; such an entry had named them by sigla, which its list gives.
bool TDMTEI::NamesWitnessesBySigla(xmlNodePtr app)
{
    if (!tei_apparatus_detail::HasNoteWithDigit(app, app))
        return false;
    std::vector<xmlNodePtr> readings;
    tei_apparatus_detail::CollectEntryChildren(app, "lem", readings);
    tei_apparatus_detail::CollectEntryChildren(app, "rdg", readings);
    for (xmlNodePtr reading : readings) {
        QString value = XmlDom::Attribute(reading, "wit");
        while (!value.trimmed().isEmpty()) {
            QString token;
            TMs ms;
            ParseWitToken(value, &token, ms);
            const bool numbered = ms.Ms > 0 && (FOwnExport || (FNumberedWitnesses.contains(ms.Ms) &&
                                                               !FWitnessIds.contains(tei_apparatus_detail::PointerName(token))));
            if (numbered && SiglumOfWitness(ms) < 1)
                NewWitnessSiglum(ms);
        }
    }
    return true;
}

int32_t TDMTEI::NewWitnessSiglum(const TMs& ms) const
{
    Frm->NeuesSiglum(Frm->nSigla() + 1);
    Frm->Sigla.back().Txt = MsToText(ms);
    Frm->Sigla.back().Mss = {ms};
    return Frm->nSigla();
}

int32_t TDMTEI::SiglumOfWitness(const TMs& ms) const
{
    for (size_t i = 0; i < Frm->Sigla.size(); ++i) {
        const std::vector<TMs>& mss = Frm->Sigla[i].Mss;
        if (mss.size() == 1 && IsSameWitness(mss[0], ms))
            return int32_t(i + 1);
    }
    return -1;
}

// Sigla stand apart by the part's space between sigla where it has one;
// without one, and next to numbers, by a comma: sigla of several letters
// written together ("atwbrl") cannot be told apart.
QByteArray TDMTEI::WitnessNameSeparator(const TWitnessName& previous, const TWitnessName& next,
                                        const TDCFile& F) const
{
    if (previous.Siglum && next.Siglum && F.SpaceZwischenSigla != 0)
        return SpaceKindToCode(F.SpaceZwischenSigla);
    return ", ";
}

// The entry's reference then ends without its bracket: the names and the
// bracket follow as the entry's first text ("ablata Smith] elata A").
void TDMTEI::InsertLemmaSources(xmlNodePtr lemma, TTarget& E)
{
    const std::vector<tei_apparatus_detail::TSourceName> names = tei_apparatus_detail::SourceNames(lemma);
    if (names.empty())
        return;
    TAppNotFile& part = static_cast<TAppNotFile&>(*E.F);
    const int32_t tag = part.SearchBack(*E.Pos - 1, "{W");
    if (tag < 0)
        return;
    part.ChangeEintragFlag(tag, 0x04, false);
    // A reference written out stands in a source area too, so that its
    // numbers are not read as witness numbers.
    QByteArray markup;
    for (size_t i = 0; i < names.size(); ++i)
        markup += (i > 0 ? ", " : "") + tei_apparatus_detail::SourceNameMarkup({names[i].Name, true});
    InsertTEIMarkup(E, markup + StrToMarkup(part.CharKlammer + u' ', false));
}

// "source" and "resp" name who a reading comes from, after its witnesses;
// a reading group's names follow its last reading.
bool TDMTEI::InsertSources(xmlNodePtr reading, TTarget& T, bool blank)
{
    using namespace tei_apparatus_detail;
    std::vector<TSourceName> names = SourceNames(reading);
    if (XmlDom::IsElement(XmlDom::Parent(reading), "rdgGrp") && XmlDom::NextSiblingElement(reading, "rdg") == nullptr)
        std::ranges::copy(SourceNames(XmlDom::Parent(reading)), std::back_inserter(names));
    if (names.empty())
        return false;
    QByteArray markup = blank ? QByteArray(" ") : QByteArray();
    for (size_t i = 0; i < names.size(); ++i)
        markup += (i > 0 ? ", " : "") + SourceNameMarkup(names[i]);
    InsertTEIMarkup(T, markup);
    return true;
}

// The witness details that belong to this reading and witness: those
// inside the reading, those of the entry that point to the reading, and
// those of the entry that point nowhere, with the witness's first reading.
void TDMTEI::InsertWitnessDetails(xmlNodePtr reading, const QString& id, const QString& token, TTarget& T)
{
    using namespace tei_apparatus_detail;
    std::vector<xmlNodePtr> details;
    xmlNodePtr app = OwningApp(reading);
    xmlNodePtr entry = app != nullptr ? app : XmlDom::Parent(reading);
    CollectEntryChildren(entry, "witDetail", details);
    CollectEntryChildren(reading, "witDetail", details);
    const QString wit = PointerName(token);
    for (xmlNodePtr d : details) {
        if (!PointsTo(XmlDom::Attribute(d, "wit"), wit))
            continue;
        const QString target = XmlDom::Attribute(d, "target");
        const bool belongs = XmlDom::Parent(d) == reading ||
                             (target.trimmed().isEmpty() ? FirstReadingOf(entry, wit) == reading
                                                         : !id.isEmpty() && PointsTo(target, id));
        if (!belongs)
            continue;
        // An empty detail says what it is by its type alone ("pc").
        const bool said = tei_apparatus_detail::HasReadingText(d);
        const QString type = XmlDom::Attribute(d, "type").simplified();
        if (!said && type.isEmpty())
            continue;
        InsertTEIMarkup(T, " (");
        {
            const TFlagSet writing(FWritingWitnessDetail);
            if (said)
                ConvertTEIChildren(d, T);
            else
                InsertTEIMarkup(T, StrToMarkup(type, false));
        }
        InsertTEIMarkup(T, ")");
    }
}

bool TDMTEI::HasLaterReading(xmlNodePtr node) const
{
    const auto it = std::find(FEntryReadings.begin(), FEntryReadings.end(), node);
    if (it != FEntryReadings.end())
        return it + 1 != FEntryReadings.end();
    if (XmlDom::IsElement(node, "lem"))
        return !FEntryReadings.empty();
    return XmlDom::NextSiblingElement(node, "rdg") != nullptr;
}

// A reading is in the language of its paragraph unless it names its own
// (TEI's "xml:lang" holds for all inside the element): spelling and
// hyphenation find it then, as in the main text. The span's marks come off
// the reading inside its language.
void TDMTEI::ReadingText(xmlNodePtr node, TTarget& T)
{
    const int32_t lang = tei_apparatus_detail::InheritedLanguage(node);
    const bool inLanguage = lang != 0 && tei_apparatus_detail::HasReadingText(node);
    if (inLanguage) {
        TSchrift S;
        S.Undefine();
        S.Lang = lang;
        QByteArray letters;
        S.ToString(Frm, nullptr, -1, letters);
        InsertTEIMarkup(T, "{F" + letters + '\\');
    }
    const int32_t readingStart = *T.Pos;
    const bool widened = IsWidened(node, T);
    // The word's other parts are the file's text, its digits too.
    if (widened)
        InsertVisibleText(T, FGlue.Before);
    ConvertTEIChildren(node, T);
    if (widened)
        InsertVisibleText(T, FGlue.After);
    DropSpanMarks(readingStart, T);
    if (inLanguage)
        InsertTEIMarkup(T, "\\F}");
}

bool TDMTEI::IsWidened(xmlNodePtr reading, const TTarget& T) const
{
    return !FGlue.IsEmpty() && FEntryApp != nullptr && IsApparatus(T) && !LemmaIsReading &&
           tei_apparatus_detail::OwningApp(reading) == FEntryApp;
}

// The reading of an inner entry that a witness reads: the one naming it,
// else the entry's lemma.
xmlNodePtr TDMTEI::InnerReadingOf(xmlNodePtr app, const QString& wit)
{
    if (xmlNodePtr reading = tei_apparatus_detail::FirstReadingOf(app, wit))
        return reading;
    return ParallelLemma(app);
}

void TDMTEI::InnerReadingsOf(xmlNodePtr node, const QString& wit, std::vector<xmlNodePtr>& out)
{
    std::vector<xmlNodePtr> apps;
    tei_apparatus_detail::InnerEntries(node, apps);
    for (xmlNodePtr app : apps) {
        xmlNodePtr reading = InnerReadingOf(app, wit);
        out.push_back(reading);
        if (reading != nullptr)
            InnerReadingsOf(reading, wit, out);
    }
}

// A reading of the entry that holds entries of its own is written once for
// each group of its witnesses that read the same inner readings, so that
// each witness reads its own text; none when the reading holds none or an
// inner entry cannot be read so.
std::vector<QStringList> TDMTEI::InnerEntryWitnessGroups(xmlNodePtr reading, const TTarget& T)
{
    using namespace tei_apparatus_detail;
    std::vector<xmlNodePtr> apps;
    if (!XmlDom::IsElement(reading, "rdg") || LemmaIsReading || FEntryApp == nullptr || !IsApparatus(T))
        return {};
    InnerEntries(reading, apps);
    const QStringList tokens = XmlDom::Attribute(reading, "wit").split(u' ', Qt::SkipEmptyParts);
    QStringList outer;
    for (const QString& token : tokens)
        outer << PointerName(token);
    // An inner entry of end points names no text of the reading to choose from.
    if (apps.empty() || tokens.isEmpty() || !std::all_of(apps.begin(), apps.end(), [&](xmlNodePtr app) {
            return ApparatusMethod(app) == u"parallel-segmentation" && ReadsByWitness(app, outer);
        }))
        return {};
    std::vector<QStringList> groups;
    std::vector<QStringList> readAs;
    for (const QString& token : tokens) {
        std::vector<xmlNodePtr> inner;
        InnerReadingsOf(reading, PointerName(token), inner);
        // Witnesses that read the same words read alike, whichever reading names them.
        QStringList words;
        for (xmlNodePtr r : inner)
            words << (r != nullptr && HasReadingText(r) ? XmlDom::TextContent(r).simplified() : QString());
        const auto same = std::find(readAs.begin(), readAs.end(), words);
        if (same != readAs.end()) {
            groups[size_t(same - readAs.begin())] << token;
        } else {
            readAs.push_back(words);
            groups.push_back({token});
        }
    }
    return groups;
}

void TDMTEI::Reading(xmlNodePtr node, TTarget& T)
{
    WitMarks = 0;
    if (tei_apparatus_detail::HoldsOnlyWitnessMarks(node)) {
        // No reading: only where its witnesses start or end.
        ConvertTEIChildren(node, T);
        return;
    }
    if (IsAgreeingAbsence(node))
        return;
    const std::vector<QStringList> groups = InnerEntryWitnessGroups(node, T);
    if (groups.empty())
        WitnessedReading(node, XmlDom::Attribute(node, "wit"), HasLaterReading(node), T);
    try {
        for (size_t i = 0; i < groups.size(); ++i) {
            FInnerWitness = tei_apparatus_detail::PointerName(groups[i].front());
            WitMarks = 0;
            WitnessedReading(node, groups[i].join(u' '), i + 1 < groups.size() || HasLaterReading(node), T);
        }
    } catch (...) {
        FInnerWitness.clear();
        throw;
    }
    FInnerWitness.clear();
    LemmaIsReading = false;
}

// The reading's text, or "om.", with the witnesses wit names; a separator
// follows when a later reading does.
void TDMTEI::WitnessedReading(xmlNodePtr node, const QString& wit, bool later, TTarget& T)
{
    bool written = false;
    const bool preceding = !Frm->AppComm.Preceding.isEmpty();
    // A widened reading is the witness's whole word: no addition, no omission.
    const bool widened = IsWidened(node, T);
    const bool addition = EmptyLemma && !widened;
    if (!LemmaIsReading) {
        if (addition && preceding)
            InsertTEIMarkup(T, Keyword(T, Frm->AppComm.add) + ' ');
        ReadingText(node, T);
        if (addition && !preceding)
            InsertTEIMarkup(T, ' ' + Keyword(T, Frm->AppComm.add));
        written = true;
    }
    const bool empty = !tei_apparatus_detail::HasReadingText(node) &&
                       !tei_apparatus_detail::HoldsOnlyDeletedText(node) && !widened;
    if (!(empty && WitMarks > 0)) {
        if (empty && !EmptyLemma && !LemmaIsReading) {
            InsertTEIMarkup(T, Keyword(T, Frm->AppComm.om));
            // The witness has nothing of the span, its marks included (an
            // omission of our own files keeps them, as it did).
            if (!FOwnExport && !SpanMarks().IsEmpty())
                InsertTEIMarkup(T, NoMarkCode);
            written = true;
        }
        if (written || !Appending) {
            int32_t count = 0;
            TWitnessName previous;
            const int32_t witnessesAt = *T.Pos;
            InsertReadingWitnesses(node, wit, T, count, previous);
            MarkReadingWitnesses(node, witnessesAt, T);
            // Who has no words where the lemma has none reads the lemma.
            if (LemmaIsReading && FEntryApp != nullptr && node == CurrentEntryLemma()) {
                std::vector<xmlNodePtr> readings;
                tei_apparatus_detail::CollectEntryChildren(FEntryApp, "rdg", readings);
                for (xmlNodePtr r : readings)
                    if (IsAgreeingAbsence(r))
                        InsertReadingWitnesses(r, XmlDom::Attribute(r, "wit"), T, count, previous);
            }
            // A reading that serves as the lemma and names no witness has
            // its sources as a lemma's: before the bracket.
            if (count == 0 && LemmaIsReading && !Appending && XmlDom::IsElement(node, "rdg") &&
                !tei_apparatus_detail::SourceNames(node).empty()) {
                InsertLemmaSources(node, T);
                later = false;
            } else if (!XmlDom::IsElement(node, "lem") && InsertSources(node, T, count > 0 || !LemmaIsReading)) {
                ++count;
            }
            written = true;
        }
        if (written && later)
            InsertSeparator(T);
        // Readings make a critical apparatus, whose entries the exports
        // and "Put variant in text" read as readings of witnesses.
        if (FEntryApp != nullptr && IsApparatus(T))
            static_cast<TAppFile*>(T.F)->SetCriticus(1);
    }
}

// The witnesses wit names (the reading's "wit" or a part of it), each with
// its details, after the count of names written before.
void TDMTEI::InsertReadingWitnesses(xmlNodePtr node, const QString& wit, TTarget& T, int32_t& count,
                                    TWitnessName& previous)
{
    QString value = wit;
    const QString id = XmlDom::Attribute(node, "xml:id");
    while (!value.trimmed().isEmpty()) {
        QString token;
        const std::vector<TMs> witnesses = NextWitnesses(value, &token);
        if (witnesses.empty())
            continue;
        const TWitnessName name = WitnessName(token, witnesses, *T.F, *T.Pos);
        const QByteArray before = count > 0       ? WitnessNameSeparator(previous, name, *T.F)
                                  : LemmaIsReading ? QByteArray()
                                                   : QByteArray(" ");
        InsertTEIMarkup(T, before + name.Markup);
        previous = name;
        ++count;
        InsertWitnessDetails(node, id, token, T);
    }
}

// A reading holds the text of the whole span its lemma stands for, the
// marks before and after the lemma's words included ("iura," for "dura,":
// the double end point's span to its "to" anchor, or the lemma of parallel
// segmentation). An entry's reading stands for the words alone, the marks
// staying in the main text: kept, they would come back doubled. A reading
// that has none of them says so.
TDMTEI::TSpanMarks TDMTEI::SpanMarks() const
{
    QString span;
    if (FEntryApp == nullptr)
        return {};
    if (!FromRef.isEmpty())
        span = ToRef.isEmpty() ? QString() : tei_apparatus_detail::SpanBetween(Dom.DocumentElement(), FromRef, ToRef);
    else if (!ToRef.isEmpty())
        span = tei_apparatus_detail::SpanAfter(FEntryApp, ToRef);
    else if (ApparatusMethod(FEntryApp) == u"parallel-segmentation")
        span = FGlue.BeforeText + tei_apparatus_detail::LemmaText(ParallelLemma(FEntryApp)) + FGlue.AfterText;
    span = span.trimmed();
    // The marks as the lemma's bounds tell them from the words' characters
    // (the document's lists, in the order its plain text takes them).
    const QString exclude = Datei->InterpunktMinus();
    const QString include = Datei->InterpunktPlus();
    auto isMark = [&](QChar c) {
        return !c.isSpace() && !c.isSurrogate() && !IsReferenceableCharEx(c.unicode(), exclude, include);
    };
    qsizetype head = 0, tail = 0;
    while (head < span.size() && isMark(span[head]))
        ++head;
    while (tail < span.size() - head && isMark(span[span.size() - 1 - tail]))
        ++tail;
    return {span, span.left(head), span.right(tail)};
}

void TDMTEI::DropSpanMarks(int32_t ReadingStart, TTarget& T)
{
    if (FEntryApp == nullptr || *T.Pos <= ReadingStart)
        return;
    const TSpanMarks marks = SpanMarks();
    const QString exclude = Datei->InterpunktMinus();
    const QString include = Datei->InterpunktPlus();
    const qsizetype head = marks.Head.size(), tail = marks.Tail.size();
    const QByteArray tailMarkup = StrToMarkup(marks.Tail, false);
    const QByteArray headMarkup = StrToMarkup(marks.Head, false);
    const QByteArray reading = T.F->GetAnsiString(ReadingStart, *T.Pos - 1);
    // A reading of the span's marks alone keeps them (the export writes an
    // omission as an empty reading, the marks going with the lemma).
    if (tail > 0 && !EmptyLemma && AddsAfterSpan(ReadingStart, StrToMarkup(marks.Span, false), T))
        return;
    const bool longer = reading.size() > tailMarkup.size() + headMarkup.size();
    const auto ownMarks = [&](const QByteArray& text, bool atEnd) {
        return ReadingHasOwnMarks(QString::fromUtf8(MarkupToPlain(text, mpKeepCodes)), atEnd, exclude, include);
    };
    // The rebuild gives the span's marks back only where the rest of the
    // reading has none of its own there ("cc –," keeps its comma).
    const bool tailMatches = tail > 0 && longer && reading.endsWith(tailMarkup) &&
                             !ownMarks(reading.chopped(tailMarkup.size()), true);
    const bool headMatches = head > 0 && longer && reading.startsWith(headMarkup) &&
                             !ownMarks(reading.mid(headMarkup.size()), false);
    const QString own = QString::fromUtf8(MarkupToPlain(reading, mpKeepCodes));
    const auto edgeMark = [&](bool atEnd) {
        const QString text = MarkupCodesToPlain(own, false).trimmed();
        const QChar c = text.isEmpty() ? QChar() : atEnd ? text.back() : text.front();
        return !text.isEmpty() && !c.isSurrogate() && !IsReferenceableCharEx(c.unicode(), exclude, include);
    };
    // A mark comes off one edge only with the other edge's, or where that
    // edge has none: an opening quotation mark stays with its closing one
    // ("“stay”" for "“go.”").
    const bool tailShared = tailMatches && (headMatches || !edgeMark(false));
    const bool headShared = headMatches && (tailMatches || !edgeMark(true));
    // A reading without the span's marks, and without marks of its own in
    // their place, has none there: it says so, or it would be given them.
    const bool noTail = tail > 0 && !tailShared && !ReadingHasOwnMarks(own, true, exclude, include);
    const bool noHead = head > 0 && !headShared && !ReadingHasOwnMarks(own, false, exclude, include);
    if (tailShared)
        T.F->Insert(*T.Pos - int32_t(tailMarkup.size()) - 1, *T.Pos, "");
    if (noTail)
        InsertTEIMarkup(T, NoMarkCode);
    if (headShared)
        T.F->Insert(ReadingStart - 1, ReadingStart + int32_t(headMarkup.size()), "");
    if (noHead)
        T.F->Insert(ReadingStart - 1, ReadingStart, NoMarkCode);
}

// A reading that holds the whole span, its last marks included, and then
// further words ("bb, xx" for "bb,") adds them after the span: written as
// the entry's words, the span's marks would follow the added ones.
bool TDMTEI::AddsAfterSpan(int32_t ReadingStart, const QByteArray& spanMarkup, TTarget& T)
{
    const QByteArray reading = T.F->GetAnsiString(ReadingStart, *T.Pos - 1);
    if (spanMarkup.isEmpty() || !reading.startsWith(spanMarkup + ' '))
        return false;
    const QByteArray added = reading.mid(spanMarkup.size()).trimmed();
    if (added.isEmpty())
        return false;
    T.F->Insert(ReadingStart - 1, *T.Pos, "");
    const QByteArray keyword = Keyword(T, Frm->AppComm.add);
    InsertTEIMarkup(T, Frm->AppComm.Preceding.isEmpty() ? added + ' ' + keyword : keyword + ' ' + added);
    return true;
}

// Only an entry of a part of ours (named by "type", as our export writes
// it) lists where a witness starts or ends. Elsewhere the mark is no text:
// written into the lemma or into a part it does not name, it would make an
// entry head inside another entry's paragraph.
void TDMTEI::FragmentaryWitness(xmlNodePtr node, TTarget& T)
{
    ++WitMarks;
    TAppFile* part = dynamic_cast<TAppFile*>(AppPart);
    if (part == nullptr && FEntryApp != nullptr && IsApparatus(T) && !OwnConvention()) {
        if (xmlNodePtr reading = XmlDom::Ancestor(node, "rdg"))
            FPendingWitnessMarks.push_back({node, reading, FEntryApp});
        return;
    }
    if (part == nullptr || FEntryApp == nullptr || !IsApparatus(T) ||
        !(XmlDom::IsElement(node, "witStart") || XmlDom::IsElement(node, "witEnd")))
        return;
    part->SetMssListe(1);
    xmlNodePtr reading = XmlDom::Ancestor(node, "rdg");
    const QString wit = XmlDom::Attribute(reading, "wit");
    if (reading == nullptr || wit.isEmpty())
        return;
    const QByteArray head = TEIEntryHead();
    const int32_t sync = EntryHints->SynchronizePos(*part, W1);
    int32_t at = 0;
    if (part->SearchUntil(sync, sync + int32_t(head.size()), head.constData()) < 0) {
        part->Insert(sync - 1, sync, (head + "\r\n").constData());
        at = sync + int32_t(head.size());
    } else {
        at = part->ThisAbsatz(sync);
        // Before the entry's notes: what follows their mark is notes, and
        // in the program's own convention what follows the last witnesses.
        const int32_t textStart = sync + int32_t(head.size());
        const int32_t notes = EntryNotes::NotesStart(*part, textStart, at);
        int32_t last = -1, b1 = 0, b2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        for (int32_t p = textStart; p < notes && part->GetMssBlock(p, b1, b2, mss, n) && b1 < notes; p = b2 + 1)
            last = b2;
        // A closing mark's bracket belongs to its witnesses ("C]; [C").
        if (last >= 0 && last + 1 < notes && part->GetChar(last + 1) == ']')
            ++last;
        at = last >= 0 ? last + 1 : notes;
        while (at > textStart && part->GetChar(at - 1) == ' ')
            --at;
        if (at > sync + int32_t(head.size())) {
            const QByteArray separator = Frm->AppComm.SeparatorQRX();
            part->Insert(at - 1, at, separator.constData());
            at += int32_t(separator.size());
        }
    }
    // In an entry that names its witnesses by sigla a number names none.
    const bool bySigla = FEntryBySigla;
    FEntryBySigla = part->NamesWitnessesBySigla(sync);
    QByteArray list = WitnessList(wit, *part, at);
    FEntryBySigla = bySigla;
    if (XmlDom::IsElement(node, "witStart"))
        list.prepend('[');
    else
        list.append(']');
    part->Insert(at - 1, at, list.constData());
}

// Where the witnesses of a reading start or end (their text, or a lacuna
// in it), in an entry of another program's file: after the entry's
// readings, apart from them, the opening or closing mark of a witness list
// ("[C", "C]"). The part keeps the list from then on (its start is written
// at the end of the import, when all witnesses are known).
void TDMTEI::WriteWitnessMarks(xmlNodePtr app, TTarget& T)
{
    std::vector<TWitnessMark> marks;
    std::erase_if(FPendingWitnessMarks, [&](const TWitnessMark& m) {
        if (m.App != app)
            return false;
        marks.push_back(m);
        return true;
    });
    auto& part = static_cast<TAppFile&>(*T.F);
    const QByteArray separator = Frm->AppComm.SeparatorQRX();
    for (const TWitnessMark& mark : marks) {
        const QString wit = XmlDom::Attribute(mark.Reading, "wit");
        if (wit.trimmed().isEmpty())
            continue;
        TrackWitnessList(part);
        const int32_t before = *T.Pos - int32_t(separator.size());
        const bool separated = before >= FEntryStart && T.F->GetAnsiString(before, *T.Pos - 1) == separator;
        if (*T.Pos > FEntryStart && !separated)
            InsertSeparator(T);
        const QByteArray list = WitnessList(wit, *T.F, *T.Pos);
        InsertTEIMarkup(T, tei_apparatus_detail::OpensWitness(mark.Mark) ? '[' + list : list + ']');
    }
}

// A reading with words where its witnesses start or end carries the mark
// on its own witnesses ("praedicatorum tuorum [G", "weſen. E]"): they read
// the words and open or close there.
void TDMTEI::MarkReadingWitnesses(xmlNodePtr reading, int32_t witnessesAt, TTarget& T)
{
    std::vector<TWitnessMark> marks;
    std::erase_if(FPendingWitnessMarks, [&](const TWitnessMark& m) {
        if (m.Reading != reading || LemmaIsReading)
            return false;
        marks.push_back(m);
        return true;
    });
    if (marks.empty() || *T.Pos <= witnessesAt)
        return;
    TrackWitnessList(static_cast<TAppFile&>(*T.F));
    const bool opens = tei_apparatus_detail::OpensWitness(marks.back().Mark);
    if (!opens) {
        InsertTEIMarkup(T, "]");
        return;
    }
    int32_t at = witnessesAt;
    while (at < *T.Pos && T.F->GetChar(at) == ' ')
        ++at;
    T.F->Insert(at - 1, at, "[");
}

void TDMTEI::TrackWitnessList(TAppFile& part)
{
    part.SetMssListe(1);
    if (std::find(FWitnessListParts.begin(), FWitnessListParts.end(), &part) == FWitnessListParts.end())
        FWitnessListParts.push_back(&part);
}

// Each witness-list part of the import opens, at the text's first word,
// the witnesses present before their first marks: all of the file but
// those whose first mark opens them.
void TDMTEI::WriteWitnessListStarts()
{
    if (FWitnessListParts.empty())
        return;
    std::vector<TMs> present;
    for (const std::vector<TMs>& witnesses : FWitnessIds)
        UniteMss(present, witnesses);
    std::vector<TMs> opened;
    std::vector<TMs> seen;
    tei_apparatus_detail::ForEachWitnessMark(Dom.DocumentElement(), [&](xmlNodePtr mark, xmlNodePtr reading) {
        QString value = XmlDom::Attribute(reading, "wit");
        while (!value.trimmed().isEmpty())
            for (const TMs& ms : NextWitnesses(value, nullptr)) {
                if (MsInArray(seen, ms))
                    continue;
                seen.push_back(ms);
                if (tei_apparatus_detail::OpensWitness(mark))
                    opened.push_back(ms);
            }
    });
    SubtractMss(present, opened);
    std::sort(present.begin(), present.end(), [](const TMs& a, const TMs& b) { return a.Ms < b.Ms; });
    for (TAppFile* part : FWitnessListParts) {
        QByteArray list;
        for (const TMs& ms : present) {
            const int32_t index = SiglumOfWitness(ms);
            list += (list.isEmpty() ? "" : ", ") +
                    (index >= 1 ? part->Siglum2String(Frm->Sigla[size_t(index - 1)], 1, {}, 0, TDCFile::ucNo, -1)
                                : StrToMarkup(MsToText(ms), false));
        }
        // An entry on the text's first word, as the program's own files
        // read such a list back.
        if (!list.isEmpty())
            part->Insert(0, 1, ("{W" + TDCFile::FlagToStr(5) + "0\\\\W}[" + list + "\r\n").constData());
    }
}

// A reading written whole in one place: its words (or "om."), its
// witnesses and who made it.
void TDMTEI::ReadingWithItsWitnesses(xmlNodePtr reading, TTarget& T)
{
    if (tei_apparatus_detail::HasReadingText(reading))
        ConvertTEIChildren(reading, T);
    else
        InsertTEIMarkup(T, Keyword(T, Frm->AppComm.om));
    const QByteArray witnesses = WitnessList(XmlDom::Attribute(reading, "wit"), *T.F, *T.Pos);
    if (!witnesses.isEmpty())
        InsertTEIMarkup(T, ' ' + witnesses);
    InsertSources(reading, T, true);
}

// Text deleted in a witness shows where it is all a reading says, and in
// notes, which tell of it; elsewhere it is no part of the text.
bool TDMTEI::ShowsDeletedText(xmlNodePtr del)
{
    for (xmlNodePtr e = XmlDom::Parent(del); e != nullptr; e = XmlDom::Parent(e)) {
        if (XmlDom::IsElement(e, "note"))
            return true;
        if (XmlDom::IsElement(e, "rdg"))
            return tei_apparatus_detail::HoldsOnlyDeletedText(e);
        if (XmlDom::IsElement(e, "lem"))
            return false;
    }
    return false;
}
