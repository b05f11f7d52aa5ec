#pragma once

#include "core/format/TSchrift.h"
#include "editor/charmap/TCharmapBlocks.h"
#include "editor/charmap/TUsedChars.h"
#include "platform/fonts/TFontKey.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDesignSchrift;

// What the character map remembers while the program runs, beyond any one
// window: the cell height, the kind of block list, the page, the block
// chosen last per kind (kinds 0 and 1 share theirs) and the used row.
struct TCharmapMemory {
    int32_t FontSize = 24;  // pixels
    int32_t Kind = 0;
    int32_t Page = 0;
    int32_t Block[4] = {};  // Unicode blocks, scripts, glyphs, user blocks: position within the kind
    TUsedChars Used;
};
TCharmapMemory& CharmapMemory();

// The state and the behaviour of the character map without its widgets:
// the kinds and blocks on offer, the grid's characters, the character
// shown with its labels, the specials and wildcards pages, the used row,
// the cell size, the font and the insertion of characters. The window
// shows what this holds and hands its clicks and keys here.
class TCharmapModel {
public:
    enum TPage : int32_t { PageChars, PageSpecials, PageWildcards };
    static constexpr int32_t LargestCell = 72, SmallestCell = 16, CellStep = 2;

    struct TBlockItem {
        QString Name;
        int32_t Position;  // within the kind
    };

    // userBlocksFile: the user's block definitions, read when it exists.
    TCharmapModel(bool wildcards, const QString& userBlocksFile);
    ~TCharmapModel();

    // Where inserted text goes: the served control or the main window's
    // command target.
    std::function<void(const QString&)> Output;

    // Kinds ("Unicode Blocks" ...); "User defined" only with user blocks.
    QStringList KindNames() const;
    int32_t Kind() const { return FKind; }
    void ApplyKind(int32_t kind);

    const std::vector<TBlockItem>& BlockItems() const { return FBlockItems; }
    int32_t BlockItemsRevision() const { return FBlockItemsRevision; }  // counts refills
    int32_t BlockItem() const { return FBlockItem; }  // -1: none
    bool BlocksShown() const { return FKind != TCharmapBlocks::kGlyphs; }
    void ApplyBlock(int32_t item);
    const TCharmapBlocks& Blocks() const { return *FBlocks; }

    // The grid: the code points of the block shown.
    uint32_t CharCount() const { return FCharCount; }
    char32_t CharAt(uint32_t i) const { return CodePointAt(FActiveBlock, i); }
    int32_t CharIndex() const { return FCharIndex; }  // -1: none
    void SelectChar(int32_t index);

    // The character shown in the preview and its labels.
    char32_t ActiveChar() const { return FActiveChar; }
    void ShowCharInfo(char32_t c);
    const QString& KeyText() const { return FKeyText; }
    const QString& NumberText() const { return FNumberText; }
    const QString& BlockText() const { return FBlockText; }

    // Shows c (escaped: the letter of "^x") in its block and among the
    // specials, turning to the page that holds it.
    void SetChar(char32_t c, bool escaped);
    int32_t Page() const { return FPage; }
    void SetPage(int32_t page);
    bool HasWildcards() const { return FWildcards; }
    int32_t Special() const { return FSpecial; }    // -1: none
    int32_t Wildcard() const { return FWildcard; }  // -1: none
    void SelectSpecial(int32_t i) { FSpecial = i; }
    void SelectWildcard(int32_t i) { FWildcard = i; }

    const TUsedChars& Used() const { return CharmapMemory().Used; }
    int32_t UsedIndex() const { return FUsedIndex; }
    void ShowUsed(int32_t i);

    void InsertChar(char32_t c);
    void InsertText(const QString& s);
    // "Insert": the selected item of the page shown.
    void Insert();
    void InsertSpace() { InsertChar(0x20); }
    void InsertParagraph() { InsertText(QStringLiteral("\r\n")); }
    void InsertUsed();

    // The cell height in pixels; the buttons keep it within 16..72, the
    // wheel does not. True when it changed.
    int32_t CellHeight() const { return FCellHeight; }
    bool Larger();
    bool Smaller();
    bool Wheel(int32_t delta);

    // The font the cells show; undefined fields take the default format.
    // False when it is the font shown already.
    bool SetSchrift(const TSchrift& value);
    const TSchrift& Schrift() const { return FSchrift; }
    TFontKey CellFont() const;
    bool HasGlyph(char32_t c) const;

    bool Track = false;
    // Settings of the section "CharacterMap": the cell height, the kind,
    // the used row and Track. Loading applies the kind.
    void LoadSettings();
    void SaveSettings() const;
    // Closing keeps the page and the cell height for the next window.
    void Remember() const;

private:
    int32_t RememberedBlock(int32_t kind) const;
    void RememberBlock(int32_t kind, int32_t position);
    void FillBlockItems();
    int32_t ItemOfPosition(int32_t position) const;
    bool FindInBlocks(char32_t c);

    std::unique_ptr<TCharmapBlocks> FBlocks;
    std::unique_ptr<TDesignSchrift> FDesign;
    TSchrift FSchrift;
    bool FFontLoaded = false;
    bool FWildcards;
    int32_t FKind = 0;
    std::vector<TBlockItem> FBlockItems;
    int32_t FBlockItem = -1;
    int32_t FBlockItemsRevision = 0;
    TUnicodeRangeArr FActiveBlock;
    uint32_t FCharCount = 0;
    int32_t FCharIndex = -1;
    char32_t FActiveChar = 0x20;
    QString FKeyText, FNumberText, FBlockText;
    int32_t FPage = PageChars;
    int32_t FSpecial = -1;
    int32_t FWildcard = -1;
    int32_t FUsedIndex = 0;
    int32_t FCellHeight = 24;
};
