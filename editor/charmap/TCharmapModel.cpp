/*
 * Keeps the state behind the character map and works out what each action changes. Choosing a kind
 * rebuilds the block list, which selects a block, which selects its first character, which sets
 * the labels; each step resets what depends on it. Choices that outlive a window sit in one
 * process-wide memory that models read when built and write as they go, while LoadSettings and
 * SaveSettings move part of it to and from the settings file. A new model has no block list until
 * ApplyKind runs, normally through LoadSettings.
 */
#include "editor/charmap/TCharmapModel.h"

#include "core/files/TQRXIniFile.h"
#include "core/text/Cp1252Text.h"
#include "core/text/Utf8.h"
#include "editor/charmap/CharmapLabels.h"
#include "editor/charmap/CharmapSpecials.h"
#include "editor/window/TDChildSeams.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/EFontError.h"
#include "platform/fonts/TFontStore.h"

#include <algorithm>

namespace {

const QString Section = QStringLiteral("CharacterMap");

// The slot of a kind's remembered block: the two Unicode kinds share one.
int32_t MemorySlot(int32_t kind)
{
    // Kinds 0 and 1 give slot 0, then 2 gives 1, 3 gives 2 and 4 gives 3, the last of the four
    // slots.
    return kind <= TCharmapBlocks::kBlocksSorted ? 0 : kind - 1;
}

bool SortedKind(int32_t kind)
{
    return kind == TCharmapBlocks::kBlocksSorted || kind == TCharmapBlocks::kScripts;
}

}  // namespace

TCharmapMemory& CharmapMemory()
{
    static TCharmapMemory memory;
    return memory;
}

TCharmapModel::TCharmapModel(bool wildcards, const QString& userBlocksFile)
    : FBlocks(std::make_unique<TCharmapBlocks>()),
      FDesign(std::make_unique<TDesignSchrift>(TAppContext::Current().Global<TFontStore>())),
      FWildcards(wildcards),
      FCellHeight(CharmapMemory().FontSize)
{
    // User blocks are loaded first, since KindNames offers the fifth kind only when there are
    // some.
    FBlocks->LoadUserBlocks(userBlocksFile);
    FPage = CharmapMemory().Page;
    // The last window may have closed on the wildcards page, which this one might not offer.
    if (FPage == PageWildcards && !FWildcards)
        FPage = PageChars;
    SetSchrift(DefaultSchrift);
}

// Defined here because the header only declares TDesignSchrift, and the unique_ptr needs the full
// type to delete it.
TCharmapModel::~TCharmapModel() = default;

QStringList TCharmapModel::KindNames() const
{
    // A name's index is its kind number, so the order must match the kinds of TCharmapBlocks.
    QStringList names = {QStringLiteral("Unicode Blocks"), QStringLiteral("Unicode Blocks (alphabetically)"),
                         QStringLiteral("Scripts"), QStringLiteral("All glyphs in font")};
    if (FBlocks->HasUserBlocks())
        names << QStringLiteral("User defined");
    return names;
}

// A kind the list no longer offers (the user's file was removed) falls
// back to the Unicode blocks, which are then remembered.
void TCharmapModel::ApplyKind(int32_t kind)
{
    if (kind < 0 || kind >= KindNames().size())
        kind = TCharmapBlocks::kBlocks;
    FKind = kind;
    CharmapMemory().Kind = kind;
    // The glyph block is built on first use and kept until the font changes. Without a loaded font
    // it isn't filled.
    if (kind == TCharmapBlocks::kGlyphs && !FBlocks->GlyphBlockFilled() && FFontLoaded)
        FBlocks->FillGlyphBlock(FDesign->GetGlyphset());
    FillBlockItems();
    ApplyBlock(ItemOfPosition(RememberedBlock(kind)));
}

void TCharmapModel::FillBlockItems()
{
    FBlockItems.clear();
    ++FBlockItemsRevision;
    const int32_t first = FBlocks->KindFirst(FKind);
    // The position is taken before sorting, so it still leads to the block afterwards: the row
    // says where an item is listed, the position which block it is.
    for (int32_t b = first; b <= FBlocks->KindLast(FKind); ++b)
        FBlockItems.push_back({FBlocks->Block(b).Name, b - first});
    if (SortedKind(FKind))
        std::stable_sort(FBlockItems.begin(), FBlockItems.end(), [](const TBlockItem& a, const TBlockItem& b) {
            return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
        });
    // The old row means nothing in the new list; ApplyBlock sets a valid one.
    FBlockItem = -1;
}

int32_t TCharmapModel::ItemOfPosition(int32_t position) const
{
    if (FBlockItems.empty())
        return -1;
    for (size_t i = 0; i < FBlockItems.size(); ++i)
        if (FBlockItems[i].Position == position)
            return int32_t(i);
    // A remembered position can be gone, say 7 when the user's file now has three blocks; the
    // first item is taken then.
    return 0;
}

int32_t TCharmapModel::RememberedBlock(int32_t kind) const
{
    return CharmapMemory().Block[MemorySlot(kind)];
}

void TCharmapModel::RememberBlock(int32_t kind, int32_t position)
{
    CharmapMemory().Block[MemorySlot(kind)] = position;
}

void TCharmapModel::ApplyBlock(int32_t item)
{
    if (item < 0 || item >= int32_t(FBlockItems.size()))
        return;
    FBlockItem = item;
    const int32_t position = FBlockItems[size_t(item)].Position;
    // The list of glyphs has no block box, so there is no choice to remember for it.
    if (BlocksShown())
        RememberBlock(FKind, position);
    FActiveBlock = FBlocks->Block(FBlocks->KindFirst(FKind) + position).Ranges;
    FCharCount = CodePointCount(FActiveBlock);
    // Reset first because SelectChar ignores an index outside the block: in an empty block the
    // index stays at -1 and Insert does nothing.
    FCharIndex = -1;
    SelectChar(0);
}

void TCharmapModel::SelectChar(int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || uint32_t(index) >= FCharCount)
        return;
    FCharIndex = index;
    ShowCharInfo(CharAt(uint32_t(index)));
}

void TCharmapModel::ShowCharInfo(char32_t c)
{
    FActiveChar = c;
    // Key assignments are looked up only for characters that fit into 16 bits; others get a label
    // without a key.
    const std::optional<TCharKey> key = c < 0x10000 ? TCharKeys::Current().KeyFor(c) : std::nullopt;
    FKeyText = KeyLabel(c, key, TDChildSeams::Current().KeyboardShortcut(c));
    FNumberText = NumberLabel(c);
    FBlockText = BlockLabel(c);
}

void TCharmapModel::SetChar(char32_t c, bool escaped)
{
    const char32_t wanted = escaped ? EscapedCharacter(c) : c;
    // Codes below 0x20 are not searched for. When nothing is found, the current block is applied
    // again and shows its first character.
    const bool found = wanted >= 0x20 && FindInBlocks(wanted);
    if (!found)
        ApplyBlock(FBlockItem);
    // Looks up the original character with its escape flag, not the converted one. A character
    // found in a block and not among the specials turns to the characters page; if neither branch
    // applies, the page stays.
    FSpecial = SpecialPlace(c, escaped);
    if (found && FSpecial < 0)
        FPage = PageChars;
    else if (SpecialShowsPage(FSpecial))
        FPage = PageSpecials;
}

// The first block of the kind that holds c is selected and shows c.
bool TCharmapModel::FindInBlocks(char32_t c)
{
    const int32_t first = FBlocks->KindFirst(FKind);
    for (int32_t b = first; b <= FBlocks->KindLast(FKind); ++b) {
        const int32_t at = PositionOf(FBlocks->Block(b).Ranges, c);
        if (at < 0)
            continue;
        const int32_t item = ItemOfPosition(b - first);
        // Applying a block selects its first character and stores it as remembered, so it is
        // skipped when the block is already shown. With overlapping blocks the first in the kind's
        // own order wins, not the first in the sorted list.
        if (item != FBlockItem)
            ApplyBlock(item);
        SelectChar(at);
        return true;
    }
    return false;
}

void TCharmapModel::SetPage(int32_t page)
{
    if (page == PageWildcards && !FWildcards)
        return;
    FPage = page;
}

void TCharmapModel::ShowUsed(int32_t i)
{
    if (i < 0 || i >= TUsedChars::Size)
        return;
    FUsedIndex = i;
    // The grid's index stays as it was, but the active character changes, so Insert on the
    // characters page then inserts this used character.
    ShowCharInfo(Used().At(i));
}

void TCharmapModel::InsertChar(char32_t c)
{
    // Converted from a 32-bit code because one QChar holds 16 bits: U+1F600 needs the pair D83D
    // DE00.
    const uint32_t code[] = {uint32_t(c)};
    InsertText(Ucs4ArrayToStr(code));
    CharmapMemory().Used.Add(c);
    FUsedIndex = 0;
}

void TCharmapModel::InsertText(const QString& s)
{
    // Calling an empty std::function throws, so a model without a receiver skips the call.
    if (Output)
        Output(s);
}

// The C1 cells show Windows-1252 characters, and insert them too.
void TCharmapModel::Insert()
{
    switch (FPage) {
    case PageChars:
        // Cell 0x80, for example, inserts the euro sign U+20AC. Larger codes bypass the mapping,
        // as the cast to 16 bits would cut them.
        if (FCharIndex >= 0)
            InsertChar(FActiveChar < 0x10000 ? Cp1252ToUnicode(char16_t(FActiveChar)) : FActiveChar);
        break;
    case PageSpecials:
        if (FSpecial >= 0) {
            const TCharmapSpecial& special = CharmapSpecials()[size_t(FSpecial)];
            // A special with character 0 stands for a text, which doesn't enter the used row.
            if (special.Character != 0)
                InsertChar(special.Character);
            else
                InsertText(QString::fromUtf16(special.Text));
        }
        break;
    case PageWildcards:
        if (FWildcard >= 0)
            InsertText(u'^' + QChar(CharmapWildcards()[size_t(FWildcard)].Letter));
        break;
    }
}

void TCharmapModel::InsertUsed()
{
    // No Windows-1252 mapping here: Insert has done it before a character reaches the used row.
    if (FUsedIndex >= 0)
        InsertChar(Used().At(FUsedIndex));
}

bool TCharmapModel::Larger()
{
    // From 70 a step leads to 72; there the answer is false and the window skips the redraw.
    if (FCellHeight >= LargestCell)
        return false;
    FCellHeight += CellStep;
    return true;
}

bool TCharmapModel::Smaller()
{
    if (FCellHeight <= SmallestCell)
        return false;
    FCellHeight -= CellStep;
    return true;
}

bool TCharmapModel::Wheel(int32_t delta)
{
    if (delta == 0)
        return false;
    // Only the sign of delta counts, so a large turn also changes the height by one step of 2
    // pixels.
    FCellHeight += delta > 0 ? CellStep : -CellStep;
    return true;
}

bool TCharmapModel::SetSchrift(const TSchrift& value)
{
    TSchrift s = value;
    // Undefined fields are filled before comparing, so a font that spells out the defaults equals
    // one that leaves them open. After a failed load the same font is tried again.
    s.NoUndefined(DefaultSchrift);
    if (FFontLoaded && s.IsEqual(FSchrift))
        return false;
    FSchrift = s;
    FSchrift.CorrectCharset();
    try {
        FDesign->Get(FSchrift, false);
        FFontLoaded = true;
    } catch (const EFontError&) {
        FFontLoaded = false;  // no font at all: every cell shows as missing
    }
    // The glyph block belongs to the old font. It is rebuilt at once only if shown, otherwise when
    // that kind is next chosen.
    FBlocks->ClearGlyphBlock();
    if (FKind == TCharmapBlocks::kGlyphs)
        ApplyKind(FKind);
    return true;
}

TFontKey TCharmapModel::CellFont() const
{
    // The key carries no size; the window passes the cell height to the grid separately.
    const TFontDescription lf = FSchrift.ToLogFont();
    TFontKey key;
    key.FaceName = lf.Name;
    key.Weight = lf.Weight;
    key.Italic = lf.Italic;
    key.Charset = lf.Charset;
    return key;
}

bool TCharmapModel::HasGlyph(char32_t c) const
{
    return FFontLoaded && FDesign->HasGlyph(c);
}

void TCharmapModel::LoadSettings()
{
    TQRXIniFile& ini = Settings();
    TCharmapMemory& memory = CharmapMemory();
    // The values in memory serve as defaults, so a missing entry keeps what this run already uses.
    // Track alone falls back to false.
    memory.FontSize = ini.ReadInteger(Section, QStringLiteral("FontSize"), memory.FontSize);
    memory.Kind = ini.ReadInteger(Section, QStringLiteral("Tables"), memory.Kind);
    memory.Used.FromSetting(ini.ReadAnsiString(Section, QStringLiteral("UsedChars"), memory.Used.ToSetting()));
    Track = ini.ReadBool(Section, QStringLiteral("Track"), false);
    FCellHeight = memory.FontSize;
    // Comes last and also corrects a stored kind that is out of range.
    ApplyKind(memory.Kind);
}

void TCharmapModel::SaveSettings() const
{
    TQRXIniFile& ini = Settings();
    Remember();
    ini.WriteInteger(Section, QStringLiteral("FontSize"), FCellHeight);
    ini.WriteInteger(Section, QStringLiteral("Tables"), FKind);
    ini.WriteAnsiString(Section, QStringLiteral("UsedChars"), Used().ToSetting());
    ini.WriteBool(Section, QStringLiteral("Track"), Track);
}

void TCharmapModel::Remember() const
{
    // The kind and block need no copying here, as ApplyKind and ApplyBlock store them at once.
    CharmapMemory().Page = FPage;
    CharmapMemory().FontSize = FCellHeight;
}
