#include "core/search/RegEx.h"


#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t JitStackStart = 32 * 1024;
constexpr size_t JitStackMax = 64 * 1024 * 1024;

void ApplyLimits(pcre2_match_context* context, const TRegExLimits& limits)
{
    pcre2_set_match_limit(context, limits.Match);
    pcre2_set_depth_limit(context, limits.Depth);
    pcre2_set_heap_limit(context, limits.HeapKiB);
}

bool IsLimitError(int rc)
{
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
        || rc == PCRE2_ERROR_JIT_STACKLIMIT;
}

QString ErrorMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length < 0 ? QStringLiteral("regular expression error %1").arg(code)
                      : QString::fromUtf8(reinterpret_cast<const char*>(buffer), length);
}

uint32_t CompileOptions(uint32_t options)
{
    // \C could end a match inside a UTF-8 sequence, where no UTF-16 offset
    // exists.
    uint32_t flags = PCRE2_NEVER_BACKSLASH_C;
    if (options & roIgnoreCase)
        flags |= PCRE2_CASELESS;
    if (options & roMultiLine)
        flags |= PCRE2_MULTILINE;
    if (options & roDotAll)
        flags |= PCRE2_DOTALL;
    // With UTF the classes \w, \d, \b and [[:alpha:]] follow Unicode's
    // properties, as the texts are Greek, Latin and German as much as
    // English: ASCII classes took "\u00FC" for a word's end.
    if (options & roUTF8)
        flags |= PCRE2_UTF | PCRE2_UCP;
    return flags;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point at unit i and the units it takes. An unpaired surrogate is
// read as U+FFFD.
std::pair<uint32_t, int32_t> RegExCodePointAt(const QString& text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1].unicode()))
        return {0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00), 2};
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return {0xFFFD, 1};
    return {unit, 1};
}

// The UTF-8 bytes of cp written at out (room for four); their count.
int32_t PutUtf8(char* out, uint32_t cp)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

struct TRegEx::TPcre {
    pcre2_code* Code = nullptr;
    pcre2_match_data* Data = nullptr;
    pcre2_match_context* Context = nullptr;
    pcre2_jit_stack* JitStack = nullptr;

    ~TPcre()
    {
        pcre2_jit_stack_free(JitStack);
        pcre2_match_context_free(Context);
        pcre2_match_data_free(Data);
        pcre2_code_free(Code);
    }
};

TRegExSubject::TRegExSubject(const QString& text)
    : FText(text)
{
    Convert(0, 0);
}

TRegExSubject::TRegExSubject(const TRegExSubject& previous, int32_t drop, const QString& text)
    : TRegExSubject(previous)
{
    MoveOn(drop, text);
}

void TRegExSubject::MoveOn(int32_t drop, const QString& text)
{
    qsizetype keep = drop >= 0 && drop <= Length() ? Length() - drop : 0;
    if (keep > text.size() || (keep > 0 && IsLowSurrogate(text[0].unicode()))
        || (keep > 0 && memcmp(text.constData(), FText.constData() + drop, size_t(keep) * 2) != 0))
        keep = 0;
    // A high surrogate may pair with a unit that follows now.
    if (keep > 0 && IsHighSurrogate(text[keep - 1].unicode()))
        --keep;
    const int32_t first = keep > 0 ? FByteOfUnit[size_t(drop)] : 0;
    const int32_t bytes = keep > 0 ? FByteOfUnit[size_t(drop + keep)] - first : 0;
    if (keep > 0) {
        // Each entry moves to a lower index, so walking up reads none written.
        char* utf8 = FUtf8.data();
        memmove(utf8, utf8 + first, size_t(bytes));
        for (qsizetype i = 0; i < keep; ++i)
            FByteOfUnit[size_t(i)] = FByteOfUnit[size_t(drop + i)] - first;
    }
    // Copied into this subject's own room: sharing the caller's string made
    // the caller's next change to it copy it anew at every window.
    FText.resize(text.size());
    if (!text.isEmpty())
        memcpy(FText.data(), text.constData(), size_t(text.size()) * sizeof(QChar));
    Convert(keep, bytes);
}

// Filled in place: appending byte by byte was a fifth of an expression find.
void TRegExSubject::Convert(qsizetype unit, int32_t b)
{
    const qsizetype n = FText.size();
    // A unit gives at most three bytes, a surrogate pair four.
    const size_t room = size_t(b) + size_t(n - unit) * 3;
    if (size_t(FUtf8.size()) < room)
        FUtf8.resize(qsizetype(room));
    if (FByteOfUnit.size() < size_t(n) + 1)
        FByteOfUnit.resize(size_t(n) + 1);
    char* out = FUtf8.data();
    const char16_t* units = reinterpret_cast<const char16_t*>(FText.constData());
    int32_t* byteOfUnit = FByteOfUnit.data();
    for (qsizetype i = unit; i < n;) {
        if (units[i] < 0x80) {
            // A run of ASCII at once, in loops without branches that the
            // compiler can widen.
            qsizetype end = i + 1;
            for (uint64_t w = 0; end + 4 <= n; end += 4) {  // four units a step
                memcpy(&w, units + end, 8);
                if ((w & 0xFF80FF80FF80FF80ULL) != 0)
                    break;
            }
            while (end < n && units[end] < 0x80)
                ++end;
            const auto count = int32_t(end - i);
            for (int32_t k = 0; k < count; ++k) {
                byteOfUnit[i + k] = b + k;
                out[b + k] = char(units[i + k]);
            }
            i = end;
            b += count;
            continue;
        }
        const auto [cp, count] = RegExCodePointAt(FText, i);
        // A unit gives at most three bytes, a pair four: out has the room.
        const int32_t length = PutUtf8(out + b, cp);
        // A position inside a surrogate pair is taken as the next character.
        byteOfUnit[i] = b;
        if (count == 2)
            byteOfUnit[i + 1] = b + length;
        b += length;
        i += count;
    }
    FByteOfUnit[size_t(n)] = b;
    FUtf8.resize(b);
}

int32_t TRegExSubject::ByteOf(int32_t unit) const
{
    return FByteOfUnit[size_t(std::clamp(unit, 0, Length()))];
}

int32_t TRegExSubject::UnitOf(int32_t byte) const
{
    // The last unit starting at or before the byte: the unit after a
    // surrogate pair maps to the next character, so a pair's bytes find
    // its first unit and a character's inner bytes its start.
    const int32_t b = std::clamp(byte, 0, int32_t(FUtf8.size()));
    const auto* first = FByteOfUnit.data();
    const auto* past = std::upper_bound(first, first + Length() + 1, b);
    return int32_t(past - first) - 1;
}

TRegEx::TRegEx(uint32_t options)
    : FOptions(options)
{
}

TRegEx::~TRegEx() = default;

void TRegEx::SetOptions(uint32_t options)
{
    FOptions = options;
}

void TRegEx::SetLimits(const TRegExLimits& limits)
{
    FLimits = limits;
    if (FPcre)
        ApplyLimits(FPcre->Context, FLimits);
}

void TRegEx::Compile(const QString& pattern)
{
    if (!TryCompile(pattern))
        throw ERegExError(FErrorText.toStdString(), FErrorOffset);
}

bool TRegEx::TryCompile(const QString& pattern)
{
    FPcre.reset();
    FRanges.clear();
    FErrorText.clear();
    FErrorOffset = 0;
    const QByteArray utf8 = TRegExSubject(pattern).Utf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
        CompileOptions(FOptions), &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
        FErrorText = ErrorMessage(errorCode);
        FErrorOffset = int32_t(errorOffset);
        return false;
    }
    auto pcre = std::make_unique<TPcre>();
    pcre->Code = code;
    // Without JIT (not every machine has it) the interpreter runs under the
    // same limits.
    if (pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0)
        pcre->JitStack = pcre2_jit_stack_create(JitStackStart, JitStackMax, nullptr);
    pcre->Data = pcre2_match_data_create_from_pattern(code, nullptr);
    pcre->Context = pcre2_match_context_create(nullptr);
    if (pcre->Data == nullptr || pcre->Context == nullptr)
        throw std::bad_alloc();
    ApplyLimits(pcre->Context, FLimits);
    if (pcre->JitStack != nullptr)
        pcre2_jit_stack_assign(pcre->Context, nullptr, pcre->JitStack);
    FPcre = std::move(pcre);
    return true;
}

bool TRegEx::Match(const QString& subject, int32_t from)
{
    return Match(TRegExSubject(subject), from, false);
}

bool TRegEx::Match(const TRegExSubject& subject, int32_t from, bool fromIsStart, bool emptyAtFrom)
{
    FRanges.clear();
    if (!FPcre || from < 0 || from > subject.Length())
        return false;
    const int32_t fromByte = subject.ByteOf(from);
    const int32_t base = fromIsStart ? fromByte : 0;
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.Utf8().constData()) + base;
    const auto length = PCRE2_SIZE(subject.Utf8().size() - base);
    // The subject was made here from UTF-16, so it is valid UTF-8.
    const uint32_t flags = PCRE2_NO_UTF_CHECK | (emptyAtFrom ? 0 : PCRE2_NOTEMPTY_ATSTART);
    const int rc = pcre2_match(FPcre->Code, bytes, length, PCRE2_SIZE(fromByte - base), flags, FPcre->Data,
        FPcre->Context);
    if (IsLimitError(rc))
        throw ERegExTooComplex();
    if (rc < 0)
        return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(FPcre->Data);
    const auto groups = int32_t(pcre2_get_ovector_count(FPcre->Data));
    FRanges.resize(size_t(groups));
    for (int32_t g = 0; g < groups && g < rc; ++g) {
        if (ovector[2 * g] == PCRE2_UNSET)
            continue;
        const int32_t start = subject.UnitOf(base + int32_t(ovector[2 * g]));
        // \K in a look-ahead can put the start after the end.
        const int32_t end = std::max(start, subject.UnitOf(base + int32_t(ovector[2 * g + 1])));
        FRanges[size_t(g)] = {start, end - start};
    }
    FLastSubject = subject.Text();
    return true;
}

int32_t TRegEx::CaptureCount() const
{
    if (!FPcre)
        return 0;
    uint32_t count = 0;
    pcre2_pattern_info(FPcre->Code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int32_t(count);
}

TRegExRange TRegEx::Range(int32_t group) const
{
    if (group < 0 || size_t(group) >= FRanges.size())
        return {};
    return FRanges[size_t(group)];
}

QString TRegEx::Capture(int32_t group) const
{
    const TRegExRange range = Range(group);
    return range.IsSet() ? FLastSubject.mid(range.Start, range.Length) : QString();
}

std::vector<std::pair<QString, int32_t>> TRegEx::GroupNames() const
{
    std::vector<std::pair<QString, int32_t>> names;
    if (!FPcre)
        return names;
    uint32_t count = 0;
    uint32_t entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(FPcre->Code, PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(FPcre->Code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(FPcre->Code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < count; ++i) {
        PCRE2_SPTR entry = table + size_t(i) * entrySize;
        const int32_t group = (entry[0] << 8) | entry[1];
        names.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(entry + 2)), group);
    }
    return names;
}

bool RegExMatches(const QString& pattern, const QString& text)
{
    TRegEx regEx;
    return regEx.TryCompile(pattern) && regEx.Match(text, 0);
}
