/*
 * Lets a field refer to a named anchor in its own or another document, and finds that anchor by
 * scanning the text for its command. Doc and Tag hold the target; SetParam and GetParam carry them
 * between the object and its parameter text. FindTarget opens the document, searches its parts and
 * moves the caret, while ToXML and FromTEI deal with the TEI form. Derived kinds supply the rend
 * value, extra parameters and defaults.
 */
#include "editor/links/TCrossDocCommandReference.h"

#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/files/XmlText.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TCommandStr.h"
#include "core/text/UrlText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "convert/tei/TTEIServices.h"

namespace {

// A second anchor further away than this is another range's start.
constexpr int32_t RangeReach = 4000;
constexpr uint8_t RefLevel = 4;

// The window of part i of D, opened when it has none.
TDChildBas* OpenPartWindow(TDatei& D, int32_t i)
{
    TDCFile* part = D.GetDCFile(i);
    if (part == nullptr)
        return nullptr;
    if (part->Wnd == nullptr) {
        // From part 2 on, the AppWnd parts come first and the NotWnd parts follow, both numbered
        // from 1. With three apparatuses, part 2 is AppWnd(1), part 4 is AppWnd(3) and part 5 is
        // NotWnd(1).
        const int32_t apparatus = D.Format->nApp();
        if (i == 0)
            D.M_TxtWnd();
        else if (i == 1)
            D.M_HdlWnd();
        else if (i - 2 < apparatus)
            D.AppWnd(i - 1);
        else
            D.NotWnd(i - 1 - apparatus);
    }
    // Read again after the opening call; it can still be null, which FindTarget tests for.
    return part->Wnd;
}

}  // namespace

QByteArray EscapeParamValue(const QByteArray& S)
{
    return EscapeMarkupA(S, true);
}

QByteArray UnescapeParamValue(const QByteArray& S)
{
    QByteArray out;
    out.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c != '^' || i + 1 >= S.size()) {
            out += c;
            continue;
        }
        switch (S[i + 1]) {
        case EscapedCaretLetter: out += '^'; break;
        case '/': out += '\\'; break;
        case '[': out += '{'; break;
        case ']': out += '}'; break;
        case '\'': out += '|'; break;
        // An unknown pair keeps its caret, and the continue skips the extra step below, so the
        // next character is read on its own: "^5" stays "^5", while "^/" becomes one backslash.
        default: out += c; continue;
        }
        ++i;
    }
    return out;
}

void TCrossDocCommandReference::Assign(const TTextObject& AT)
{
    TCrossDocReference::Assign(AT);
    if (const auto* source = dynamic_cast<const TCrossDocCommandReference*>(&AT))
        Tag = source->Tag;
}

void TCrossDocCommandReference::SetParam(const QByteArray& P)
{
    // Text after "D" that is not a number gives 0, the own document.
    if (P.startsWith('D'))
        Doc = P.mid(1).toInt();
    else if (P.startsWith('R'))
        Tag = UnescapeParamValue(P.mid(1));
}

QByteArray TCrossDocCommandReference::GetParam() const
{
    // The tag has to be escaped because "|" separates the parameters: a raw one inside the tag
    // would end its value early.
    return TCrossDocReference::GetParam() + "|D" + QByteArray::number(Doc) + "|R" + EscapeParamValue(Tag) +
           GetExtraParam();
}

int32_t TCrossDocCommandReference::FindAnchor(TDCFile& Part, const QByteArray& Tag, int32_t From)
{
    // Resuming at at + 3 steps over the three characters just matched.
    for (int32_t at = Part.Search(From, "{Q\\"); at >= 0; at = Part.Search(at + 3, "{Q\\")) {
        TCommandStr c;
        if (!Part.GetCommand(at + 1, c) || !c.IsCommand("r"))
            continue;
        // Both bounds are inclusive, so A1 > A2 means there is no text to compare.
        if (c.A1 <= c.A2 && Part.GetAnsiString(c.A1, c.A2) == Tag)
            return at;
    }
    return -1;
}

// Parts are searched in document order; the first part with the anchor
// gets the caret, and a second anchor close behind it makes the range.
bool TCrossDocCommandReference::FindTarget()
{
    TDatei* D = OpenTarget();
    if (D == nullptr || Tag.isEmpty())
        return false;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i) {
        TDCFile* part = D->GetDCFile(i);
        const int32_t first = part ? FindAnchor(*part, Tag, 0) : -1;
        if (first < 0)
            continue;
        TDChildBas* window = OpenPartWindow(*D, i);
        if (window == nullptr)
            continue;
        // Starting one past the first anchor keeps it from being found as its own end. With the
        // first at 100, a second at 4100 still closes the range and one at 4101 does not.
        const int32_t second = FindAnchor(*part, Tag, first + 1);
        // The range ends where the second anchor's markup begins.
        if (second >= 0 && second - first <= RangeReach)
            window->GotoPos(first, second);
        else
            window->GotoPos(first, -1);
        return true;
    }
    return false;
}

int32_t TCrossDocCommandReference::Perform(int32_t Msg)
{
    if (Msg != ObjectMenuCommands::FindCrossReference)
        return TCrossDocReference::Perform(Msg);
    if (!FindTarget())
        BeepWarning();
    // The message counts as handled even when the anchor was not found.
    return 1;
}

// With milestones for pages or lines the reference encloses its text;
// otherwise it stands alone and the text is left out.
bool TCrossDocCommandReference::ToXML(TXMLFile& Export)
{
    const uint8_t milestones = Preferences().XMLMilestones;
    const bool open = milestones == 1 || milestones == 2 || milestones == 4;
    const QString tag = UrlEncode(QString::fromUtf8(Tag));
    // The target names a start and an end: Doc 0 with the tag "abc" gives "#r-abc #r-abc-e".
    const QString t = TEIFileRef() + u'#' + QStringLiteral("r-") + tag;
    const QByteArray target = TTEIServices::Current().WideToSgml(t + u' ' + t + QStringLiteral("-e"));
    const QByteArray element = "ref target=\"" + target + "\" rend=\"" + RendValue() + '"';
    Export.ATag(element, open ? XmlTag::Opening : XmlTag::Empty, RefLevel);
    return open;
}

bool TCrossDocCommandReference::FromTEI(const QByteArray& Element)
{
    const QString element = QString::fromUtf8(Element);
    if (GetXmlAttr(element, QStringLiteral("rend")).toUtf8() != RendValue())
        return false;
    QString t = GetXmlAttr(element, QStringLiteral("target")).trimmed();
    // Only the first address counts: "b.xml#r-abc b.xml#r-abc-e" gives the file part "b.xml" and
    // the tag "abc".
    t = t.left(t.indexOf(u' ') < 0 ? t.size() : t.indexOf(u' '));
    const qsizetype h = t.indexOf(u'#');
    if (h < 0)
        return false;
    QString name = t.mid(h + 1);
    if (name.startsWith(QLatin1String("r-")))
        name = name.mid(2);
    if (name.isEmpty())
        return false;
    // Nothing is changed until all checks have passed. The defaults go in before Doc and Tag, so
    // the element's own values stand.
    A = -1;
    GetDefault();
    SetDocFromTEI(t.left(h));
    Tag = name.toUtf8();
    return true;
}
