#include "core/GeneralProcs.h"
#include "core/numbers/NumberParsing.h"
#include "core/text/Utf8.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/references/TPartRefresh.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QList>
#include <algorithm>

// An entry or cross-reference tag is "{W" or "{R", the flag characters, the
// word range W1 or W1-W2, "|" parameters and "\". Raw braces and backslashes
// are always markup, so the parameters are the bytes up to the first "\".

namespace {

constexpr int32_t MaxParams = 2045;        // bytes read after an opening; longer parameters are cut
constexpr uint32_t FlagMarker = 0x80;      // bit 7 of every written flag character
constexpr int32_t UpdatingReferences = 10; // "Updating internal references..."
constexpr char WordDelimiters[] = " \r\t\x1D";

// Need bits of the page-break state as the page layout defines them.
constexpr uint32_t NeedLineRefs = 0x04;          // line numbers of references
constexpr uint32_t NeedPageRefs = 0x88;          // page numbers of references
constexpr uint32_t NeedLineRefsStored = 0x10;    // line references may use stored line positions
constexpr uint32_t NeedPageRefsStored = 0x20;    // page references may use stored line positions
constexpr uint16_t RefCitesPage = 0x10;          // reference flag: the reference cites a page
constexpr uint16_t RefUsesStoredLines = 0x20;    // reference flag

struct TEntryTagState {
    bool FChangingEntryWords = false;
};

// Sets the flag for the time of one rewrite, also when the rewrite throws.
class TChangingEntryWords {
public:
    TChangingEntryWords() { ChangingEntryWords() = true; }
    ~TChangingEntryWords() { ChangingEntryWords() = false; }
    TChangingEntryWords(const TChangingEntryWords&) = delete;
    TChangingEntryWords& operator=(const TChangingEntryWords&) = delete;
};

bool IsTagLetter(uint8_t b)
{
    return b == 'W' || b == 'R';
}

bool IsEntryTagAt(TDCFile& part, int32_t A)
{
    return A >= 0 && part.GetChar(A) == '{' && IsTagLetter(part.GetChar(A + 1));
}

// The whole parameter text of the opening at A and the position of its "\".
bool ReadOpening(TDCFile& part, int32_t A, QByteArray& params, int32_t& backslash)
{
    if (A < 0)
        return false;
    backslash = AreaScan::OpeningEnd(part, A);
    if (backslash < 0)
        return false;
    params = part.GetAnsiString(A + 2, backslash - 1);
    return true;
}

struct TFlagRead {
    uint32_t Value;
    int32_t Length;  // bytes of the flag characters
};

// The first character always belongs to the flag; after it every character
// above 0x7F or below 0x20. Only the low bytes of the first two reach the
// 16-bit value.
TFlagRead ReadFlag(QByteArrayView p, uint32_t value)
{
    const char* const end = p.data() + p.size();
    int32_t i = 0;
    for (int k = 0; i < p.size(); ++k) {
        const TUtf8Char ch = DecodeUtf8Char(p.data() + i, end);
        if (k > 0 && ch.Cp >= 0x20 && ch.Cp <= 0x7F)
            break;
        if (k < 2)
            value |= (ch.Cp & 0xFF) << (8 * k);
        i += std::max(ch.Length, 1);
    }
    return {value & 0xFFFF, i};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits from i on, wrapping like a 32-bit counter; 0 when none.
int32_t ReadDigits(QByteArrayView p, qsizetype& i)
{
    uint32_t n = 0;
    for (; i < p.size() && IsDigit(p[i]); ++i)
        n = n * 10 + uint32_t(p[i] - '0');
    return int32_t(n);
}

// The bytes up to the first "|", then each "|" item in turn.
QList<QByteArrayView> SplitAtBars(QByteArrayView p)
{
    QList<QByteArrayView> items;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '|') {
            items.append(p.sliced(start, i - start));
            start = i + 1;
        }
    }
    return items;
}

char UpperLetter(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

int32_t LenientInt(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return PAnsiCharToInt(text.constData());
}

TEintragHyphenationItem ReadHyphenationItem(QByteArrayView value)
{
    TEintragHyphenationItem item;
    qsizetype i = 0;
    item.Pos = ReadDigits(value, i);
    const QByteArray brk = value.sliced(i).toByteArray();
    item.Brk = CopyAnsiUnsplit(brk, 1, TEintragHyphenationItem::MaxBrk);
    if (item.Brk.isEmpty())
        item.Brk = "^-";
    return item;
}

void ReadWordRange(QByteArrayView p, qsizetype i, TAppEintrag& e)
{
    e.W1 = ReadDigits(p, i);
    e.W2 = e.W1;
    if (i < p.size() && p[i] == '-') {
        ++i;
        e.W2 = std::max(ReadDigits(p, i), e.W1);
    }
}

void ReadParameter(QByteArrayView item, TAppEintrag& e, TEintragHyphenation& hyph)
{
    if (item.isEmpty())
        return;
    const QByteArrayView value = item.sliced(1);
    switch (UpperLetter(item[0])) {
    case 'O': e.Offset1 = LenientInt(value); break;
    case 'P': e.Offset2 = LenientInt(value); break;
    case 'H': hyph.H1.push_back(ReadHyphenationItem(value)); break;
    case 'I': hyph.H2.push_back(ReadHyphenationItem(value)); break;
    default: break;
    }
}

// The parameters after the flag with every item of the given letters
// (either case) left out.
QByteArray WithoutParams(QByteArrayView rest, QByteArrayView letters)
{
    const QList<QByteArrayView> items = SplitAtBars(rest);
    QByteArray out = items.front().toByteArray();
    for (qsizetype k = 1; k < items.size(); ++k) {
        const QByteArrayView item = items[k];
        if (!item.isEmpty() && letters.contains(UpperLetter(item[0])))
            continue;
        out += '|';
        out += item;
    }
    return out;
}

// Replaces the flag of the tag at A by flag and drops its hyphenation items,
// which belong to the text the flag described.
void RewriteFlag(TDCFile& part, int32_t A, uint16_t flag)
{
    QByteArray params;
    int32_t backslash = 0;
    if (!ReadOpening(part, A, params, backslash))
        return;
    const int32_t flagLength = ReadFlag(params, 0).Length;
    const QByteArray rewritten =
        TDCFile::FlagToStr(flag) + WithoutParams(QByteArrayView(params).sliced(flagLength), "HI");
    part.Ins(A + 1, backslash, rewritten.constData());
}

QByteArray WordRangeText(const TAppEintrag& e)
{
    // A negative number would read back as a range.
    const int32_t w1 = std::max(e.W1, 0);
    const int32_t w2 = std::max(e.W2, 0);
    QByteArray text = QByteArray::number(w1);
    if (w2 != w1)
        text += '-' + QByteArray::number(w2);
    return text;
}

int32_t WordNumberAt(TDCFile& text, int32_t A)
{
    return A <= 1 ? 0 : text.CountChars(1, A - 1, WordDelimiters);
}

int32_t ParagraphStart(TDCFile& part, int32_t A)
{
    const int32_t cr = A >= 2 ? part.SearchBack(A - 2, "\r\n") : -1;
    return cr >= 0 ? cr + 2 : 1;
}

// Word changes --------------------------------------------------------------

struct TTagRewrite {
    int32_t A;
    char Letter;
    TAppEintrag Words;  // the new numbers
    bool NewWords;
    bool MarkDirty;
};

struct TChangeSummary {
    int32_t MinW;
    int32_t MaxW;
    int32_t Shift;
};

TChangeSummary Summarise(std::span<const TChangeWord> CW)
{
    TChangeSummary s{CW.front().W1, CW.front().W21, 0};
    for (const TChangeWord& c : CW) {
        s.MinW = std::min(s.MinW, c.W1);
        s.MaxW = std::max(s.MaxW, c.W21);
        s.Shift += c.W22 - c.W21;
    }
    return s;
}

// The numbers the tag E gets from the changes, each change compared with
// the numbers as read. Nothing when no change reaches the tag.
bool ShiftWords(std::span<const TChangeWord> CW, const TAppEintrag& E, TAppEintrag& copy, bool& dirty)
{
    bool changed = false;
    copy = E;
    for (const TChangeWord& c : CW) {
        if (c.W1 > E.W2)
            continue;
        changed = true;
        dirty = c.W21 >= E.W1;
        const int32_t by = c.W22 - c.W21;
        if (E.W1 >= c.W21)
            copy.W1 += by;
        if (E.W2 >= c.W21)
            copy.W2 += by;
        if (copy.W2 < copy.W1)
            copy.W1 = copy.W2;
    }
    return changed;
}

// Reads every tag in text order and decides what each gets. The progress
// display opens at the first tag the changes can reach.
std::vector<TTagRewrite> CollectRewrites(TDCFile& part, std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr,
                                         std::unique_ptr<TProgress>& progress)
{
    const TChangeSummary s = Summarise(CW);
    const int32_t gaugeStep = std::max(part.PosLast() / 100, 1);
    int32_t lastGauge = 0;
    std::vector<TTagRewrite> rewrites;
    const QList<QByteArray> tags{"{W", "{R"};
    for (int32_t A = part.Search(0, tags); A >= 0; A = part.Search(A + 2, tags)) {
        TAppEintrag E;
        if (!part.ReadEintrag(A, E, nullptr) || E.W2 < s.MinW)
            continue;
        if (progress == nullptr)
            progress = TAppContext::Current().UI().OpenProgress(LoadStr(UpdatingReferences),
                                                                 PartRefresh::Caption(Typ, Nr), false);
        if (A - lastGauge >= gaugeStep) {
            progress->SetProzent(double(A) / part.PosLast());
            progress->Check();
            lastGauge = A;
        }
        if (E.W1 > s.MaxW && s.Shift == 0)
            continue;
        TAppEintrag copy;
        bool dirty = false;
        if (!ShiftWords(CW, E, copy, dirty))
            continue;
        const bool newWords = copy.W1 != E.W1 || copy.W2 != E.W2;
        const bool markDirty = dirty && part.FootnoteStyle == 0 && (E.Flag & TAppEintrag::DirtyFlag) == 0;
        if (newWords || markDirty)
            rewrites.push_back({A, char(part.GetChar(A + 1)), copy, newWords, markDirty});
    }
    return rewrites;
}

// The position after the tag at A, or the last position when it never closes.
int32_t TagEnd(TDCFile& part, int32_t A)
{
    const int32_t closing = AreaScan::ClosingOf(part, A);
    return closing >= 0 ? closing + 3 : part.PosLast() - 1;
}

// Last tag first: a rewrite moves only the text after its own tag, so the
// positions read before stay true for the tags still to come. A failure puts
// the stretch back as it was, so no entry is left half shifted.
void ApplyRewrites(TDCFile& part, const std::vector<TTagRewrite>& rewrites)
{
    if (rewrites.empty())
        return;
    const int32_t first = rewrites.front().A;
    int32_t end = first;
    for (const TTagRewrite& r : rewrites)  // a tag may hold another
        end = std::max(end, TagEnd(part, r.A));
    const QByteArray before = part.GetAnsiString(first, end - 1);
    const int32_t lengthBefore = part.PosLast();
    try {
        for (auto r = rewrites.rbegin(); r != rewrites.rend(); ++r) {
            if (r->NewWords)
                part.ChangeEintragWords(r->A, r->Words);
            if (r->MarkDirty)
                part.MakeReferenceDirty(r->A, r->Letter);
        }
    } catch (...) {
        const int32_t grown = part.PosLast() - lengthBefore;
        part.Insert(first - 1, end + grown, before.constData());
        throw;
    }
}

}  // namespace

bool& ChangingEntryWords()
{
    return TAppContext::Current().Global<TEntryTagState>().FChangingEntryWords;
}

// Reading ------------------------------------------------------------------------

bool TDCFile::ReadEintrag(int32_t A, TAppEintrag& E, TEintragHyphenation* PHyph)
{
    QByteArray params;
    int32_t backslash = 0;
    if (!ReadOpening(*this, A, params, backslash))
        return false;
    params.truncate(MaxParams);
    const TFlagRead flag = ReadFlag(params, 0);
    const QList<QByteArrayView> items = SplitAtBars(params);
    TAppEintrag e;
    e.Flag = uint16_t(flag.Value);
    ReadWordRange(items.front(), flag.Length, e);
    TEintragHyphenation hyph;
    for (qsizetype k = 1; k < items.size(); ++k)
        ReadParameter(items[k], e, hyph);
    E = e;
    if (PHyph != nullptr)
        *PHyph = std::move(hyph);
    return true;
}

uint16_t TDCFile::ReadEintragFlag(int32_t A)
{
    constexpr int32_t FlagBytes = 8;  // more than the two characters that count
    QByteArray flag = A >= 0 ? GetAnsiString(A + 2, std::min(A + 1 + FlagBytes, PosLast() - 1)) : QByteArray();
    for (const char end : {'\\', '\0'})
        if (const qsizetype at = flag.indexOf(end); at >= 0)
            flag.truncate(at);
    return uint16_t(ReadFlag(flag, FlagMarker).Value);
}

QByteArray TDCFile::FlagToStr(uint32_t Flg)
{
    QByteArray text;
    for (uint32_t rest = Flg;; rest >>= 8) {
        text += ByteToUtf8(uint8_t(rest | FlagMarker));
        if (rest < 256)
            break;
    }
    return text;
}

// Flags ---------------------------------------------------------------------------

uint16_t TDCFile::ChangeEintragFlag(int32_t A, uint16_t Fl, bool Add)
{
    if (!IsEntryTagAt(*this, A))
        return Fl | FlagMarker;
    const uint16_t old = ReadEintragFlag(A);
    const uint16_t flag = Add ? (old | Fl | FlagMarker) : ((old & ~Fl) | FlagMarker);
    RewriteFlag(*this, A, flag);
    return flag;
}

uint16_t TDCFile::ChangeEintragFlagExact(int32_t A, uint16_t Flg, uint16_t Raster)
{
    if (!IsEntryTagAt(*this, A))
        return FlagMarker;
    const uint16_t old = ReadEintragFlag(A);
    const uint16_t flag = (old & ~Raster) | (Flg & Raster) | FlagMarker;
    RewriteFlag(*this, A, flag);
    return flag;
}

void TDCFile::RewriteEntryFlag(int32_t A, uint16_t Flg)
{
    QByteArray params;
    int32_t backslash = 0;
    if (!IsEntryTagAt(*this, A) || !ReadOpening(*this, A, params, backslash))
        return;
    const int32_t flagLength = ReadFlag(params, 0).Length;
    const QByteArray flag = FlagToStr(Flg | FlagMarker);
    if (params.left(flagLength) != flag)
        Ins(A + 1, A + 2 + flagLength, flag.constData());
}

void TDCFile::GetEintragFlagRaster(char C, int32_t& A1, int32_t& A2, uint16_t& Flg, uint16_t& FlgRaster)
{
    FlgRaster = 0xFFFF;
    Flg = 0;
    const QByteArray tag = QByteArray("{") + C;
    bool found = false;
    if (A2 > 0) {
        if (A2 < A1)
            std::swap(A1, A2);
        for (int32_t p = SearchUntil(std::max(A1, 0), A2, tag.constData()); p >= 0;
             p = SearchUntil(p + 2, A2, tag.constData())) {
            const uint16_t flag = ReadEintragFlag(p);
            if (found)
                FlgRaster &= ~(flag ^ Flg);
            Flg = flag;
            found = true;
        }
    }
    if (found)
        return;
    const int32_t p = Search(ParagraphStart(*this, A1), tag.constData());
    if (p < 0)
        return;
    const int32_t closing = AreaScan::ClosingOf(*this, p);
    A1 = p;
    A2 = closing >= 0 ? closing : p;
    Flg = ReadEintragFlag(p);
}

void TDCFile::MakeReferenceDirty(int32_t A, char C)
{
    if (A < 0 || GetChar(A) != '{' || GetChar(A + 1) != uint8_t(C))
        return;
    QByteArray params;
    int32_t backslash = 0;
    if (!ReadOpening(*this, A, params, backslash))
        return;
    const TUtf8Char first = DecodeUtf8Char(params.constData(), params.constData() + params.size());
    if (first.Cp & TAppEintrag::DirtyFlag)
        return;
    const QByteArray dirty = first.Cp < FlagMarker
                                 ? FlagToStr(first.Cp | FlagMarker | TAppEintrag::DirtyFlag)
                                 : ByteToUtf8(uint8_t(first.Cp | FlagMarker | TAppEintrag::DirtyFlag));
    Ins(A + 1, A + 2 + first.Length, dirty.constData());
    const QByteArray marker = MyDirtyReference();
    const int32_t closing = AreaScan::ClosingOf(*this, A);
    if (!marker.isEmpty() && closing >= 0)
        Ins(closing - 1, closing, marker.constData());
}

// Words ---------------------------------------------------------------------------

// Only the run before the first "|" holds the range, so a digit of a
// parameter is never taken for it; a tag without numbers gets them after
// its flag.
void TDCFile::ChangeEintragWords(int32_t A, const TAppEintrag& Eint)
{
    QByteArray params;
    int32_t backslash = 0;
    if (!ReadOpening(*this, A, params, backslash))
        return;
    const qsizetype flagEnd = ReadFlag(params, 0).Length;
    qsizetype rangeEnd = params.indexOf('|', flagEnd);
    if (rangeEnd < 0)
        rangeEnd = params.size();
    qsizetype start = flagEnd;
    while (start < rangeEnd && !IsDigit(params[start]))
        ++start;
    if (start == rangeEnd)
        start = flagEnd;
    qsizetype end = start;
    while (end < rangeEnd && (IsDigit(params[end]) || params[end] == '-'))
        ++end;
    const TChangingEntryWords changing;
    Ins(A + 1 + int32_t(start), A + 2 + int32_t(end), WordRangeText(Eint).constData());
}

void TDCFile::ChangeWords(std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr)
{
    if (CW.empty())
        return;
    const PartRefresh::TWindowUpdateHeld held(*this);
    std::unique_ptr<TProgress> progress;
    ApplyRewrites(*this, CollectRewrites(*this, CW, Typ, Nr, progress));
}

// The last footnote mark is looked for from the main text's own end: a part
// shorter than the main text would otherwise miss the marks beyond its length.
bool TDCFile::ContainsReferencesBeyond(int32_t W)
{
    TAppEintrag e;
    const int32_t index = DCFileIndex();
    if (index != 0 && index != 1) {
        const int32_t last = SearchBack(PosLast() - 1, "{W");
        if (last >= 0 && ReadEintrag(last, e, nullptr) && e.W1 >= W)
            return true;
    }
    for (int32_t p = Search(0, "{R"); p >= 0; p = Search(p + 2, "{R"))
        if (ReadCrossRef(p, e) && e.W1 >= W)
            return true;
    if (Search(1, "{ ") < 0)
        return false;
    TDCFile* text = TxtFile();
    if (text == nullptr)
        return false;
    const int32_t mark = text->SearchBack(text->PosLast() - 1, "{ ");
    return mark >= 0 && WordNumberAt(*text, mark) >= W;
}

// Parameters ----------------------------------------------------------------------

void TDCFile::AddEintragParam(int32_t A, const QByteArray& Param)
{
    const int32_t backslash = A >= 0 ? AreaScan::OpeningEnd(*this, A) : -1;
    if (backslash < 0 || Param.isEmpty())
        return;
    const QByteArray item = '|' + Param;
    Ins(backslash - 1, backslash, item.constData());
}

void TDCFile::RemoveEintragParams(int32_t A, char Letter)
{
    QByteArray params;
    int32_t backslash = 0;
    if (!ReadOpening(*this, A, params, backslash))
        return;
    const QByteArray kept = WithoutParams(params, QByteArray(1, UpperLetter(Letter)));
    Ins(A + 1, backslash, kept.constData());
}

// Page-break needs -------------------------------------------------------------

// Text fields compute their own needs: they are only told that pagination
// must recompute them (fields into other documents only WithExternal).
uint32_t TDCFile::GetNeedUmbruch(bool WithExternal, uint32_t Need)
{
    if (PartRefresh::Events(*this).UpdateTextRef()) {
        TFieldServices& fields = TFieldServices::Current();
        const QList<QByteArray> openings{"{T", "{E"};
        for (int32_t p = Search(0, openings); p >= 0; p = Search(p + 2, openings))
            if (const std::unique_ptr<TTextFieldObject> field = fields.GetField(*this, p))
                if (WithExternal || !field->IsCrossdoc())
                    field->SetNeedUmbruch();
    }
    if ((Need & NeedPageRefsStored) != 0)
        return 0;
    const bool citesPages = PageZitat();
    uint32_t NU = 0;
    TAppEintrag e;
    for (int32_t p = Search(0, "{R"); p >= 0 && (NU & NeedPageRefsStored) == 0; p = Search(p + 2, "{R")) {
        if (!ReadCrossRef(p, e))
            continue;
        const bool storedLines = (e.Flag & RefUsesStoredLines) != 0;
        if (citesPages || (e.Flag & RefCitesPage) != 0)
            NU |= NeedPageRefs | (storedLines ? NeedPageRefsStored : 0);
        else
            NU |= NeedLineRefs | (storedLines ? NeedLineRefsStored : 0);
    }
    return NU;
}
