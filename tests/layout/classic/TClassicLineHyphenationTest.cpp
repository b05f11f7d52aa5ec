#include "tests/layout/LineDump.h"

#include "core/files/TQRXIniFile.h"
#include "layout/PrintLine.h"
#include "layout/hyphenation/THyphenation.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int32_t German = 1031;
const QString GermanDictionary = QStringLiteral("/usr/share/hyphen/hyph_de_DE.dic");

// A justified German paragraph hyphenated with the system's dictionary,
// with automatic hyphenation switched on.
struct TGermanFixture : TLayoutFixture {
    explicit TGermanFixture(const QByteArray& text, int16_t autoHyph) : TLayoutFixture(text)
    {
        TAppContext::Current().SetProgramFolder(FFolder.path());
        const QString section = QStringLiteral("Hyphenation\\%1").arg(German);
        Settings().WriteInteger(section, "Type", 2);
        Settings().WriteString(section, "TeX-File", GermanDictionary);
        Settings().WriteInteger(section, "Auto", 1);
        UseFont("Liberation Serif", 110);
        Para().Right = 600;
        Para().Align = 'B';
        Para().AutoHyph = autoHyph;
        Part().Ab.A[0].Schrift.Lang = German;
    }
    QTemporaryDir FFolder;
};

const QByteArray Paragraph =
    "Die Silbentrennungsprogramme der Textverarbeitung verbessern das Erscheinungsbild "
    "von Blocksatzabschnitten erheblich, besonders bei langen zusammengesetzten "
    "Hauptw\xC3\xB6rtern wie Donaudampfschifffahrtsgesellschaft oder Rechtsschutzversicherungen.";

// The lines that end with a hyphen the text does not hold: [start, end).
// The classic engine shows it as its last element; the shaping engine
// reports it in the line's hyphenation flag.
std::vector<std::pair<int32_t, int32_t>> HyphenatedLines(TGermanFixture& f, const TDumpSettings& s)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    const std::vector<TTextStatus> states = f.States(s);
    const std::vector<TLaidOutLine> lines = f.Lines(s);
    int32_t start = s.StartPos;
    for (size_t k = 0; k < lines.size(); ++k) {
        const int32_t end = states[k].ActPos;
        const TPrintChar* lastChar = nullptr;
        for (const TPrintChar& e : lines[k].Elements)
            if (e.Ch > 32)
                lastChar = &e;
        const bool hyphen = f.Engine() == 0 ? lastChar != nullptr && lastChar->Ch == u'-' : (states[k].Flags & 1) != 0;
        if (hyphen && f.Part().GetChar(end - 1) != '-')
            out.emplace_back(start, end);
        start = end;
    }
    return out;
}

// Both line engines hyphenate through the one service.
class Hyphenating : public ::testing::TestWithParam<int32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Hyphenating, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 0 ? std::string("Classic") : "Shaping" + std::to_string(info.param);
                         });

TEST_P(Hyphenating, AutomaticHyphenationBreaksWhereTheServiceAllows)
{
    if (!QFile::exists(GermanDictionary))
        GTEST_SKIP() << "hyphen-de is missing (scripts/packages.txt installs it)";
    TGermanFixture f(Paragraph, 3);
    f.UseEngine(GetParam());
    const TDumpSettings s{2, 0, PrintFlags::Position};
    const auto hyphenated = HyphenatedLines(f, s);
    ASSERT_FALSE(hyphenated.empty()) << f.LineTexts(s).join('\n').toStdString();
    for (const auto& [start, end] : hyphenated) {
        SCOPED_TRACE(QString::fromUtf8(f.Part().GetAnsiString(start, end - 1)).toStdString());
        EXPECT_TRUE(Hyphenation().IsAutoHyphenationPos(f.Part(), end));
    }
}

TEST_P(Hyphenating, ParagraphWithoutAutomaticHyphenationIsNotHyphenated)
{
    if (!QFile::exists(GermanDictionary))
        GTEST_SKIP() << "hyphen-de is missing (scripts/packages.txt installs it)";
    TGermanFixture f(Paragraph, 1);
    f.UseEngine(GetParam());
    EXPECT_TRUE(HyphenatedLines(f, {2, 0, PrintFlags::Position}).empty());
}

// An over-long word had only its emergency break, reported as a negated
// manual candidate; hyphenated automatically it breaks for real.
TEST_P(Hyphenating, OverLongWordIsHyphenatedInsteadOfCut)
{
    if (!QFile::exists(GermanDictionary))
        GTEST_SKIP() << "hyphen-de is missing (scripts/packages.txt installs it)";
    const QByteArray word = "Donaudampfschifffahrtsgesellschaftskapit\xC3\xA4nsm\xC3\xBCtze";
    const TDumpSettings s{2, 0, PrintFlags::ReportHyphenation};
    {
        TGermanFixture manual(word, 1);
        manual.UseEngine(GetParam());
        manual.Para().Right = 300;
        EXPECT_TRUE(manual.Dump(s)[0].contains("mu=-")) << manual.Dump(s)[0].toStdString();
    }
    TGermanFixture automatic(word, 3);
    automatic.UseEngine(GetParam());
    automatic.Para().Right = 300;
    const QStringList lines = automatic.Dump(s);
    ASSERT_GE(lines.size(), 2);
    EXPECT_FALSE(lines[0].contains("mu=-")) << lines[0].toStdString();
    const int32_t end = lines[0].section(',', 1).section(')', 0, 0).toInt();
    EXPECT_TRUE(Hyphenation().IsAutoHyphenationPos(automatic.Part(), end));
}

// Without hyphenation the long word is cut after its last character that
// fits, with no hyphen.
TEST_P(Hyphenating, OverLongWordWithoutHyphenationIsCut)
{
    const QByteArray word = "Donaudampfschifffahrtsgesellschaftskapit\xC3\xA4nsm\xC3\xBCtze";
    TGermanFixture f(word, 0);
    f.UseEngine(GetParam());
    f.Para().Right = 300;
    const TDumpSettings s{2, 0, PrintFlags::Position};
    const QStringList lines = f.Dump(s);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("f0=0")) << lines[0].toStdString();
    EXPECT_TRUE(HyphenatedLines(f, s).empty());
}

// A hyphenation zone wider than the word part that would stay on the line
// breaks the line at the space before the word instead.
TEST(TShapedLine, WideHyphenationZoneBreaksAtThePreviousSpace)
{
    if (!QFile::exists(GermanDictionary))
        GTEST_SKIP() << "hyphen-de is missing (scripts/packages.txt installs it)";
    for (const int32_t zone : {0, 2000}) {
        SCOPED_TRACE(zone);
        TGermanFixture f(Paragraph, 3);
        f.UseEngine(2);
        f.DocumentFormat().Silbentrennung.Breite = zone;
        const auto hyphenated = HyphenatedLines(f, {2, 0, PrintFlags::Position});
        EXPECT_EQ(hyphenated.empty(), zone > 0);
    }
}
