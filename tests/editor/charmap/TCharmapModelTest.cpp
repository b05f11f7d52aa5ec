/*
 * Tests the character map's state and rules without a window: kinds and their remembered blocks,
 * the selected character, the used row, insertion, cell sizes and stored settings. A fixture
 * builds a model with its own test context and collects what the model inserts through its Output
 * callback. Kinds, blocks and pages are applied first, then a character or item is chosen, and
 * Insert acts on the page that is current. Values survive a model in two places, the shared
 * CharmapMemory and the settings, and several tests deal with telling these apart.
 */
#include "editor/charmap/TCharmapModel.h"

#include "core/files/TQRXIniFile.h"
#include "editor/charmap/CharmapSpecials.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A context of its own and a fresh memory of the map for each test.
struct TMapFixture {
    // The order matters: the memory is reset before the model is made, and the user file is
    // written before its path is passed to the constructor. ApplyKind comes last and fills the
    // block list, which BlockName and ItemNamed read.
    explicit TMapFixture(const QByteArray& userFile = {}, bool wildcards = true)
    {
        CharmapMemory() = TCharmapMemory();
        if (!userFile.isEmpty()) {
            QFile file(t.TempFolder() + "/UnicodeBlocks.txt");
            file.open(QIODevice::WriteOnly);
            file.write(userFile);
        }
        Map = std::make_unique<TCharmapModel>(wildcards, t.TempFolder() + "/UnicodeBlocks.txt");
        Map->Output = [this](const QString& s) { Inserted << s; };
        Map->ApplyKind(CharmapMemory().Kind);
    }
    ~TMapFixture() { CharmapMemory() = TCharmapMemory(); }
    QString BlockName() const { return Map->BlockItems()[size_t(Map->BlockItem())].Name; }
    // Looks a block up by name because its position depends on the kind, for instance on whether
    // the list is sorted. The result is -1 if no item has the name.
    int32_t ItemNamed(const QString& name) const
    {
        for (size_t i = 0; i < Map->BlockItems().size(); ++i)
            if (Map->BlockItems()[i].Name == name)
                return int32_t(i);
        return -1;
    }
    char32_t Selected() const { return Map->CharAt(uint32_t(Map->CharIndex())); }

    // Declared before Map, so the context is created first and still exists while the model is
    // destroyed.
    TTestContext t;
    std::unique_ptr<TCharmapModel> Map;
    QStringList Inserted;
};

TSchrift FontNamed(const QString& name)
{
    TSchrift s = DefaultSchrift;
    s.SchriftSetFontName(name);
    return s;
}

}  // namespace

TEST(TCharmapModel, EachKindRemembersItsBlock)
{
    TMapFixture f;
    f.Map->ApplyKind(TCharmapBlocks::kScripts);
    f.Map->ApplyBlock(f.ItemNamed("Greek"));
    f.Map->ApplyKind(TCharmapBlocks::kBlocks);
    // Chosen by position in the unsorted list; the name is kept to find the same block in the
    // sorted one.
    f.Map->ApplyBlock(5);
    const QString unicodeBlock = f.BlockName();
    f.Map->ApplyKind(TCharmapBlocks::kScripts);
    EXPECT_EQ(f.BlockName(), "Greek");
    // The two Unicode kinds share theirs, though one is sorted.
    f.Map->ApplyKind(TCharmapBlocks::kBlocksSorted);
    EXPECT_EQ(f.BlockName(), unicodeBlock);
    // The shared choice is the block itself and not its place in the list: the same block stands
    // at another position once the list is sorted.
    EXPECT_NE(f.Map->BlockItem(), 5);
    f.Map->ApplyBlock(f.ItemNamed("Arrows"));
    f.Map->ApplyKind(TCharmapBlocks::kBlocks);
    EXPECT_EQ(f.BlockName(), "Arrows");
    // Applying a block selects its first character, and that still holds after the change of kind.
    EXPECT_EQ(f.Selected(), U'\u2190');
}

TEST(TCharmapModel, GlyphKindListsTheFontsCoverageAndFollowsTheFont)
{
    TMapFixture f;
    // Asks the font store for the code ranges of a family, with the other parts of the key left at
    // their defaults.
    auto coverage = [&](const QString& family) {
        TFontKey key;
        key.FaceName = family;
        return TAppContext::Current().Global<TFontStore>().Face(key).Coverage();
    };
    // Joins neighbouring code points of the map into ranges, so that they compare directly with
    // the font's coverage: 41, 42, 44 become 41-42 and 44-44.
    auto listed = [&] {
        std::vector<TCodeRange> got;
        for (uint32_t i = 0; i < f.Map->CharCount(); ++i) {
            const char32_t c = f.Map->CharAt(i);
            if (!got.empty() && got.back().Last + 1 == c)
                got.back().Last = c;
            else
                got.push_back({c, c});
        }
        return got;
    };
    auto shown = [](std::vector<TCodeRange> ranges) {  // the map lists nothing below U+0020
        std::erase_if(ranges, [](const TCodeRange& r) { return r.Last < 0x20; });
        // After the removal only the first range can still begin below U+0020, as the ranges
        // ascend. A range 0-7E is cut to 20-7E.
        if (!ranges.empty())
            ranges.front().First = std::max<char32_t>(ranges.front().First, 0x20);
        return ranges;
    };
    f.Map->SetSchrift(FontNamed("Liberation Serif"));
    f.Map->ApplyKind(TCharmapBlocks::kGlyphs);
    EXPECT_FALSE(f.Map->BlocksShown());
    EXPECT_EQ(listed(), shown(coverage("Liberation Serif")));
    // The kind is not applied again: a change of font alone must refill the list.
    f.Map->SetSchrift(FontNamed("DejaVu Sans"));
    EXPECT_EQ(listed(), shown(coverage("DejaVu Sans")));
    // With equal coverage the second comparison would pass even if the list had not followed the
    // font.
    EXPECT_NE(coverage("DejaVu Sans"), coverage("Liberation Serif"));
}

TEST(TCharmapModel, StoredUserKindWithoutUserFileFallsBackToBlocks)
{
    {
        // The inner block ends this fixture, its context and the memory before the second one
        // starts without a user file.
        TMapFixture withFile("Greek = 0391..03A9\n");
        Settings().WriteInteger("CharacterMap", "Tables", TCharmapBlocks::kUser);
        withFile.Map->LoadSettings();
        EXPECT_EQ(withFile.Map->Kind(), TCharmapBlocks::kUser);
        EXPECT_EQ(withFile.Map->KindNames().size(), 5);
        EXPECT_EQ(withFile.BlockName(), "Greek");
    }
    TMapFixture f;
    // Written again for the new context, so that the fallback is tested with the user kind really
    // stored.
    Settings().WriteInteger("CharacterMap", "Tables", TCharmapBlocks::kUser);
    f.Map->LoadSettings();
    EXPECT_EQ(f.Map->KindNames().size(), 4);
    EXPECT_EQ(f.Map->Kind(), TCharmapBlocks::kBlocks);
    EXPECT_EQ(f.BlockName(), "Latin");
    // Saving replaces the stored user kind by the fallback, so it does not come back at the next
    // load.
    f.Map->SaveSettings();
    EXPECT_EQ(Settings().ReadInteger("CharacterMap", "Tables", -1), TCharmapBlocks::kBlocks);
}

TEST(TCharmapModel, SetCharFindsBlockSpecialAndPage)
{
    // An escaped character that is a special opens the specials page, and so does one that has no
    // block, such as the tab. The em dash has both a block and a special, so the page stays as it
    // was. U+0001 has neither: special is -1 and the block is unchanged. The escaped quotation
    // mark stands for the caret, is no special, and leads from the specials page back to the
    // characters.
    struct {
        const char* name;
        char32_t c;
        bool escaped;
        int32_t startPage;
        const char* block;  // empty: the block stays
        char32_t selected;
        int32_t special;
        int32_t page;
    } cases[] = {
        {"escaped quotation mark: the caret", '"', true, TCharmapModel::PageSpecials, "Latin", '^', -1,
         TCharmapModel::PageChars},
        {"escaped low line: justifying space", '_', true, TCharmapModel::PageChars, "Latin", '_', 1,
         TCharmapModel::PageSpecials},
        {"em dash: special, page kept", 0x2014, false, TCharmapModel::PageChars, "General Punctuation", 0x2014, 13,
         TCharmapModel::PageChars},
        {"em dash from the specials page", 0x2014, false, TCharmapModel::PageSpecials, "General Punctuation", 0x2014,
         13, TCharmapModel::PageSpecials},
        {"tab: no block, specials page", 0x09, false, TCharmapModel::PageChars, "", 0, 27,
         TCharmapModel::PageSpecials},
        {"control character: no block", 0x01, false, TCharmapModel::PageChars, "", 0, -1, TCharmapModel::PageChars},
        {"supplementary character", 0x1F600, false, TCharmapModel::PageChars, "Emoticons", 0x1F600, -1,
         TCharmapModel::PageChars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMapFixture f;
        // Starts from a block other than Latin, so that a block left alone can be told from one
        // that was found.
        f.Map->ApplyBlock(f.ItemNamed("Arrows"));
        f.Map->SetPage(c.startPage);
        f.Map->SetChar(c.c, c.escaped);
        EXPECT_EQ(f.BlockName(), *c.block ? QString(c.block) : QString("Arrows"));
        // Characters without a block leave the grid's selection open, so it is not checked for
        // them.
        if (c.selected != 0)
            EXPECT_EQ(f.Selected(), c.selected);
        EXPECT_EQ(f.Map->Special(), c.special);
        EXPECT_EQ(f.Map->Page(), c.page);
    }
}

TEST(TCharmapModel, UsedRowKeepsTheLast30Distinct)
{
    TMapFixture f;
    f.Map->InsertChar('a');
    f.Map->InsertChar('b');
    // Inserting 'a' again moves it to the front instead of adding a second entry, so 'b' follows
    // and the next place is still blank.
    f.Map->InsertChar('a');
    EXPECT_EQ(f.Map->Used().At(0), U'a');
    EXPECT_EQ(f.Map->Used().At(1), U'b');
    EXPECT_EQ(f.Map->Used().At(2), U' ');
    // These 29 characters and 'a' fill the 30 places: 0x11C is at 0, 0x100 at 28 and 'a' at 29.
    // One more, 0x200, pushes 'a' out and moves 0x100 to the end.
    for (char32_t c = 0x100; c < 0x100 + 29; ++c)
        f.Map->InsertChar(c);
    EXPECT_EQ(f.Map->Used().At(29), U'a');  // 'b' was the oldest and fell out
    f.Map->InsertChar(0x200);
    EXPECT_EQ(f.Map->Used().At(29), char32_t(0x100));
}

TEST(TUsedChars, SettingForms)
{
    // Thirty entries make 120 characters with four digits each and 240 with eight.
    // QByteArray::number writes lower-case digits, so the comparison at the end of the test also
    // fixes the case of the saved form.
    QByteArray four, eight;
    for (int i = 0; i < 30; ++i) {
        four += QByteArray::number(0x41 + i, 16).rightJustified(4, '0');
        eight += QByteArray::number(0x1F600 + i, 16).rightJustified(8, '0');
    }
    // In "000900410" the first entry, 9, lies below U+0020 and becomes a space. The second is 'A',
    // and the places with no complete entry are spaces too.
    struct {
        const char* name;
        QByteArray setting;
        char32_t first, last;
    } cases[] = {
        {"120 characters: four digits each", four, 0x41, 0x41 + 29},
        {"240 characters: eight digits each", eight, 0x1F600, 0x1F600 + 29},
        {"below U+0020 and missing entries", "000900410", 0x20, 0x20},
        {"invalid digits", QByteArray(120, 'x'), 0x20, 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUsedChars used;
        used.FromSetting(c.setting);
        EXPECT_EQ(used.At(0), c.first);
        EXPECT_EQ(used.At(29), c.last);
    }
    TUsedChars used;
    // Twelve digits are read as the four-digit form: 0009, 0041, 0042. Saving always writes eight
    // digits and all 30 places, so the short form is turned into the long one.
    used.FromSetting("000900410042");
    EXPECT_EQ(used.At(1), U'A');
    EXPECT_EQ(used.ToSetting().left(24), "000000200000004100000042");
    EXPECT_EQ(used.ToSetting().size(), 240);
    TUsedChars again;
    again.FromSetting(eight);
    EXPECT_EQ(again.ToSetting(), eight);
}

TEST(TCharmapModel, InsertionByPage)
{
    // Specials and wildcards with a code, such as "^_", are inserted as that code and leave the
    // used row alone. The word joiner is inserted as the character itself and is recorded. For the
    // C1 cell 0x93 the row records U+201C, the character inserted, and not the cell's number.
    struct {
        const char* name;
        int32_t page;
        int32_t item;  // special or wildcard; for characters the code point
        QString inserted;
        char32_t used;  // 0: the used row stays
    } cases[] = {
        {"character", TCharmapModel::PageChars, 0xE9, QString::fromUtf8("é"), 0xE9},
        {"supplementary character as a surrogate pair", TCharmapModel::PageChars, 0x1F600,
         QString::fromUcs4(U"\U0001F600", 1), 0x1F600},
        {"C1 cell inserts its Windows-1252 character", TCharmapModel::PageChars, 0x93, QString::fromUtf8("\u201C"),
         0x201C},
        {"justifying space", TCharmapModel::PageSpecials, 1, "^_", 0},
        {"hard space", TCharmapModel::PageSpecials, 2, "^.", 0},
        {"optional hyphen", TCharmapModel::PageSpecials, 3, "^-", 0},
        {"paragraph break", TCharmapModel::PageSpecials, 26, "\r\n", 0},
        {"word joiner", TCharmapModel::PageSpecials, 8, QString(QChar(0x2060)), 0x2060},
        {"any character", TCharmapModel::PageWildcards, 0, "^?", 0},
        {"whitespace", TCharmapModel::PageWildcards, 11, "^w", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMapFixture f;
        // The page is set before the item is chosen, because Insert takes the choice that belongs
        // to the current page.
        f.Map->SetPage(c.page);
        if (c.page == TCharmapModel::PageChars)
            f.Map->SetChar(char32_t(c.item), false);
        else if (c.page == TCharmapModel::PageSpecials)
            f.Map->SelectSpecial(c.item);
        else
            f.Map->SelectWildcard(c.item);
        f.Map->Insert();
        EXPECT_EQ(f.Inserted, QStringList{c.inserted});
        // A fresh row is filled with spaces, so a space at place 0 means that nothing was
        // recorded.
        EXPECT_EQ(f.Map->Used().At(0), c.used != 0 ? c.used : U' ');
    }
    TMapFixture f;
    // These two work without any selection, unlike Insert on the specials page below.
    f.Map->InsertSpace();
    f.Map->InsertParagraph();
    f.Map->SetPage(TCharmapModel::PageSpecials);
    f.Map->Insert();  // nothing selected: nothing inserted
    EXPECT_EQ(f.Inserted, (QStringList{" ", "\r\n"}));
    TMapFixture noWildcards({}, false);
    // A map without wildcards does not accept their page and stays on the characters.
    noWildcards.Map->SetPage(TCharmapModel::PageWildcards);
    EXPECT_EQ(noWildcards.Map->Page(), TCharmapModel::PageChars);
}

TEST(TCharmapModel, CellSizeLimits)
{
    TMapFixture f;
    // Larger returns false once the limit is reached, which ends the loop; Smaller does the same
    // at 16. The wheel goes one step of 2 beyond either limit, and its result tells whether the
    // size changed.
    while (f.Map->Larger()) {}
    EXPECT_EQ(f.Map->CellHeight(), 72);
    EXPECT_TRUE(f.Map->Wheel(120));
    EXPECT_EQ(f.Map->CellHeight(), 74);
    EXPECT_FALSE(f.Map->Wheel(0));
    EXPECT_EQ(f.Map->CellHeight(), 74);
    while (f.Map->Smaller()) {}
    EXPECT_EQ(f.Map->CellHeight(), 16);
    EXPECT_TRUE(f.Map->Wheel(-120));
    EXPECT_EQ(f.Map->CellHeight(), 14);
}

TEST(TCharmapModel, SettingsRoundTrip)
{
    TMapFixture f;
    f.Map->ApplyKind(TCharmapBlocks::kScripts);
    f.Map->Larger();
    f.Map->InsertChar(0x1F600);
    f.Map->Track = true;
    f.Map->SaveSettings();
    const QByteArray used = Settings().ReadAnsiString("CharacterMap", "UsedChars", {});
    EXPECT_EQ(used.size(), 240);
    // Eight digits for U+1F600 are followed by the first blank entry, 00000020.
    EXPECT_TRUE(used.startsWith("0001f60000000020"));
    EXPECT_EQ(Settings().ReadInteger("CharacterMap", "FontSize", 0), 26);

    // The memory is cleared so that the second model can get its values only from the settings.
    // The size and the used row are overwritten as well, which shows that they are read anew,
    // while the kind and Track must come from what the first model saved.
    CharmapMemory() = TCharmapMemory();
    Settings().WriteInteger("CharacterMap", "FontSize", 40);
    // A single entry in the four-digit form; the remaining places become spaces.
    Settings().WriteAnsiString("CharacterMap", "UsedChars", "0041");
    TCharmapModel again(false, QString());
    again.LoadSettings();
    EXPECT_EQ(again.Kind(), TCharmapBlocks::kScripts);
    EXPECT_EQ(again.CellHeight(), 40);
    EXPECT_TRUE(again.Track);
    EXPECT_EQ(again.Used().At(0), U'A');
    EXPECT_EQ(again.Used().At(1), U' ');
}
