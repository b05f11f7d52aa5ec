// Clean-up of a part's markup on saving, the template clean-up, the upgrade
// of old parts and the complex-script check. The byte-only repairs are in
// MarkupRepair; the passes here ask the part for formats and margins.
#include "document/text/part/TDCFile.h"

#include "core/TDateiFormatBasic.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/text/markup/MarkupRepair.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TemplateLookup.h"
#include "document/text/part/TDocumentEvents.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <set>

namespace {

constexpr uint32_t FirstFontIdVersion = 30001;       // older parts name fonts in spans
constexpr uint32_t FirstParagraphFontVersion = 80401;
constexpr uint32_t LastUnflaggedRefVersion = 50603;  // cross references lack bit 0x20
constexpr int32_t ComplexPiece = 2046;               // a piece is at most this + 1 bytes

TDocumentEvents* EventsOf(TDCFile& part)
{
    return dynamic_cast<TDocumentEvents*>(part.Datei());
}

// A pass marked "1 in n" runs always when the user asked for a clean-up on
// every save, else when the random source draws 0.
bool Due(TDCFile& part, uint32_t n)
{
    const TDocumentEvents* events = EventsOf(part);
    if (events != nullptr && (events->CleanUpOnSaving() & 1) != 0)
        return true;
    return TAppContext::Current().Random().Next(n) == 0;
}

bool ForcedCleanUp(TDCFile& part)
{
    const TDocumentEvents* events = EventsOf(part);
    return events != nullptr && (events->CleanUpOnSaving() & 1) != 0;
}

QByteArray Content(TDCFile& part)
{
    return part.GetAnsiString(1, part.PosLast() - 4);
}

// Writes a repaired content back as one change of the part: only the bytes
// between the common start and the common end are replaced.
void WriteContent(TDCFile& part, const QByteArray& now)
{
    const QByteArray old = Content(part);
    if (old == now)
        return;
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const QByteArray middle = now.mid(prefix, now.size() - suffix - prefix);
    part.Ins(int32_t(prefix), int32_t(1 + old.size() - suffix), middle.constData());
}

// A list of replacements of the part's bytes [from, to), applied from the
// last to the first so that the positions of the others hold.
struct TEdit {
    int32_t from;
    int32_t to;
    QByteArray text;
};

void ApplyEdits(TDCFile& part, std::vector<TEdit> edits)
{
    std::stable_sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) { return a.from > b.from; });
    for (const TEdit& edit : edits)
        part.Ins(edit.from - 1, edit.to, edit.text.constData());
}

QByteArray ParamsOf(TDCFile& part, int32_t letter, int32_t& end)
{
    end = part.Search(letter + 1, "\\");
    return end >= 0 ? part.GetAnsiString(letter + 1, end - 1) : QByteArray();
}

// The passes that need the part's queries ------------------------------------

class TCleaner {
public:
    TCleaner(TDCFile& part, int32_t flags) : F(part), FFlags(flags), FFormat(part.DateiFormat()) {}
    void Run();

private:
    void MergeAdjacentSpans(bool compareFormats);
    void ConvertSpanFonts(char firstKey, bool viaNames);
    void ConvertParagraphFonts();
    void SplitSpansAtParagraphEnds();
    void NormaliseSpans();
    void RemoveSpansWithoutParameters();
    void NormaliseParagraphAreas();
    void EnsureFinalParagraphEnd();
    uint32_t Version() const { return FFormat != nullptr ? FFormat->Version : FirstParagraphFontVersion; }

    TDCFile& F;
    int32_t FFlags;
    TDateiFormatBasic* FFormat;  // not owned; may be null
};

void TCleaner::Run()
{
    F.CleanUpDeletedTemplates();
    MergeAdjacentSpans(true);
    WriteContent(F, MarkupRepair::RemoveEmptyAreas(Content(F)));
    if (Due(F, 10))
        WriteContent(F, MarkupRepair::RemoveStrayBackslashes(Content(F)));
    WriteContent(F, MarkupRepair::BalanceAreas(Content(F)));
    if (FFormat != nullptr && Version() < FirstFontIdVersion)
        ConvertSpanFonts('g', true);
    if (FFormat != nullptr && Due(F, 10))
        ConvertSpanFonts('f', false);
    if (FFormat != nullptr && (ForcedCleanUp(F) || Version() < FirstParagraphFontVersion || Due(F, 20)))
        ConvertParagraphFonts();
    if ((FFlags & 2) == 0 && Due(F, 200)) {
        SplitSpansAtParagraphEnds();
        NormaliseSpans();
    }
    MergeAdjacentSpans(false);
    if (Due(F, 10))
        RemoveSpansWithoutParameters();
    if (Due(F, 10))
        NormaliseParagraphAreas();
    if (Due(F, 10))
        WriteContent(F, MarkupRepair::RemoveLoneLineFeeds(Content(F)));
    WriteContent(F, MarkupRepair::RemoveStrayFraming(Content(F)));
    EnsureFinalParagraphEnd();
    if (Due(F, 10))
        F.CheckUnicode();
}

// "\F}{F...\" goes where the new span repeats the one just closed. Before
// the normalisation the formats on both sides must agree too; after it, a
// span must not come to cross a paragraph end.
void TCleaner::MergeAdjacentSpans(bool compareFormats)
{
    std::vector<TEdit> edits;
    for (int32_t c = F.Search(1, "\\F}{F"); c >= 0; c = F.Search(c + 1, "\\F}{F")) {
        if (compareFormats && F.GetChar(c - 2) == '\r' && F.GetChar(c - 1) == '\n')
            continue;
        const int32_t closedOpening = F.Pos2PosSchrift(c);
        if (closedOpening < 0)
            continue;
        int32_t closedEnd = 0, newEnd = 0;
        const QByteArray closedParams = ParamsOf(F, closedOpening + 1, closedEnd);
        const QByteArray newParams = ParamsOf(F, c + 4, newEnd);
        if (closedEnd < 0 || newEnd < 0 || closedEnd >= c || closedParams != newParams)
            continue;
        if (compareFormats) {
            TSchrift before, after;
            F.Pos2Schrift(c, before);
            F.Pos2Schrift(newEnd + 1, after);
            if (!before.IsEqual(after))
                continue;
        } else {
            const int32_t newClosing = F.Search(newEnd, "\\F}");
            const int32_t spanEnd = newClosing >= 0 ? newClosing : F.PosLast() - 4;
            if (F.SearchUntil(closedOpening, spanEnd, "\r\n") >= 0)
                continue;
        }
        edits.push_back({c, newEnd + 1, QByteArray()});
        c = newEnd;
    }
    ApplyEdits(F, std::move(edits));
}

// Old parts and pasted text name fonts where ids belong.
void TCleaner::ConvertSpanFonts(char firstKey, bool viaNames)
{
    std::vector<TEdit> edits;
    for (int32_t p = F.Search(1, "{F"); p >= 0; p = F.Search(p + 1, "{F")) {
        if (F.GetChar(p + 2) != uint8_t(firstKey))
            continue;
        const int32_t end = F.Search(p + 1, "\\");
        if (end < 0)
            break;
        const QByteArray old = F.GetAnsiString(p, end);
        QByteArray now = old;
        if (viaNames)
            FFormat->FontNameOrID(now, false);
        FFormat->FontNameOrID(now, true);
        if (now != old)
            edits.push_back({p, end + 1, now});
    }
    ApplyEdits(F, std::move(edits));
}

void TCleaner::ConvertParagraphFonts()
{
    std::vector<TEdit> edits;
    for (int32_t p = F.Search(1, "{P\\"); p >= 0; p = F.Search(p + 1, "{P\\")) {
        const int32_t end = F.Search(p + 3, "\\");
        if (end < 0)
            break;
        const QByteArray old = F.GetAnsiString(p, end) + "P}";
        QByteArray now = old;
        FFormat->FontNameOrID(now, true);
        if (now != old && now.endsWith("\\P}") && now.startsWith("{P\\"))
            edits.push_back({p, end + 1, now.chopped(2)});
    }
    ApplyEdits(F, std::move(edits));
}

// A main-text span that runs over a paragraph end is closed after it and
// opened again, so that each paragraph holds its own spans.
void TCleaner::SplitSpansAtParagraphEnds()
{
    const QByteArray content = Content(F);
    QByteArray out;
    out.reserve(content.size());
    int32_t marginDepth = 0;
    QByteArray openSpan;
    for (qsizetype p = 0; p < content.size(); ++p) {
        const char b = content[p];
        const char next = p + 1 < content.size() ? content[p + 1] : '\0';
        if (b == '{' && (next == 'I' || next == 'O')) {
            ++marginDepth;
        } else if (b == '\\' && (next == 'I' || next == 'O') && p + 2 < content.size() && content[p + 2] == '}') {
            marginDepth = std::max(marginDepth - 1, 0);
        } else if (marginDepth == 0 && b == '{' && next == 'F') {
            const qsizetype end = content.indexOf('\\', p + 1);
            if (end >= 0)
                openSpan = content.mid(p, end - p + 1);
        } else if (marginDepth == 0 && b == '\\' && next == 'F' && p + 2 < content.size() && content[p + 2] == '}') {
            openSpan.clear();
        }
        out += b;
        if (b == '\n' && p > 0 && content[p - 1] == '\r' && marginDepth == 0 && !openSpan.isEmpty()
            && p + 1 < content.size() && content.indexOf("\\F}", p + 1) >= 0)
            out += "\\F}" + openSpan;
    }
    WriteContent(F, out);
}

// Each span's parameters become the differences from the format of its
// paragraph (or margin) with its template applied.
void TCleaner::NormaliseSpans()
{
    std::vector<TEdit> edits;
    for (int32_t p = F.Search(1, "{F"); p >= 0; p = F.Search(p + 1, "{F")) {
        const int32_t end = F.Search(p + 1, "\\");
        if (end < 0)
            break;
        TSchrift inForce;
        TFontVorl vorlage;
        F.Pos2Schrift(end + 1, inForce, &vorlage);
        if (F.Pos2PosSchrift(end + 1) != p)
            continue;  // a span that governs nothing of its own is left to the structure
        TAbsatz abs;
        F.Pos2AbsatzFormat(end + 1, abs);
        TSchrift base;
        F.GetMarginSchrift(end + 1, F.Pos2BerFlag(end + 1), &abs, base);
        const int32_t templateId = vorlage.ID > 0 ? vorlage.ID : 0;
        if (const TFontVorl* own = FindFontVorl(FFormat, templateId))
            base.Modify(own->S);
        QByteArray params;
        inForce.ToString(FFormat, &base, templateId, params);
        if (params != F.GetAnsiString(p + 2, end - 1))
            edits.push_back({p + 2, end, params});
    }
    ApplyEdits(F, std::move(edits));
}

// "{F\" holds nothing: it goes with its closing (outside margin text the
// first closing outside margin text).
void TCleaner::RemoveSpansWithoutParameters()
{
    std::vector<TEdit> edits;
    std::set<int32_t> usedClosings;
    for (int32_t p = F.Search(1, "{F\\"); p >= 0; p = F.Search(p + 1, "{F\\")) {
        const bool inMargin = F.Pos2BerFlag(p) != TTextFlags::KindText;
        int32_t closing = F.Search(p + 3, "\\F}");
        while (closing >= 0 && (usedClosings.count(closing) != 0
                                || (!inMargin && F.Pos2BerFlag(closing) != TTextFlags::KindText)))
            closing = F.Search(closing + 1, "\\F}");
        if (closing < 0)
            continue;
        usedClosings.insert(closing);
        edits.push_back({p, p + 3, QByteArray()});
        edits.push_back({closing, closing + 3, QByteArray()});
    }
    ApplyEdits(F, std::move(edits));
}

// Each P area holds what its paragraph differs from its template (the
// part's default without one); a P area left empty goes.
void TCleaner::NormaliseParagraphAreas()
{
    std::vector<TEdit> edits;
    for (int32_t p = F.Search(1, "{P\\"); p >= 0; p = F.Search(p + 1, "{P\\")) {
        const int32_t closing = F.Search(p + 3, "\\P}");
        if (closing < 0)
            break;
        const QByteArray content = F.GetAnsiString(p + 3, closing - 1);
        if (content.contains('\\'))
            continue;
        TAbsatz abs = F.Ab;
        TParaVorl vorlage;
        abs.FromString(content, true, FFormat, &vorlage);
        const int32_t templateId = vorlage.ID > 0 ? vorlage.ID : 0;
        TAbsatz reference = F.Ab;
        if (const TParaVorl* own = FindParaVorl(FFormat, templateId))
            reference.Modify(own->A, true, false);
        QByteArray now;
        abs.ToString(FFormat, &reference, templateId, now, true, false);
        if (now.isEmpty())
            edits.push_back({p, closing + 3, QByteArray()});
        else if (now != content)
            edits.push_back({p + 3, closing, now});
        p = closing;
    }
    ApplyEdits(F, std::move(edits));
}

// The header/footer follows changes of the main text; this one is the
// part's own repair and must not be mirrored.
void TCleaner::EnsureFinalParagraphEnd()
{
    TDocumentEvents* events = EventsOf(F);
    if (events != nullptr)
        ++events->ManagingHeader;
    try {
        WriteContent(F, MarkupRepair::EnsureFinalParagraphEnd(Content(F)));
    } catch (...) {
        if (events != nullptr)
            --events->ManagingHeader;
        throw;
    }
    if (events != nullptr)
        --events->ManagingHeader;
}

}  // namespace

void TDCFile::CleanUp(int32_t Flags)
{
    TDocumentEvents* events = EventsOf(*this);
    const bool wasUpdating = events != nullptr && events->Updating();
    ++WindowUpdate;
    if (events != nullptr)
        events->SetUpdating(true);
    auto restore = [&]() {
        --WindowUpdate;
        if (events != nullptr)
            events->SetUpdating(wasUpdating);
    };
    try {
        TCleaner(*this, Flags).Run();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    WndUpdate();
}

void TDCFile::CleanUpDeletedTemplates()
{
    TDateiFormatBasic* format = DateiFormat();
    if (format == nullptr)
        return;
    WriteContent(*this, MarkupRepair::RemoveMissingTemplates(
                            Content(*this), [format](int32_t id) { return FindParaVorl(format, id) != nullptr; },
                            [format](int32_t id) { return FindFontVorl(format, id) != nullptr; }));
}

void TDCFile::CheckUnicode()
{
    WriteContent(*this, MarkupRepair::RepairUtf8(Content(*this)));
}

// Reference flags of old parts lack the bit that newer ones set.
void TDCFile::VersionUpdate()
{
    TDateiFormatBasic* format = DateiFormat();
    if (format == nullptr || format->Version > LastUnflaggedRefVersion)
        return;
    for (int32_t p = SearchBack(PosLast() - 1, "{R"); p >= 0; p = p > 0 ? SearchBack(p, "{R") : -1)
        if ((ReadEintragFlag(p) & 0x10) == 0)
            ChangeEintragFlag(p, 0x20, true);
}

// Pieces end at the start of a character; that byte is shared with the next
// piece when it is a character of its own (ASCII), so no piece ends inside
// a character.
void TDCFile::CheckComplex()
{
    TDocumentEvents* events = EventsOf(*this);
    if (events == nullptr)
        return;
    const int32_t last = PosLast() - 4;
    for (int32_t S = 1; S < last && events->ComplexPending();) {
        const int32_t limit = std::min(S + ComplexPiece, last);
        int32_t E = CorrectCharBegin(limit);
        if (E <= S)
            E = limit;
        const int32_t pieceEnd = GetChar(E) < 0x80 ? E : E - 1;
        events->CheckComplex(GetAnsiString(S, pieceEnd));
        S = E;
    }
}
