/*
 * Supplies small shared services: nested busy-cursor and caret counting, folders made on demand,
 * parameter fields as text, tri-state flags, cuts of UTF-8 bytes, and a few prompts and lookups.
 * Both counters sit in one TProcsState per application context, reached through State(), and
 * cursor and caret changes go through UI(). Calls that begin something must be matched by the call
 * that ends it, as the counters carry over from one call to the next. The Param functions turn a
 * value into text and hand it to Field(), so their results can be joined one after another. The
 * conversions and cuts keep no state.
 */
#include "core/GeneralProcs.h"

#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/files/XmlText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// Program-wide state of these services, one per application context.
struct TProcsState {
    // Depth of nested BeginBusy calls; the cursor changes only on entering the outermost one and
    // on leaving it.
    int32_t FBusyCount = 0;
    int32_t FCaretBalance = 0;  // > 0: shows not yet matched by hides; < 0 the other way
};

TProcsState& State()
{
    return TAppContext::Current().Global<TProcsState>();
}

TUserInteraction& UI()
{
    return TAppContext::Current().UI();
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Returns the path with a trailing slash, so a file name can be appended directly. Missing parent
// folders are created too, and the path is returned whether or not that succeeded.
QString CreatedSubDir(const QString& parent, const QString& name)
{
    const QString path = WithSlash(WithSlash(parent) + name);
    QDir().mkpath(path);
    return path;
}

// Nothing is escaped here: a caller with free text has to convert it first, as ParamText and
// ParamSchrift do.
QByteArray Field(const QByteArray& key, const QByteArray& value)
{
    return '|' + key + value;
}

// Reads [blanks] [sign] digits and tells whether the number is above 0,
// without converting it, so any length of digits is fine.
template <class TText>
bool LeadingIntegerIsPositive(const TText& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    bool nonZero = false;
    // Reading stops at the first non-digit and ignores what follows: " +007x" is positive, while
    // "-5", "000" and "abc" are not.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        nonZero = nonZero || text[i] != '0';
    return nonZero && !negative;
}

// Takes the widest integer so that every caller's type fits unchanged; anything but 0 and 1,
// negative numbers included, becomes 2.
int32_t TriState(int64_t v)
{
    return v == 0 ? 0 : v == 1 ? 1 : 2;
}

bool IsContinuationByte(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts; 0 for a byte that leads none.
int SequenceLength(uint8_t b)
{
    return b >= 0xF0 && b <= 0xF7 ? 4 : b >= 0xE0 ? (b <= 0xEF ? 3 : 0) : b >= 0xC0 ? 2 : 0;
}

// True when the text ends inside a multi-byte sequence whose lead byte is
// followed by some but not all of its continuation bytes; removes it.
bool DropCutSequence(QByteArray& text)
{
    // At most three continuation bytes can follow a lead byte, so looking further back is
    // pointless.
    qsizetype continuation = 0;
    while (continuation < 3 && continuation < text.size() &&
           IsContinuationByte(uint8_t(text[text.size() - 1 - continuation])))
        ++continuation;
    const qsizetype leadAt = text.size() - 1 - continuation;
    if (continuation == 0 || leadAt < 0)
        return false;
    const int length = SequenceLength(uint8_t(text[leadAt]));
    // The lead byte plus the continuation bytes found make up the whole sequence, or more. E2 82
    // has 2 of 3 bytes and is dropped; E2 82 AC is complete and stays.
    if (length == 0 || continuation + 1 >= length)
        return false;
    text.truncate(leadAt);
    return true;
}

// Handles a lead byte with no continuation byte after it, which DropCutSequence leaves alone.
// Bytes above 191 (0xBF) are the ones that are neither ASCII nor continuation bytes; a final caret
// goes because the character it would escape has been cut off.
bool DropTrailingCaretOrLead(QByteArray& text)
{
    if (text.isEmpty())
        return false;
    const uint8_t last = uint8_t(text.back());
    if (last != '^' && last <= 191)
        return false;
    text.chop(1);
    return true;
}

// Both ends belong to the range; a single command has first equal to last.
struct TCommandRange {
    int32_t first, last;
};

// Sorted, disjoint.
constexpr TCommandRange ModifyingCommands[] = {
    {101, 117},     {120, 141},     {24320, 24320}, {24322, 24323}, {24325, 24325}, {40991, 40991},
    {41010, 41015}, {41023, 41032}, {41034, 41036}, {41038, 41039}, {41041, 41042}, {41044, 41044},
    {41046, 41046}, {41051, 41051}, {41053, 41053}, {41060, 41072}, {41075, 41075}, {41081, 41089},
    {41092, 41093}, {41103, 41112}, {41124, 41124}, {41130, 41131}, {41133, 41133}, {41138, 41149},
    {41260, 41271}, {41278, 41279}, {41282, 41283}, {41288, 41295}, {41304, 41304}, {41307, 41307},
    {41313, 41313}, {41315, 41315}, {41319, 41320}, {41322, 41328}, {41331, 41332}, {41336, 41337},
    {41339, 41340}, {41343, 41346},
};

}  // namespace

int32_t BeginBusy()
{
    TProcsState& state = State();
    if (state.FBusyCount <= 0)
        UI().SetScreenCursor(TScreenCursor::Busy);
    ++state.FBusyCount;
    // Surplus EndBusy calls can leave the count below zero. From -1 the increment gives 0, which
    // is raised to 1 so that the matching EndBusy restores the cursor.
    if (state.FBusyCount < 1)
        state.FBusyCount = 1;
    return state.FBusyCount;
}

void EndBusy()
{
    TProcsState& state = State();
    --state.FBusyCount;
    if (state.FBusyCount <= 0)
        UI().SetScreenCursor(TScreenCursor::Default);
}

int32_t BusyCount()
{
    return State().FBusyCount;
}

// Puts the busy cursor back after something else has changed it, without touching the count, so no
// EndBusy belongs to it.
bool SetBusyCursorIfBusy()
{
    if (State().FBusyCount <= 0)
        return false;
    UI().SetScreenCursor(TScreenCursor::Busy);
    return true;
}

bool ShowCaretCounted(void* window)
{
    if (!UI().ShowCaret(window))
        return false;
    TProcsState& state = State();
    const int32_t before = state.FCaretBalance++;
    // Outstanding hides are made up for at once, so one show is enough to make the caret visible.
    // From -2, the call above and two more give three shows against two hides, hence a balance of
    // 1.
    if (before < 0) {
        for (int32_t i = 0; i < -before; ++i)
            UI().ShowCaret(window);
        state.FCaretBalance = 1;
    }
    return true;
}

bool HideCaretCounted(void* window)
{
    if (!UI().HideCaret(window))
        return false;
    TProcsState& state = State();
    const int32_t after = --state.FCaretBalance;
    // The mirror of ShowCaretCounted: from 3, the first hide leaves 2 and two more follow, so the
    // balance ends at 0. The balance changes only after the first hide has succeeded.
    if (after > 0) {
        for (int32_t i = 0; i < after; ++i)
            UI().HideCaret(window);
        state.FCaretBalance = 0;
    }
    return true;
}

QString GetProgramDir()
{
    return WithSlash(TAppContext::Current().ProgramFolder());
}

QString GetProgramSubDir(const QString& name)
{
    return CreatedSubDir(GetProgramDir(), name);
}

// Falls back to the program folder when the data folder is unset or does not exist; the data
// folder itself is never created here.
QString GetAppDataSubDir(const QString& name)
{
    const QString dataFolder = TAppContext::Current().DataFolder();
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return GetProgramSubDir(name);
    return CreatedSubDir(dataFolder, name);
}

QByteArray ParamInt(const QByteArray& key, int32_t n)
{
    return Field(key, QByteArray::number(n));
}

QByteArray ParamByte(const QByteArray& key, uint8_t b)
{
    return Field(key, QByteArray::number(b));
}

// to_chars is locale-independent and correctly rounded.
QByteArray ParamFloat(const QByteArray& key, int32_t decimals, double x)
{
    char buffer[400];  // DBL_MAX has 309 digits before the point
    // Decimals are held to 0 to 20, so the longest result is a sign, 309 digits, the point and 20
    // decimals, 331 characters. It always fits the buffer, which is why the error code is not
    // looked at.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), x, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 20));
    return Field(key, QByteArray(buffer, result.ptr - buffer));
}

QByteArray ParamRect(const QByteArray& key, const TRect& r)
{
    return Field(key, QByteArray::number(r.Left) + ',' + QByteArray::number(r.Top) + ',' +
                          QByteArray::number(r.Right) + ',' + QByteArray::number(r.Bottom));
}

QByteArray ParamText(const QByteArray& key, const QString& s)
{
    return Field(key, StrToMarkup(s, true));
}

QByteArray ParamSchrift(const QByteArray& key, const TSchrift& s, TDateiFormatBasic* format,
                        const TSchrift* reference, int32_t tempId)
{
    return Field(key, EscapeFormatStr(s.ToAnsiString(format, reference, tempId), true));
}

QByteArray EncodeSettingValue(const QString& s)
{
    return StrField(s);
}

QString DecodeSettingValue(const QByteArray& p)
{
    QString s = QString::fromUtf8(UnescapeFormatStr(p));
    // Done after unescaping, so a literal asterisk or question mark cannot survive in a setting:
    // each comes back as a backslash.
    for (QChar& ch : s)
        if (ch == u'*' || ch == u'?' || ch == u'\x1F')
            ch = u'\\';
    return s;
}

bool ParamToBool(const QByteArray& value)
{
    return LeadingIntegerIsPositive(value);
}

bool ParamToBoolW(const QString& value)
{
    return LeadingIntegerIsPositive(value);
}

int32_t TriStateOfInteger(int32_t v)
{
    return TriState(v);
}

int32_t TriStateOfSmallInt(int16_t v)
{
    return TriState(v);
}

int32_t TriStateOfByte(uint8_t v)
{
    return TriState(v);
}

// Each of the 16 flags takes two bits, flag 0 lowest: 0 off, 1 on, 2 undefined, whatever its value
// bit says. With value 1 and defined 3 the result is 0xAAAAAAA1: flag 0 on, flag 1 off, the others
// undefined.
int32_t PackTriStateBits(uint16_t value, uint16_t defined)
{
    uint32_t packed = 0;
    for (int i = 0; i < 16; ++i) {
        const uint32_t pair = !(defined >> i & 1) ? 2 : (value >> i & 1) ? 1 : 0;
        packed |= pair << (2 * i);
    }
    return int32_t(packed);
}

void UnpackTriStateBits(int32_t packed, uint16_t& value, uint16_t& defined)
{
    value = 0;
    defined = 0;
    for (int i = 0; i < 16; ++i) {
        const uint32_t pair = uint32_t(packed) >> (2 * i) & 3;
        // Pairs 2 and 3 both count as undefined and leave the flag clear in both results, so a
        // value bit packed as undefined does not come back.
        if (pair <= 1)
            defined |= uint16_t(1u << i);
        if (pair == 1)
            value |= uint16_t(1u << i);
    }
}

int32_t AreaToAbsatzPart(int32_t kind)
{
    return kind == 3 ? 1 : kind == 4 ? 2 : 0;
}

bool IsAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// A b of zero or less counts as no end and is not sorted: (5, 3) becomes (3, 5), but (5, 0) stays.
// A negative a is always swapped, so (-1, 4) becomes (4, -1).
void OrderRange(int32_t& a, int32_t& b)
{
    if ((b > 0 && b < a) || a < 0)
        std::swap(a, b);
}

// Only the last decimal digit is used: 12 gives the area for 2. Larger numbers need one call per
// digit.
QByteArray SiglumDigitCode(uint8_t n)
{
    return "{V\\" + QByteArray(1, char('0' + n % 10)) + "\\V}";
}

// Braces and backslash delimit areas in marked-up text, as SiglumDigitCode writes them. Each is
// replaced by one character, so the length stays the same, but different names can become equal.
QString SanitizeTemplateName(const QString& s)
{
    QString result = s;
    for (QChar& c : result) {
        if (c == u'{')
            c = u'[';
        else if (c == u'}')
            c = u']';
        else if (c == u'\\')
            c = u'/';
    }
    return result;
}

// Beyond trailing carets and lead bytes, a sequence cut after its second or
// third byte is dropped as well: leaving it would make the text invalid UTF-8.
QByteArray CutOnCharacter(const QByteArray& text, int32_t max)
{
    if (text.size() <= max)
        return text;
    // text[end] is the first byte left out; if it is a continuation byte, the cut would split a
    // character. For 61 C3 A9 and max 2 it is A9, so end moves back to 1 and only 61 remains. A
    // negative max gives an empty result.
    qsizetype end = std::max(max, 0);
    // Back over continuation bytes to the lead byte of the character cut.
    while (end > 0 && IsContinuationByte(uint8_t(text[end])))
        --end;
    return text.left(end);
}

// from counts from 1, and smaller values mean the start. count is in bytes, so the result may be
// shorter.
QByteArray CopyAnsiUnsplit(const QByteArray& s, int32_t from, int32_t count)
{
    const qsizetype start = std::max<qsizetype>(from, 1) - 1;
    if (count <= 0 || start >= s.size())
        return QByteArray();
    QByteArray text = s.mid(start, count);
    // Repeated because one removal can expose another: a caret before E2 82 is reached only once
    // those two bytes are gone.
    while (DropTrailingCaretOrLead(text) || DropCutSequence(text)) {
    }
    return text;
}

QString UnderscoreToSpace(const QString& s)
{
    QString result = s;
    return result.replace(u'_', u' ');
}

QString HashRefAttribute(const QString& name, const QString& id)
{
    if (id.isEmpty())
        return QString();
    return XmlAttr(name, u'#' + id);
}

// Never returns false: failure is thrown as an EQrxError with the string resource ident as its
// message.
bool OpenURL(const QString& s, int32_t ident)
{
    if (!ShellOpen(s))
        throw EQrxError(LoadStr(ident).toStdString());
    return true;
}

// The export itself has succeeded; a file that will not open is no error of it.
void OpenExportedFile(const QString& path)
{
    if (Preferences().OpenExportedFile)
        ShellOpen(path);
}

bool IsModifyingCommand(int32_t id)
{
    // Finds the first range that ends at or after id, which holds id only if it also starts no
    // later. For 118 that is 120 to 141, so the answer is false. New entries must keep the table's
    // order, or the search misses ranges.
    const auto found = std::lower_bound(std::begin(ModifyingCommands), std::end(ModifyingCommands), id,
                                        [](const TCommandRange& r, int32_t key) { return r.last < key; });
    return found != std::end(ModifyingCommands) && found->first <= id;
}

void ConfirmDoubtfulFormat(TAbsatz& ab)
{
    TAbsatzTeil& paragraph = ab.A[0];
    const bool doubtful = paragraph.Seitenumbruch == 1 || paragraph.AbsNichtTrennen == 1
                          || paragraph.Schrift.GetFontStyle(TSchrift::fsHidden) == 1;
    // The question appears only for a doubtful format, and any answer but Yes leaves the paragraph
    // untouched. Yes resets all three settings, whichever of them raised the question.
    if (!doubtful || ResMessageBox(342, 341, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    paragraph.Seitenumbruch = 0;
    paragraph.AbsNichtTrennen = 0;
    constexpr int32_t HiddenPair = 5;
    constexpr uint32_t Off = 2;
    paragraph.Schrift.SetSchriftFlag(HiddenPair, Off);
}
