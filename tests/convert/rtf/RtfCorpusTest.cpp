// Real RTF made by LibreOffice from small documents, checked against
// LibreOffice's and pandoc's own plain text; damaged RTF; failures.
#include "convert/rtf/RtfImport.h"
#include "convert/tei/TDateiToTEI.h"

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/TImportConverters.h"
#include "platform/Errors.h"
#include "platform/FormattedMessages.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"
#include "tests/document/DocumentTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <random>

namespace {

// Puts real, damaged and refused RTF through the importer and checks the text, the formats and the
// messages that come out. The real documents start as .fodt files, which LibreOffice turns into
// RTF and then into plain text, both inside one temporary folder that lasts for the whole run. The
// first test to ask for them pays for the conversion, and tests that depend on them skip when
// soffice is missing. The damage and failure tests bring bytes of their own and run without it.
// These base names serve the .fodt, .rtf and .txt files alike.
const QStringList RtfFixtureNames = {QStringLiteral("formats"), QStringLiteral("cjk"), QStringLiteral("sections"),
                                     QStringLiteral("direction")};

// The fixtures turned into RTF by LibreOffice once per run; empty when
// LibreOffice is not installed.
const QString& LibreOfficeRtfFolder()
{
    // Static, so the converted files outlive the first call and go when the program ends. It
    // stands before path, whose initialiser already writes into it.
    static QTemporaryDir folder;
    static const QString path = [] {
        if (!HasTool(QStringLiteral("soffice")))
            return QString();
        // A profile inside the temporary folder keeps the run apart from a LibreOffice the user
        // may have open, since an instance with the same profile would take over the command. The
        // option wants a URL, not a plain path.
        const QString profile = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
        QStringList args{"-env:UserInstallation=" + profile, "--headless", "--convert-to", "rtf", "--outdir",
                         folder.path()};
        for (const QString& name : RtfFixtureNames)
            args << TestData("rtf/" + name + ".fodt");
        // One start of soffice converts every fixture; each result lands in the folder as its base
        // name with .rtf.
        RunTool(QStringLiteral("soffice"), args);
        return folder.path();
    }();
    return path;
}

// LibreOffice's plain text of those RTF files, made in one run with the
// same profile: starting LibreOffice is most of the cost.
QString LibreOfficeTextFolder()
{
    const QString rtfFolder = LibreOfficeRtfFolder();
    if (rtfFolder.isEmpty())
        return {};
    // The lambda runs at once and only on the first call, so taking the local rtfFolder by
    // reference is enough. Later calls return the stored path.
    static const QString path = [&rtfFolder] {
        const QString out = rtfFolder + QStringLiteral("/text");
        QDir().mkpath(out);
        // This must name the same profile folder as LibreOfficeRtfFolder, or LibreOffice would set
        // up a second one.
        const QString profile = QUrl::fromLocalFile(rtfFolder + QStringLiteral("/profile")).toString();
        QStringList args{"-env:UserInstallation=" + profile, "--headless", "--convert-to", "txt:Text", "--outdir", out};
        for (const QString& name : RtfFixtureNames)
            args << rtfFolder + "/" + name + ".rtf";
        RunTool(QStringLiteral("soffice"), args);
        return out;
    }();
    return path;
}

// Trims the ends and folds each run of white space into one space, so paragraph ends, tabs and
// wrapped lines do not count as differences: "Gallia  est\nomnis " becomes "Gallia est omnis".
QString RtfNormalisedSpace(const QString& text)
{
    return text.simplified();
}

// pandoc draws tables with rules of dashes; they are no text.
QString RtfWithoutRules(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) {
        // Matches a line made of nothing but dashes and white space with at least three dashes in
        // a row. "  -----  ---" goes, while "a --- b", "--" and blank lines stay.
        static const QRegularExpression rule(QStringLiteral("^[\\s-]*-{3,}[\\s-]*$"));
        return rule.match(line).hasMatch();
    });
    return lines.join(QLatin1Char('\n'));
}

// Imports from a path through Dateien(), the way a file is opened, and not from bytes as
// ImportRtfFile does. The text is taken out before the document is closed.
QString RtfOurPlainText(const QString& rtfPath)
{
    UseProgramConverters();
    TDatei* D = Dateien().Import(rtfPath, false);
    const QString text = MainPlainText(*D);
    D->CloseWithoutSaving();
    return RtfNormalisedSpace(text);
}

// The parameters of the font span that holds exactly word.
QByteArray RtfSpanOf(const QByteArray& text, const QByteArray& word)
{
    // Looks for "{F", the parameters, a backslash, the word and "\F}". For the word "1" in
    // "{F>+\1\F}" it gives ">+". The parameters may hold no backslash or brace, so a match cannot
    // start in one span and end in another, and a span that holds more than the word does not
    // match.
    const QRegularExpression span(QStringLiteral("\\{F([^\\\\{]*)\\\\") + QRegularExpression::escape(QString::fromUtf8(word)) +
                                  QStringLiteral("\\\\F\\}"));
    const QRegularExpressionMatch m = span.match(QString::fromUtf8(text));
    return m.hasMatch() ? m.captured(1).toUtf8() : QByteArray("(no span)");
}

// Builds the expected entry with the font's own ToString, so the cases need not spell out its
// notation. Undefine comes before set, so that the attribute under test stands alone and no
// default is written with it.
QByteArray RtfFontEntry(void (*set)(TSchrift&))
{
    TSchrift s;
    s.Undefine();
    set(s);
    QByteArray out;
    s.ToString(nullptr, nullptr, 0, out);
    return out;
}

}  // namespace

TEST(RtfCorpus, PlainTextAgreesWithLibreOfficeAndPandoc)
{
    const QString folder = LibreOfficeRtfFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const QString& name : RtfFixtureNames) {
        SCOPED_TRACE(name.toStdString());
        const QString rtf = folder + "/" + name + ".rtf";
        // A conversion that wrote no file stops the test here, before the import could fail for a
        // less clear reason.
        ASSERT_TRUE(QFile::exists(rtf));
        TDocumentTest t;
        const QString ours = RtfOurPlainText(rtf);
        const QString office =
            RtfNormalisedSpace(QString::fromUtf8(ReadAll(LibreOfficeTextFolder() + "/" + name + ".txt")));
        EXPECT_EQ(ours, office);
        // pandoc 2.17 loses a link's result text, so it judges only the
        // fixtures without links.
        if (HasTool(QStringLiteral("pandoc")) && name != QStringLiteral("sections")) {
            const QString pandoc = QString::fromUtf8(RunTool(QStringLiteral("pandoc"), {"-f", "rtf", "-t", "plain", rtf}));
            // The rules must go before the white space is folded: they are recognised line by
            // line, and folding leaves a single line.
            EXPECT_EQ(ours, RtfNormalisedSpace(RtfWithoutRules(pandoc)));
        }
    }
}

TEST(RtfCorpus, FormatsLandOnTheirWords)
{
    const QString folder = LibreOfficeRtfFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TDocumentTest t;
    TDatei* D = ImportRtfFile(t, ReadAll(folder + "/formats.rtf"));
    const QByteArray text = PartContent(*D->Format->TxtFile);
    // Font numbers belong to the document, so the entry for the font is looked up after the import
    // and not written as a constant.
    const QByteArray sans = "g" + QByteArray::number(D->Format->FontToID(QStringLiteral("DejaVu Sans")));
    struct {
        const char* word;
        QByteArray entry;
    } cases[] = {
        {"est", RtfFontEntry([](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); })},
        {"divisa", RtfFontEntry([](TSchrift& s) { s.SetFontStyle(TSchrift::fsItalic, true); })},
        {"partes", RtfFontEntry([](TSchrift& s) { s.Underline = 0; })},
        {"tres", RtfFontEntry([](TSchrift& s) { s.Underline = 1; })},
        {"Belgae", RtfFontEntry([](TSchrift& s) { s.Size = 180; })},
        {"incolunt", sans},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // The parameters are split at the bars and compared whole, so "g1" is not found in "g12".
        // Other attributes in the same span do no harm.
        EXPECT_TRUE(RtfSpanOf(text, c.word).split('|').contains(c.entry)) << RtfSpanOf(text, c.word).constData();
    }
    // Words without a format must not get a span of their own.
    for (const char* plain : {"Gallia", "omnis"})
        EXPECT_EQ(RtfSpanOf(text, plain), "(no span)") << plain;
}

// Right-to-left paragraphs as LibreOffice writes them: "rtlpar" without an
// alignment, the language of the Arabic and Hebrew runs in "alang". They end
// their short lines at the right, as LibreOffice shows them, and the words
// keep their languages up to the TEI export, which xmllint reads.
TEST(RtfCorpus, RightToLeftParagraphsAndTheirLanguages)
{
    const QString folder = LibreOfficeRtfFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TDocumentTest t;
    TDatei* D = ImportRtfFile(t, ReadAll(folder + "/direction.rtf"));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    TTxtFile& text = *D->Format->TxtFile;
    // The empty file only provides a path, which the export then fills.
    const QString tei = t.Write(QStringLiteral("direction.xml"), "");
    ASSERT_TRUE(ExportTEIFile(*D, tei, 1));
    // The last case tells paragraph and run apart: a Latin word in a right-to-left paragraph gets
    // its direction from the paragraph but keeps the language of its run, 1033, exported as "en".
    struct {
        const char* name;
        const char* word;
        bool rightToLeft;
        int32_t lang;
        const char* tag;  // the start of its xml:lang in the export
    } cases[] = {
        {"Latin", "Gallia", false, 1033, "en"},
        {"Arabic", "الرحمن", true, 1025, "ar"},
        {"Hebrew", "בראשית", true, 1037, "he"},
        {"Latin in a right-to-left paragraph", "Ruth", true, 1033, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t at = text.Search(0, c.word);
        ASSERT_GE(at, 0);
        TAbsatz A;
        text.Pos2AbsatzFormat(at, A);
        EXPECT_EQ(A.A[0].Schrift.SchriftIsRTL(), c.rightToLeft);
        // The side short lines end at: the right for a right-to-left paragraph.
        const char side = A.A[0].Align == 'R' || A.A[0].Align == 'S' ? 'R' : 'L';
        // 'R' and 'S' both count as the right here, and every other alignment counts as the left.
        EXPECT_EQ(side, c.rightToLeft ? 'R' : 'L') << A.A[0].Align;
        TSchrift S;
        // One position further on lies inside the word, so the font read is the word's and not
        // that of its edge.
        text.Pos2Schrift(at + 1, S);
        EXPECT_EQ(S.Lang, c.lang);
        const QString language = XmlLanguageAt(tei, QString::fromUtf8(c.word));
        // Only the start is compared, so a tag with a region, such as "en-US", passes as "en".
        EXPECT_TRUE(language.startsWith(QLatin1String(c.tag))) << language.toStdString();
    }
}

// Damaged input loads or is refused with the message, and never takes the
// program down.
TEST(RtfCorpus, DamagedInputLoadsOrIsRefused)
{
    std::vector<std::pair<QString, QByteArray>> inputs;
    // Each file in this folder is a case, so a new sample needs no change here. Sorting by name
    // keeps the order fixed.
    const QDir corrupt(TestData(QStringLiteral("rtf/corrupt")));
    for (const QString& name : corrupt.entryList(QDir::Files, QDir::Name))
        inputs.emplace_back(name, ReadAll(corrupt.filePath(name)));
    // None of these groups is closed, so the input is both very deep and cut short.
    inputs.emplace_back(QStringLiteral("100,000 nested groups"), "{\\rtf1 " + QByteArray(100000, '{') + "x");
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    for (int32_t i = 0; i < 10000; ++i)
        fonts += "{\\f" + QByteArray::number(i) + " Font Name Number " + QByteArray::number(i) + ";}";
    // The entries are numbered 0 to 9999, so "\f9999" picks the last one and the whole table has
    // to be kept.
    inputs.emplace_back(QStringLiteral("10,000 font-table entries"), fonts + "}\\f9999 x}");
    // The remainder keeps red within a byte: entry 9999 has red 9999 % 256 = 15. Counted from 0 it
    // is the last entry, the one "\cf9999" asks for.
    QByteArray colours = "{\\rtf1{\\colortbl";
    for (int32_t i = 0; i < 10000; ++i)
        colours += "\\red" + QByteArray::number(i % 256) + ";";
    inputs.emplace_back(QStringLiteral("10,000 colours"), colours + "}\\cf9999 x}");
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name.toStdString());
        TDocumentTest t;
        // Loading and ESilentAbort are both good outcomes. An exception of another type fails the
        // test.
        try {
            TDatei* D = ImportRtfFile(t, bytes);
            D->CloseWithoutSaving();
        } catch (const ESilentAbort&) {
            // String 607 has a place for the reason. Only the part before its first "%" is
            // compared, so the box may give whichever reason fits the input.
            EXPECT_TRUE(t.Boxes().contains(LoadStr(607).section(QLatin1Char('%'), 0, 0))) << t.Boxes().toStdString();
        }
        // Holds on both ways out: a loaded document was closed above, and a refused one must not
        // stay in the list.
        EXPECT_EQ(Dateien().Count(), 0);
    }
}

TEST(RtfCorpus, NestingPastTheBoundIsADamagedFile)
{
    // Unlike the test before it, this one wants a refusal and names the reason, string 615. 20,000
    // open groups are already past the bound.
    TDocumentTest t;
    EXPECT_THROW(ImportRtfFile(t, "{\\rtf1 " + QByteArray(20000, '{') + "x"), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(LoadStr(615))) << t.Boxes().toStdString();
}

// Random damage to every hand-written and LibreOffice-made RTF, seeded so
// that a failure repeats.
TEST(RtfCorpus, MutatedFixturesNeverCrash)
{
    // The hand-written seed packs many constructs into a few lines, among them tables, double-byte
    // text, a field, an annotation, index entries and "\bin", so the test has work to do even
    // without LibreOffice.
    std::vector<QByteArray> seeds = {
        "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s1\\sbasedon0 Heading;}{\\*\\cs2 Emph;}}\\f1\\dbch\\'82\\'a0{\\cf1 red}"
        "{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\"}{\\fldrslt a}}{\\*\\atnid IM}{\\*\\annotation m}"
        "{\\xe Homer\\txe Plato}\\u8212?\\bin2 xy\\sect{\\header H}\\par}",
    };
    const QString folder = LibreOfficeRtfFolder();
    for (const QString& name : RtfFixtureNames)
        if (!folder.isEmpty())
            seeds.push_back(ReadAll(folder + "/" + name + ".rtf"));
    // Mostly characters that carry RTF's structure: braces, backslash, quote, star, minus and
    // digits. A replacement can thus open or close a group or change the number behind a control
    // word.
    const QByteArray alphabet = "{}\\'*-;0123456789abuf ";
    for (size_t s = 0; s < seeds.size(); ++s) {
        // Each seed has a generator of its own, so its damage does not depend on the seeds before
        // it. The rounds share that generator, so a single round repeats only when the earlier
        // ones run too. The plain remainder is used because the standard fixes the numbers of
        // mt19937 but not those of its distributions.
        std::mt19937 rng(uint32_t(s + 1));
        for (int32_t round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            // Each round starts from the whole seed again; within a round the eight changes add
            // up.
            QByteArray bytes = seeds[s];
            for (int32_t k = 0; k < 8; ++k) {
                const qsizetype at = qsizetype(rng() % uint32_t(bytes.size()));
                switch (rng() % 3) {
                case 0: bytes[at] = alphabet[qsizetype(rng() % uint32_t(alphabet.size()))]; break;
                case 1: bytes.remove(at, qsizetype(rng() % 8)); break;
                default: bytes.truncate(std::max<qsizetype>(at, 6)); break;
                }
            }
            TDocumentTest t;
            try {
                TDatei* D = ImportRtfFile(t, bytes);
                D->CloseWithoutSaving();
            } catch (const ESilentAbort&) {
            }
            // Stops at the first document left behind, which would otherwise spoil the count of
            // the rounds after it.
            ASSERT_EQ(Dateien().Count(), 0);
        }
    }
}

TEST(RtfImportFailures, NoRtfChangesNothing)
{
    TDocumentTest t;
    TDatei* D = ImportRtfFile(t, "{\\rtf1 Text}");
    const QByteArray before = PartContent(*D->Format->TxtFile);
    // Called on the converters directly, a refusal is no exception: the call returns false, the
    // target text stays as it was, and RtfFailure holds the reason.
    EXPECT_FALSE(ImportConverters().ImportRTF(QByteArray("plain words"), *D, 0, 0, *D->Format->TxtFile));
    EXPECT_EQ(PartContent(*D->Format->TxtFile), before);
    EXPECT_EQ(ImportConverters().RtfFailure(), LoadStr(615));
}

TEST(RtfImportFailures, AbortIsReported)
{
    TDocumentTest t;
    // Has to be set before the import starts. The RTF itself is whole, so the abort alone causes
    // the ESilentAbort and the box with string 608.
    t.UI().FAbortProgress = true;
    EXPECT_THROW(ImportRtfFile(t, "{\\rtf1 Gallia est}"), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(LoadStr(608))) << t.Boxes().toStdString();
    EXPECT_EQ(Dateien().Count(), 0);
}

// A file cut short or empty opened as a good document, with no word said.
// What a cut file holds up to the cut is kept, and the user is told.
TEST(RtfImportFailures, CutAndEmptyFilesAreToldAndNothingIsNoDocument)
{
    // Reason 687 stands for a cut file and 688 for one without text. A cut inside the style sheet
    // leaves no text either, yet it is told as a cut. What was read is kept to the last letter,
    // even the half word "par".
    struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* text;  // the main text kept; null: no document
        int32_t reason;    // the reason in the box, 0 none
    } cases[] = {
        {"cut in the style sheet", "a.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1 Hea", nullptr, 687},
        {"cut in the middle", "a.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Gallia est omnis\\par divisa in par",
         "Gallia est omnis divisa in par", 687},
        {"closing brace missing", "a.rtf", "{\\rtf1\\ansi Text", "Text", 687},
        {"empty .rtf", "a.rtf", "", nullptr, 688},
        {"no text at all", "a.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\par}", nullptr, 688},
        {"whole file", "a.rtf", "{\\rtf1\\ansi Text}", "Text", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseProgramConverters();
        const QString path = t.Write(QString::fromUtf8(c.file), c.bytes);
        // Stays null when Import throws, which is how the cases without a document are recognised
        // below.
        TDatei* D = nullptr;
        try {
            D = Dateien().Import(path, false);
        } catch (const ESilentAbort&) {
        }
        if (c.text == nullptr) {
            EXPECT_EQ(D, nullptr);
        } else {
            ASSERT_NE(D, nullptr);
            // Folding the white space turns the paragraph end into a space, so two paragraphs
            // compare as "Gallia est omnis divisa in par".
            EXPECT_EQ(MainPlainText(*D).simplified(), QString::fromUtf8(c.text));
            D->CloseWithoutSaving();
        }
        // A whole file must bring up no box at all, not merely none with a reason.
        if (c.reason == 0)
            EXPECT_EQ(t.Boxes(), QString());
        else
            EXPECT_TRUE(t.Boxes().contains(FmtLoadStr(607, {LoadStr(c.reason)}))) << t.Boxes().toStdString();
    }
}
