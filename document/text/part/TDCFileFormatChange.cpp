// Format changes: character formats and templates of a range, resetting to
// the paragraph's format, paragraph formats and margin formats. Every
// rewrite goes through Ins, so it is recorded for undo; callers close the
// undo step.
#include "document/text/part/TDCFile.h"

#include "core/TDateiFormatBasic.h"
#include "core/format/TFontVorl.h"
#include "core/format/TMargVorl.h"
#include "core/format/TMargin.h"
#include "core/format/TParaVorl.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TemplateLookup.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

// Asks 661/660 whether to stop; Yes keeps what was done.
bool UserStops()
{
    return ResMessageBox(661, 660, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

// What a segment of the range holds now: the paragraph's (or margin's)
// character format, the format in force and the template of the span
// that governs it.
struct TSegmentFormat {
    TSchrift P;
    TSchrift C;
    int32_t T = 0;
};

// New parameters for a segment; none: the segment stays as it is.
using TNewParams = std::function<std::optional<QByteArray>(const TSegmentFormat&)>;

// Cuts N..M into segments that hold no span tag and no paragraph end (in
// main text the tags and paragraph ends inside margin text do not count)
// and rewrites each from the last to the first: the governing span is
// closed before and opened again after the segment, which gets a span of
// its own with the new parameters (or none when they are empty).
class TSegmentRewriter {
public:
    TSegmentRewriter(TDCFile& part, bool marginMode, bool askOnEsc)
        : F(part), FMarginMode(marginMode), FAskOnEsc(askOnEsc)
    {
    }

    bool Run(int32_t N, int32_t M, const TNewParams& newParams)
    {
        TEscapePoller poller;
        for (int32_t end = M; end > N;) {
            int32_t start = N, before = N;
            Boundary(N, end, start, before);
            if (start < end)
                Rewrite(start, end, newParams);
            end = before;
            if (FAskOnEsc && end > N && poller.Pressed() && UserStops())
                break;
        }
        return FChanged;
    }

private:
    bool Counts(int32_t p) { return FMarginMode || F.Pos2BerFlag(p) == TTextFlags::KindText; }

    // Whether the span opened last before opening (in the same kind of
    // text) has no closing before it, as the lookup of the governing span
    // would find it once opening is gone.
    bool OpenSpanBefore(int32_t opening)
    {
        int32_t outer = F.SearchBackUntil(opening, 0, "{F");
        while (!FMarginMode && outer >= 0 && !Counts(outer))
            outer = outer > 0 ? F.SearchBackUntil(outer, 0, "{F") : -1;
        if (outer < 0 || (FMarginMode && F.Pos2BerFlag(outer) == TTextFlags::KindText))
            return false;
        int32_t closing = F.SearchUntil(outer, opening, "\\F}");
        while (closing >= 0 && !Counts(closing))
            closing = F.SearchUntil(closing + 1, opening, "\\F}");
        return closing < 0;
    }

    // The nearest span tag or paragraph end before end: the segment starts
    // after it and the next one ends where it begins.
    void Boundary(int32_t N, int32_t end, int32_t& start, int32_t& before)
    {
        int32_t tag = F.SearchBackUntil(end - 1, N, QList<QByteArray>{"{F", "\\F}"});
        while (tag >= 0 && !Counts(tag))
            tag = tag > N ? F.SearchBackUntil(tag, N, QList<QByteArray>{"{F", "\\F}"}) : -1;
        int32_t tagEnd = -1;
        if (tag >= 0)
            tagEnd = F.GetChar(tag) == '{' ? F.Search(tag + 1, "\\") + 1 : tag + 3;
        if (tagEnd > end)
            tagEnd = -1;
        int32_t crlf = -1;
        if (!FMarginMode) {
            crlf = F.SearchBackUntil(end - 1, N, "\r\n");
            while (crlf >= 0 && !IsParagraphEnd(crlf))
                crlf = crlf > N ? F.SearchBackUntil(crlf, N, "\r\n") : -1;
        }
        if (crlf >= 0 && crlf + 2 > tagEnd) {
            start = crlf + 2;
            before = TagsBefore(crlf, N);
        } else if (tagEnd >= 0) {
            start = tagEnd;
            before = tag;
        }
    }

    bool IsParagraphEnd(int32_t crlf)
    {
        const TTextFlags flags = F.Pos2Flag(crlf);
        return flags.NoOthers(TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindChapter, TTextFlags::KindField));
    }

    // The P and S areas before a paragraph end belong to no segment.
    int32_t TagsBefore(int32_t crlf, int32_t N)
    {
        int32_t p = crlf;
        while (p - 3 >= N && F.GetChar(p - 3) == '\\' && F.GetChar(p - 1) == '}'
               && (F.GetChar(p - 2) == 'P' || F.GetChar(p - 2) == 'S')) {
            const char pattern[3] = {'{', char(F.GetChar(p - 2)), 0};
            const int32_t opening = F.SearchBackUntil(p - 4, N, pattern);
            if (opening < 0)
                break;
            p = opening;
        }
        return p;
    }

    void Rewrite(int32_t s, int32_t e, const TNewParams& newParams)
    {
        TSegmentFormat f;
        TAbsatz abs;
        F.Pos2AbsatzFormat(s, abs);
        F.GetMarginSchrift(s, F.Pos2BerFlag(s), &abs, f.P);
        TFontVorl vorlage;
        F.Pos2Schrift(s, f.C, &vorlage);
        f.T = vorlage.ID > 0 ? vorlage.ID : 0;
        const std::optional<QByteArray> params = newParams(f);
        if (!params)
            return;

        const int32_t governing = F.Pos2PosSchrift(s);
        QByteArray opening;
        int32_t openingEnd = -1, closing = -1;
        if (governing >= 0) {
            openingEnd = F.Search(governing + 1, "\\");
            opening = F.GetAnsiString(governing, openingEnd);
            closing = F.Search(openingEnd, "\\F}");
            while (closing >= 0 && !Counts(closing))
                closing = F.Search(closing + 1, "\\F}");
        }
        const bool startsWithOpening = governing >= 0 && openingEnd + 1 == s;
        const bool endsWithClosing = governing >= 0 && closing == e;
        const int32_t from = startsWithOpening ? governing : s;
        const int32_t to = endsWithClosing ? e + 3 : e;
        // Dropping the governing opening would hand the segment to a span
        // opened before it and still open: a span without parameters keeps
        // the segment at its own format.
        const bool ownSpan = !params->isEmpty() || (startsWithOpening && OpenSpanBefore(governing));

        QByteArray text;
        if (governing >= 0 && !startsWithOpening)
            text += "\\F}";
        if (ownSpan)
            text += "{F" + *params + "\\";
        text += F.GetAnsiString(s, e - 1);
        if (ownSpan)
            text += "\\F}";
        if (governing >= 0 && !endsWithClosing)
            text += opening;
        if (F.GetAnsiString(from, to - 1) == text)
            return;
        F.Ins(from - 1, to, text.constData());
        FChanged = true;
    }

    TDCFile& F;
    bool FMarginMode;
    bool FAskOnEsc;
    bool FChanged = false;
};

// The margin area (its "{") that holds A, -1 when A is in none.
int32_t MarginAreaOf(TDCFile& part, int32_t A)
{
    if (part.Pos2BerFlag(A) == TTextFlags::KindText)
        return -1;
    int32_t opening = part.Pos2PosMargin(A);
    while (opening >= 0) {
        const int32_t end = TMarkupWalker(part, &part.FlagBuf).AreaEnd(opening);
        if (end < 0 || end > A)
            return opening;
        opening = opening > 0 ? std::max(part.SearchBack(opening, "{I"), part.SearchBack(opening, "{O")) : -1;
    }
    return -1;
}

// Puts the range in the form the rewriter needs: ends moved off P areas,
// margin mode when both ends lie in one margin area, else ends moved out of
// margin text. False when nothing is left.
bool PrepareRange(TDCFile& part, int32_t& N, int32_t& M, int32_t givenN, int32_t givenM, bool& marginMode)
{
    for (int32_t* end : {&N, &M})
        if (*end >= 3 && part.GetChar(*end - 3) == '\\' && part.GetChar(*end - 2) == 'P' && part.GetChar(*end - 1) == '}') {
            const int32_t opening = part.SearchBack(*end - 4, "{P\\");
            if (opening >= 0)
                *end = opening;
        }
    // Spans and areas never overlap: an end inside a command, field, entry
    // or other area moves out of it (N after it, M before it).
    const uint16_t plain = TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindInnerMargin,
                                               TTextFlags::KindOuterMargin);
    // An area that the skipped tags at an end only just entered or left
    // belongs wholly to the range.
    if (!part.Pos2Flag(N).NoOthers(plain)) {
        const int32_t before = part.Pos2StartOfBlock(N, plain);
        N = before >= givenN ? before : part.Pos2EndOfBlock(N, plain);
        if (N < 0)
            return false;
    }
    if (!part.Pos2Flag(M).NoOthers(plain)) {
        const int32_t after = part.LeaveFlag(M, uint16_t(~plain));
        M = after <= givenM ? after : part.Pos2StartOfBlock(M, plain);
        if (M < 0)
            return false;
    }
    const int32_t areaN = MarginAreaOf(part, N);
    const int32_t areaM = MarginAreaOf(part, M);
    marginMode = areaN >= 0 && areaN == areaM;
    if (!marginMode) {
        if (areaN >= 0) {
            const int32_t after = TMarkupWalker(part, &part.FlagBuf).AreaEnd(areaN);
            N = after >= 0 ? after : N;
        }
        if (areaM >= 0)
            M = areaM;
    }
    return N < M;
}

}  // namespace

// Character formats -----------------------------------------------------------

void TDCFile::ChangeSchrift(int32_t N, int32_t M, const TSchrift& NS, int32_t TempID, bool Intern)
{
    if (N < 0 || M < 0 || (TempID < 1 && TempID != -2 && !NS.IsDefined()))
        return;
    if (M < N)
        std::swap(N, M);
    const int32_t givenN = N, givenM = M;
    N = Pos2RightChar(N);
    M = Pos2LeftPos(M);
    if (N >= M)
        return;
    TUserInteraction& ui = TAppContext::Current().UI();
    if (!Intern)
        ui.SetScreenCursor(TScreenCursor::Busy);
    ++WindowUpdate;
    TDateiFormatBasic* format = DateiFormat();
    const TFontVorl* wanted = TempID > 0 ? FindFontVorl(format, TempID) : nullptr;

    // The reference a span is written against: the paragraph's format with
    // the span's template, so that reading it back gives the same format.
    auto write = [format](const TSchrift& value, const TSchrift& P, int32_t T) {
        TSchrift reference = P;
        if (const TFontVorl* own = FindFontVorl(format, T))
            reference.Modify(own->S);
        QByteArray params;
        value.ToString(format, &reference, T, params);
        return params;
    };
    const TNewParams newParams = [&](const TSegmentFormat& f) -> std::optional<QByteArray> {
        if (TempID == -2) {
            TSchrift value = f.P;
            value.Modify(NS);
            return write(value, f.P, 0);
        }
        if (wanted != nullptr) {
            TSchrift value = f.C;
            value.Modify(wanted->S);
            QByteArray diff;
            TSchrift reference = f.P;
            reference.Modify(wanted->S);
            value.ToString(format, &reference, 0, diff);
            if (diff.isEmpty() && f.T == TempID)
                return std::nullopt;
            return write(value, f.P, TempID);
        }
        TSchrift differing = NS;
        differing.Subtract(f.C);
        if (!differing.IsDefined())
            return std::nullopt;
        TSchrift value = f.C;
        value.Modify(NS);
        return write(value, f.P, f.T);
    };

    bool changed = false;
    try {
        bool marginMode = false;
        if (PrepareRange(*this, N, M, givenN, givenM, marginMode))
            changed = TSegmentRewriter(*this, marginMode, !Intern && Wnd != nullptr).Run(N, M, newParams);
    } catch (...) {
        --WindowUpdate;
        if (!Intern)
            ui.SetScreenCursor(TScreenCursor::Default);
        throw;
    }
    --WindowUpdate;
    if (changed && Wnd != nullptr) {
        Wnd->SetAbsatzChanged(true);
        WndUpdate();
    }
    if (!Intern)
        ui.SetScreenCursor(TScreenCursor::Default);
}

bool TDCFile::DoDefaultFont(int32_t N, int32_t M, TSchrift* Schr, bool KeepVorl)
{
    if (M >= 0 && M < N)
        std::swap(N, M);
    const int32_t givenN = N, givenM = M;
    N = Pos2RightChar(std::max(N, 0));
    if (Schr != nullptr) {
        TAbsatz abs;
        Pos2AbsatzFormat(N, abs);
        GetMarginSchrift(N, Pos2BerFlag(N), &abs, *Schr);
    }
    if (M < 0)
        return false;
    M = Pos2LeftPos(M);
    if (N >= M || Pos2BerFlag(N) != Pos2BerFlag(M))
        return false;
    ++WindowUpdate;
    bool changed = false;
    try {
        bool marginMode = false;
        if (PrepareRange(*this, N, M, givenN, givenM, marginMode)) {
            const TNewParams newParams = [KeepVorl](const TSegmentFormat& f) -> std::optional<QByteArray> {
                const QByteArray kept = KeepVorl && f.T > 0 ? "P" + QByteArray::number(f.T) : QByteArray();
                TSchrift reference = f.P;
                if (!f.C.IsEqual(reference) || f.T > 0)
                    return kept;
                return std::nullopt;
            };
            changed = TSegmentRewriter(*this, marginMode, false).Run(N, M, newParams);
        }
    } catch (...) {
        --WindowUpdate;
        throw;
    }
    --WindowUpdate;
    if (changed)
        WndUpdate();
    if (Wnd != nullptr)
        Wnd->SetAbsatzChanged(true);
    return changed;
}

void TDCFile::DefaultFont(int32_t N, int32_t M, TSchrift* Schr, bool KeepVorl)
{
    if (DoDefaultFont(N, M, Schr, KeepVorl) && D != nullptr)
        D->SetUndo(TUndoSteps::DefaultFontFormat, false);
}

void TDCFile::DefaultFontStr(int32_t A)
{
    if (A < 0 || GetChar(A) != '{' || GetChar(A + 1) != 'F')
        return;
    const int32_t end = Search(A + 1, "\\");
    if (end < 0)
        return;
    TSchrift s;
    TFontVorl vorlage;
    GetSchrift(A + 1, s, &vorlage);
    const QByteArray params = vorlage.ID > 0 ? "P" + QByteArray::number(vorlage.ID) : QByteArray();
    Ins(A + 1, end, params.constData());
}

// Paragraph formats -----------------------------------------------------------

namespace {

// The content a P area keeps when reduced to its template: "P" + id when it
// begins with that item, else nothing.
QByteArray TemplateItemOnly(const QByteArray& content)
{
    if (!content.startsWith('P'))
        return QByteArray();
    qsizetype k = 1;
    while (k < content.size() && content[k] >= '0' && content[k] <= '9')
        ++k;
    return k > 1 ? content.left(k) : QByteArray();
}

}  // namespace

void TDCFile::DefaultParagraphStr(int32_t A)
{
    if (A < 0 || GetChar(A) != '{' || GetChar(A + 1) != 'P')
        return;
    const int32_t closing = Search(A + 3, "\\P}");
    if (closing < 0)
        return;
    const QByteArray kept = TemplateItemOnly(GetAnsiString(A + 3, closing - 1));
    if (kept.isEmpty())
        Ins(A - 1, closing + 3, "");
    else
        Ins(A + 2, closing, kept.constData());
}

bool TDCFile::DoDefaultParagraph(int32_t N1, int32_t M1)
{
    if (M1 < 0)
        M1 = N1;
    if (M1 < N1)
        std::swap(N1, M1);
    if (N1 < 0)
        return false;
    const int32_t left = Left(M1);
    if (const int32_t crlf = SearchUntil(left, M1 - 1, "\r\n"); crlf >= 0 && M1 > N1)
        M1 = std::max(crlf - 1, N1);
    ++WindowUpdate;
    bool found = false;
    try {
        TEscapePoller poller;
        for (int32_t end = ThisAbsatz(M1); end >= 0;) {
            const int32_t tag = Pos2PosAbsatzFormat(end);
            if (tag >= 0) {
                found = true;
                DefaultParagraphStr(tag);
            }
            const int32_t start = AbsatzBeginn(tag >= 0 ? tag : end);
            if (start <= N1 || start <= 1)
                break;
            end = ThisAbsatz(start - 2);
            if (poller.Pressed() && UserStops())
                break;
        }
    } catch (...) {
        --WindowUpdate;
        throw;
    }
    --WindowUpdate;
    WndUpdate();
    return found;
}

void TDCFile::DefaultParagraph(int32_t N1, int32_t M1)
{
    if (DoDefaultParagraph(N1, M1) && D != nullptr)
        D->SetUndo(TUndoSteps::DefaultParagraphFormat, false);
}

void TDCFile::ChangeAbsatzFormat(int32_t N, const TAbsatz& NA, int32_t TempID)
{
    if (N < 0)
        return;
    TDateiFormatBasic* format = DateiFormat();
    const int32_t end = ThisAbsatz(N);
    const int32_t existing = Pos2PosAbsatzFormat(N);
    TParaVorl vorlage;
    // What the paragraph sets beyond its template stays unless NA sets it:
    // moving a margin must not lose the paragraph's alignment or spacing.
    TAbsatz kept;
    kept.Undefine();
    if (existing >= 0) {
        kept = Ab;
        GetAbsatz(existing, kept, &vorlage);
        TAbsatz oldReference = Ab;
        if (const TParaVorl* old = FindParaVorl(format, std::max(vorlage.ID, 0)))
            oldReference.Modify(old->A, true, false);
        kept.Subtract(oldReference, true);
    }
    const int32_t templateId = TempID >= 0 ? TempID : std::max(vorlage.ID, 0);
    TAbsatz reference = Ab;
    if (const TParaVorl* own = FindParaVorl(format, templateId))
        reference.Modify(own->A, true, false);
    TAbsatz now = reference;
    now.Modify(kept, true, false);
    now.Modify(NA, true, false);
    QByteArray content;
    now.ToString(format, &reference, templateId > 0 ? templateId : 0, content, true, false);
    while (content.endsWith('|') && !content.endsWith("||"))
        content.chop(1);
    const QByteArray area = content.isEmpty() ? QByteArray() : "{P\\" + content + "\\P}";
    if (existing >= 0) {
        const int32_t closing = Search(existing + 3, "\\P}");
        Ins(existing - 1, closing + 3, area.constData());
    } else if (!area.isEmpty()) {
        int32_t at = end;
        if (at >= 6 && GetChar(at - 3) == '\\' && GetChar(at - 2) == 'S' && GetChar(at - 1) == '}') {
            const int32_t section = SearchBack(at - 4, "{S");
            if (section >= 0)
                at = section;
        }
        Ins(at - 1, at, area.constData());
    }
    if (WindowUpdate < 1)
        WndUpdate();
}

// Margin formats ---------------------------------------------------------------

void TDCFile::ChangeMargin(int32_t N, const TMargin* Mrg, int32_t TempID)
{
    if (N < 0 || GetChar(N) != '{' || (GetChar(N + 1) != 'I' && GetChar(N + 1) != 'O'))
        return;
    const int32_t end = Search(N + 1, "\\");
    if (end < 0)
        return;
    TDateiFormatBasic* format = DateiFormat();
    TMargin current;
    TMargVorl vorlage;
    ReadMarginData(N + 1, current, &vorlage);
    if (const TMargVorl* own = FindMargVorl(format, vorlage.ID); own != nullptr && vorlage.ID > 0)
        current.Subtract(own->M);
    if (Mrg != nullptr)
        current.Modify(*Mrg);
    int32_t templateId = vorlage.ID > 0 ? vorlage.ID : 0;
    if (TempID >= 0) {
        templateId = TempID;
        if (const TMargVorl* own = FindMargVorl(format, TempID))
            current.Subtract(own->M);
    }
    QByteArray params;
    current.ToString(format, nullptr, templateId, params);
    Ins(N + 1, end, params.constData());
    WndUpdate();
}

void TDCFile::ChangeMargins(int32_t N, int32_t M, const TMargin* Mrg, int32_t TempID)
{
    if ((Mrg == nullptr || Mrg->IsUndefined()) && TempID < 0)
        return;
    if (M < N)
        std::swap(N, M);
    if (N < 0)
        return;
    TUserInteraction& ui = TAppContext::Current().UI();
    ui.SetScreenCursor(TScreenCursor::Busy);
    ++WindowUpdate;
    SetMark(M);
    try {
        TEscapePoller poller;
        bool stop = false;
        for (const char* pattern : {"{I", "{O"}) {
            bool found = false;
            for (int32_t tag = SearchBackUntil(M + 1, N, pattern); tag >= 0 && !stop;
                 tag = tag > N ? SearchBackUntil(tag, N, pattern) : -1) {
                found = true;
                ChangeMargin(tag, Mrg, TempID);
                stop = poller.Pressed() && UserStops();
            }
            if (!found && !stop && GetChar(N) == '{' && GetChar(N + 1) == uint8_t(pattern[1]))
                ChangeMargin(N, Mrg, TempID);
        }
    } catch (...) {
        ReleaseMark(M);
        --WindowUpdate;
        ui.SetScreenCursor(TScreenCursor::Default);
        throw;
    }
    ReleaseMark(M);
    --WindowUpdate;
    ui.SetScreenCursor(TScreenCursor::Default);
    WndUpdate();
}

// Relative sizes ----------------------------------------------------------------

void TDCFile::SchriftConvertRelativeToAbsolute(int32_t A, QByteArray& S)
{
    std::optional<int32_t> base;
    auto baseSize = [&]() {
        if (!base) {
            TSchrift here;
            if (A >= 0)
                Pos2Schrift(A, here);
            base = A >= 0 && here.Size != FormatAlgebra::NotSetInt ? here.Size : 100;
        }
        return *base;
    };
    for (qsizetype p = S.indexOf("{F"); p >= 0; p = S.indexOf("{F", p + 2)) {
        const qsizetype end = S.indexOf('\\', p + 2);
        if (end < 0)
            break;
        TSchrift s;
        s.Undefine();
        s.FromString(QByteArrayView(S).sliced(p + 2, end - p - 2), DateiFormat(), nullptr, false);
        bool converted = false;
        for (int32_t* field : {&s.Size, &s.Pos, &s.Wide, &s.UnderlineOffset}) {
            if (*field == FormatAlgebra::NotSetInt)
                continue;
            *field = int32_t(std::nearbyint(double(*field) * baseSize() / 100.0));
            converted = true;
        }
        if (!converted)
            continue;
        QByteArray params;
        s.ToString(DateiFormat(), nullptr, 0, params);
        S.replace(p + 2, end - p - 2, params);
    }
}

QByteArray TDCFile::SchriftRelativeToAbsolute(int32_t A, const QByteArray& S)
{
    QByteArray out = S;
    SchriftConvertRelativeToAbsolute(A, out);
    return out;
}

void TDCFile::GetApplicableRange(int32_t& N, int32_t& M)
{
    if (Wnd != nullptr && Wnd->PosAtMark() >= 0) {
        N = std::min(Wnd->PosAtCaret(), Wnd->PosAtMark());
        M = std::max(Wnd->PosAtCaret(), Wnd->PosAtMark());
        return;
    }
    N = 1;
    M = PosLast() - 5;
}
