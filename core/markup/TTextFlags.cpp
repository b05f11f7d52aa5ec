/*
 * Keeps a stack of nested markup areas in the 32-bit word FF and answers questions about it.
 * AddEnd and AddStart push a kind at the inner or outer end, SubtractEnd and SubtractStart take
 * one occurrence out, and both pushes call Compact when room runs short. The queries walk the
 * nibbles up to LevelCount and test each kind against a 16-bit kind set. They rely on there being
 * no gap between used nibbles, which RemoveLevel preserves by closing the hole it makes.
 */
#include "core/markup/TTextFlags.h"

#include <algorithm>

namespace {

constexpr uint32_t SevenLevels = 0xFFFFFF;  // above it nibble 6 or 7 is in use
constexpr int32_t AddEndLevels = 7;

// n must be 0..7; a larger n would shift a 32-bit word by 32 or more, which is undefined.
uint8_t Nibble(uint32_t word, int32_t n)
{
    return uint8_t((word >> (4 * n)) & 0xFu);
}

// Bit 0 stands for KindNone, so a set can contain "no kind" as well.
bool InSet(uint16_t kinds, uint8_t kind)
{
    return kind < 16 && (kinds >> kind & 1u) != 0;
}

}  // namespace

// Several letters share KindReference, so the way back through FlagToAlpha is lossy: L, N, R and T
// get no letter again. Lower-case letters give KindNone.
uint8_t TTextFlags::AlphaToFlag(char letter)
{
    switch (letter) {
    case 'C': return KindChapter;
    case 'I': return KindInnerMargin;
    case 'O': return KindOuterMargin;
    case 'Q': return KindCommand;
    case 'W': return KindEntry;
    case 'V': return KindSiglum;
    case 'L': return KindObject;
    case ' ': return KindFootnote;
    case 'E': return KindField;
    case 'N':
    case 'R':
    case 'T': return KindReference;
    default: return KindNone;
    }
}

char TTextFlags::FlagToAlpha(uint8_t kind)
{
    switch (kind) {
    case KindChapter: return 'C';
    case KindInnerMargin: return 'I';
    case KindOuterMargin: return 'O';
    case KindCommand: return 'Q';
    case KindEntry: return 'W';
    case KindSiglum: return 'V';
    case KindFootnote: return ' ';
    case KindField: return 'E';
    default: return 0;
    }
}

// Counts up to the first zero nibble: 0x532 has 3 levels. A used nibble above a gap would go
// unseen.
int32_t TTextFlags::LevelCount() const
{
    int32_t n = 0;
    while (n < MaxLevels && Nibble(FF, n) != 0)
        ++n;
    return n;
}

uint8_t TTextFlags::Innermost() const
{
    const int32_t count = LevelCount();
    return count == 0 ? KindNone : GetLevel(count - 1);
}

uint8_t TTextFlags::GetLevel(int32_t n) const
{
    return n >= 0 && n < MaxLevels ? Nibble(FF, n) : KindNone;
}

// Order and repeats are lost, so Equals treats 0x53 and 0x35 alike: both give bits 1 and 3, 0x0A.
// Kind 1 is skipped because its shift would be negative.
uint16_t TTextFlags::Total() const
{
    uint16_t total = 0;
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (const uint8_t kind = GetLevel(n); kind >= KindChapter)
            total |= uint16_t(1u << (kind - KindChapter));
    }
    return total;
}

// Kind 0 would end the stack where it stands, and a kind must fit a nibble.
void TTextFlags::AddEnd(uint8_t kind)
{
    if (kind == KindNone || kind > 15)
        return;
    // Seven or more levels are in use here, so repeats are dropped to make room.
    if (FF > SevenLevels)
        Compact();
    // The level count is also the index of the first free nibble: 0x32 plus kind 5 becomes 0x532.
    // If seven distinct kinds remain after compaction, the new kind is dropped.
    const int32_t free = LevelCount();
    if (free < AddEndLevels)
        FF |= uint32_t(kind) << (4 * free);
}

void TTextFlags::AddStart(uint8_t kind)
{
    if (kind == KindNone || kind > 15)
        return;
    if (FF > SevenLevels)
        Compact();
    // The new kind becomes the outermost level: 0x32 plus kind 5 gives 0x325. With eight levels
    // still present, the innermost is shifted out of the word.
    FF = (FF << 4) | kind;
}

// Nibble 7 is left out: AddEnd never fills it.
void TTextFlags::SubtractEnd(uint8_t kind)
{
    // Searches from the inside, so 0x353 less kind 3 leaves 0x53, where SubtractStart would leave
    // 0x35. A kind that is not found changes nothing.
    for (int32_t n = std::min(LevelCount(), AddEndLevels) - 1; n >= 0; --n) {
        if (GetLevel(n) == kind) {
            RemoveLevel(n);
            return;
        }
    }
}

void TTextFlags::SubtractStart(uint8_t kind)
{
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (GetLevel(n) == kind) {
            RemoveLevel(n);
            return;
        }
    }
}

bool TTextFlags::HasFlag(uint8_t kind) const
{
    // An empty stack has no nibble holding KindText, so plain text has to be answered before the
    // levels are searched.
    if (IsText())
        return kind == KindText;
    return AnyLevelIn(kind < 16 ? uint16_t(1u << kind) : 0);
}

bool TTextFlags::HasFlag(uint16_t kinds) const
{
    if (IsText())
        return InSet(kinds, KindText);
    return AnyLevelIn(kinds);
}

bool TTextFlags::NoOthers(uint16_t kinds) const
{
    // Without this test an empty stack would pass for any set, since AllLevelsIn finds no level to
    // object to.
    if (IsText())
        return InSet(kinds, KindNone) || InSet(kinds, KindText);
    return AllLevelsIn(kinds);
}

uint8_t TTextFlags::Bereich() const
{
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (const uint8_t kind = GetLevel(n); kind == KindInnerMargin || kind == KindOuterMargin)
            return kind;
    }
    return KindText;
}

bool TTextFlags::IsBereichText() const
{
    return AnyLevelIn(KindSet(KindInnerMargin, KindOuterMargin));
}

bool TTextFlags::IsNormalText() const
{
    return !AnyLevelIn(KindSet(KindInnerMargin, KindOuterMargin, KindCommand));
}

// False for an empty stack, unlike IsNormalText and IsCaretText, because at least one level must
// match.
bool TTextFlags::IsNormalizableText() const
{
    return AnyLevelIn(KindSet(KindChapter, KindInnerMargin, KindOuterMargin, KindCommand, KindField));
}

bool TTextFlags::IsCaretText() const
{
    return AllLevelsIn(KindSet(KindText, KindChapter, KindInnerMargin, KindOuterMargin, KindCommand, KindField));
}

// Outermost first, so 0x32 gives "{C\{I\"; ToEndStr runs the other way and gives "\I}\C}", which
// nests correctly.
QByteArray TTextFlags::ToBeginStr() const
{
    QByteArray text;
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (const QByteArray opening = LevelBeginStr(n); !opening.isEmpty())
            text += opening + '\\';
    }
    return text;
}

QByteArray TTextFlags::ToEndStr() const
{
    QByteArray text;
    for (int32_t n = LevelCount() - 1; n >= 0; --n)
        text += LevelEndStr(n);
    return text;
}

QByteArray TTextFlags::LevelBeginStr(int32_t n) const
{
    const char letter = FlagToAlpha(GetLevel(n));
    return letter == 0 ? QByteArray() : QByteArray("{") + letter;
}

QByteArray TTextFlags::LevelEndStr(int32_t n) const
{
    const char letter = FlagToAlpha(GetLevel(n));
    return letter == 0 ? QByteArray() : QByteArray("\\") + letter + '}';
}

bool TTextFlags::AnyLevelIn(uint16_t kinds) const
{
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (InSet(kinds, GetLevel(n)))
            return true;
    }
    return false;
}

bool TTextFlags::AllLevelsIn(uint16_t kinds) const
{
    for (int32_t n = 0; n < LevelCount(); ++n) {
        if (!InSet(kinds, GetLevel(n)))
            return false;
    }
    return true;
}

// The levels above n move down one nibble.
void TTextFlags::RemoveLevel(int32_t n)
{
    // 64 bits wide because removing level 7 shifts by 32. For 0x543 and n = 1, below is 3 and
    // above is 5, giving 0x53.
    const uint64_t word = FF;
    const uint64_t below = word & ((uint64_t(1) << (4 * n)) - 1);
    const uint64_t above = word >> (4 * (n + 1));
    FF = uint32_t(below | (above << (4 * n)));
}

// Of repeated kinds the outermost occurrence stays.
void TTextFlags::Compact()
{
    // Going from the inside outwards, a removal only pulls down levels that were already checked,
    // so n need not be tested again. 0x3532 becomes 0x532.
    for (int32_t n = MaxLevels - 1; n >= 1; --n) {
        const uint8_t kind = GetLevel(n);
        if (kind == KindNone)
            continue;
        for (int32_t lower = 0; lower < n; ++lower) {
            if (GetLevel(lower) == kind) {
                RemoveLevel(n);
                break;
            }
        }
    }
}
