/*
 * Checks the two-way passage between stored bytes and characters. The first two tests decode
 * UTF-8, once through stores of different flavours with hand-picked sequences and once straight
 * through TextCodec with Python's decoder as judge. The other two cover caret escapes:
 * GetWideCharExp reads them, AppendWideString writes them. Positions count bytes from 0, so a
 * character of several bytes pushes the next one on by its length.
 */
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TQRXFile.h"
#include "document/text/store/TextCodec.h"
#include "support/TTestContext.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <random>

TEST(TQRXFile, GetWideCharDecodesOnlyValidUtf8)
{
    TTestContext test;
    // Literals are split or given a length where C++ would read them otherwise: \x82 directly
    // before A would be one hexadecimal escape, and a zero byte would end the array before it.
    struct {
        const char* name;
        QByteArray bytes;
        char32_t want;
    } cases[] = {
        {"ASCII", "A", U'A'},
        {"two bytes", "\xC3\xA9", 0xE9},
        {"three bytes", "\xE2\x82\xAC", 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600},
        {"lone continuation byte", "\x80", 0xFFFD},
        {"over-long slash", "\xC0\xAF", 0xFFFD},
        {"over-long three bytes", "\xE0\x80\xAF", 0xFFFD},
        {"encoded surrogate", "\xED\xA0\x80", 0xFFFD},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0xFFFD},
        {"continuation missing", "\xE2\x82" "A", 0xFFFD},
        {"cut by the end of the text", "\xF0\x9F\x98", 0xFFFD},
        {"zero byte inside", QByteArray("\xC3\0", 2), 0xFFFD},
    };
    for (TStoreFlavour flavour : AllFlavours) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(FlavourName(flavour)) + ": " + c.name);
            // Ten digits fill positions 0 to 9, so the sequence begins at 10 and the text ends
            // with it; the truncated one has no byte after it.
            auto store = MakeStore(flavour, "0123456789" + c.bytes, test.TempFolder());
            EXPECT_EQ(store->GetWideChar(10), c.want);
        }
    }
    auto store = TFile::CreateVirtual("a");
    // Positions past the end and before the start give 0, not U+FFFD, which is for bytes that are
    // there but malformed.
    EXPECT_EQ(store->GetWideChar(1), 0u);
    EXPECT_EQ(store->GetWideChar(-1), 0u);
}

// Python's decoder judges: the first character of the bytes decoded with
// replacement is what the sequence at the start stands for.
TEST(TQRXFile, GetWideCharAgreesWithPython)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    std::mt19937 rng(7);
    // Two draws in three come from this list of bytes at the edges of the lead and continuation
    // ranges, so over-long forms, surrogates and values above U+10FFFF turn up often even in short
    // samples.
    const uint8_t interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFF};
    QByteArray input;
    std::vector<QByteArray> samples;
    for (int i = 0; i < 3000; ++i) {
        QByteArray sample;
        const int length = 1 + int(rng() % 4);
        for (int k = 0; k < length; ++k)
            sample += char(rng() % 3 ? interesting[rng() % sizeof interesting] : uint8_t(rng()));
        samples.push_back(sample);
        input += sample.toHex() + "\n";
    }
    QProcess process;
    process.start(python, {"-c", "import sys\n"
                                 "for line in sys.stdin:\n"
                                 "    print(ord(bytes.fromhex(line.strip()).decode('utf-8', 'replace')[0]))\n"});
    process.write(input);
    // The script's loop ends only at the end of its input; with the channel left open, the wait
    // below would run into its limit.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QList<QByteArray> answers = process.readAllStandardOutput().split('\n');
    // Splitting leaves an empty piece after the last newline, so one answer more than there are
    // samples is normal.
    ASSERT_GE(answers.size(), qsizetype(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) {
        const char32_t got = TextCodec::DecodeUtf8(reinterpret_cast<const uint8_t*>(samples[i].constData()),
                                                   int32_t(samples[i].size()));
        ASSERT_EQ(got, char32_t(answers[qsizetype(i)].toUInt())) << samples[i].toHex().constData();
    }
}

TEST(TQRXFile, GetWideCharExpShowsCaretEscapes)
{
    TTestContext test;
    // Each escape takes two bytes, hence the even positions up to 20. The escaped é there takes
    // three, so the plain é stands at 23 and the last caret, with nothing to escape, at 25.
    auto store = TQRXFile::CreateVirtual("^/^[^]^\"^_^-^!^+^*^q^\xC3\xA9\xC3\xA9^");
    struct {
        int32_t at;
        char32_t want;
    } cases[] = {
        {0, U'\\'}, {2, U'{'}, {4, U'}'}, {6, U'^'}, {8, U' '}, {10, 0}, {12, 0},
        {14, U'-'}, {16, U'.'}, {18, U'q'}, {20, 0xE9}, {23, 0xE9}, {25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(store->GetWideCharExp(c.at), c.want);
    }
    EXPECT_EQ(store->GetWideCharExp(1), U'/');
}

TEST(TQRXFile, AppendWideStringStoresMarkedUpText)
{
    TTestContext test;
    // A caret before a known code passes through, any other becomes ^" and so stays a visible
    // caret. ^00E9; turns into one character, but without the semicolon its digits remain as text.
    struct {
        const char* name;
        QString text;
        QByteArray want;
    } cases[] = {
        {"reserved characters", "a\\b{c}", "a^/b^[c^]"},
        {"caret code kept", "x^_y", "x^_y"},
        {"other caret escaped", "x^qy", "x^\"qy"},
        {"hexadecimal escape", "^00E9;", "\xC3\xA9"},
        {"hexadecimal escape without terminator", "^00E9", "^\"00E9"},
        {"lone LF", "a\nb", "a\r\nb"},
        {"CR LF", "a\r\nb", "a\r\nb"},
        {"line separator", QString(QChar(0x2028)), "\r"},
        {"bar", "a|b", "a|b"},
        {"surrogate pair", QString::fromUcs4(U"\U0001F600"), "\xF0\x9F\x98\x80"},
        {"lone surrogate", QString(QChar(0xD800)) + "x", "\xEF\xBF\xBDx"},
        {"no-break space", QString(QChar(0xA0)), "\xC2\xA0"},
    };
    for (TStoreFlavour flavour : {TStoreFlavour::Virtual, TStoreFlavour::PhysicalFile}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(FlavourName(flavour)) + ": " + c.name);
            std::unique_ptr<TQRXFile> store = flavour == TStoreFlavour::Virtual
                ? TQRXFile::CreateVirtual("<")
                : TQRXFile::CreatePhysical();
            // CreatePhysical is given no text here, so the leading < is appended; finding it in
            // the result shows that AppendWideString adds behind what is stored.
            if (flavour != TStoreFlavour::Virtual)
                store->Append("<");
            EXPECT_GT(store->AppendWideString(c.text), 0);
            EXPECT_EQ(TextOf(*store), "<" + c.want);
        }
    }
}
