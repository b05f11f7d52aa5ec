/*
 * Drives keyboard layouts from definition files written for each test up to the keys and texts
 * they produce. A layout's M section maps one key to a text, its X section maps two characters to
 * a text, and the [Tastovia M] and [Tastovia X] lines feed the same map and pairs. FromName,
 * FromNumber and FromFont choose the active layout; GetResult, GetShortcut and the list calls then
 * answer from what it loaded. Dump helpers turn map and pairs into short strings, so a case can
 * state the whole expected content and its order.
 */
#include "core/keyboard/TKeyboard.h"
#include "support/TTestContext.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Fixture text is written in the definition files' code page: the source's
// "´" becomes the byte B4.
void WriteDefinitions(const QString& path, const char* utf8)
{
    // The QFile closes when the function ends, so the whole text is on disk before a keyboard
    // reads it.
    QFile file(path);
    // ASSERT_TRUE leaves this function only; the calling test is marked as failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Characters above U+00FF have no Latin-1 byte and would be lost here, so the fixtures write
    // them as escapes such as ´03B1.
    file.write(QString::fromUtf8(utf8).toLatin1());
}

QString CodeText(char32_t c)
{
    // Blanks, control characters and non-ASCII characters are shown by their hex code to keep them
    // visible in a dump: 0x3B1 becomes 3B1, a blank becomes 20.
    if (c > 32 && c < 127)
        return QString(QChar(char16_t(c)));
    return QString::number(uint32_t(c), 16).toUpper();
}

QString TxtText(const std::array<char32_t, 4>& Txt)
{
    QStringList parts;
    // Txt has four fixed places and 0 marks an unused one, so a single z prints as z and two of
    // them as z,z.
    for (char32_t c : Txt)
        if (c != 0)
            parts << CodeText(c);
    return parts.join(QLatin1Char(','));
}

// "key>produced" per map entry, in the map's order.
QString MapDump(const TKeyboard& k)
{
    QStringList entries;
    // Nothing is sorted here, because the order of the map is itself part of what the cases check.
    for (const TKeyboardMap& m : k.Map())
        entries << CodeText(m.Key) + QLatin1Char('>') + TxtText(m.Txt);
    return entries.join(QLatin1Char(' '));
}

// "before+key>produced" per pair, in the pairs' order.
QString PairDump(const TKeyboard& k)
{
    QStringList entries;
    for (const TKeyboardPair& p : k.Pairs())
        entries << CodeText(p.C1) + QLatin1Char('+') + CodeText(p.C2) + QLatin1Char('>') + TxtText(p.Txt);
    return entries.join(QLatin1Char(' '));
}

// The shipped file and the user's, in a folder of the test's own.
class KeyboardFiles {
public:
    // The class hands out paths and creates nothing, so a test decides which of the two files
    // exists by writing it.
    explicit KeyboardFiles(const QString& folder) : FFolder(folder) {}
    QString Shipped() const { return QDir(FFolder).filePath(QStringLiteral("Keyboard.ini")); }
    QString User() const { return QDir(FFolder).filePath(QStringLiteral("Keyboar_.ini")); }
    TKeyboardFile File() const { return TKeyboardFile(User(), Shipped()); }

private:
    QString FFolder;
};

// What the keyboard map shows of an item: its text, its keys, its code.
QString ListTextAndKeys(const TKeyboard& k, const QString& item)
{
    // An item with no single code, such as one of two characters, gives 0 here and is printed as
    // none.
    const char32_t c = k.ListboxItemToUTF32(item);
    return k.ListboxItemToText(item) + QLatin1Char(' ') + k.ListboxItemKeys(item) + QLatin1Char(' ') +
           (c != 0 ? QStringLiteral("U+") + QString::number(uint32_t(c), 16).toUpper() : QStringLiteral("none"));
}

constexpr char GreekLayout[] =
    "[Keyboards]\r\nGreek=0\r\n"
    "[Greek.M]\r\na=´03B1\r\n/=/\r\n"
    "[Greek.X]\r\n´03B1/=´03AC\r\n";

}  // namespace

TEST(TKeyboard, DefinitionLinesBecomeKeysAndPairs)
{
    // The escape ´ takes four hex digits and ` takes five; with fewer, the mark is an ordinary
    // character, so k=`12 types three characters. Dumps come in the order of the produced text,
    // not of the keys, which puts b>y before c>z and a>z,z. In the Tastovia line the first
    // character belongs to key 33, !, and the tenth, a blank, uses up 42 without an entry, so j
    // lands on 43, +.
    struct {
        const char* name;
        const char* file;  // the layout is "L"
        const char* map;
        // In a Tastovia group the first two characters are the pair and the next one or two its
        // result: a/x gives a+/>x. The groups q/ and w are too short and are dropped; abcde gives
        // a+b>c,d and loses its e.
        const char* pairs;
    } cases[] = {
        {"escaped key and result", "[L.M]\n´03B1=´03AC\n", "3B1>3AC", ""},
        {"a line with = first is ignored", "[L.M]\n=x\nb=y\n", "b>y", ""},
        {"a key below 32 reads as !", "[L.M]\n\t=x\n´0005=y\n", "!>x", ""},
        {"a key with nothing after = types !", "[L.M]\nk=\n", "k>!", ""},
        {"at most four results", "[L.M]\nk=abcdef\n", "k>a,b,c,d", ""},
        {"grave escape with five digits", "[L.M]\n`1D11E=a\nq=`1D11E\n", "1D11E>a q>1D11E", ""},
        {"an escape without its digits stands for itself", "[L.M]\n´12=x\nk=`12\n", "k>`,1,2 B4>x", ""},
        {"the first of equal keys stays", "[L.M]\na=x\na=y\n", "a>x", ""},
        {"sorted by what the keys produce", "[L.M]\nc=z\nb=y\na=zz\n", "b>y c>z a>z,z", ""},
        {"comments and empty lines are skipped", "[L.M]\n;a=x\n\nb=y\n", "b>y", ""},
        {"the section ends at the next header", "[L.M]\nb=y\n[Other]\nc=z\n", "b>y", ""},
        {"section names match exactly", "[l.M]\nb=y\n[ L.M]\nc=z\n", "", ""},
        {"pairs with their result", "[L.X]\nab=c\nxy=´03AC\n", "", "a+b>c x+y>3AC"},
        {"the first of equal pairs stays, sorted by result", "[L.X]\nab=z\nab=y\ncd=x\n", "", "c+d>x a+b>z"},
        {"Tastovia keys run from 33; a blank uses its key up", "[Tastovia M]\nL=abcdefghi j\n",
         "!>a \">b #>c $>d %>e &>f '>g (>h )>i +>j", ""},
        {"Tastovia escapes need all their digits", "[Tastovia M]\nL=´03B1´3\n", "#>3 \">B4 !>3B1", ""},
        {"Tastovia keys come before the layout's own", "[Tastovia M]\nL=x\n[L.M]\n!=y\nb=w\n", "b>w !>x", ""},
        {"only the layout's own Tastovia line", "[Tastovia M]\nLX=q\nL=x\n", "!>x", ""},
        {"Tastovia groups of three or four are pairs", "[Tastovia X]\nL=a/x e/yz q/ w abcde\n", "",
         "a+b>c,d a+/>x e+/>y,z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext t;
        KeyboardFiles files(t.TempFolder());
        // The user's file is not written in these cases, so all definitions come from the shipped
        // one.
        WriteDefinitions(files.Shipped(), c.file);
        TKeyboard k(files.File());
        // L is not listed in a [Keyboards] section in these cases; FromName reads its sections all
        // the same.
        k.FromName(QStringLiteral("L"));
        EXPECT_EQ(MapDump(k), QString::fromUtf8(c.map));
        EXPECT_EQ(PairDump(k), QString::fromUtf8(c.pairs));
    }
}

TEST(TKeyboard, EffectiveWithKeysOrPairResultsOnly)
{
    // A pair counts only if it comes from the layout's own X section and has a result: ab=c is
    // enough, while ab= is not, nor is the Tastovia group abc. For keys, a Tastovia line is
    // enough.
    struct {
        const char* name;
        const char* file;
        bool effective;
    } cases[] = {
        {"a key", "[L.M]\na=b\n", true},
        {"a pair with a result", "[L.X]\nab=c\n", true},
        {"a pair without a result", "[L.X]\nab=\n", false},
        {"Tastovia pairs alone", "[Tastovia X]\nL=abc \n", false},
        {"Tastovia keys", "[Tastovia M]\nL=a\n", true},
        {"no sections", "[Keyboards]\nL=0\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext t;
        KeyboardFiles files(t.TempFolder());
        WriteDefinitions(files.Shipped(), c.file);
        TKeyboard k(files.File());
        // The shared flag is first set to the opposite, so it can match only if FromName writes
        // it, for true as well as for false.
        KeyboardEffective() = !c.effective;
        k.FromName(QStringLiteral("L"));
        EXPECT_EQ(k.IsEffective(), c.effective);
        EXPECT_EQ(KeyboardEffective(), c.effective);
    }
}

// "Keyboards" and "Fonts" come from the user's file alone; a layout section
// it lacks comes from the shipped file.
TEST(TKeyboard, UserFileReplacesTheShippedOneSectionBySection)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(),
                     "[Keyboards]\nShipped=0\nGreek=0\n[Fonts]\nShipped Font=Shipped\n"
                     "[Greek.M]\na=´03B1\n[Greek.X]\n´03B1/=´03AC\n");
    // Greek is 0 in the shipped file and 1 here. My Font reads right to left through Greek, which
    // shows that the user's number is the one in force.
    WriteDefinitions(files.User(), "[Keyboards]\nGreek=1\n[Fonts]\nMy Font=Greek\n[Greek.X]\n´03B1\\=´1F70\n");
    TKeyboard k(files.File());
    EXPECT_EQ(k.Keyboards(), QStringList{QStringLiteral("Greek")});
    EXPECT_FALSE(k.FontIsRTL(QStringLiteral("Shipped Font")));
    EXPECT_TRUE(k.FontIsRTL(QStringLiteral("My Font")));
    k.FromName(QStringLiteral("Greek"));
    EXPECT_EQ(MapDump(k), QStringLiteral("a>3B1"));
    // A section is replaced whole, not merged: the user's Greek.X hides the shipped one, so the
    // pair with / is gone, while Greek.M above comes from the shipped file.
    EXPECT_EQ(PairDump(k), QStringLiteral("3B1+\\>1F70"));
}

TEST(TKeyboard, MissingFilesGiveNoLayouts)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    TKeyboard k(files.File());
    EXPECT_TRUE(k.Keyboards().isEmpty());
    // Choosing a layout with no file behind it must leave an empty map and no active name.
    k.FromName(QStringLiteral("Greek"));
    EXPECT_TRUE(k.Map().empty());
    EXPECT_EQ(k.GetName(), QString());
}

TEST(TKeyboard, GetResultTranslatesAndCombines)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(),
                     "[Keyboards]\nGreek=0\n"
                     "[Greek.M]\na=´03B1\no=´03BF\nw=´03BF´03C5\n"
                     "[Greek.X]\n´03B1/=´03AC\n´03B1´03BF=´1F00\n");
    TKeyboard k(files.File());
    k.FromName(QStringLiteral("Greek"));
    // With 0x3B1 before the caret, o first becomes 3BF and then forms the pair 3B1+3BF, giving
    // 1F00; backSpace is true because the result takes the place of the character already typed.
    // The key / has no map entry and is tried in the pair as itself. The key w gives two
    // characters, which are not paired, so the character before stays.
    struct {
        const char* name;
        char32_t last, key;
        bool answered;
        QString result;
        bool backSpace;
    } cases[] = {
        {"a key alone", U'x', U'a', true, QStringLiteral("\u03B1"), false},
        {"a key nothing maps", U'x', U'1', false, QString(), false},
        {"an unmapped key after its partner", 0x3B1, U'/', true, QStringLiteral("\u03AC"), true},
        {"a mapped key after its partner", 0x3B1, U'o', true, QStringLiteral("\u1F00"), true},
        {"a key of two characters is never combined", 0x3B1, U'w', true, QStringLiteral("\u03BF\u03C5"), false},
        {"after \"Don't combine\"", 1, U'/', false, QString(), false},
        {"after a control character", 31, U'/', false, QString(), false},
        {"nothing before the caret", 0, U'o', true, QStringLiteral("\u03BF"), false},
        {"a key above U+FFFF passes", U'x', 0x1D11E, false, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with wrong values, so the checks pass only if GetResult sets them in
        // each case, also when it answers false.
        QString result = QStringLiteral("stale");
        bool backSpace = !c.backSpace;
        EXPECT_EQ(k.GetResult(c.last, c.key, result, backSpace), c.answered);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(backSpace, c.backSpace);
    }
}

TEST(TKeyboard, GetShortcutWalksBackToTheKeys)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(),
                     "[Greek.M]\na=´03B1\nq=´0301\n"
                     "[Greek.X]\n´03B1/=´03AC\n´03AC´0301=´1F71\n"
                     "x1=y\ny1=x\n");
    TKeyboard k(files.File());
    k.FromName(QStringLiteral("Greek"));
    // GetShortcut searches backwards: 1F71 comes from the pair 3AC and 0301, 3AC from 3B1 and /,
    // and 3B1 and 0301 from the keys a and q, which reads a/q. In the last case x comes from y and
    // 1 while y comes from x and 1, so the search would go round without end if it had no limit;
    // the answer is then empty.
    struct {
        const char* name;
        char32_t c;
        QString keys;
    } cases[] = {
        {"a key", 0x3B1, QStringLiteral("a")},
        {"a pair after a key", 0x3AC, QStringLiteral("a/")},
        {"a chain, its second key mapped", 0x1F71, QStringLiteral("a/q")},
        {"no layout produces it, Latin-1", 0xE9, QStringLiteral("\u00E9")},
        {"no layout produces it, beyond Latin-1", 0x4E00, QString()},
        {"a cycle of pairs is too long", U'x', QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(k.GetShortcut(c.c), c.keys);
    }
}

TEST(TKeyboard, FromNumberActivatesLayoutsAndFonts)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(),
                     "[Keyboards]\nGreek=0\nHebrew=1\nSBL Font=2\nEzra=3\n"
                     "[Fonts]\nSBL Font=Greek\nFrank=Hebrew\n"
                     "[Greek.M]\na=´03B1\n[Hebrew.M]\na=´05D0\n[Ezra.M]\na=´05E2\n");
    TKeyboard k(files.File());
    // Numbers count the [Keyboards] entries from 1, and 0 means no layout. In this fixture the
    // values 0 and 1 belong to plain layouts, left to right and right to left, while 2 and 3
    // belong to entries that also hand back a font. SBL Font finds its layout, Greek, through
    // [Fonts]; Ezra has no entry there and uses the sections of its own name.
    struct {
        int32_t number;
        QString active, font;
        bool rightToLeft, layoutRtl;
    } cases[] = {
        {1, QStringLiteral("Greek"), QString(), false, false},
        {2, QStringLiteral("Hebrew"), QString(), true, true},
        {3, QStringLiteral("Greek"), QStringLiteral("SBL Font"), false, false},
        {4, QStringLiteral("Ezra"), QStringLiteral("Ezra"), true, true},
        {0, QString(), QString(), true, false},  // the direction is left as it was
        {5, QString(), QStringLiteral("kept"), true, false},  // above the count: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Font and direction are set anew for each case, but the keyboard is shared, so the order
        // of the cases matters: 5 leaves both outputs alone, and the empty name expected for it is
        // also what 0 left behind.
        QString font = QStringLiteral("kept");
        bool rightToLeft = true;
        k.FromNumber(c.number, font, rightToLeft);
        EXPECT_EQ(k.GetName(), c.active);
        EXPECT_EQ(font, c.font);
        EXPECT_EQ(rightToLeft, c.rightToLeft);
        EXPECT_EQ(k.KeyboardIsRTL(), c.layoutRtl);
    }
    EXPECT_FALSE(k.FontIsRTL(QStringLiteral("SBL Font")));
    // Font names are found regardless of letter case: frank leads to Hebrew, whose value 1 means
    // right to left.
    EXPECT_TRUE(k.FontIsRTL(QStringLiteral("frank")));
    EXPECT_FALSE(k.FontIsRTL(QStringLiteral("Ezra")));  // no "Fonts" entry: the layout "*"
    k.FromFont(QStringLiteral("Frank"));
    EXPECT_EQ(k.GetName(), QStringLiteral("Hebrew"));
    // A font with no [Fonts] entry switches the active layout off; Hebrew does not stay.
    k.FromFont(QStringLiteral("Unknown"));
    EXPECT_EQ(k.GetName(), QString());
}

TEST(TKeyboard, ActivationsAndTheirNotice)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(), "[Keyboards]\nGreek=0\n[Greek.M]\na=´03B1\n[Coptic.M]\na=´2C81\n");
    TKeyboard k(files.File());
    QStringList notices;
    // The notice is connected before the first activation, so the list counts from the start.
    k.OnActivated = [&notices](const QString& KB) { notices << KB; };
    k.FromName(QStringLiteral("Greek"));
    k.FromName(QStringLiteral("Greek"));  // active already: nothing happens
    EXPECT_EQ(notices, QStringList{QStringLiteral("Greek")});
    k.FromName(QStringLiteral("Coptic"));  // not listed, yet its sections are read
    // GetName answers for listed layouts: Coptic's keys are loaded, but its name stays empty.
    EXPECT_EQ(k.GetName(), QString());
    EXPECT_FALSE(k.KeyboardIsRTL());
    EXPECT_EQ(MapDump(k), QStringLiteral("a>2C81"));
    // A name without sections still counts as a change: it clears Coptic's map and sends the third
    // notice.
    k.FromName(QStringLiteral("Nothing"));
    EXPECT_TRUE(k.Map().empty());
    EXPECT_TRUE(k.Pairs().empty());
    EXPECT_FALSE(k.IsKeyUsed(U'a'));
    EXPECT_EQ(notices.size(), 3);
}

TEST(TKeyboard, MapListItems)
{
    TTestContext t;
    KeyboardFiles files(t.TempFolder());
    WriteDefinitions(files.Shipped(), GreekLayout);
    // Both Greek sections exist here, so nothing of the shipped ones appears in the list, not even
    // their / key. The pair giving xy has no item in the expected list, though the key s, which
    // also gives two characters, has one.
    WriteDefinitions(files.User(), "[Greek.M]\na=´03B1\nb=´03B2\ns=´03C3´03C2\n[Greek.X]\n´03B1/=´03AC\n´03B1|=xy\n");
    TKeyboard k(files.File());
    k.FromName(QStringLiteral("Greek"));
    QStringList items = k.ListboxItems();
    // Sorting also makes the comparison independent of the order in which ListboxItems returns its
    // entries.
    std::sort(items.begin(), items.end());  // as the list sorts them
    QStringList shown;
    for (const QString& item : items)
        shown << ListTextAndKeys(k, item);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("\u03AC a/ U+3AC"), QStringLiteral("\u03B1 a U+3B1"),
                                  QStringLiteral("\u03B2 b U+3B2"), QStringLiteral("\u03C3\u03C2 s none")}));
    // Strings that are not proper items still give a value: one blank for the text, 0 for the
    // code.
    EXPECT_EQ(k.ListboxItemToText(QStringLiteral("garbage")), QStringLiteral(" "));
    EXPECT_EQ(k.ListboxItemToUTF32(QStringLiteral("         0C99")), 0u);
}
