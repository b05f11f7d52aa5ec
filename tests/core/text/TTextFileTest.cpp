/*
 * Checks reading and writing of text files in 8-bit, UTF-8 and UTF-16 form: detection, line
 * breaks, positions, code pages and failures. Most tests write exact bytes into the context's
 * temporary folder, open them with TTextFile::Create and compare text, type and byte position;
 * writer tests go the other way and compare the raw bytes. A writer is destroyed before its output
 * is read back. Where an independent judge is useful, iconv, uconv or Python converts the same
 * data, and the test is skipped if the tool cannot be run.
 */
#include "core/tables/DefinitionTables.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/TTextFile.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

QString PathIn(const TTestContext& test, const QString& name)
{
    return test.TempFolder() + u'/' + name;
}

// The name is fixed, so a second call in one test overwrites the first file. Tests that need
// several files at once build their own paths.
QString WriteFile(const TTestContext& test, const QByteArray& bytes)
{
    const QString path = PathIn(test, u"in.txt"_qs);
    WriteAll(path, bytes);
    return path;
}

// Runs an outside tool; nullopt when it is not installed or fails.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    // Closing the channel after the input gives the tool its end of file. A filter reading
    // standard input would otherwise wait on, and waitForFinished would run into its time limit.
    process.write(input);
    process.closeWriteChannel();
    // A non-zero exit code also counts as no result, so callers cannot tell a missing tool from
    // one that rejected the input.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Spells out UTF-16 units in hex, so that a failed comparison shows replacement characters and
// lone surrogates legibly: U+1F600 becomes "D83D DE00".
QString UnitsOf(const QString& text)
{
    QStringList units;
    for (const QChar c : text)
        units.append(QString::number(c.unicode(), 16).toUpper());
    return units.join(u' ');
}

// The same text written in every encoding the writer offers.
struct TFlavour {
    const char* name;
    TTextFileTyp typ;
    const char* codePage;  // nullptr: raw 8-bit
};
const TFlavour Flavours[] = {
    {"8-bit", typ8bit, nullptr},
    {"windows-1252", typ8bit, "windows-1252"},
    {"UTF-16 LE", typ16bitLE, nullptr},
    {"UTF-16 BE", typ16bitBE, nullptr},
    {"UTF-8", typUTF8, nullptr},
};

// The code page has to be set before the text is written, because it decides the bytes. The writer
// goes out of scope on return, so callers open a finished file.
QString WriteFlavour(const TTestContext& test, const TFlavour& flavour, const QString& text)
{
    const QString path = PathIn(test, u"flavour.txt"_qs);
    auto file = TTextFile::CreateWrite(path, flavour.typ);
    if (flavour.codePage)
        file->SetCodepage(QString::fromLatin1(flavour.codePage));
    file->WriteWStr(text);
    return path;
}

// No type is passed: the byte-order mark tells it. Only the code page must be given again, since
// an 8-bit file does not record it.
std::unique_ptr<TTextFile> OpenFlavour(const QString& path, const TFlavour& flavour)
{
    auto file = TTextFile::Create(path);
    if (flavour.codePage)
        file->SetCodepage(QString::fromLatin1(flavour.codePage));
    return file;
}

}  // namespace

TEST(TTextFile, ByteOrderMarkChoosesEncodingAndStart)
{
    TTestContext test;
    // EF BB is a UTF-8 mark lacking its third byte. It must count as text, so reading starts at 0
    // and gives two characters.
    struct {
        const char* name;
        QByteArray bytes;
        TTextFileTyp typ;
        int64_t start;
        QString text;
    } cases[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE\x41\x00", 4), typ16bitLE, 2, u"A"_qs},
        {"UTF-16 BE", QByteArray("\xFE\xFF\x00\x41", 4), typ16bitBE, 2, u"A"_qs},
        {"UTF-8", "\xEF\xBB\xBFx\xC3\xA9", typUTF8, 3, u"x\u00E9"_qs},
        {"no mark", "\xEF\xBB", typ8bit, 0, u"\u00EF\u00BB"_qs},
        {"empty", "", typ8bit, 0, u""_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = TTextFile::Create(WriteFile(test, c.bytes));
        EXPECT_EQ(file->Typ(), c.typ);
        // Holds for these rows only; UTF-16 without a mark has a 16-bit type while BOM() is false.
        EXPECT_EQ(file->BOM(), c.typ != typ8bit);
        EXPECT_EQ(file->GetPos(), c.start);
        EXPECT_EQ(file->ReadString(), c.text);
        EXPECT_TRUE(file->Eof());
        // The start is the first character after the mark, so going back must not make the mark
        // part of the text.
        file->GotoStart();
        EXPECT_EQ(file->GetPos(), c.start);
        EXPECT_EQ(file->ReadString(), c.text);
    }
}

// A UTF-16 file without a mark is told by its zero bytes, which stand on
// one side of every pair (the blanks and line ends of any script have
// them); text in an 8-bit encoding or UTF-8 has none. The files are made by
// iconv, which writes no mark for an encoding that names its byte order.
TEST(TTextFile, UnmarkedUtf16IsToldByItsZeroBytes)
{
    TTestContext test;
    // The Greek and Devanagari letters have high bytes such as 03 and 09, so the zeros come from
    // the blanks: 20 00 in little endian, 00 20 in big endian.
    const QString samples[] = {
        u"One woman\u2019s life was here.\r\nA second line."_qs,
        u"\u03A4\u03AF \u1F10\u03C3\u03C4\u03B9\u03BD \u03C4\u03BF\u1FE6\u03C4\u03BF;"_qs,
        u"\u0927\u0930\u094D\u092E \u0915\u094D\u0937\u0947\u0924\u094D\u0930\u0947 \u0915\u0941\u0930\u0941"_qs,
    };
    struct {
        const char* iconvName;
        // UTF-8 without a mark opens as 8-bit. Create does not look for it; CheckUTF8 does that on
        // request.
        TTextFileTyp typ;
    } encodings[] = {{"UTF-16LE", typ16bitLE}, {"UTF-16BE", typ16bitBE}, {"UTF-8", typ8bit}};
    for (const QString& sample : samples) {
        for (const auto& e : encodings) {
            SCOPED_TRACE(testing::Message() << e.iconvName << ": " << sample.toStdString());
            const auto bytes =
                RunTool(u"iconv"_qs, {u"-f"_qs, u"UTF-8"_qs, u"-t"_qs, QString::fromLatin1(e.iconvName)}, sample.toUtf8());
            if (!bytes)
                GTEST_SKIP() << "iconv is not available";
            auto file = TTextFile::Create(WriteFile(test, *bytes));
            EXPECT_EQ(file->Typ(), e.typ);
            EXPECT_FALSE(file->BOM());
            EXPECT_EQ(file->GetPos(), 0);
            // The UTF-8 file is open as 8-bit, so its text would come out as single bytes and
            // could not equal the sample.
            if (e.typ != typ8bit)
                EXPECT_EQ(file->ReadString(), sample);
        }
    }
    // Zero bytes on both sides are no UTF-16 text: the file stays 8-bit.
    EXPECT_EQ(TTextFile::Create(WriteFile(test, QByteArray("a\0\0b", 4)))->Typ(), typ8bit);
}

TEST(TTextFile, GivenTypeReplacesDetectedOne)
{
    TTestContext test;
    // Detection alone would leave these two unmarked bytes 8-bit and give two characters; the
    // given type makes them one.
    auto file = TTextFile::Create(WriteFile(test, "\xC3\xA9"), typUTF8);
    EXPECT_EQ(file->Typ(), typUTF8);
    EXPECT_EQ(file->ReadString(), u"\u00E9"_qs);
}

TEST(TTextFile, FourByteCharacterAsSurrogatesAndCodePoint)
{
    TTestContext test;
    // F0 9F 98 80 is U+1F600. Less 10000 that leaves F600, whose upper ten bits 3D give D83D and
    // whose lower ten bits 200 give DE00. ReadChar hands these out in two calls, although the
    // bytes are consumed as one sequence.
    const QString path = WriteFile(test, "\xEF\xBB\xBF\xF0\x9F\x98\x80");
    auto file = TTextFile::Create(path);
    EXPECT_EQ(file->ReadChar(), 0xD83D);
    EXPECT_FALSE(file->Eof()) << "the low surrogate still waits";
    EXPECT_EQ(file->ReadChar(), 0xDE00);
    EXPECT_TRUE(file->Eof());
    file->GotoStart();
    EXPECT_EQ(file->ReadChar32(), char32_t(0x1F600));
    file->GotoStart();
    EXPECT_EQ(file->ReadString(), u"\U0001F600"_qs);
}

// A surrogate pair must join whatever encoding it came in, and a lone
// surrogate must not swallow the unit after it.
TEST(TTextFile, ReadChar32JoinsPairsInEveryEncoding)
{
    TTestContext test;
    for (const TFlavour& flavour : Flavours) {
        // The 8-bit flavours have no code for U+1D11E, so there would be no pair to join.
        if (flavour.typ == typ8bit)
            continue;
        SCOPED_TRACE(flavour.name);
        const QString path = WriteFlavour(test, flavour, u"a\U0001D11Eb"_qs);
        auto file = OpenFlavour(path, flavour);
        EXPECT_EQ(file->ReadChar32(), U'a');
        EXPECT_EQ(file->ReadChar32(), U'\U0001D11E');
        EXPECT_EQ(file->ReadChar32(), U'b');
    }
    // After the mark come D83D and then 0041. The high surrogate finds no partner and is returned
    // as it is, and the A must still be there for the next call.
    auto file = TTextFile::Create(WriteFile(test, QByteArray("\xFF\xFE\x3D\xD8\x41\x00", 6)));
    EXPECT_EQ(file->ReadChar32(), char32_t(0xD83D));
    EXPECT_EQ(file->ReadChar32(), U'A');
}

TEST(TTextFile, LineBreaksInEveryEncoding)
{
    TTestContext test;
    // 1021 characters before "\r\n" put the break across the first refill
    // of the 1023-byte buffer in the 8-bit files.
    const QString longLine(1021, u'x');
    // Only CR LF in this order is one break. LF CR is two, with an empty line between them, and a
    // break at the very end opens no further line.
    struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"CR LF, CR and LF", u"a\r\nb\rc\nd"_qs, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        {"LF LF gives an empty line", u"a\n\nb"_qs, {u"a"_qs, u""_qs, u"b"_qs}},
        {"LF CR starts an empty line", u"a\n\rb"_qs, {u"a"_qs, u""_qs, u"b"_qs}},
        {"break at the end", u"a\r\n"_qs, {u"a"_qs}},
        {"CR LF across the buffer", longLine + u"\r\nz"_qs, {longLine, u"z"_qs}},
        {"non-ASCII", u"\u00E9\u00E8\r\n\u00FC"_qs, {u"\u00E9\u00E8"_qs, u"\u00FC"_qs}},
    };
    for (const TFlavour& flavour : Flavours) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(flavour.name) + ": " + c.name);
            auto file = OpenFlavour(WriteFlavour(test, flavour, c.text), flavour);
            QStringList lines;
            file->ReadLines(lines);
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST(TTextFile, ReadLineA)
{
    TTestContext test;
    // The lines come back as bytes, so E9 stays one undecoded byte. The same rules for breaks
    // apply: CR, LF and CR LF each end a line, and LF LF leaves an empty one.
    auto file = TTextFile::Create(WriteFile(test, "a\xE9\r\nb\rc\n\nd"));
    QList<QByteArray> lines;
    while (!file->Eof())
        lines.append(file->ReadLineA());
    EXPECT_EQ(lines, (QList<QByteArray>{"a\xE9", "b", "c", "", "d"}));
}

TEST(TTextFile, LinesAndTokensByOwnSeparator)
{
    TTestContext test;
    // A separator of two characters must match as a whole, so the single bar stays inside
    // "two|three". The closing "||" ends the last line without adding an empty one.
    auto file = TTextFile::Create(WriteFile(test, "\xEF\xBB\xBFone||two|three||"));
    QStringList lines;
    file->ReadLinesEx(lines, u"||");
    EXPECT_EQ(lines, (QStringList{u"one"_qs, u"two|three"_qs}));

    file->GotoStart();
    // With a single bar as separator, the "||" after "one" yields an empty token. After "two" the
    // rest is "three||", and ReadLine takes its separator too, which leaves the file at its end.
    EXPECT_EQ(file->NextToken(u'|'), u"one"_qs);
    EXPECT_EQ(file->NextToken(u'|'), u""_qs);
    EXPECT_EQ(file->NextToken(u'|'), u"two"_qs);
    EXPECT_EQ(file->ReadLine(u"||"), u"three"_qs);
    EXPECT_TRUE(file->Eof());
}

TEST(TTextFile, CheckUTF8)
{
    TTestContext test;
    // Plain ASCII answers false because no multi-byte sequence speaks for UTF-8. A sequence cut by
    // the end of the data is tolerated after a complete one, but E9 followed by a blank is an
    // error.
    struct {
        const char* name;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"two-byte e acute", "\xC3\xA9", true},
        {"Latin-1 e acute", "\xE9\x20", false},
        {"ASCII only", "plain", false},
        {"four bytes then a letter", "\xF0\x9F\x98\x80" "a", true},
        {"sequence cut by the end", "a\xC3\xA9\xE2\x82", true},
        {"stray continuation byte", "a\xA9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = TTextFile::Create(WriteFile(test, c.bytes));
        EXPECT_EQ(file->CheckUTF8(), c.utf8);
        // The check also changes the state: a positive answer switches the type to UTF-8. It must
        // return to the start, or the bytes it looked at would be lost to the reader.
        EXPECT_EQ(file->Typ(), c.utf8 ? typUTF8 : typ8bit);
        EXPECT_EQ(file->GetPos(), 0);
    }
}

TEST(TTextFile, MovebyCountsCharacters)
{
    TTestContext test;
    // Byte layout: C3 A9 at 0, a at 2, the four-byte character at 3 to 6, z at 7.
    auto file = TTextFile::Create(WriteFile(test, "\xC3\xA9" "a\xF0\x9F\x98\x80z"), typUTF8);
    EXPECT_EQ(file->ReadChar(), 0xE9);
    file->Moveby(-1);
    EXPECT_EQ(file->GetPos(), 0) << "back on C3";
    // Two characters forward are three bytes here: two for C3 A9 and one for the a.
    file->Moveby(2);
    EXPECT_EQ(file->GetPos(), 3);
    file->Moveby(2);  // both halves of the pair
    EXPECT_EQ(file->ReadChar(), u'z');
    // Reading z has moved the position to 8. Two steps back pass z and reach 3, the first byte of
    // the four-byte character, never a byte inside it.
    file->Moveby(-2);
    EXPECT_EQ(file->GetPos(), 3);
    // A move past the beginning stops at the start instead of failing.
    file->Moveby(-100);
    EXPECT_EQ(file->GetPos(), 0);

    // Each character is two bytes after a two-byte mark, so two steps go from 2 to 6, where c
    // stands.
    auto wide = TTextFile::Create(WriteFile(test, QByteArray("\xFF\xFE" "a\0b\0c\0", 8)));
    wide->Moveby(2);
    EXPECT_EQ(wide->ReadChar(), u'c');
    wide->Moveby(-10);
    EXPECT_EQ(wide->GetPos(), 2) << "never into the byte-order mark";
}

TEST(TTextFile, WritesByteOrderMarkByFilterIndex)
{
    TTestContext test;
    // Index 1 is UTF-8, 2 and 3 are UTF-16 in little and big endian, and 4 is 8-bit without a
    // mark. Index 0 lies outside that range and gives UTF-8 too.
    struct {
        int32_t filterIndex;
        QByteArray start;
    } cases[] = {
        {1, "\xEF\xBB\xBF" "A"},
        {2, QByteArray("\xFF\xFE" "A\0", 4)},
        {3, QByteArray("\xFE\xFF\0A", 4)},
        {4, "A"},
        {0, "\xEF\xBB\xBF" "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filterIndex);
        const QString path = PathIn(test, u"out.txt"_qs);
        // The writer is a temporary and is destroyed at the end of this statement, before the file
        // is read.
        TTextFile::CreateWrite(path, c.filterIndex)->WriteWStr(u"A"_qs);
        EXPECT_EQ(ReadAll(path), c.start);
    }
    // Eight fields between bars are two for each of the four indexes, so a new entry must extend
    // both the filter and the table above.
    EXPECT_EQ(TextFileTypeFilter.split(u'|').size(), 8);
}

TEST(TTextFile, BigEndianWritesHighByteFirst)
{
    TTestContext test;
    const QString path = PathIn(test, u"be.txt"_qs);
    {
        auto file = TTextFile::CreateWrite(path, typ16bitBE);
        // 0100 has two different bytes, so a swapped order would show as 00 01.
        file->WriteChar(0x0100);
        // A code point above FFFF is written as two units, D83D and DE00, each with its high byte
        // first.
        file->WriteChar(0x1F600);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("\xFE\xFF\x01\x00\xD8\x3D\xDE\x00", 8));
}

TEST(TTextFile, WriteAStrByEncoding)
{
    TTestContext test;
    // 8-bit output passes bytes through, UTF-16 widens each to a unit and ends at a zero byte, so
    // the y is lost. UTF-8 output keeps valid UTF-8; other bytes go through the legacy code page,
    // where 80 is the euro sign and becomes E2 82 AC.
    struct {
        const char* name;
        TTextFileTyp typ;
        QByteArray text;
        QByteArray file;
    } cases[] = {
        {"8-bit as it is", typ8bit, "\xE9\x80", "\xE9\x80"},
        {"UTF-16 LE stops at zero", typ16bitLE, QByteArray("\xE9z\0y", 4), QByteArray("\xFF\xFE\xE9\0z\0", 6)},
        {"UTF-16 BE", typ16bitBE, "\xE9", QByteArray("\xFE\xFF\0\xE9", 4)},
        {"UTF-8 kept", typUTF8, "\xC3\xA9", "\xEF\xBB\xBF\xC3\xA9"},
        {"legacy bytes to UTF-8", typUTF8, "\xE9\x80", "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(test, u"a.txt"_qs);
        TTextFile::CreateWrite(path, c.typ)->WriteAStr(c.text);
        EXPECT_EQ(ReadAll(path), c.file);
    }
}

TEST(TTextFile, EightBitWritesAndReads)
{
    TTestContext test;
    const QString path = PathIn(test, u"raw.txt"_qs);
    {
        auto file = TTextFile::CreateWrite(path, typ8bit);
        // E9 is taken straight from Latin-1, the euro sign becomes 80 through the legacy code
        // page, and the Cyrillic letter fits neither and turns into a question mark.
        file->WriteWStr(u"\u00E9\u20AC\u0416"_qs);  // Latin-1, legacy code page, neither
        file->WriteLn(QByteArray("\xFF"));
        // The string has three units, but writing stops at the zero, so only the a reaches the
        // file.
        file->WriteWStr(QString::fromUtf16(u"a\0b", 3));
    }
    EXPECT_EQ(ReadAll(path), "\xE9\x80?\xFF\r\na");
    auto file = TTextFile::Create(path);
    EXPECT_EQ(file->ReadLine(), u"\u00E9\u0080?\u00FF"_qs) << "unconverted bytes";
    file->GotoStart();
    // Conversion changes the meaning of byte 80 from U+0080 to the euro sign. E9 and FF read the
    // same either way, so that byte alone tells the two modes apart.
    file->SetConvertAnsi(true);
    EXPECT_EQ(file->ReadLine(), u"\u00E9\u20AC?\u00FF"_qs) << "through the legacy code page";
}

// Code page 0 is the program's one legacy code page preference, for
// reading, writing and bytes that are no UTF-8 alike.
TEST(TTextFile, LegacyCodePageFollowsThePreference)
{
    TTestContext test;
    // Set before any file is opened, so that the writer and both later uses run under the same
    // preference.
    SetLegacyCodePage("windows-1251");
    const QString path = PathIn(test, u"cyrillic.txt"_qs);
    {
        auto file = TTextFile::CreateWrite(path, typ8bit);
        file->SetConvertAnsi(true);
        // Windows-1251 has the first letter at C6 but no e acute, which therefore becomes a
        // question mark.
        file->WriteWStr(u"\u0416\u00E9"_qs);
    }
    EXPECT_EQ(ReadAll(path), "\xC6?");
    auto file = TTextFile::Create(path);
    file->SetConvertAnsi(true);
    EXPECT_EQ(file->ReadLine(), u"\u0416?"_qs);
    // A lone C6 is no valid UTF-8, so it is read through the preferred code page as U+0416 and
    // stored as D0 96.
    TTextFile::CreateWrite(path, typUTF8)->WriteAStr("\xC6");
    EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF\xD0\x96");
}

TEST(TTextFile, SetCodepageByName)
{
    TTestContext test;
    // Names match regardless of letter case and hyphens, on either side. A name the table lacks
    // gives code page 0 and leaves the type found by the mark, even for "utf-8".
    struct {
        const char* name;
        QString charset;
        int32_t codePage;
        TTextFileTyp typ;
    } cases[] = {
        {"exact", u"ISO-8859-2"_qs, 28592, typ8bit},
        {"without hyphens", u"iso88592"_qs, 28592, typ8bit},
        {"hyphen in the request only", u"Windows-12-52"_qs, 1252, typ8bit},
        {"not in the table", u"utf-8"_qs, 0, typUTF8},
        {"empty", u""_qs, 0, typUTF8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark makes the file UTF-8 at first, so the rows that expect 8-bit show that a known
        // code page overrides the detected type.
        auto file = TTextFile::Create(WriteFile(test, "\xEF\xBB\xBF"));
        file->SetCodepage(c.charset);
        EXPECT_EQ(file->CodePage(), c.codePage);
        EXPECT_EQ(file->Typ(), c.typ);
        EXPECT_EQ(file->ConvertAnsi(), c.codePage != 0);
    }
    auto file = TTextFile::Create(WriteFile(test, "x"));
    // 1201 is the code page number of big-endian UTF-16. It selects a type, so conversion of 8-bit
    // text stays off.
    file->SetCodepage(1201);
    EXPECT_EQ(file->Typ(), typ16bitBE);
    EXPECT_FALSE(file->ConvertAnsi());
}

// Invalid input decodes as U+FFFD, one per maximal invalid subpart, and a
// byte that cannot continue a sequence starts the next character. Python's
// "replace" decoder follows the same Unicode practice and judges.
// Characters and a cut-off sequence at every place around the end of the
// first buffer load.
TEST(TTextFile, Utf8AcrossTheBufferBoundary)
{
    TTestContext test;
    // The tail slides over the end of a 1023-byte load. With 1014 the cut-off E2 82 fills its last
    // two bytes, with 1019 the four-byte character is split after its first byte, and with 1022
    // the euro sign is. 1024 puts the whole tail into the second load.
    for (int32_t lead = 1014; lead <= 1024; ++lead) {
        SCOPED_TRACE(lead);
        const QString path = WriteFile(test, QByteArray(lead, 'a') + "\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82Z\xC3\xA9");
        // E2 82 counts as one error and gives one U+FFFD. The Z that ends it must survive as a
        // character of its own.
        EXPECT_EQ(TTextFile::Create(path, typUTF8)->ReadString(),
                  QString(lead, u'a') + QString::fromUtf16(u"\u20AC\U0001F600\uFFFDZ\u00E9"));
    }
}

TEST(TTextFile, InvalidUtf8DecodesLikePython)
{
    TTestContext test;
    // Among these are an invalid lead byte (F8), an overlong form (C0 80), an encoded surrogate
    // (ED A0 80), a value above 10FFFF (F4 90 80 80), stray continuation bytes and sequences cut
    // short by a letter or the end.
    const QByteArray fixed[] = {
        "\xF8\x88\x80\x80\x80" "a", "\xFF\xFE\xFD", "\xC3" "A", "\xE2\x82" "B", "\xC0\x80", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\x80\xBF", "\xF0\x9F\x98", "\xE0\x80\xAF", "\xC3",
    };
    std::vector<QByteArray> inputs(std::begin(fixed), std::end(fixed));
    // The fixed seed gives the same 200 inputs on every run, since the standard defines this
    // generator's output. Taking remainders keeps it so; the standard distributions may differ
    // between libraries.
    std::mt19937 rng(7);
    // About half of the bytes come from this list of lead bytes, continuation bytes and range
    // limits. Evenly random bytes would seldom form sequences that are almost valid.
    const uint8_t interesting[] = {0x41, 0x80, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F};
    for (int k = 0; k < 200; ++k) {
        QByteArray bytes;
        const int length = int(rng() % 12);
        for (int i = 0; i < length; ++i)
            bytes.append(char(rng() % 2 ? interesting[rng() % std::size(interesting)] : rng() % 256));
        inputs.push_back(bytes);
    }
    // A leading letter keeps FF FE and FE FF from reading as byte-order marks.
    QStringList paths;
    for (size_t k = 0; k < inputs.size(); ++k) {
        // The letter also keeps empty inputs from printing a blank line, which trimmed() could
        // remove and so upset the count of lines.
        inputs[k].prepend('x');
        // Each input gets its own file because one Python process reads them all in a single run.
        paths.append(PathIn(test, u"in%1.txt"_qs.arg(k)));
        WriteAll(paths.back(), inputs[k]);
    }
    const auto expected = RunTool(u"python3"_qs, QStringList{u"-c"_qs,
        u"import sys\nfor p in sys.argv[1:]: print(open(p,'rb').read().decode('utf-8','replace').encode('utf-16-be').hex())"_qs}
        + paths);
    if (!expected)
        GTEST_SKIP() << "python3 is not available";
    const QList<QByteArray> wanted = expected->trimmed().split('\n');
    // The loop below indexes both lists with k, so a different count must end the test first.
    ASSERT_EQ(wanted.size(), qsizetype(inputs.size()));
    for (size_t k = 0; k < inputs.size(); ++k) {
        SCOPED_TRACE(inputs[k].toHex(' ').toStdString());
        const QByteArray units = QByteArray::fromHex(wanted[qsizetype(k)]);
        QString bigEndian;
        // Joins two bytes to one unit, high byte first: D8 3D becomes D83D. This does not depend
        // on the byte order of the machine.
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            bigEndian.append(QChar(char16_t((uint8_t(units[i]) << 8) | uint8_t(units[i + 1]))));
        EXPECT_EQ(UnitsOf(TTextFile::Create(paths[qsizetype(k)], typUTF8)->ReadString()), UnitsOf(bigEndian));
    }
}

TEST(TTextFile, OutsideDecoderReadsEveryEncoding)
{
    TTestContext test;
    // Every character here exists in windows-1252, so the 8-bit rows lose nothing; the euro sign
    // and the quotes lie outside Latin-1 and need the code page.
    const QString text = u"Gr\u00FC\u00DFe \u20AC \u201Equote\u201C\r\nline two \u00E9"_qs;
    // For iconv, "UTF-16" names no byte order, so it has to rely on the mark our file begins with.
    // A wrong mark would therefore garble the text.
    struct {
        const char* name;
        TTextFileTyp typ;
        const char* codePage;
        const char* iconvName;
    } cases[] = {
        {"UTF-8", typUTF8, nullptr, "UTF-8"},
        {"UTF-16 LE", typ16bitLE, nullptr, "UTF-16"},
        {"UTF-16 BE", typ16bitBE, nullptr, "UTF-16"},
        {"windows-1252", typ8bit, "windows-1252", "CP1252"},
        {"legacy code page without conversion", typ8bit, nullptr, "CP1252"},
        {"windows-1250", typ8bit, "windows-1250", "CP1250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Polish letters are missing from windows-1252, so this row cannot pass by falling
        // back to the default code page.
        const QString sample = c.codePage && QByteArray(c.codePage) == "windows-1250"
                                   ? u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 \u20AC"_qs
                                   : text;
        const QString path = WriteFlavour(test, TFlavour{c.name, c.typ, c.codePage}, sample);
        const auto converted = RunTool(u"iconv"_qs, {u"-f"_qs, QString::fromLatin1(c.iconvName), u"-t"_qs, u"UTF-8"_qs, path});
        if (!converted)
            GTEST_SKIP() << "iconv is not available";
        QString got = QString::fromUtf8(*converted);
        // From the UTF-8 file the mark arrives as a leading U+FEFF, which is no part of the
        // sample.
        if (got.startsWith(QChar(0xFEFF)))
            got.remove(0, 1);
        EXPECT_EQ(got, sample);
    }
}

// Every charset the look-up table knows maps to a converter that round-trips
// a sample with ICU's own command-line converter, or is known to have none.
TEST(TTextFile, EveryCharsetRoundTripsWithUconv)
{
    TTestContext test;
    // The keys must equal the names in CharsetCodePages: a new row there fails below until it has
    // a sample here or is listed as unsupported. Each sample has to fit its encoding, so the
    // windows-1258 one writes the accent as a combining character. The iso-8859-1 sample holds a
    // euro sign, so its converter must know more than strict Latin-1.
    const QMap<QString, QString> samples = {
        {u"big5"_qs, u"\u4E2D\u6587 text"_qs},
        {u"csiso2022jp"_qs, u"\u65E5\u672C\u8A9E abc"_qs},
        {u"euc-kr"_qs, u"\uD55C\uAD6D\uC5B4"_qs},
        {u"gb2312"_qs, u"\u4E2D\u6587\u7B80\u4F53"_qs},
        {u"hz-gb-2312"_qs, u"ab \u4E2D\u6587\r\n\u7B80\u4F53"_qs},
        {u"ibm852"_qs, u"Za\u017C\u00F3\u0142\u0107"_qs},
        {u"ibm866"_qs, u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs},
        {u"irv"_qs, u"plain text 123"_qs},
        {u"iso-2022-jp"_qs, u"\u65E5\u672C\r\n\u8A9E"_qs},
        {u"iso-2022-kr"_qs, u"\uD55C\uAD6D\uC5B4"_qs},
        {u"iso-8859-1"_qs, u"Gr\u00FC\u00DFe \u20AC"_qs},
        {u"iso-8859-2"_qs, u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105"_qs},
        {u"iso-8859-3"_qs, u"\u0126a\u0121ar"_qs},
        {u"iso-8859-4"_qs, u"\u013Ca\u0146\u0137"_qs},
        {u"iso-8859-5"_qs, u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs},
        {u"iso-8859-6"_qs, u"\u0645\u0631\u062D\u0628\u0627"_qs},
        {u"iso-8859-7"_qs, u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"_qs},
        {u"iso-8859-8"_qs, u"\u05E9\u05DC\u05D5\u05DD"_qs},
        {u"koi8-r"_qs, u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs},
        {u"ks_c_5601"_qs, u"\uD55C\uAD6D\uC5B4"_qs},
        {u"shift-jis"_qs, u"\u65E5\u672C\u8A9E\uFF76\uFF85"_qs},
        {u"windows-1250"_qs, u"Za\u017C\u00F3\u0142\u0107"_qs},
        {u"windows-1251"_qs, u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs},
        {u"windows-1252"_qs, u"Gr\u00FC\u00DFe \u20AC"_qs},
        {u"windows-1253"_qs, u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"_qs},
        {u"windows-1254"_qs, u"\u0130stanbul \u011F\u015F"_qs},
        {u"windows-1255"_qs, u"\u05E9\u05DC\u05D5\u05DD"_qs},
        {u"windows-1256"_qs, u"\u0645\u0631\u062D\u0628\u0627"_qs},
        {u"windows-1257"_qs, u"\u0104\u017Euolas \u0137"_qs},
        {u"windows-1258"_qs, u"Ti\u00EA\u0301ng"_qs},
        {u"windows-874"_qs, u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"_qs},
        {u"x-euc"_qs, u"\u65E5\u672C\u8A9E"_qs},
    };
    // National 7-bit variants without converter data, and auto-detection,
    // which is no encoding.
    const QStringList unsupported = {u"din_66003"_qs, u"ns_4551-1"_qs, u"sen_850200_b"_qs, u"_autodetect"_qs,
                                     u"_autodetect_kr"_qs};
    // Asked once in advance, so that a missing result further down means a failed conversion and
    // not a missing tool.
    if (!RunTool(u"uconv"_qs, {u"--version"_qs}))
        GTEST_SKIP() << "uconv (icu-devtools) is not available";

    for (const TCharsetCodePage& row : CharsetCodePages) {
        // The length is passed along, so the name need not end in a zero byte.
        const QString charset = QString::fromLatin1(row.Name.data(), qsizetype(row.Name.size()));
        SCOPED_TRACE(charset.toStdString());
        const QString converter = CodePageConverterName(row.CodePage);
        if (unsupported.contains(charset)) {
            // An empty converter name means there is none. Setting such a charset must not break
            // reading: E9 simply comes out as U+00E9.
            EXPECT_TRUE(converter.isEmpty());
            auto file = TTextFile::Create(WriteFile(test, "a\xE9"));
            file->SetCodepage(charset);
            EXPECT_EQ(file->ReadString(), u"a\u00E9"_qs) << "bytes read as they are";
            continue;
        }
        ASSERT_FALSE(converter.isEmpty());
        ASSERT_TRUE(samples.contains(charset));
        const QString sample = samples.value(charset);

        const auto encoded = RunTool(u"uconv"_qs, {u"-f"_qs, u"UTF-8"_qs, u"-t"_qs, converter}, sample.toUtf8());
        ASSERT_TRUE(encoded) << "uconv cannot encode the sample";
        // First direction: uconv encodes and our reader decodes. An error made alike in our reader
        // and writer would go unnoticed if they only checked each other.
        auto reader = TTextFile::Create(WriteFile(test, *encoded));
        reader->SetCodepage(charset);
        EXPECT_EQ(reader->ReadString(), sample);

        const QString path = PathIn(test, u"written.txt"_qs);
        {
            // Second direction: our writer encodes and uconv decodes. The inner block destroys the
            // writer before the tool opens the file.
            auto writer = TTextFile::CreateWrite(path, typ8bit);
            writer->SetCodepage(charset);
            writer->WriteWStr(sample);
        }
        const auto decoded = RunTool(u"uconv"_qs, {u"-f"_qs, converter, u"-t"_qs, u"UTF-8"_qs, path});
        ASSERT_TRUE(decoded) << "uconv cannot decode our file";
        EXPECT_EQ(QString::fromUtf8(*decoded), sample);
    }
}

TEST(TTextFile, MultiByteCodePageKeepsPositionsAndLines)
{
    TTestContext test;
    // Shift-JIS: two two-byte characters, CR LF, a one-byte katakana, then a
    // lead byte cut off by the end of the file.
    auto file = TTextFile::Create(WriteFile(test, "\x93\xFA\x96\x7B\r\n\xB6\x93"));
    // From here 93 FA and 96 7B are one character each, at bytes 0 and 2. CR LF follows at 4, the
    // katakana B6 at 6 and the lone lead byte 93 at 7.
    file->SetCodepage(u"shift-jis");
    EXPECT_EQ(file->ReadChar(), 0x65E5);
    // Positions are bytes, not characters: 2 after the first character, and 6 once the second and
    // the line break have been read.
    EXPECT_EQ(file->GetPos(), 2);
    EXPECT_EQ(file->ReadLine(), u"\u672C"_qs);
    EXPECT_EQ(file->GetPos(), 6);
    // B6 is a whole character by itself. The lead byte without a second one becomes a single
    // U+FFFD, and the file must still reach its end.
    EXPECT_EQ(file->ReadString(), u"\uFF76\uFFFD"_qs);
    EXPECT_TRUE(file->Eof());
}

TEST(TTextFile, OpeningFailuresAbortSilently)
{
    // Three ways to fail: no such file, a folder in place of a file, and a target whose parent
    // folder does not exist. Each has to throw from the opening call itself.
    TTestContext test;
    EXPECT_THROW(TTextFile::Create(PathIn(test, u"missing.txt"_qs)), ESilentAbort);
    EXPECT_THROW(TTextFile::Create(test.TempFolder()), ESilentAbort);
    EXPECT_THROW(TTextFile::CreateWrite(PathIn(test, u"no/such/folder.txt"_qs), typUTF8), ESilentAbort);
}

TEST(TTextFile, ReadOnlyFileStillReads)
{
    TTestContext test;
    const QString path = WriteFile(test, "text");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Some accounts, such as root, may write regardless of the mode bits. The file would then not
    // be read-only for this process and the test would prove nothing.
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_EQ(TTextFile::Create(path)->ReadString(), u"text"_qs);
}

TEST(TTextFile, FailedWriteRaisesFileError)
{
    TTestContext test;
    const QString path = PathIn(test, u"fail.txt"_qs);
    // Installed before the file is created, so that the mark counts as the first write. Creation
    // then succeeds, and the second write, the text, is the one that fails.
    test.UseFiles(std::make_unique<TFailingFileOps>(2, TFailingFileOps::kWrite));
    auto file = TTextFile::CreateWrite(path, typUTF8);  // the mark is write 1
    EXPECT_THROW(file->WriteWStr(u"lost"_qs), EFileError);
}

TEST(TTextFile, EraseDeletesTheFile)
{
    TTestContext test;
    const QString path = PathIn(test, u"gone.txt"_qs);
    auto file = TTextFile::CreateWrite(path, typUTF8);
    file->Erase();
    // Checked while the writer object still exists, so it is Erase and not the destructor that
    // removes the file.
    EXPECT_FALSE(QFile::exists(path));
}
