// Transliteration definitions: the file format, loading and its caches, and
// the 8-bit and UTF-16 routines.
#include "core/markup/MarkupConversion.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/find/TTransliteration.h"
#include "document/text/find/TransliteratedText.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using TRows = std::vector<std::pair<QString, QString>>;

// A context whose data folder is its temporary folder.
class Transliterations : public testing::Test {
protected:
    void SetUp() override { test.Context().SetDataFolder(test.TempFolder()); }
    void Define(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(test.TempFolder() + QStringLiteral("/Translit"));
        WriteAll(test.TempFolder() + QStringLiteral("/Translit/") + name + QStringLiteral(".txt"), bytes);
    }
    void Define(const QString& name, const TRows& rows)
    {
        QString text;
        for (const auto& [source, target] : rows)
            text += source + u'\t' + target + QStringLiteral("\r\n");
        Define(name, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }
    // The 8-bit routine on the marked-up form of s, in a roomy buffer.
    QByteArray Bytes(const QString& name, const QString& s)
    {
        QByteArray buffer = StrToMarkup(s, false);
        buffer.resize(buffer.size() * 8 + 64, '\0');
        Transliteration().TranslitStr(name, buffer.data(), int32_t(buffer.size()));
        return QByteArray(buffer.constData());
    }
    TTestContext test;
};

}  // namespace

TEST(TranslitRowOfLine, Lines)
{
    struct {
        const char* name;
        QString line;
        bool row;
        QString source, target;
    } cases[] = {
        {"source, target and comment", QStringLiteral("ab\txy\tcomment"), true, "ab", "xy"},
        {"empty target", QStringLiteral("ab\t"), true, "ab", ""},
        {"starts with the TAB", QStringLiteral("\tab"), false, "", ""},
        {"no TAB", QStringLiteral("ab xy"), false, "", ""},
        {"blanks and controls vanish", QStringLiteral("a b\x01\t x\ry"), true, "ab", "xy"},
        {"byte-order marks vanish anywhere", QStringLiteral("\uFEFFa\uFFFEb\tx\uFEFF"), true, "ab", "x"},
        {"only blanks before the TAB", QStringLiteral("  \tx"), false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = TranslitRowOfLine(c.line);
        ASSERT_EQ(row.has_value(), c.row);
        if (row) {
            EXPECT_EQ(row->first, c.source);
            EXPECT_EQ(row->second, c.target);
        }
    }
}

// Each encoding the file can have; the byte-order mark is not part of the
// first source, and the lines keep their order.
TEST_F(Transliterations, FilesInEachEncoding)
{
    const QString text = QStringLiteral("\u03B1\tа\tGreek alpha\r\nno tab\r\n\tskipped\r\nb\tβ\n");
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf16le", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
        {"legacy", QByteArray("x\tY\r\n\xE9\t\xC9\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Define(c.name, c.bytes);
        Transliteration().SetTableName(c.name);
        const TRows want = QByteArray(c.name) == "legacy"
                               ? TRows{{"x", "Y"}, {QStringLiteral("\u00E9"), QStringLiteral("\u00C9")}}
                               : TRows{{QStringLiteral("\u03B1"), QStringLiteral("а")}, {"b", QStringLiteral("β")}};
        EXPECT_EQ(Transliteration().Table().Rows, want);
        EXPECT_EQ(Transliteration().MaxL(), 1);
    }
    EXPECT_TRUE(test.UI().FBoxes.empty());
}

// The first row of a source applies, and a target is never examined again:
// "a" becomes "xb" and the "b" of that target stays.
TEST_F(Transliterations, FirstRowAppliesAndTargetsAreNotReexamined)
{
    Define("t", TRows{{"a", "xb"}, {"b", "y"}, {"a", "z"}, {"cc", ""}});
    Transliteration().SetTableName("t");
    struct {
        QString text, want;
    } cases[] = {{"ab", "xby"}, {"ba", "yxb"}, {"ccab", "xby"}, {"acca", "xbxb"}, {"cccab", "cxby"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Transliteration().TranslitString(c.text), c.want);
        EXPECT_EQ(Bytes("t", c.text), c.want.toUtf8());
    }
}

// The 8-bit routine on marked-up text equals the UTF-16 routine's result
// in marked-up form, for random texts and tables.
TEST_F(Transliterations, BothRoutinesAgree)
{
    const QString alphabet[] = {"a", "b", "c", QStringLiteral("\u00E4"), QStringLiteral("\u03B1"),
                                QStringLiteral("\u4E2D"), QString::fromUcs4(U"\U0001F600", 1)};
    std::mt19937 random(60);
    auto pick = [&](int most, int least) {
        QString s;
        for (int n = std::uniform_int_distribution<int>(least, most)(random); n > 0; --n)
            s += alphabet[std::uniform_int_distribution<int>(0, std::size(alphabet) - 1)(random)];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        TRows rows;
        for (int n = std::uniform_int_distribution<int>(1, 6)(random); n > 0; --n)
            rows.push_back({pick(3, 1), pick(4, 0)});
        const QString name = QStringLiteral("r%1").arg(round);
        Define(name, rows);
        const QString text = pick(30, 0);
        const QByteArray bytes = Bytes(name, text);
        ASSERT_EQ(bytes, StrToMarkup(Transliteration().TranslitString(text), false))
            << "round " << round << " text " << text.toStdString();
    }
}

// Escapes are single characters to the 8-bit routine: the source "[" is
// not found in "^[" (the escaped "{").
TEST_F(Transliterations, EscapesAreNeverSplit)
{
    Define("t", TRows{{"[", "X"}});
    QByteArray buffer("a^[[^^[b");
    buffer.resize(64, '\0');
    Transliteration().TranslitStr("t", buffer.data(), 64);
    EXPECT_EQ(QByteArray(buffer.constData()), QByteArray("a^[X^^Xb"));
}

// Lengthening rows that do not fit are skipped while shortening ones apply
// further on; the terminator always stays inside the buffer.
TEST_F(Transliterations, TooLittleRoom)
{
    Define("t", TRows{{"a", "aaaa"}, {"bb", "b"}});
    struct {
        const char* name;
        QByteArray text;
        int32_t size;
        QByteArray want;
    } cases[] = {
        {"no room", "abbabb", 7, "abab"},
        {"room for exactly the text and its terminator", "a", 5, "aaaa"},
        {"one byte short", "a", 4, "a"},
        {"the shortening makes room for a later lengthening", "bbbba", 7, "bbaaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(size_t(c.size) + 1, '#');  // one guard byte behind the buffer
        std::copy(c.text.begin(), c.text.end(), buffer.begin());
        buffer[size_t(c.text.size())] = '\0';
        Transliteration().TranslitStr("t", buffer.data(), c.size);
        EXPECT_EQ(QByteArray(buffer.data()), c.want);
        EXPECT_EQ(buffer.back(), '#');
    }
}

// The same name again does not read the file again; a missing file is
// reported once; a second table never shows the first one's cached forms.
TEST_F(Transliterations, LoadingAndCaches)
{
    Define("one", TRows{{"x", "1"}});
    Define("two", TRows{{"x", "2"}});
    EXPECT_EQ(Bytes("one", "x"), "1");
    Define("one", TRows{{"x", "changed"}});
    EXPECT_EQ(Bytes("one", "x"), "1");
    EXPECT_EQ(Bytes("two", "x"), "2");
    EXPECT_EQ(Transliteration().SrcQRX(0), "x");
    EXPECT_EQ(Transliteration().DestQRX(0), "2");
    EXPECT_EQ(Transliteration().DestQRX(5), "");

    Transliteration().SetTableName("missing");
    Transliteration().SetTableName("missing");
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].text, "The following Transliteration File could not be found:\n\nmissing");
    EXPECT_EQ(test.UI().FBoxes[0].caption, "Transliteration Error");
    EXPECT_TRUE(Transliteration().Table().Rows.empty());
    EXPECT_EQ(Transliteration().TranslitString("x"), "x");
    EXPECT_EQ(Bytes("one", "x"), "changed");
    EXPECT_EQ(test.UI().FBoxes.size(), 1u);
}

// The part's transliteration reaches the global table through its seam.
TEST_F(Transliterations, PartLoaderUsesTheGlobalTable)
{
    Define("greek", TRows{{"a", QStringLiteral("\u03B1")}});
    TextSearchServices().LoadTransliterationFn = LoadGlobalTransliteration;
    EXPECT_EQ(TransliteratedText::Load("greek").Rows, (TRows{{"a", QStringLiteral("\u03B1")}}));
    EXPECT_EQ(Transliteration().TableName(), "greek");
    TextSearchServices().LoadTransliterationFn = nullptr;
}
