/*
 * Builds the visible text of a reference to an anchor or a range, either as chapter and line or as
 * page and line. GetUpdate fetches the anchor's record from the target's pagination and passes it
 * to ChapterText or PageText, as Use decides. Numbers come from the target, while wording and
 * separators come from the field's own document or its parameters. The same parameter string
 * serves the field and, through WriteDefault and GetDefault, the stored preferences.
 */
#include "editor/links/TCrossDocLineReference.h"

#include "core/files/TQRXIniFile.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberFormatting.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/TLinkDialogs.h"

#include <QLocale>

const QByteArray BrokenLinkText = "{Fb+\\!!!Broken^_Link!!!\\F}";

namespace {

namespace mc = ObjectMenuCommands;

constexpr uint32_t NeedDone = 64;

QByteArray Marked(const QString& s)
{
    return StrToMarkup(s, false);
}

QByteArray Marked(const QByteArray& utf8)
{
    return StrToMarkup(QString::fromUtf8(utf8), false);
}

QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("+") : QByteArrayLiteral("-");
}

// A label and the offset in it where the line number starts, -1 without one. For "3.12" with
// LineAt 2, LinePart gives "12".
struct TLabel {
    QByteArray Text;  // plain UTF-8
    int32_t LineAt = -1;
    QByteArray LinePart() const { return LineAt >= 0 ? Text.mid(LineAt) : QByteArray(); }
};

TLabel ChapterLabel(TTxtFile& text, int32_t A, bool withLine)
{
    TLabel label;
    text.Pos2ChapterZeilenNr(A, label.Text, 0, withLine, &label.LineAt);
    return label;
}

QByteArray PageNumber(TUmbruch& U, int32_t P)
{
    // Pages count from 1. A number outside the pagination is written as plain digits rather than
    // looked up.
    if (P >= 1 && P <= U.PageCount())
        return Marked(U.GetPages(P).FormattedPageNumber());
    return QByteArray::number(P);
}

}  // namespace

TCrossDocLineReference::TCrossDocLineReference(TDCFile* AF, int32_t AA) : TCrossDocCommandReference(AF, AA)
{
    // The defaults go in before Init, so whatever Init sets for the field replaces them.
    GetDefault();
    Init();
}

const TFieldKind& TCrossDocLineReference::Kind() const
{
    return LinkFieldKinds::Kind(1);
}

void TCrossDocLineReference::Assign(const TTextObject& AT)
{
    TCrossDocCommandReference::Assign(AT);
    // A source of another kind passes on only what the base classes copy; the settings here stay
    // as they are.
    if (const auto* s = dynamic_cast<const TCrossDocLineReference*>(&AT)) {
        Use = s->Use;
        Chapter = s->Chapter;
        Lines = s->Lines;
        Separator = s->Separator;
        Bis = s->Bis;
        SeparatorDefault = s->SeparatorDefault;
        BrokenWord2Lines = s->BrokenWord2Lines;
    }
}

void TCrossDocLineReference::SetParam(const QByteArray& P)
{
    // Takes one parameter at a time, told apart by its first characters: "U1" selects page and
    // line. What is not matched here, such as "D" and "R", goes to the base class.
    if (P.startsWith("SS"))
        Separator = UnescapeParamValue(P.mid(2));
    else if (P.startsWith("SD"))
        SeparatorDefault = IsOnFlagA(P.mid(2));
    else if (P.startsWith('U'))
        Use = P.mid(1).toInt();
    else if (P.startsWith('C'))
        Chapter = IsOnFlagA(P.mid(1));
    else if (P.startsWith('L'))
        Lines = IsOnFlagA(P.mid(1));
    else if (P.startsWith('-'))
        Bis = UnescapeParamValue(P.mid(1));
    else if (P.startsWith('2'))
        BrokenWord2Lines = IsOnFlagA(P.mid(1));
    else
        TCrossDocCommandReference::SetParam(P);
}

QByteArray TCrossDocLineReference::GetExtraParam() const
{
    // Each entry needs its counterpart in SetParam, or the value is lost on reading back. Doc and
    // Tag are left out, so storing this string as the default does not store a target.
    return "|U" + QByteArray::number(Use) + "|C" + Flag(Chapter) + "|L" + Flag(Lines) + "|-" +
           EscapeParamValue(Bis) + "|2" + Flag(BrokenWord2Lines) + "|SS" + EscapeParamValue(Separator) + "|SD" +
           Flag(SeparatorDefault);
}

void TCrossDocLineReference::GetDefault()
{
    // The values are laid down in layers, later ones replacing earlier ones: fixed values and the
    // locale's decimal point, then the own document's format, then the entry part's settings, and
    // last the stored preferences.
    Use = 0;
    Chapter = Lines = BrokenWord2Lines = SeparatorDefault = true;
    Bis = QStringLiteral("\u200A\u2013\u200A").toUtf8();
    Separator = (QLocale().decimalPoint() + QChar(0x200A)).toUtf8();
    if (F != nullptr) {
        if (TDateiFormat* format = OwnFormat())
            Separator = Marked(format->KapitelBeistrich);
        if (auto* entries = dynamic_cast<TAppNotFile*>(F)) {
            if (entries->GetUsePageLines())
                Use = 1;
            Bis = Marked(entries->BisZeichen);
        }
    }
    ParseParams(Settings().ReadAnsiString(QStringLiteral("Preferences"), QStringLiteral("CrossDocLineRef"), {}));
}

void TCrossDocLineReference::WriteDefault() const
{
    Settings().WriteAnsiString(QStringLiteral("Preferences"), QStringLiteral("CrossDocLineRef"), GetExtraParam());
}

QByteArray TCrossDocLineReference::Placeholder() const
{
    return Chapter && Lines ? QByteArrayLiteral("##.##") : QByteArrayLiteral("##");
}

void TCrossDocLineReference::SetNeedUmbruch()
{
    uint32_t need = Use == 1 ? (Lines ? 40 : 8) : (Lines ? 20 : 4);
    MarkTargetNeed(need | NeedDone);
}

void TCrossDocLineReference::GetUpdate(bool Force, QByteArray& S)
{
    S.clear();
    TDatei* target = TargetDatei();
    TTxtFile* text = MainTextOf(target);
    if (text == nullptr || !target->Umbruch)
        return;
    TUmbruchTag* UT = nullptr;
    // Without an answer from the pagination S stays empty, which differs from BrokenLinkText: that
    // is written when a record exists but its place is negative.
    if (!target->Umbruch->GetTagData(Tag, UT, Force) || UT == nullptr)
        return;
    // Working on a copy keeps the text building independent of how long the pagination's record
    // lives.
    const TUmbruchTag tag = *UT;
    S = Use == 1 ? PageText(*target, tag) : ChapterText(*text, tag);
}

// Label1, and for a range Bis with label2, shortened to its line number
// when both lie in one chapter.
QByteArray TCrossDocLineReference::ChapterText(TTxtFile& Target, const TUmbruchTag& UT)
{
    if (UT.A1 < 0)
        return BrokenLinkText;
    const TLabel label1 = ChapterLabel(Target, UT.A1, Lines);
    QByteArray s;
    if (Chapter)
        s = label1.Text;
    else if (Lines && label1.LineAt >= 0)
        s = label1.LinePart();
    if (UT.A2 < 0)
        return Marked(s);
    const TLabel label2 = ChapterLabel(Target, UT.A2, Lines);
    // Two anchors with the same label need no range. With Lines off this covers any two places in
    // one chapter.
    if (label1.Text == label2.Text)
        return Marked(s);
    // With BrokenWord2Lines off, a single word whose anchors fall on two lines is given by its
    // first line only.
    if (!BrokenWord2Lines && Target.Pos2Wort(UT.A1) == Target.Pos2Wort(UT.A2))
        return Marked(s);
    // Bis is markup already, so only the labels go through Marked.
    QByteArray result = Marked(s) + Bis;
    // The chapter is what precedes the line number, less one separating character. "3.12" and
    // "3.15" both have LineAt 2 and the chapter "3", so the second shrinks to "15"; "4.2" would be
    // written whole. LineAt must be above 0, or the length passed to left would be negative.
    const bool sameChapter = label1.LineAt > 0 && label1.LineAt == label2.LineAt &&
                             label1.Text.left(label1.LineAt - 1) == label2.Text.left(label2.LineAt - 1);
    if (Lines && sameChapter)
        result += Marked(label2.LinePart());
    else
        result += Marked(label2.Text);
    return result;
}

QByteArray TCrossDocLineReference::SeparatorText() const
{
    TDateiFormat* format = OwnFormat();
    // The default separator is read from the format at each update, so it follows changes there;
    // the stored Separator serves otherwise.
    if (SeparatorDefault && format != nullptr)
        return Marked(format->KapitelBeistrich);
    return Separator;
}

QByteArray TCrossDocLineReference::SequensText() const
{
    TTxtFile* own = MainTextOf(OwnDatei());
    // A negative A means the field has no place in a text, so there is no context to judge by.
    if (own == nullptr || F == nullptr || A < 0)
        return QByteArray();
    // The context is taken at the field's closing tag, or at its start when no closing tag is
    // found.
    const int32_t close = F->Search(A, Kind().ClosingTag().constData());
    return Marked(own->SequensInContext(close < 0 ? A : close));
}

QByteArray TCrossDocLineReference::PageText(TDatei& Target, const TUmbruchTag& UT)
{
    if (UT.P1 < 0)
        return BrokenLinkText;
    TTxtFile* own = MainTextOf(OwnDatei());
    TTxtFile* text = MainTextOf(&Target);
    const uint8_t lineStyle = uint8_t(Target.Format->LineNumbers.NrTyp);
    TUmbruch& U = *Target.Umbruch;
    QByteArray s;
    // Here Chapter switches the page number on or off, and the line prefix is used only when no
    // page precedes it.
    if (Chapter) {
        if (own != nullptr)
            s += Marked(own->CrossRefStrPage);
        s += PageNumber(U, UT.P1);
        if (Lines)
            s += SeparatorText();
    }
    if (Lines) {
        if (!Chapter && own != nullptr)
            s += Marked(own->CrossRefStrLine);
        s += FormatNumberMarked(UT.PZ1, lineStyle);
    }
    // One place is enough without a second page, or when both ends share the page and no differing
    // line numbers are shown.
    if (UT.P2 < 0 || (UT.P1 == UT.P2 && !(Lines && UT.PZ1 != UT.PZ2)))
        return s;
    if (!BrokenWord2Lines && UT.A1 >= 0 && text != nullptr && text->Pos2Wort(UT.A1) == text->Pos2Wort(UT.A2))
        return s;
    const bool hasSequens = own != nullptr && !own->Sequens.isEmpty();
    const bool nextLineSetting = own != nullptr && own->NumberNextLine != 0;
    // For the very next line, such as 12 and 13, NumberNextLine decides: at 0 only the first is
    // written; otherwise the Sequens text is added or, if Sequens is empty, the full range follows
    // below.
    if (Lines && UT.P1 == UT.P2 && UT.PZ2 == UT.PZ1 + 1) {
        if (!(nextLineSetting && !hasSequens))
            return nextLineSetting ? s + SequensText() : s;
    } else if (!Lines && UT.P2 == UT.P1 + 1 && hasSequens) {
        return s + SequensText();
    }
    s += Bis;
    if (UT.P2 != UT.P1) {
        s += PageNumber(U, UT.P2);
        if (Lines)
            s += SeparatorText();
    }
    if (Lines)
        s += FormatNumberMarked(UT.PZ2, lineStyle);
    return s;
}

bool TCrossDocLineReference::Dialog(QString*)
{
    return TLinkDialogs::Current().CrossDocReference(*this);
}

bool TCrossDocLineReference::DblClick()
{
    Edit();
    return true;
}

int32_t TCrossDocLineReference::Perform(int32_t Msg)
{
    if (Msg == mc::EditReference) {
        Edit();
        return 1;
    }
    return TCrossDocCommandReference::Perform(Msg);
}

bool TCrossDocLineReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindCrossReference, mc::EditReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}
