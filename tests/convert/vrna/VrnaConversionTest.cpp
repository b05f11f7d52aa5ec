/*
 * Checks the conversion of VRNA projects stage by stage: configuration, numbered text records,
 * placing of apparatus entries, sigla, and the markup written for main text and apparatus. Most
 * cases build a small project in memory, turn it into bytes and look lines up in it. The apparatus
 * of a line is split into entries, these are placed on words of the text, and the writer then
 * takes the line with its entries. The writer carries its word count and its unfinished ranges
 * from line to line, so lines must reach it in text order.
 */
#include "VrnaProjectWriter.h"

#include "convert/vrna/TVrnaConfig.h"
#include "convert/vrna/TVrnaTextFile.h"
#include "convert/vrna/TVrnaTextWriter.h"
#include "convert/vrna/VrnaEntries.h"
#include "convert/vrna/VrnaLemmaLocation.h"
#include "convert/vrna/VrnaSigla.h"
#include "core/text/LegacyCodePage.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// Parses as if the configuration file lay in /project/, which is why that folder shows up in the
// expected paths whenever a folder is relative or not given.
TVrnaConfig VrnaParsed(const QByteArray& text)
{
    TVrnaConfig config;
    config.Parse(text, QStringLiteral("/project/"));
    return config;
}

// Both byte tables are the ones for text outside Greek, so these cases do not cover the conversion
// of Greek font codes.
TVrnaTextWriter::TOptions VrnaTestOptions(bool addSpaces = false)
{
    TVrnaTextWriter::TOptions options;
    options.AddSpaces = addSpaces;
    options.TextBytes = VrnaByteTable(true);
    options.ApparatusBytes = VrnaByteTable(true);
    return options;
}

// The main text one line gives, its line end included.
QByteArray VrnaMainTextOf(const QString& line)
{
    TVrnaTextWriter writer(VrnaTestOptions(), {});
    writer.WriteLine(1, Cp437(line), {});
    return writer.MainText();
}

// Joins the lines with CR LF as in a file on disk. A siglum's number comes from its place among
// the sigla kept, not from the digits in its line, which name witnesses.
std::vector<TVrnaSiglum> VrnaTestSigla(const QStringList& lines)
{
    return ReadVrnaSigla(Cp437(lines.join(QStringLiteral("\r\n"))), false);
}

// The apparatus of the first line of a project, its entries placed.
QByteArray VrnaApparatusOf(const TVrnaTestProject& project, bool addSpaces = false)
{
    // Runs the whole road for one line: parse the configuration, read the records, split and place
    // the entries, write. The unplaced count is dropped here; an entry that finds no words simply
    // leaves no output.
    const TVrnaConfig config = VrnaParsed(project.Config);
    const TVrnaTextFile file(VrnaTextFileBytes(project), config.Marker, config.Slots());
    const TVrnaTextFile::TLine line = file.Lookup(project.Lines.first().Number);
    int32_t unplaced = 0;
    const auto entries = LocateEntries(vrna::SplitEntries(line.Apparatus), line, file, config, unplaced);
    TVrnaTextWriter writer(VrnaTestOptions(addSpaces), VrnaTestSigla(project.Sigla));
    writer.WriteLine(line.Number, line.Text, entries);
    // The last line names itself as its next one, so this skips a second writing of it. Otherwise
    // the next line is written without entries, because a range that ends there gets its end word
    // number only when that line goes through the writer.
    if (line.Next != line.Number) {
        const TVrnaTextFile::TLine next = file.Lookup(line.Next);
        writer.WriteLine(next.Number, next.Text, {});
    }
    return writer.Apparatus();
}

}  // namespace

TEST(VrnaConfig, KeysValuesAndFolders)
{
    const TVrnaConfig plain = VrnaParsed("");
    EXPECT_EQ(plain.Slots(), 5);
    EXPECT_EQ(plain.ShowLine(7), "Zeile 7");
    EXPECT_TRUE(plain.Usable());
    EXPECT_EQ(plain.TextDir, QStringLiteral("/project/"));

    // The slots are filled from the digits of the line number: 10001 splits into 1 and 0001, and
    // leading zeros of a group are not shown, hence B1 V1.
    EXPECT_EQ(VrnaParsed("FORMAT=B@ V@@@@\r\n").ShowLine(10001), "B1 V1");
    EXPECT_EQ(VrnaParsed("FORMAT=B@ V@@@@\r\n").ShowLine(20340), "B2 V340");
    // An extension may come with or without its dot, and is cut to three letters after it.
    EXPECT_EQ(VrnaParsed("TEXTEEXT=edt\r\n").TextExt, ".edt");
    EXPECT_EQ(VrnaParsed("SIGLAEXT=.txtx\r\n").SiglaExt, ".txt");
    EXPECT_FALSE(VrnaParsed("SIGLAEXT=.EDT\r\n").Usable());
    EXPECT_FALSE(VrnaParsed("FORMAT=Zeile\r\n").Usable());
    EXPECT_EQ(VrnaParsed("format=@@\r\n").Slots(), 5);                       // keys keep their case
    EXPECT_EQ(VrnaParsed("FORMAT=@@ \r\n").Format, "@@ ");                   // values are not trimmed
    EXPECT_EQ(VrnaParsed("FORMAT=@@\r\nFORMAT=@@@\n").Slots(), 3);           // the later line wins
    // The name has 15 letters; asking for 12 cuts it after VERGILIUSAEN.
    EXPECT_EQ(VrnaParsed("FILEKENNUNG=VERGILIUSAENEIS\r\n").FileStem(12), "VERGILIUSAEN");
    EXPECT_TRUE(VrnaParsed("GRIECHISCHTEXT ja\r\n").GreekText);

    // A relative DOS folder lies beside the configuration file.
    const TVrnaConfig relative = VrnaParsed("TEXTEDIR=texte\\aeneis\r\n");
    EXPECT_EQ(relative.TextDir, QStringLiteral("/project/texte/aeneis/"));
    EXPECT_EQ(relative.SiglaDir, relative.TextDir);
    // A folder that is not given is taken from another one: the sigla from the output folder here,
    // and below the text from the sigla folder even though an output folder is given.
    const TVrnaConfig output = VrnaParsed("OUTPUTDIR=/out\r\nTEXTEDIR=/txt\r\n");
    EXPECT_EQ(output.TextDir, QStringLiteral("/txt/"));
    EXPECT_EQ(output.SiglaDir, QStringLiteral("/out/"));
    const TVrnaConfig sigla = VrnaParsed("SIGLADIR=/sig\r\nOUTPUTDIR=/out\r\n");
    EXPECT_EQ(sigla.TextDir, QStringLiteral("/sig/"));
}

TEST(VrnaConfig, RangeReferencesFillTheFormatsSlotGroups)
{
    const TVrnaConfig plain = VrnaParsed("");
    // The number given replaces only the end of the current line number: 12 on 10005 gives 10012.
    // A blank reference leaves the line as it is.
    EXPECT_EQ(RangeEndLine(" 12", 10005, plain), 10012);
    EXPECT_EQ(RangeEndLine(" ", 10005, plain), 10005);
    const TVrnaConfig books = VrnaParsed("FORMAT=B@ V@@@@\r\n");
    // Two numbers fill both groups, 2 and 0003, which makes 20003. A single number fills the last
    // group and keeps the book, so 7 on 10005 gives 10007.
    EXPECT_EQ(RangeEndLine("2 3", 10005, books), 20003);
    EXPECT_EQ(RangeEndLine("7", 10005, books), 10007);
}

TEST(VrnaTextConversion, LineToMainText)
{
    // A line ending in a full stop or question mark ends the paragraph, even with a blank or a
    // stray brace after it; other lines get one blank to join the next. Unknown marks vanish with
    // everything nested in them. Backslash and caret are escaped because they are signs of the
    // markup.
    const struct {
        QString line;
        QByteArray main;
    } cases[] = {
        {u"«SSFN»arma«SSNO»"_qs, "{Fi+\\arma\\F} "},
        {u"«SSUN»arma virumque"_qs, "{Fb+|u+\\arma virumque "},
        {u"a {b} c"_qs, "a {Fi+\\b\\F} c "},
        {u"a { b } c"_qs, "a {Fi+\\b \\F}c "},
        {u"((Liber primus)) arma"_qs, "{C\\Liber primus\\C} arma "},
        {u"arma «XY»virum"_qs, "arma virum "},
        {u"arma «X«Y»Z» virum"_qs, "arma  virum "},
        {u"(a) b"_qs, "(a) b "},
        {u"a\\b"_qs, "a^/b "},
        {u"a^b"_qs, "a^\"b "},
        {u"Gallia est."_qs, "Gallia est.\r\n"},
        {u"Gallia est. } "_qs, "Gallia est. \r\n"},
        {u"quid est?"_qs, "quid est?\r\n"},
        {u"Gallia,"_qs, "Gallia, "},
        {u"méta"_qs, "méta "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VrnaMainTextOf(c.line), c.main) << c.line.toStdString();
}

TEST(VrnaLemmaLocation, PlacesLemmataOnTheirWords)
{
    TVrnaTestProject project;
    project.Lines = {{1, u"Arma virumque cano Troiae qui primus ab oris"_qs, QString()},
                     {2, u"Italiam fato profugus Laviniaque venit arma"_qs, QString()},
                     {3, u"litora multum ille et terris iactatus et alto"_qs, QString()}};
    const struct {
        int32_t line;
        QString apparatus;
        std::vector<std::array<int32_t, 3>> placed;  // W1, end line, W2
        // Entries that found no words; they are missing from the placed list. The placed ones come
        // back in the order of the text, not as written: cano, Arma, virumque returns as 1, 2, 3.
        int32_t unplaced;
    } cases[] = {
        {3, u"et] deest A."_qs, {}, 1},                           // twice, no occurrence number
        {3, u"et«SSHO»2«SSNO»] ac A."_qs, {{7, 3, 7}}, 0},
        {1, u"oris Italiam] oras A."_qs, {{8, 2, 1}}, 0},        // runs into the next line
        {1, u"arma] armis A."_qs, {{1, 1, 1}}, 0},               // capitalised in the text
        {1, u"cano] A. Arma] B. virumque] C."_qs, {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}}, 0},
        {1, u"virumque - 3 ille] deest A."_qs, {{2, 3, 3}}, 0},   // range to a named line
        {1, u"virumque - primus] deest A."_qs, {{2, 1, 6}}, 0},
        {2, u"fato - litora] deest A."_qs, {{2, 3, 1}}, 0},        // the end word begins the next line
        {3, u"iactatus et alto nihil] deest A."_qs, {}, 1},        // runs past the last line
        {1, u"Roma] deest A."_qs, {}, 1},
    };
    for (const auto& c : cases) {
        // Works on a copy so that the apparatus of one case does not stay in the project for the
        // next.
        TVrnaTestProject p = project;
        p.Lines[c.line - 1].Apparatus = c.apparatus;
        const TVrnaConfig config = VrnaParsed(p.Config);
        const TVrnaTextFile file(VrnaTextFileBytes(p), config.Marker, config.Slots());
        const TVrnaTextFile::TLine line = file.Lookup(c.line);
        int32_t unplaced = 0;
        const auto entries = LocateEntries(vrna::SplitEntries(line.Apparatus), line, file, config, unplaced);
        std::vector<std::array<int32_t, 3>> placed;
        for (const TVrnaEntry& e : entries)
            placed.push_back({e.W1, e.EndLine, e.W2});
        EXPECT_EQ(placed, c.placed) << c.apparatus.toStdString();
        EXPECT_EQ(unplaced, c.unplaced) << c.apparatus.toStdString();
    }
}

TEST(VrnaEntryWriting, HeadsSiglaAndRangeEnds)
{
    const QStringList sigla{u"A 1"_qs, u"B 2"_qs, u"C 3"_qs};
    const struct {
        QString text;
        QString apparatus;
        bool addSpaces;
        // Word numbers in the head count from 0 through the whole text, unlike W1: arma as fourth
        // word is 3. The sign after W tells the kind of head: ' for a plain lemma, " for LA before
        // its only word, # for LA before a later word, % for a range written with a dash. The stop
        // that closes an entry is not written. An empty result means the lemma was not placed, as
        // virum does not match virumque.
        QByteArray written;
    } cases[] = {
        {u"tres partes omnes arma virumque."_qs, u"arma] armaque B."_qs, false,
         "{W'3\\arma \\W} armaque {V2\\B\\V}\r\n"},
        {u"arma virumque cano"_qs, u"«LA»arma] armis A."_qs, false, "{W\"0\\arma \\W} armis {V1\\A\\V}\r\n"},
        {u"arma virumque cano"_qs, u"arma «LA»virum] deest A."_qs, false, ""},
        {u"arma virum cano"_qs, u"arma «LA»virum] deest A."_qs, false, "{W#0-1\\arma virum \\W} deest {V1\\A\\V}\r\n"},
        {u"arma virumque cano"_qs, u"arma - cano] deest A."_qs, false, "{W%0-2\\arma - cano \\W} deest {V1\\A\\V}\r\n"},
        {u"arma virumque cano"_qs, u"arma] armis,B;C."_qs, true, "{W'0\\arma \\W} armis, {V2\\B\\V}; {V3\\C\\V}\r\n"},
        {u"arma virumque cano"_qs, u"arma] «SSFN»add.«SSNO» B."_qs, false,
         "{W'0\\arma \\W} {Fi+\\add.\\F} {V2\\B\\V}\r\n"},
        {u"arma virumque cano"_qs, u"arma] a{b}\\c"_qs, false, "{W'0\\arma \\W} a^[b^]^/c\r\n"},
        {u"arma virumque cano"_qs, u"arma. cano] deest A."_qs, false,
         "{W'0\\arma \\W}\r\n{W'2\\cano \\W} deest {V1\\A\\V}\r\n"},
    };
    for (const auto& c : cases) {
        TVrnaTestProject project;
        project.Sigla = sigla;
        project.Lines = {{1, c.text, c.apparatus}, {2, u"Italiam fato"_qs, QString()}};
        EXPECT_EQ(VrnaApparatusOf(project, c.addSpaces), c.written) << c.apparatus.toStdString();
    }
}

TEST(VrnaEntryWriting, RangeEndsInTheNextLineCompleteTheirHead)
{
    TVrnaTestProject project;
    project.Sigla = {u"A 1"_qs};
    project.Lines = {{1, u"arma virumque cano"_qs, u"cano Italiam] deest A."_qs}, {2, u"Italiam fato"_qs, QString()}};
    EXPECT_EQ(VrnaApparatusOf(project), "{W'2-3\\cano Italiam \\W} deest {V1\\A\\V}\r\n");
}

// A range whose end lies on a line written before is never completed: its
// head keeps the first word only, and the lines after it are written as
// ever.
TEST(VrnaEntryWriting, RangeEndsOnEarlierLinesStayOpen)
{
    TVrnaTestProject project;
    project.Sigla = {u"A 1"_qs};
    project.Lines = {{1, u"arma virumque cano"_qs, QString()},
                     {2, u"Italiam fato profugus"_qs, u"fato - 1 cano] deest A."_qs},
                     {3, u"litora multum fato"_qs, u"fato] facto A."_qs}};
    const TVrnaConfig config = VrnaParsed(project.Config);
    const TVrnaTextFile file(VrnaTextFileBytes(project), config.Marker, config.Slots());
    TVrnaTextWriter writer(VrnaTestOptions(), VrnaTestSigla(project.Sigla));
    for (int32_t number = 1; number <= 3; ++number) {
        const TVrnaTextFile::TLine line = file.Lookup(number);
        int32_t unplaced = 0;
        writer.WriteLine(line.Number, line.Text,
                         LocateEntries(vrna::SplitEntries(line.Apparatus), line, file, config, unplaced));
    }
    EXPECT_EQ(writer.Apparatus(), "{W%4\\fato - 1 cano \\W} deest {V1\\A\\V}\r\n"
                                  "{W'8\\fato \\W} facto {V1\\A\\V}\r\n");
}

TEST(VrnaSigla, LinesNamesAndWitnesses)
{
    // B has no usable witness, so it is left out and uses up no number; C becomes 2. Of the
    // witnesses, 70000 and 4-5 are left out, as is the x in the name of C.
    const std::vector<TVrnaSiglum> sigla =
        VrnaTestSigla({u"A' 12 15v 70000"_qs, u"B xyz 0"_qs, u"C*x+ 3pc 4-5"_qs, QString(), u"   "_qs, u"D 7"_qs});
    ASSERT_EQ(sigla.size(), 3u);
    EXPECT_EQ(sigla[0].Name, "A'");
    EXPECT_EQ(sigla[0].Number, 1);
    ASSERT_EQ(sigla[0].Mss.size(), 2u);
    EXPECT_EQ(sigla[0].Mss[0].Ms, 12u);
    EXPECT_EQ(sigla[0].Mss[0].Attr, 1);
    EXPECT_EQ(sigla[0].Mss[1].Ms, 15u);
    EXPECT_EQ(sigla[0].Mss[1].Attr, 2);
    EXPECT_EQ(sigla[1].Name, "C*+");
    EXPECT_EQ(sigla[1].Number, 2);
    ASSERT_EQ(sigla[1].Mss.size(), 1u);
    EXPECT_EQ(sigla[1].Mss[0].Attr, 8 | 16);
    EXPECT_EQ(sigla[2].Name, "D");
    EXPECT_EQ(sigla[2].Number, 3);
    // The conversion passed in returns its bytes unchanged, so the names appear as read. Attribute
    // 1 is written i, 2 is v, and 8 with 16 is pc.
    EXPECT_EQ(VrnaSiglaPart(sigla, [](const QByteArray& b) { return b; }), "N|I1|TA'|M12i,15v|N|I2|TC*+|M3pc|N|I3|TD|M7i");

    // The DOS end-of-file character ends the reading, so B is not seen. The literal is split
    // because the B after \x1a would otherwise be read as another hex digit.
    EXPECT_TRUE(ReadVrnaSigla(QByteArray("A 1\r\n\x1a" "B 2\r\n"), false).size() == 1);
}

TEST(VrnaTextFile, RecordsAndLookup)
{
    TVrnaTestProject project;
    project.Lines = {{3, u" lead blank"_qs, u"a]\tb."_qs}, {5, u"five"_qs, QString()}};
    const QByteArray bytes = VrnaTextFileBytes(project) + "Z0000x bad\r\n\r\n";
    const TVrnaTextFile file(bytes, "Z", 5);
    EXPECT_EQ(file.RecordCount(), 3);
    const TVrnaTextFile::TLine first = file.Lookup(1);
    EXPECT_EQ(first.Number, 3);
    EXPECT_EQ(first.Next, 5);
    EXPECT_EQ(first.Text, " lead blank");  // one blank is the separator
    // The tab in the apparatus is dropped without a blank in its place.
    EXPECT_EQ(first.Apparatus, "a]b.");
    EXPECT_EQ(first.FollowingText, "five");
    const TVrnaTextFile::TLine last = file.Lookup(9);
    EXPECT_EQ(last.Number, 5);
    EXPECT_EQ(last.Next, 5);
    EXPECT_TRUE(last.FollowingText.isEmpty());
    EXPECT_TRUE(TVrnaTextFile("", "Z", 5).Empty());
    EXPECT_EQ(TVrnaTextFile("Z00001 one line", "Z", 5).RecordCount(), 1);
}

// A lookup takes the first record, in the file's order, numbered as asked
// or more, also where the numbers do not rise.
TEST(VrnaTextFile, LookupInTheFilesOrder)
{
    TVrnaTestProject project;
    project.Lines = {{2, u"two"_qs, QString()}, {6, u"six"_qs, QString()}, {4, u"four"_qs, QString()},
                     {9, u"nine"_qs, QString()}};
    const TVrnaTextFile file(VrnaTextFileBytes(project), "Z", 5);
    const struct {
        // Next is the record that follows in the file, not the next higher number: asking for 3
        // finds 6, followed by 4. Past the highest number the last record answers, with itself as
        // next.
        int32_t asked, number, next;
    } cases[] = {{1, 2, 6}, {2, 2, 6}, {3, 6, 4}, {5, 6, 4}, {6, 6, 4}, {7, 9, 9}, {9, 9, 9}, {12, 9, 9}};
    for (const auto& c : cases) {
        const TVrnaTextFile::TLine line = file.Lookup(c.asked);
        EXPECT_EQ(line.Number, c.number) << c.asked;
        EXPECT_EQ(line.Next, c.next) << c.asked;
    }
}

TEST(VrnaTextConversion, BytesFollowTheOemCodePageOutsideGreekText)
{
    TTestContext test;
    EXPECT_EQ(QString::fromUtf8(VrnaByteTable(true)[0x9B]), QStringLiteral("¢"));
    EXPECT_EQ(QString::fromUtf8(VrnaByteTable(false)[0x9B]), QString(QChar(0x9B)));  // a Greek font's code
    // The table has to be fetched again after the change; the same byte then gives another letter.
    SetOemCodePage("ibm-850");
    EXPECT_EQ(QString::fromUtf8(VrnaByteTable(true)[0x9B]), QStringLiteral("ø"));
}
