// Cross references: the tags made for pasting and the computed text of an
// R area (an index number, a page label or a line label of the referenced
// words). Texts are built in growable strings and never cut, so a long
// result can neither split a character nor lose the closing of a span.
#include "document/text/part/TDCFile.h"

#include "core/sections/TChapter.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/UniqueIds.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/LineLabelText.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/maintext/TPageBreakState.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QChar>
#include <algorithm>

namespace {

// Bits of the flag written into an R tag. IndexRef and PageRef choose the kind of text in
// UpdateCrossRef, IndexRef being tested first; with neither set the tag is a line reference.
constexpr uint16_t IndexRef = 0x01, ForceShow = 0x02, NoChapter = 0x04, Dirty = 0x08, PageRef = 0x10,
                   WithLineNumbers = 0x20;
constexpr int32_t LabelBytes = 512;
// Stands in an R area that has nothing to show. UpdateCrossRef compares content with it byte for
// byte and recognises it by PlaceholderOpening, so the two constants must change together.
const QByteArray Placeholder = "{Fv+\\*\\F}";
const QByteArray PlaceholderOpening = "{Fv+\\";
constexpr int32_t ReferenceMarkupStep = 1123;

QByteArray Marked(const QString& s)
{
    return StrToMarkup(s, false);
}

// The suffix is left out before punctuation, white space and characters
// beyond Latin-1, where it would stand between the number and its mark.
bool SuffixBlockedBy(char32_t c)
{
    static const std::u32string_view listed = U"\t\r ,.;:)]!?^\u2013\u2014>\u2026\u2020\u2021\u2039\u2018\u2019\u201C\u201D\u2022\u203A";
    if (c == 0 || c > 0xFF || listed.find(c) != std::u32string_view::npos)
        return true;
    const QChar ch{char16_t(c)};
    return ch.isPunct() || ch.isSpace();
}

// LineAt is a byte offset into Text: Text.left(LineAt) is what precedes the line part and
// Text.mid(LineAt) the line part alone.
struct TLabel {
    QByteArray Text;
    int32_t LineAt = 0;  // where the line part starts
    int32_t Line = 0;
    int32_t Page = 0;
};

// Null when the part has no main text or it is not a TTxtFile, so callers test the result before
// use.
TTxtFile* MainText(TDCFile& part)
{
    return dynamic_cast<TTxtFile*>(part.TxtFile());
}

// The page label of main-text position A; its line part is the line
// number, without the separator before it.
TLabel PageLabel(TTxtFile& text, int32_t A, bool withLine)
{
    TLabel label;
    text.Pos2PageZeilenNr(A, label.Text, LabelBytes, withLine, &label.LineAt, &label.Line, &label.Page);
    label.LineAt = LineLabelText::PageLabelLineAt(label.Text, label.LineAt, text.Events().KapitelBeistrich());
    return label;
}

// The label of main-text position A as this part cites it: page labels
// for parts counting lines per page, else chapter labels.
TLabel LineLabel(TDCFile& part, TTxtFile& text, int32_t A, bool withLine)
{
    TLabel label;
    auto* entries = dynamic_cast<TAppNotFile*>(&part);
    if (entries != nullptr && entries->GetUsePageLines())
        return PageLabel(text, A, withLine);
    text.Pos2ChapterZeilenNr(A, label.Text, LabelBytes, withLine, &label.LineAt, &label.Line);
    // The offset is forced into the text because UpdateCrossRef cuts labels with it.
    label.LineAt = std::clamp(label.LineAt, 0, int32_t(label.Text.size()));
    return label;
}

// Turns positions into word numbers, which are what the tag stores. The words are sorted again
// after the positions: words 12 and 15 give "12-15" after the flag, while two ends in the same
// word give a single number. A negative M means that there is no second end.
QByteArray RefTag(TDCFile& part, uint16_t flag, int32_t N, int32_t M, const QByteArray& content)
{
    const int32_t lo = M < 0 ? N : std::min(N, M);
    const int32_t hi = M < 0 ? N : std::max(N, M);
    const int32_t w1 = part.GetPageRefWort(lo);
    const int32_t w2 = part.GetPageRefWort(hi);
    QByteArray tag = "{R" + TDCFile::FlagToStr(flag) + QByteArray::number(std::min(w1, w2));
    if (w2 != w1)
        tag += '-' + QByteArray::number(std::max(w1, w2));
    return tag + '\\' + content + "\\R}";
}

// The main text asks the chapter at the position for its mode; another part does so only when its
// own ChapterAndLine is 7, and otherwise uses that value. Without a main text the part's value
// stands.
int32_t EffectiveMode(TDCFile& part, int32_t lo)
{
    TTxtFile* text = MainText(part);
    if (text == nullptr || (part.ChapterAndLine != 7 && text != &part))
        return part.ChapterAndLine;
    return text->Pos2ChapterData(part.TextFilePos1(lo)).EffChapterAndLine();
}

}  // namespace

// ---- making references for pasting ----

TClipboardHandle TDCFile::CreateCrossRefHandle(int32_t N, int32_t M)
{
    if (N < 0)
        return nullptr;
    // The mask keeps stored defaults from turning a line reference into an index or page
    // reference, or from marking it dirty.
    uint16_t flag = TFieldServices::Current().DefaultLineRefFlag() & (ForceShow | NoChapter | WithLineNumbers);
    if (!CitesLineNumbers(EffectiveMode(*this, M < 0 ? N : std::min(N, M))))
        flag &= ~WithLineNumbers;
    return MakeClipboardBlock(RefTag(*this, flag, N, M, Placeholder), QByteArray());
}

TClipboardHandle TDCFile::CreatePageRefHandle(int32_t N, int32_t M)
{
    if (N < 0)
        return nullptr;
    const uint16_t flag = (TFieldServices::Current().DefaultPageRefFlag() & (ForceShow | WithLineNumbers)) | PageRef;
    // The signs are provisional; UpdateCrossRef replaces them once page labels can be had.
    const QByteArray content = (flag & WithLineNumbers) ? "##.##" : "##";
    return MakeClipboardBlock(RefTag(*this, flag, N, M, content), QByteArray());
}

TClipboardHandle TDCFile::CreateIndexRefHandle(int32_t N, int32_t M)
{
    if (N < 0)
        return nullptr;
    return MakeClipboardBlock(RefTag(*this, IndexRef, N, M, Placeholder), QByteArray());
}

// Both ends must lie where a marker may stand; a selection starting in a
// marker reuses its identifier, and then its end must be in the same one.
TClipboardHandle TDCFile::CreateCrossDocRefHandle(int32_t N, int32_t M, int32_t Typ)
{
    if (N < 0)
        return nullptr;
    const int32_t lo = M < 0 ? N : std::min(N, M);
    const int32_t hi = M < 0 ? -1 : std::max(N, M);
    TUserInteraction& ui = TAppContext::Current().UI();
    const uint16_t refused = TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindEntry,
                                                 TTextFlags::KindSiglum, TTextFlags::KindObject) |
                             TTextFlags::KindSet(TTextFlags::KindFootnote, TTextFlags::KindField);
    // Both ends are checked before the dialog opens, so a refused selection leaves the text
    // untouched.
    for (const int32_t end : {lo, hi})
        if (end >= 0 && Pos2Flag(end).HasFlag(refused)) {
            ui.Beep();
            return nullptr;
        }
    // Gives the identifier of the marker around p, or nothing. The closing tag has three bytes, so
    // with close at 40 the positions up to 42 still count as inside; the opening has five, hence
    // the offset of the identifier.
    auto markerAt = [&](int32_t p) -> QByteArray {
        const int32_t open = p >= 1 ? SearchBack(p, "{Q\\r:") : -1;
        const int32_t close = open >= 0 ? Search(open, "\\Q}") : -1;
        if (open < 0 || close < p - 2)
            return {};
        return GetAnsiString(open + 5, close - 1);
    };
    QByteArray id = markerAt(lo);
    // A selection is refused here when its ends lie in markers with different identifiers; an end
    // outside any marker passes.
    if (!id.isEmpty() && hi >= 0 && markerAt(hi) != id && !markerAt(hi).isEmpty()) {
        ui.Beep();
        return nullptr;
    }
    const bool newMarker = id.isEmpty();
    if (newMarker)
        id = NewUniqueIdStr();
    QByteArray data;
    // The dialog needs the identifier, but the markers are written only after it is accepted, so
    // cancelling changes nothing.
    if (!TFieldServices::Current().CrossDocReferenceDialog(*this, Typ, id, data))
        return nullptr;
    if (newMarker) {
        const QByteArray marker = "{Q\\r:" + id + "\\Q}";
        // The far end goes first: a marker put in at lo would shift hi. Ins replaces the bytes
        // strictly between its two positions, so hi - 1 and hi insert without deleting.
        if (hi >= 0)
            Ins(hi - 1, hi, marker.constData());
        Ins(lo - 1, lo, marker.constData());
        SetUndo(ReferenceMarkupStep, false);
    }
    return std::make_shared<const QByteArray>(data);
}

// ---- the computed text ----

QByteArray TDCFile::WortToSeitenNr(int32_t W)
{
    TTxtFile* text = MainText(*this);
    TPageBreakState* state = PartRefresh::Events(*this).PageBreakState();
    if (text == nullptr || state == nullptr)
        return {};
    int32_t page = 0, line = 0;
    QString pageText;
    // Only a page already stored in the page-break state is reported; otherwise the result is
    // empty.
    if (!state->StoredPageLine(text->Wort2Pos(W), page, pageText, line))
        return {};
    return pageText.toUtf8();
}

namespace {

// The range from label a to label b after the first is written: the next
// line alone with the sequence text, or the separator and b's own part.
void AppendRangeEnd(TDCFile& part, int32_t A, const TLabel& a, const TLabel& b, bool nextLine, QByteArray& body,
                    const QByteArray& endText)
{
    // For an end on the next line the sequence text replaces separator and number. With
    // NumberNextLine 0 nothing is added, and the first label stands alone.
    if (nextLine && (!part.Sequens.isEmpty() || part.NumberNextLine == 0)) {
        if (part.NumberNextLine != 0)
            body += Marked(part.SequensInContext(A));
        return;
    }
    body += Marked(part.BisZeichen) + endText;
}

}  // namespace

// Recomputes the text of one R area: finds the tag, brings its stored words up to the current
// numbering, builds the content for its kind and writes it only when it differs. A2 may be the tag
// itself or a place before it. Tags whose first word lies below FromWord are left alone, and a
// negative FromWord does nothing.
void TDCFile::UpdateCrossRef(int32_t A2, bool Force, bool AddForce, int32_t FromWord, ::TLocation* HasChanged)
{
    if (FromWord < 0)
        return;
    const int32_t A = GetChar(A2) == '{' && GetChar(A2 + 1) == 'R' ? A2 : Search(std::max(A2, 0), "{R");
    TAppEintrag e;
    TTxtFile* text = MainText(*this);
    if (A < 0 || text == nullptr || !ReadCrossRef(A, e) || e.W1 < FromWord)
        return;
    const int32_t C1 = AreaScan::OpeningEnd(*this, A);
    const int32_t C2 = AreaScan::ClosingOf(*this, A);
    if (C1 < 0 || C2 < C1)
        return;
    TDocumentEvents& events = PartRefresh::Events(*this);
    const int32_t W1 = events.CorrectWort(e.W1);
    // The correction could put the second word before the first; the maximum keeps the range from
    // running backwards.
    const int32_t W2 = std::max(events.CorrectWort(e.W2), W1);
    const QByteArray old = GetAnsiString(C1 + 1, C2 - 1);
    const bool withLine = (e.Flag & WithLineNumbers) != 0;
    int32_t P11 = 0, P12 = 0, P21 = 0, P22 = 0;
    text->Wort2Pos(W1, P11, P12);
    text->Wort2Pos(W2, P21, P22);
    // The main-text place of the reference itself, whose label is compared with the cited one to
    // leave out what both share.
    const int32_t ownPos = text == this ? A : text->Wort2Pos(GetPageRefWort(A));
    QByteArray content;
    bool lineReference = false;
    if (e.Flag & IndexRef) {
        IndexToStr(PossToIndex(P11, P12, P21, P22, ChapterAndLine), content);
    } else if (e.Flag & PageRef) {
        // Without page-break state the old text stays, unless the caller forces the update.
        if ((events.PageBreakState() == nullptr && !Force) || e.W1 < 0)
            return;
        // A field opening at the start of the old text is kept and wrapped around the new body.
        // The placeholder's own opening is dropped unless display is forced, since it would
        // otherwise stay around a real label.
        QByteArray lead;
        if (old.startsWith("{F")) {
            const qsizetype end = old.indexOf('\\');
            lead = old.left(end + 1);
            if (lead == PlaceholderOpening && !(e.Flag & ForceShow) && !AddForce)
                lead.clear();
        }
        const TLabel first = PageLabel(*text, P11, withLine);
        const TLabel last = PageLabel(*text, P21, withLine);
        QByteArray body;
        if ((e.Flag & ForceShow) || CrossRefStrLine.isEmpty()) {
            body = first.Text;
            if (withLine && first.Line <= 0)
                body += Marked(events.KapitelBeistrich()) + "##";
        } else {
            // On another page the whole first label is needed. On the same page the line part is
            // enough: "12,5" with LineAt 3 leaves "5" after CrossRefStrLine. A reference to its
            // own line gets the placeholder if the part counts lines per page.
            const TLabel own = PageLabel(*text, ownPos, withLine);
            if (own.Page != first.Page)
                body = first.Text;
            else if (own.Line == first.Line && own.Line == last.Line && GetUsePageLines())
                body = Placeholder;
            else
                body = Marked(CrossRefStrLine) + first.Text.mid(first.LineAt);
        }
        if (W1 < W2 && first.Text != last.Text && body != Placeholder) {
            // With line numbers, "next" means the following line on the same page; without them,
            // the following page, and then only if there is a sequence text.
            const bool nextLine = withLine ? (first.Page == last.Page && last.Line == first.Line + 1)
                                           : (last.Page == first.Page + 1 && !Sequens.isEmpty());
            QByteArray endText = last.Text;
            if (withLine && first.Page == last.Page)
                endText = last.Text.mid(last.LineAt);
            else if (!withLine)
                LineLabelText::ApplyMinDigits(first.Text, endText, events.LineRangeMinDigits());
            // C2 + 3 is the first position after the three-byte closing tag, so the sequence text
            // is chosen by what follows the reference.
            AppendRangeEnd(*this, C2 + 3, first, last, nextLine, body, endText);
        }
        content = lead.isEmpty() ? body : lead + body + "\\F}";
    } else {
        lineReference = true;
        // A footnote is cited by its number; if none can be had, the word is cited by its label
        // like any other.
        if (!text->IsFootnote(W1) || !GetFootnoteNumber(A, P11, P12, e, content, false, QByteArray())) {
            const int32_t mode = EffectiveMode(*this, A);
            const QString beistrich = events.KapitelBeistrich();
            const TLabel own = LineLabel(*this, *text, ownPos, withLine);
            const TLabel first = LineLabel(*this, *text, P11, withLine);
            const TLabel last = LineLabel(*this, *text, P21, withLine);
            const bool perPage = dynamic_cast<TAppNotFile*>(this) != nullptr && GetUsePageLines();
            int32_t cut = 0;
            // The cut drops the start of the first label, by the smaller result of its comparisons
            // with the reference's own label and the last one. If both give 2 for "3,12", "12"
            // remains.
            if ((e.Flag & ForceShow) == 0) {
                cut = std::min(LineLabelText::BisWoGleich(own.Text, first.Text, false, beistrich),
                               LineLabelText::BisWoGleich(last.Text, first.Text, false, beistrich));
                // Here the line part must survive, so the cut stops before it. Otherwise a label
                // equal to the reference's own is cut whole, and the empty body becomes the
                // placeholder.
                if (perPage || !CitesLineNumbers(mode))
                    cut = std::min(cut, first.LineAt);
                else if (own.Text == first.Text)
                    cut = int32_t(first.Text.size());
            }
            // This applies even when ForceShow has kept the cut at 0, so NoChapter wins over it
            // for the part before the line.
            if (e.Flag & NoChapter)
                cut = std::max(cut, first.LineAt);
            QByteArray body = first.Text.mid(cut);
            if (body.isEmpty()) {
                content = Placeholder;
            } else {
                if (W1 < W2 && first.Text != last.Text) {
                    const bool nextLine = last.Line == first.Line + 1 &&
                                          first.Text.left(first.LineAt) == last.Text.left(last.LineAt);
                    QByteArray endText = last.Text.mid(LineLabelText::BisWoGleich(first.Text, last.Text, true, beistrich));
                    // Digits are adjusted only between line parts of equal length, such as "12"
                    // and "15", but not "98" and "102".
                    if (first.Text.size() - first.LineAt == last.Text.size() - last.LineAt)
                        LineLabelText::ApplyMinDigits(first.Text.mid(first.LineAt), endText,
                                                      events.LineRangeMinDigits());
                    AppendRangeEnd(*this, C2 + 3, first, last, nextLine, body, endText);
                }
                content = body;
            }
        }
    }
    // Footnote numbers get the suffix too, since they come through the same branch; index and page
    // references do not.
    if (lineReference && content != Placeholder && !SuffixBlockedBy(GetNextWideChar(C2 + 3)))
        content += Marked(NachQuerverweis);
    if (e.Flag & Dirty)
        content += MyDirtyReference();
    // Leaving here when nothing changed spares the text an edit and the caller a false report of a
    // change.
    if (content == old)
        return;
    // The change is reported before Ins, while C1 and C2 still bound the old text. Ins then
    // replaces only what lies between them, leaving the tag's opening and closing in place.
    GetHasChanged(HasChanged, C1, -1, -1, content, C2);
    Ins(C1, C2, content.constData());
}
