/*
 * Offers tag names, attribute names and values at the caret of an XML notes entry and writes the
 * chosen one into the part. CollectTags first learns the names from all entries. ShowSuggestions
 * then lets WalkEntry find out what the caret stands in; the walk leaves its answer in Suggested,
 * the positions and the collected texts. SuggestionList and ApplySuggestion both work from that
 * answer, so it must belong to the current text. For this reason ApplySuggestion ends by calling
 * ShowSuggestions again.
 */
#include "editor/apparatus/TNotWndXML.h"

#include "core/markup/MarkupConversion.h"
#include "document/TDatei.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/markup/AreaScan.h"
#include "editor/popups/TFrmAutoComplete.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/KeyCodes.h"

#include <QChar>

#include <algorithm>

namespace {

constexpr uint32_t NotWndXMLCtrlOnly = 4;  // the shift state of Ctrl alone
constexpr int32_t NotWndXMLTaggingStep = 1169;
// Stands for a blank inside a quoted value while the words are split.
constexpr QChar NotWndXMLQuotedBlank(u'\x01');

enum TNotWndXMLState { InTagName = 0, BetweenAttributes = 1, InAttributeName = 2, InValue = 3 };

bool NotWndXMLIsSpace(char32_t c)
{
    return QChar::isSpace(c);
}

QString NotWndXMLChar(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Blanks inside quoted values kept apart from those between words: from
// the second character on, a quote after "=" opens a value and any other
// quote closes it.
QString NotWndXMLMarkQuotedBlanks(QString s)
{
    bool quoted = false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == u'"') {
            quoted = s[i - 1] == u'=';
        } else if (s[i].isSpace()) {
            s[i] = quoted ? NotWndXMLQuotedBlank : QChar(u' ');
        }
    }
    return s;
}

// The entry note type="a b" lang gives the tag note with two attributes: type with the value a b,
// and lang without a value. The blank inside the quotes is marked before the split and put back
// afterwards, or b" would become an attribute.
void NotWndXMLLearnEntry(TXMLTagNames& tags, const QString& entry)
{
    const QStringList words = NotWndXMLMarkQuotedBlanks(entry).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    TXMLAttributeNames& attributes = tags[words.front()];
    for (qsizetype w = 1; w < words.size(); ++w) {
        QString word = words[w];
        word.replace(NotWndXMLQuotedBlank, u' ');
        const qsizetype eq = word.indexOf(u'=');
        const QString name = eq >= 0 ? word.left(eq) : word;
        QString value = eq >= 0 ? word.mid(eq + 1) : QString();
        // Each quote is removed on its own, so a value whose closing quote is missing still loses
        // the opening one.
        if (value.startsWith(u'"'))
            value.remove(0, 1);
        if (value.endsWith(u'"'))
            value.chop(1);
        // Looking the name up also enters it, so an attribute met without a value is still offered
        // by name.
        TXMLValueNames& values = attributes[name];
        if (!value.isEmpty())
            values.insert(value);
    }
}

template <class TNames>
QStringList NotWndXMLKeys(const TNames& names)
{
    QStringList keys;
    for (const auto& entry : names)
        keys << entry.first;
    return keys;
}

}  // namespace

TNotWndXML::~TNotWndXML()
{
    Tags.reset();
    // The popup's callback holds a pointer to this window. FPopup is null by itself once the popup
    // is deleted.
    if (FPopup)
        FPopup->close();
}

// Ctrl+Space counts as handled even in a locked part: the space that
// would follow it is never typed.
int32_t TNotWndXML::KeyDown(int32_t CharCode, uint32_t ShiftState)
{
    if (CharCode != VK_SPACE || ShiftState != NotWndXMLCtrlOnly)
        return TNotWnd::KeyDown(CharCode, ShiftState);
    if (File() != nullptr && !Part().ReadOnly) {
        CollectTags();
        ShowSuggestions();
    }
    return 1;
}

void TNotWndXML::NewReference(int32_t W1, int32_t W2, int32_t Flags)
{
    // The entry has to exist first: the names and the caret's place are read from the part
    // afterwards.
    TNotWnd::NewReference(W1, W2, Flags);
    CollectTags();
    ShowSuggestions();
}

// Each entry ends its reference bracket with "\W}"; its text follows.
void TNotWndXML::CollectTags()
{
    Tags.reset();
    // For another kind of part Tags stays null, and SuggestionList then returns nothing to show.
    auto* notes = dynamic_cast<TNotFile*>(&Part());
    if (notes == nullptr)
        return;
    auto tags = std::make_unique<TXMLTagNames>();
    // The 3 is the length of "\W}": it leads to the entry's text and carries the search past this
    // bracket.
    for (int32_t p = notes->Search(0, "\\W}"); p >= 0; p = notes->Search(p + 3, "\\W}"))
        NotWndXMLLearnEntry(*tags, QString::fromUtf8(notes->GetXMLEntry(p + 3)));
    Tags = std::move(tags);
}

int32_t TNotWndXML::EntryStart()
{
    TDCFile& F = Part();
    const int32_t caret = GetPosCaret();
    const int32_t tag = AppNot().GetRelevantReference(caret);
    const int32_t closing = tag >= 0 ? AreaScan::ClosingOf(F, tag) : -1;
    // The caret must stand behind the bracket. With the closing at 40 the text starts at 43: caret
    // 43 is accepted, 42 is not.
    if (closing < 0 || closing + 3 > caret)
        return -1;
    // A line break before the caret means that it stands in a later paragraph, outside the entry.
    if (caret > closing + 3 && F.SearchUntil(closing + 3, caret - 1, "\r\n") >= 0)
        return -1;
    return closing + 3;
}

int32_t TNotWndXML::EntryEnd(int32_t from)
{
    const int32_t cr = Part().Search(from, "\r\n");
    return cr >= 0 ? cr : Part().PosLast();
}

void TNotWndXML::ShowSuggestions()
{
    if (File() == nullptr || GetPosMark() >= 0 || MacroPlaying())
        return;
    const int32_t start = EntryStart();
    if (start < 0)
        return;
    // Positions of an earlier walk must not survive, as ApplySuggestion would replace text there.
    AT1 = AT2 = AP1 = AP2 = AV1 = AV2 = -1;
    FTag.clear();
    FAttribute.clear();
    FValue.clear();
    FTagEnd = -1;
    // An entry still empty gets no other value from the walk, so tag names are offered.
    Suggested = 1;
    WalkEntry(start, GetPosCaret());
    const TSuggestionList list = SuggestionList();
    if (!list.Items.isEmpty())
        ShowPopup(list);
}

// The walk ends at the entry's paragraph end: a quote left open must not
// carry a replacement into the next entry.
void TNotWndXML::WalkEntry(int32_t start, int32_t caret)
{
    // Take note type="a" with positions counted from the entry's start and the caret at 11, after
    // the opening quote. The tag starts at 0 and the attribute at 5; the "=" at 9 sets AP2 and AV1
    // and turns Suggested to 3. The quote at 12 sets AV2 to 13, and as the caret lies before it
    // the walk ends. A chosen value then replaces 9 up to 13.
    TDCFile& F = Part();
    const int32_t end = EntryEnd(start);
    int state = InTagName;
    bool quoted = true;
    int32_t p = F.Pos2RightChar(start);
    // A walk stopped inside a value ends the value there.
    auto stop = [&](int32_t at) {
        if (state == InValue && AV1 >= 0 && AV2 < 0)
            AV2 = at;
    };
    while (p >= 0 && p < F.PosLast()) {
        // The entry's end is read as a blank, so the last word is closed by the same branch as the
        // others.
        const bool atEnd = p >= end;
        const char32_t c = atEnd ? U'\r' : F.GetWideCharExp(p);
        const int32_t next = atEnd ? p : F.RightChar(p);
        if (NotWndXMLIsSpace(c)) {
            const bool inQuotedValue = state == InValue && quoted;
            if (state == InAttributeName && !FAttribute.isEmpty())
                AP2 = p;
            // The word at the caret is complete, so the walk has its answer. A blank inside a
            // quoted value belongs to the value, and the walk goes on to its closing quote.
            if (caret < p && !inQuotedValue)
                return stop(p);
            // A name without "=" can still get a value, which ApplySuggestion then writes at AP2.
            if (state == InAttributeName && !FAttribute.isEmpty()) {
                Suggested = 3;
                FValue.clear();
            } else if (state == InTagName && !FTag.isEmpty()) {
                Suggested = 2;
            }
            if ((p >= caret && !(inQuotedValue && !FValue.isEmpty())) || atEnd)
                return stop(p);
            if (state == BetweenAttributes) {
                AT2 = p;
                Suggested = 2;
            } else if (state == InValue && !quoted) {
                AV2 = p;
                // This attribute lies before the caret and is done with. Without the reset the
                // next choice would overwrite it.
                AP1 = AV1 = -1;
                Suggested = 2;
                FAttribute.clear();
                FValue.clear();
                state = BetweenAttributes;
            }
            if (state != InValue)
                state = BetweenAttributes;
        } else {
            switch (state) {
            case InTagName:
                if (FTag.isEmpty())
                    AT1 = p;
                FTag += NotWndXMLChar(c);
                FTagEnd = next;
                break;
            case BetweenAttributes:
                // Other characters between attributes, such as a slash, are passed over and start
                // no name.
                if (QChar::isLetter(c) || QChar::isDigit(c)) {
                    Suggested = 2;
                    AP1 = p;
                    FAttribute = NotWndXMLChar(c);
                    state = InAttributeName;
                }
                break;
            case InAttributeName:
                if (c == U'=') {
                    AP2 = AV1 = p;
                    if (caret >= p)
                        Suggested = 3;
                    FValue.clear();
                    // Decides whether a blank ends the value. The test against end keeps the look
                    // ahead inside the entry.
                    quoted = next < end && F.GetWideCharExp(next) == U'"';
                    state = InValue;
                } else {
                    FAttribute += NotWndXMLChar(c);
                }
                break;
            default:
                if (c != U'"') {
                    FValue += NotWndXMLChar(c);
                } else if (!FValue.isEmpty()) {
                    AV2 = next;
                    // The caret stands before the closing quote, so Suggested and the bounds stay
                    // on this attribute.
                    if (caret < p)
                        return;
                    Suggested = 2;
                    AP1 = AV1 = -1;
                    state = BetweenAttributes;
                }
                break;
            }
        }
        // Ends the walk should RightChar not advance, which would otherwise loop forever.
        if (next <= p)
            return;
        p = next;
    }
}

// Goes down from tags to attributes to values as far as Suggested asks and the names are known. A
// half-typed tag such as no is not found, so the tag list comes back with nothing selected.
TNotWndXML::TSuggestionList TNotWndXML::SuggestionList() const
{
    TSuggestionList list;
    if (!Tags)
        return list;
    list.Items = NotWndXMLKeys(*Tags);
    list.Index = int32_t(list.Items.indexOf(FTag));
    const auto tag = Tags->find(FTag);
    if (tag == Tags->end() || Suggested < 2)
        return list;
    list.Items = NotWndXMLKeys(tag->second);
    list.Index = int32_t(list.Items.indexOf(FAttribute));
    const auto attribute = tag->second.find(FAttribute);
    if (attribute == tag->second.end() || Suggested != 3)
        return list;
    const TXMLValueNames& values = attribute->second;
    list.Items.clear();
    for (const QString& value : values)
        list.Items << value;
    // A value not there yet: the place where it would be sorted in.
    list.Index = int32_t(std::distance(values.begin(), values.lower_bound(FValue)));
    return list;
}

// Below the caret, kept inside the client area.
void TNotWndXML::ShowPopup(const TSuggestionList& list)
{
    if (FPopup)
        FPopup->close();
    QPoint caret;
    int32_t height = 0;
    GetCaret().GetPos(&caret, &height);
    const QWidget* client = Client();
    // The inner max keeps the upper bound from falling below 0 in a client area narrower than the
    // popup; std::clamp requires ordered bounds.
    const int x = std::clamp(caret.x(), 0, std::max(0, client->width() - TFrmAutoComplete::DesignedWidth));
    const int y = std::max(0, std::min(caret.y() + height, client->height() - TFrmAutoComplete::DesignedHeight));
    auto* popup = new TFrmAutoComplete(this, client->mapToGlobal(QPoint(x, y)), int32_t(SuggestTimeoutMs), list.Items,
                                       list.Index);
    // The popup deletes itself on closing, which is why FPopup is a QPointer.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->OnSuggest = [this](const QString& S) { ApplySuggestion(S); };
    FPopup = popup;
    popup->show();
}

void TNotWndXML::ApplySuggestion(const QString& S)
{
    // Tested again here because show does not wait: the choice arrives later, when the part may
    // have changed.
    if (File() == nullptr || Part().ReadOnly)
        return;
    TDCFile& F = Part();
    QString text = S;
    int32_t start = -1, end = -1;
    switch (Suggested) {
    case 1:
        start = AT1;
        // A tag name ended by the caret has no space after it yet.
        end = AT2 >= 0 ? AT2 : FTagEnd;
        break;
    case 2:
        start = AP1;
        // Where the name already has a value, the larger end lies behind that value, so a new name
        // replaces both.
        end = std::max(AP2, AV2);
        break;
    default:
        start = AV1 >= 0 ? AV1 : AP2;
        end = AV1 >= 0 ? AV2 : -1;
        // The replaced stretch begins at the "=", so the new text brings its own "=" and quotes.
        text = QStringLiteral("=\"") + S + QStringLiteral("\"");
        break;
    }
    // There is nothing to replace, as after a finished attribute: the text goes to the end of the
    // entry.
    if (start < 0) {
        const int32_t entry = EntryStart();
        start = EntryEnd(entry >= 0 ? entry : GetPosCaret());
    }
    if (Suggested == 2 && start > 0 && !QChar::isSpace(F.GetPreviousWideChar(start)))
        text.prepend(u' ');
    // An end left over from an earlier attribute can lie before start; the max turns that into a
    // plain insertion.
    const int32_t until = std::max(start, end);
    const int32_t before = F.PosLast();
    F.ExpAndInsString(start - 1, until, StrToMarkup(text, false), 0, false);
    // The written length is taken from the part's growth, since the markup can be longer than the
    // text. If 6 bytes replace the 4 from 9 to 13, the part grows by 2 and the caret goes to 9 + 2
    // + 4 = 15.
    const int32_t caret = start + (F.PosLast() - before) + (until - start);
    // No mark may remain, because ShowSuggestions offers nothing while one is set.
    SetCaretMark(caret, -1);
    if (TDatei* D = Document())
        D->SetUndo(NotWndXMLTaggingStep, false);
    Update1(-1);
    // Leads on through the element: after a tag name come its attributes, after an attribute name
    // its values, and after a value the attributes again.
    ShowSuggestions();
}
