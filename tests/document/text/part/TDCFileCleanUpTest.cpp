// The clean-up and its repair passes, checked on small fixtures and on
// mutated texts by a balance checker that shares no code with the repairs.
#include "tests/document/text/FormatTestSupport.h"

#include "document/text/markup/MarkupRepair.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <random>

namespace {

// Runs the repair passes singly on short strings, then the whole clean-up and its neighbours on
// parts that belong to a document, and compares the bytes that come out. A part has one framing
// byte in front and three behind; the comparisons of content strip these four and keep the final
// CR LF. The last test puts randomly damaged texts through the clean-up and judges the results by
// framing, balance and UTF-8 instead of by an expected string.
QByteArray Body(TDCFile& part)
{
    const QByteArray text = PartText(part);
    return text.mid(1, text.size() - 4);
}

}  // namespace

TEST(MarkupRepair, PassesTable)
{
    // A pass is called alone through a plain function pointer, to which the lambdas without
    // captures convert. Its result need not be well-formed yet: x{F\\I}y becomes x\I}{F\y, with
    // the closing moved in front of the opening. Literals are split where the next character would
    // be read as part of a hex escape.
    struct { const char* name; QByteArray (*pass)(const QByteArray&); QByteArray in, want; } cases[] = {
        {"empty chapter mark", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "a{C\\\\C}b", "ab"},
        {"empty span with parameters", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "a{Fb+\\\\F}b", "ab"},
        {"empty entry stays", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "{W\xC2\x80" "1-1\\\\W}", "{W\xC2\x80" "1-1\\\\W}"},
        {"empty footnote mark stays", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "{ 1\\\\ }", "{ 1\\\\ }"},
        {"letters differ", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "x{F\\\\I}y", "x\\I}{F\\y"},
        {"emptied by an inner removal", [](const QByteArray& s) { return MarkupRepair::RemoveEmptyAreas(s); }, "a{E\\{F\\\\F}\\E}b", "ab"},
        {"stray backslash", MarkupRepair::RemoveStrayBackslashes, "a\\b{F\\c\\F}", "ab{F\\c\\F}"},
        {"opening without backslash", MarkupRepair::BalanceAreas, "a{b", "ab"},
        {"double opening brace", MarkupRepair::BalanceAreas, "{{F\\x\\F}", "{F\\x\\F}"},
        {"second span opening", MarkupRepair::BalanceAreas, "{Fb+\\a{Fi+\\b\\F}", "{Fb+\\a\\F}{Fi+\\b\\F}"},
        {"second entry opening goes", MarkupRepair::BalanceAreas, "{Ea\\x{Eb\\y\\E}", "{Ea\\xy\\E}"},
        {"brace without backslash", MarkupRepair::BalanceAreas, "a}b", "ab"},
        {"closing without opening", MarkupRepair::BalanceAreas, "a\\V}b", "ab"},
        {"footnote closing without opening", MarkupRepair::BalanceAreas, "a\\ }b", "a b"},
        {"area left open", MarkupRepair::BalanceAreas, "a{Fb+\\bc", "abc"},
        {"span open at a margin's end", MarkupRepair::BalanceAreas, "{I\\a{F\\b\\I}", "{I\\a{F\\b\\F}\\I}"},
        {"opening whose backslash begins a closing", MarkupRepair::BalanceAreas, "a{Q\\V}b", "ab"},
        // A footnote mark holds a number span; a mark inside a span lost its
        // opening here, and its number stayed in the text.
        {"footnote mark moves out of a span", MarkupRepair::BalanceAreas,
         "{Fi+\\a{ N1|I1\\{Fi+|>+\\1\\F}\\ } b\\F}", "{Fi+\\a\\F}{ N1|I1\\{Fi+|>+\\1\\F}\\ }{Fi+\\ b\\F}"},
        {"footnote mark inside a span and a command", MarkupRepair::BalanceAreas,
         "{Fi+\\{Q\\a{ N1\\{F>+\\1\\F}\\ }\\Q}b\\F}", "{Fi+\\{Q\\a{ N1\\{F>+\\1\\F}\\ }\\Q}b\\F}"},
        {"lone line feed", MarkupRepair::RemoveLoneLineFeeds, "a\nb\r\nc", "ab\r\nc"},
        {"stray framing byte", MarkupRepair::RemoveStrayFraming, "ab\x01\r\n", "ab\r\n"},
        {"no final paragraph end", [](const QByteArray& s) { return MarkupRepair::EnsureFinalParagraphEnd(s); }, "ab", "ab\r\n"},
        {"final CR only", [](const QByteArray& s) { return MarkupRepair::EnsureFinalParagraphEnd(s); }, "ab\r", "ab\r\n"},
        {"truncated two-byte sequence", MarkupRepair::RepairUtf8, "a\xC3" "b", "ab"},
        {"complete sequence", MarkupRepair::RepairUtf8, "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"over-long form", MarkupRepair::RepairUtf8, "a\xC0\x80" "b", "ab"},
        {"surrogate", MarkupRepair::RepairUtf8, "a\xED\xA0\x80" "b", "ab"},
        {"five-byte form", MarkupRepair::RepairUtf8, "a\xF8\x88\x80\x80\x80" "b", "ab"},
        {"stray continuation and FF", MarkupRepair::RepairUtf8, "a\x80\xFF" "b", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One call has to finish the job: in a{E\{F\\F}\E}b the span goes first, which leaves
        // {E\\E} empty, and that goes too.
        EXPECT_EQ(c.pass(c.in), c.want);
    }
}

TEST(TDCFileCleanUp, WholeCleanUpTable)
{
    TTestContext test;
    TFormatDatei doc;
    struct { const char* name; QByteArray in, want; } cases[] = {
        {"equal adjacent spans merge", "x{Fb+\\a\\F}{Fb+\\b\\F}y", "x{Fb+\\ab\\F}y\r\n"},
        {"across a paragraph end they stay two", "{Fb+\\a\\F}\r\n{Fb+\\b\\F}", "{Fb+\\a\\F}\r\n{Fb+\\b\\F}\r\n"},
        {"empty chapter mark goes, empty entry stays", "a{C\\\\C}{W\xC2\x80" "1-1\\\\W}b",
         "a{W\xC2\x80" "1-1\\\\W}b\r\n"},
        {"second span opening", "{Fb+\\a{Fi+\\b\\F}", "{Fb+\\a\\F}{Fi+\\b\\F}\r\n"},
        {"area left open at the end", "a{Fb+\\bc", "abc\r\n"},
        {"span without parameters goes", "a{F\\b\\F}c", "abc\r\n"},
        {"lone line feed", "a\nb", "ab\r\n"},
        {"paragraph area reduced to its differences", "a{P\\P7|Fs140||\\P}", "a{P\\P7\\P}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.in);
        part->CleanUp(0);
        EXPECT_EQ(Body(*part), c.want);
        // The rows share one document, so an updating mark left set by one clean-up would still be
        // there for the next.
        EXPECT_FALSE(doc.FUpdating);
    }
}

TEST(TDCFileCleanUp, TextWithoutFinalParagraphEndGetsOne)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "");
    // The empty part has six bytes, so the second bound is 3 and the insertion replaces bytes 1
    // and 2.
    part->Insert(0, part->PosLast() - 3, "ab");  // the framing's CR LF goes too
    ASSERT_EQ(PartText(*part), QByteArray("\x01" "ab\x01\x01\x01"));
    part->CleanUp(0);
    EXPECT_EQ(PartText(*part), QByteArray("\x01" "ab\r\n\x01\x01\x01"));
}

TEST(TDCFileCleanUp, DeletedTemplates)
{
    TTestContext test;
    TFormatDatei doc;
    // Only references to 9 are taken out. In the font tag the separator goes too, in the paragraph
    // area it stays. The last span is left without parameters, which this pass keeps, although
    // CleanUp removes such a span.
    auto part = FormatPart(&doc, "a{FP9|b+\\x\\F}{FP1|b+\\y\\F}{P\\P9|Fs100||\\P}\r\nb{P\\P7\\P}\r\n{FP9\\z\\F}");
    part->CleanUpDeletedTemplates();
    EXPECT_EQ(Body(*part), QByteArray("a{Fb+\\x\\F}{FP1|b+\\y\\F}{P\\|Fs100||\\P}\r\nb{P\\P7\\P}\r\n{F\\z\\F}\r\n"));
}

TEST(TDCFileCleanUp, VersionUpdateSetsReferenceFlags)
{
    TTestContext test;
    TFormatDatei doc;
    const QByteArray body = "{R\xC2\x80" "1-1\\r\\R}{R\xC2\x90" "2-2\\s\\R}";
    for (const uint32_t version : {50603u, 50604u}) {
        SCOPED_TRACE(version);
        // At 50603 the update adds 0x20 to the first flag, so 0x80 becomes 0xA0; at 50604 it stays
        // 0x80. The part is made anew for each version because the update writes into the text.
        doc.FTemplates.Version = version;
        auto part = FormatPart(&doc, body);
        part->VersionUpdate();
        // Searching from 3 passes the first reference, whose brace is at 1.
        const int32_t second = part->Search(3, "{R");
        EXPECT_EQ(part->ReadEintragFlag(1), version <= 50603 ? 0xA0 : 0x80);
        EXPECT_EQ(part->ReadEintragFlag(second), 0x90) << "a flag with 0x10 stays";
    }
}

TEST(TDCFileCleanUp, ComplexPiecesShareOneByteAndNeverSplitACharacter)
{
    TTestContext test;
    TFormatDatei doc;
    QByteArray body;
    while (body.size() < 7000)
        body += "ab \xD7\x90\xDC\x90 \xE2\x82\xAC";
    auto part = FormatPart(&doc, body);
    part->CheckComplex();
    ASSERT_GE(doc.FPieces.size(), 3u);
    QByteArray joined;
    for (const QByteArray& piece : doc.FPieces) {
        EXPECT_LE(piece.size(), 2047);
        // A sequence cut in two would decode to replacement characters and come back as other
        // bytes.
        EXPECT_TRUE(QString::fromUtf8(piece).toUtf8() == piece) << "a piece ends inside a character";
        // A later piece that begins with an ASCII byte repeats the last byte of the piece before
        // it, so that byte is dropped when joining. One that begins with a longer character shares
        // nothing and is added whole.
        joined += joined.isEmpty() || !(uint8_t(piece[0]) < 0x80) ? piece : piece.mid(1);
    }
    EXPECT_EQ(joined, PartText(*part).mid(1, part->PosLast() - 4));

    doc.FPieces.clear();
    // The pieces of the first run are cleared beforehand, so the count shows that this run ended
    // after a single piece.
    doc.FAskAfter = 1;
    part->CheckComplex();
    EXPECT_EQ(doc.FPieces.size(), 1u) << "stops once the document asked";
}

// Mutations of valid texts: braces, backslashes and area letters put in or
// taken out, UTF-8 cut. Whatever comes in, the result is balanced, framed,
// ends with CR LF and is valid UTF-8 (checked by iconv), and nothing hangs.
TEST(TDCFileCleanUp, FuzzedTextsComeOutWellFormed)
{
    TTestContext test;
    TFormatDatei doc;
    doc.FCleanUpOnSaving = 1;
    // The fixed seed and the exact definition of mt19937 in the standard repeat the same numbers
    // on each run, so the copy number in a failure is enough to find the text again.
    std::mt19937 rng(20);
    QByteArray all;
    constexpr int Copies = 20000;
    // A braced list of characters has no terminator, so sizeof is the number of choices.
    static const char inserts[] = {'{', '}', '\\', 'F', 'I', 'W', ' ', 'P', 'S', '\r', '\n', '\x01', '\xC3', '\x80', '\xE2'};
    std::vector<QByteArray> seeds;
    for (uint32_t seed = 1; seed <= 10; ++seed)
        seeds.push_back(TFormatTextGenerator(seed).Body(2));
    for (int copy = 0; copy < Copies; ++copy) {
        QByteArray body = seeds[size_t(copy) % seeds.size()];
        const int mutations = 1 + int(rng() % 6);
        // Removals can use up the body, and the modulus below would then divide by zero, so the
        // loop ends early.
        for (int k = 0; k < mutations && !body.isEmpty(); ++k) {
            const qsizetype at = qsizetype(rng() % uint32_t(body.size()));
            if (rng() % 2 == 0)
                body.insert(at, inserts[rng() % sizeof inserts]);
            else
                body.remove(at, 1 + qsizetype(rng() % 3));
        }
        auto part = FormatPart(&doc, body);
        part->CleanUp(0);
        const QByteArray text = PartText(*part);
        ASSERT_TRUE(text.startsWith('\x01') && text.endsWith("\r\n\x01\x01\x01")) << copy;
        const QByteArray content = text.mid(1, text.size() - 4);
        ASSERT_EQ(BalanceFault(content), QString()) << copy << ": " << body.toPercentEncoding().constData()
                                                     << " -> " << content.toPercentEncoding().constData();
        // The results are gathered so that iconv runs once, not 20000 times. They end in CR LF, so
        // a sequence cut short in one text cannot be completed by the next.
        all += content;
    }
    const QString file = test.TempFolder() + QStringLiteral("/all.txt");
    WriteAll(file, all);
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                         QStringLiteral("UTF-8"), file});
    // This is false when iconv could not be started or took over a minute, and the test then stops
    // before it reads an exit code.
    ASSERT_TRUE(iconv.waitForFinished(60000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().constData();
}
