#pragma once

#include <QByteArray>
#include <cstdint>

// The stack of markup areas around a text position, four bits a level:
// nibble 0 is the outermost level, each inner level takes the next nibble,
// used nibbles are contiguous from nibble 0 and an unused one is 0. AddEnd
// fills at most 7 levels; AddStart can push an eighth into nibble 7.
// Kind sets are 16-bit words with bit k standing for kind k.
struct TTextFlags {
    // Area kinds.
    static constexpr uint8_t KindNone = 0;
    static constexpr uint8_t KindText = 1;  // no area; used in kind sets
    static constexpr uint8_t KindChapter = 2;
    static constexpr uint8_t KindInnerMargin = 3;
    static constexpr uint8_t KindOuterMargin = 4;
    static constexpr uint8_t KindCommand = 5;
    static constexpr uint8_t KindEntry = 6;
    static constexpr uint8_t KindSiglum = 7;
    static constexpr uint8_t KindObject = 8;
    static constexpr uint8_t KindFootnote = 11;
    static constexpr uint8_t KindField = 12;
    static constexpr uint8_t KindReference = 13;  // header and cross references, computed fields

    static constexpr int32_t MaxLevels = 8;

    uint32_t FF = 0;

    template <class... Kinds>
    static constexpr uint16_t KindSet(Kinds... kinds)
    {
        return uint16_t(((1u << kinds) | ... | 0u));
    }
    static uint8_t AlphaToFlag(char letter);
    static char FlagToAlpha(uint8_t kind);  // 0 for a kind without a letter of its own

    void Clear() { FF = 0; }
    bool IsText() const { return FF == 0; }
    int32_t LevelCount() const;
    uint8_t Outermost() const { return GetLevel(0); }
    uint8_t Innermost() const;
    uint8_t GetLevel(int32_t n) const;
    uint16_t Total() const;  // bit k - 2 for each kind k present
    bool Equals(const TTextFlags& af) const { return Total() == af.Total(); }

    void AddEnd(uint8_t kind);
    void AddStart(uint8_t kind);
    void SubtractEnd(uint8_t kind);
    void SubtractStart(uint8_t kind);

    bool HasFlag(uint8_t kind) const;
    bool HasFlag(char letter) const { return HasFlag(AlphaToFlag(letter)); }
    bool HasFlag(uint16_t kinds) const;
    bool HasFlag(int) const = delete;  // say whether a kind, a letter or a set is meant
    bool NoOthers(uint16_t kinds) const;

    uint8_t Bereich() const;  // the outermost margin kind, else KindText
    bool IsBereichText() const;
    bool IsNormalText() const;
    bool IsNormalizableText() const;
    bool IsCaretText() const;

    char ToOuterAlpha() const { return FlagToAlpha(Outermost()); }
    // Area openings and closings of every level with a letter of its own;
    // levels without one give nothing rather than a NUL byte in the markup.
    QByteArray ToBeginStr() const;
    QByteArray ToEndStr() const;
    QByteArray LevelBeginStr(int32_t n) const;
    QByteArray LevelEndStr(int32_t n) const;

private:
    bool AnyLevelIn(uint16_t kinds) const;
    bool AllLevelsIn(uint16_t kinds) const;
    void RemoveLevel(int32_t n);
    void Compact();
};
