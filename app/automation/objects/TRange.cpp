#include "app/automation/objects/TRange.h"

#include "app/automation/TAutoObjects.h"
#include "app/automation/objects/TWindow.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/search/FindReplData.h"
#include "core/search/TFindReplData.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartPositions.h"
#include "document/text/store/TUndoSteps.h"
#include "document/undo/TDocUndoStream.h"
#include "document/undo/TDocUndos.h"
#include "editor/formatting/TFormatCommands.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"

#include <algorithm>
#include <climits>

namespace {

// Plain text keeps line breaks, tabs and chapter text; caret codes are
// resolved after.
constexpr int32_t RangePlainFlags = mpKeepCodes | mpChapterText;

// A range other than the Selection searches with the program's matching
// options and area; its own stay as the client set them.
class TRangeProgramOptions {
public:
    TRangeProgramOptions(TFindReplData& data, const TFindReplData& program)
        : FFind(*data.Find), FFlags(FFind.Flags), FTextType(FFind.TextType)
    {
        if (&data == &program)
            return;
        FFind.Flags = (program.Find->Flags & ~TFindData::Backwards) | (FFlags & TFindData::Backwards);
        FFind.TextType = program.Find->TextType;
    }
    ~TRangeProgramOptions()
    {
        FFind.Flags = FFlags;
        FFind.TextType = FTextType;
    }
    TRangeProgramOptions(const TRangeProgramOptions&) = delete;
    TRangeProgramOptions& operator=(const TRangeProgramOptions&) = delete;

private:
    TFindData& FFind;
    int32_t FFlags;
    uint8_t FTextType;
};

// The visible characters from a up to b, as Move steps over them.
int32_t RangeVisibleChars(TDCFile& part, int32_t a, int32_t b)
{
    int32_t count = 0;
    for (int32_t p = a; p < b; ++count) {
        const int32_t next = part.RightChar(p);
        // A character's step also takes the closing tags behind it.
        if (next <= p || part.Pos2LeftPos(next) > b)
            break;
        p = next;
    }
    return count;
}

int32_t RangeAfterVisibleChars(TDCFile& part, int32_t a, int32_t count)
{
    int32_t p = a;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t next = part.RightChar(p);
        if (next <= p)
            break;
        p = next;
    }
    return p;
}

}  // namespace

TRange::TRange(TWindow& window, int32_t n, int32_t m, bool selection)
    : TAutoObject("Range", &window), FN(n), FM(m), FIsSelection(selection)
{
    if (!FIsSelection) {
        FOwnFindRepl = std::make_unique<TFindReplData>();
        if (Wnd() != nullptr)
            FPositions = TPartPositions::Register(Part(), FN, FM);
    }
    ServeCore();
    ServeClipboard();
    ServeMarkup();
    ServeReferences();
    ServeFormats();
    ServeTransforms();
    ServeFormatObjects();
    if (Wnd() == nullptr)
        ObjectGone();
}

// A registration the part already let go of (its window or the part went)
// is not reached: the weak link has expired.
TRange::~TRange()
{
    TPartPositions::Release(FPositions);
}

TWindow& TRange::WindowObject() const
{
    return *static_cast<TWindow*>(Parent());
}

TDChild* TRange::Wnd() const
{
    return WindowObject().Frm();
}

TDCFile& TRange::Part() const
{
    return Wnd()->Part();
}

TFindReplData& TRange::FindRepl()
{
    return FOwnFindRepl ? *FOwnFindRepl : FindReplData();
}

void TRange::Load()
{
    if (FIsSelection) {
        FN = Wnd()->GetPosCaret();
        FM = Wnd()->GetPosMark();
    } else if (const auto p = FPositions.lock()) {
        FN = p->N;
        FM = p->M;
    }
}

void TRange::Keep()
{
    if (const auto p = FPositions.lock()) {
        p->N = FN;
        p->M = FM;
    }
}

// A negative start with an end gives an insertion point at that end.
bool TRange::Refresh()
{
    const bool valid = Wnd() != nullptr;
    if (valid)
        Load();
    if (!(FN >= 0 && (FM >= FN || FM < 0)))
        std::swap(FN, FM);
    return valid;
}

void TRange::ApplyToWindow()
{
    TDChild* w = Wnd();
    if (!FIsSelection || w == nullptr)
        return;
    TCaret& caret = w->GetCaret();
    caret.Suspend();
    const bool hadMark = w->GetPosMark() >= 0;
    w->SetMarkPos(FM);
    if (hadMark && FM < 0)
        caret.EndMark();
    else if (!hadMark && FM >= 0)
        caret.BeginMark();
    w->SetCaretActPos(FN);
    w->SetMarkToActPos();
    w->SetCaretToActPos(false, false);
    caret.Release();
}

void TRange::Run(const std::function<void()>& work)
{
    if (!Refresh())
        return;
    work();
}

void TRange::RunAndApply(const std::function<void()>& work)
{
    if (!Refresh())
        return;
    work();
    Keep();
    ApplyToWindow();
}

// Another range's positions are registered already and are loaded again
// after the edit. The Selection's end is registered for the edit, weakly,
// in case the edit lets other calls in that close the window and part.
void TRange::WithEndFollowing(const std::function<void()>& edit)
{
    if (!FIsSelection) {
        edit();
        if (Wnd() != nullptr)
            Load();
        return;
    }
    const std::weak_ptr<TPartPositions> during = TPartPositions::Register(Part(), FN, FM);
    edit();
    if (const auto p = during.lock())
        FM = p->M;
    TPartPositions::Release(during);
}

void TRange::FontOfRange(TSchrift& result)
{
    Part().GetCommonSchrift(FN, FM, result, false);
}

TAutoObject* TRange::NewRange(TWindow& window, int32_t n, int32_t m)
{
    TAutoObjects* objects = TAutoObjects::Current();
    if (objects == nullptr)
        return nullptr;
    return objects->Adopt(std::make_unique<TRange>(window, n, m, false));
}

bool TRange::Positions(int32_t& pos1, int32_t& pos2)
{
    if (!Refresh())
        return false;
    pos1 = FN;
    pos2 = FM < 0 ? FN : FM;
    return true;
}

// ---- the core members ----

void TRange::ServeCore()
{
    Serve("Text", [this](const TAutoArgs&) { return TAutoValue(Text()); });
    ServeWrite("Text", [this](const TAutoValue& v) { SetText(std::get<QString>(v)); });
    Serve("Move", [this](const TAutoArgs& a) { Move(a.Int(0), a.Bool(1)); return TAutoValue(); });
    Serve("CreateRange", [this](const TAutoArgs&) { return TAutoValue(CreateRange()); });
    Serve("Pos1", [this](const TAutoArgs&) {
        int32_t pos1 = 0, pos2 = 0;
        Positions(pos1, pos2);
        return TAutoValue(pos1);
    });
    Serve("Pos2", [this](const TAutoArgs&) {
        int32_t pos1 = 0, pos2 = 0;
        Positions(pos1, pos2);
        return TAutoValue(pos2);
    });
    Serve("Collapse", [this](const TAutoArgs& a) { Collapse(a.Int(0)); return TAutoValue(); });
    Serve("ExpandToParagraph", [this](const TAutoArgs&) { ExpandToParagraph(); return TAutoValue(); });
}

QString TRange::Text()
{
    if (!Refresh() || FM < 0 || FM <= FN)
        return QString();
    QByteArray bytes(FM - FN + 2, '\0');
    bytes.truncate(Part().GetString(FN, FM - 1, bytes.data()));
    MarkupToPlainBuf(bytes, RangePlainFlags, QString(), QString());
    MarkupCodesToPlainBufA(bytes.data(), false);
    return MarkupBufToStr(bytes.constData(), false);
}

// The step is closed also when the insertion failed, so that what came
// before is not merged with it.
void TRange::SetText(const QString& text)
{
    if (!Refresh())
        return;
    TDChild& w = *Wnd();
    TDCFile& part = Part();
    TSchrift font;
    FontOfRange(font);
    try {
        w.InsertWideString(FN, FM, text, font);
    } catch (...) {
        if (Wnd() != nullptr)
            part.SetUndo(TUndoSteps::InsertText, false);
        throw;
    }
    if (Wnd() != nullptr)
        part.SetUndo(TUndoSteps::InsertText, false);
}

// By visible characters: markup between them is skipped. A step that
// gets nowhere (the text's end) ends the walk early; the result is the
// same, as the positions are held to the last one anyway. A walk left
// stops at the window's first position: before it lies the part's framing,
// where a typed character is lost.
void TRange::Move(int32_t count, bool select)
{
    RunAndApply([&] {
        TDCFile& part = Part();
        if (!select)
            FM = -1;
        else if (FM < 0 && count != 0)
            FM = FN;
        const int32_t last = part.Pos2LeftPos(Wnd()->PosLast());
        if (count >= 0) {
            int32_t& moving = FM < 0 ? FN : FM;
            for (int32_t i = 0; i < count && moving < last; ++i) {
                const int32_t next = part.RightChar(moving);
                if (next <= moving)
                    break;
                moving = next;
            }
        } else if (count != INT_MIN) {
            const int32_t first = Wnd()->PosFirst();
            for (int32_t i = 0; i < -count && FN > first; ++i) {
                // From directly behind a format's closing a plain step
                // left only reaches the tags: step from before them.
                const int32_t next = part.LeftChar(part.Pos2LeftPos(FN));
                if (next >= FN)
                    break;
                FN = std::max(next, first);
            }
        }
        FN = std::min(FN, last);
        if (FM >= 0)
            FM = std::min(FM, last);
    });
}

void TRange::Collapse(int32_t where)
{
    RunAndApply([&] {
        if (where == 0 || where == 1) {
            int32_t pos1 = FN;
            int32_t pos2 = FM < 0 ? FN : FM;
            FN = where == 0 ? pos1 : pos2;
        }
        FM = -1;
    });
}

// Behind the paragraph's closing CR LF.
void TRange::ExpandToParagraph()
{
    RunAndApply([&] {
        TDCFile& part = Part();
        if (FM <= 0)
            FM = FN;
        FM = part.ThisAbsatz(FM) + 2;
        FN = part.AbsatzBeginn(FN);
    });
}

TAutoObject* TRange::CreateRange()
{
    if (!Refresh())
        return nullptr;
    return NewRange(WindowObject(), FN, FM);
}

// ---- accessors of the Font and Paragraph objects ----

// The Selection reads where it stood at its last refresh; another range's
// registered positions have followed every edit since, as a refresh would
// find them.
bool TRange::Follow()
{
    if (Wnd() == nullptr)
        return false;
    if (!FIsSelection)
        Load();
    return true;
}

void TRange::GetSchrift(TSchrift& result)
{
    if (!Follow()) {
        result.Undefine();
        return;
    }
    FontOfRange(result);
}

void TRange::SetSchrift(const TSchrift& format)
{
    Run([&] {
        KeepingVisibleStretch([&] {
            AsUndoStep(TUndoSteps::FontFormat, [&] { Part().ChangeSchrift(FN, FM, format, -1, false); });
        });
    });
}

void TRange::GetAbsatz(TAbsatz& result)
{
    if (!Follow()) {
        result.Undefine();
        return;
    }
    Wnd()->GetAbsatz(FN, FM, result, nullptr);
}

QString TRange::GetTemplate()
{
    return Follow() ? Wnd()->GetTemplate(FN, FM) : QString();
}

// An empty or unknown name has no template id, and an undefined format
// without one applies nothing. Escape during a long run asks whether to
// stop.
void TRange::SetAbsatz(const TAbsatz& format, const QString& templateName)
{
    Run([&] {
        if (FM < 0)
            return;
        KeepingVisibleStretch([&] {
            AsUndoStep(TUndoSteps::ParagraphFormat, [&] {
                TFormatCommands(*Wnd()).ChangeAbsatz(FN, FM, format, -1, false);
                if (Wnd() == nullptr)
                    return;
                TAbsatz none;
                none.Undefine();
                TFormatCommands(*Wnd()).ChangeAbsatz(FN, FM, none, Part().GetTemplateID(templateName), false);
            });
        });
    });
}

int32_t TRange::FindText()
{
    if (!Refresh())
        return -1;
    int32_t n = FM < 0 ? FN : FM;
    int32_t m = -1;
    int32_t found = 0;
    // Repeated, the search goes on at the end of the last match, and after
    // an empty one not with an empty match at the same place: it found
    // that one again for ever.
    const bool afterEmpty = FEmptyFoundAt == n && (FM < 0 || FM == FN);
    {
        const TRangeProgramOptions options(FindRepl(), FindReplData());
        found = Part().FindFormatStringData(n, m, FindRepl(), -1, !afterEmpty);
    }
    if (found > 0 && Wnd() != nullptr) {
        FN = n;
        FM = m;
        FEmptyFoundAt = m == n ? n : -1;
        Keep();
        ApplyToWindow();
    }
    return found;
}

void TRange::AsUndoStep(int32_t step, const std::function<void()>& change)
{
    TDatei* D = Wnd()->Document();
    const auto recorded = [D] { return D != nullptr && D->Undos ? D->Undos->U().size() : qint64(-1); };
    const qint64 before = recorded();
    change();
    if (Wnd() != nullptr && recorded() != before)
        Part().SetUndo(step, false);
}

// A format change rewrites the stretches it formats, and positions inside
// a rewritten stretch fall back to its start: the range is found again by
// its visible characters, counted from the start of the paragraph before
// (a change at a paragraph's start rewrites its tags), which the change
// leaves where it is (registered, so that tags before it move it).
// The end goes before the closing tags behind its last character.
void TRange::KeepingVisibleStretch(const std::function<void()>& change)
{
    TDCFile& part = Part();
    const int32_t paragraph = part.AbsatzBeginn(FN);
    const int32_t from = paragraph > 2 ? part.AbsatzBeginn(paragraph - 2) : 0;
    const int32_t toN = RangeVisibleChars(part, from, FN);
    const int32_t toM = FM < 0 ? -1 : RangeVisibleChars(part, from, FM);
    const std::weak_ptr<TPartPositions> anchor = TPartPositions::Register(part, from, -1);
    change();
    const auto start = anchor.lock();
    if (start && Wnd() != nullptr) {
        FN = RangeAfterVisibleChars(part, start->N, toN);
        FM = toM < 0 ? -1 : part.Pos2LeftPos(RangeAfterVisibleChars(part, start->N, toM));
        Keep();
    }
    TPartPositions::Release(anchor);
}
