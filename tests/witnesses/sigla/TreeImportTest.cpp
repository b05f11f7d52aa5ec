/*
 * Feeds small Newick and NEXUS texts through ReadTreeSource and ImportTree and compares the sigla
 * left in a TDateiFormat with expected lines of text. The table tests go through ImportNewick,
 * which starts from an empty format each time, so that no case sees the sigla of another. The test
 * of the limit calls the import itself, because it needs a format that already holds sigla.
 * Reading from a file is checked only as far as the extracted tree text.
 */
#include "witnesses/sigla/TreeImport.h"

#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each new siglum as "text: witnesses | rules".
QStringList TreeSigla(const TDateiFormat& format, int32_t from = 0)
{
    QStringList sigla;
    // The start is an index from 0, while TTreeImportResult::First counts from 1: a first new
    // siglum 2 is read with from = 1.
    for (size_t i = size_t(from); i < format.Sigla.size(); ++i) {
        const TSiglum& sig = format.Sigla[i];
        sigla << sig.Txt + QStringLiteral(": ") + MsArrayToText(sig.Mss) + QStringLiteral(" | ") +
                     QString::fromLatin1(sig.Rules);
    }
    return sigla;
}

QStringList ImportNewick(const QString& text, int32_t* ignored = nullptr)
{
    // Declared before the format, so it is destroyed after it.
    TTestContext context;
    TDateiFormat format(nullptr, false);
    const TTreeImportResult result = ImportTree(format, ReadTreeSource(text));
    if (ignored != nullptr)
        *ignored = result.Ignored;
    // Holds for text without a tree too: First is then still 1, Created is 0 and the list is
    // empty.
    EXPECT_EQ(result.First, 1);
    EXPECT_EQ(result.Created, format.nSigla());
    return TreeSigla(format);
}

}  // namespace

TEST(TreeImport, NewickTrees)
{
    // In the rules a child group stands in parentheses with its own >=50%, a leaf stands bare, and
    // >50% closes the whole. "((1,2),(3,4),5);" thus gives S the rules
    // "(1,2>=50%),(3,4>=50%),5>50%". A group made of leaves alone has empty rules, so its line
    // ends after the bar.
    struct {
        const char* name;
        QString text;
        QStringList want;
    } cases[] = {
        {"groups and a leaf", "((1,2),(3,4),5);",
         {"S: 1, 2, 3, 4, 5 | (1,2>=50%),(3,4>=50%),5>50%", "a : 3, 4 | ", "b : 1, 2 | "}},
        {"leaves only", "(1,2,3);", {"S: 1, 2, 3 | "}},
        {"branch lengths go", "((1:0.1,2:0.2):0.5,3:0.25);", {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}},
        {"attributes stay", "(4a,(5c,6));", {"S: 4a, 5c, 6 | 4a,(5c,6>=50%)>50%", "a : 5c, 6 | "}},
        {"lines joined", "((1,2),\r\n(3,4));",
         {"S: 1, 2, 3, 4 | (1,2>=50%),(3,4>=50%)>50%", "a : 3, 4 | ", "b : 1, 2 | "}},
        {"leaves without one witness dropped", "((x,1),(2,3 4),5);",
         {"S: 1, 2, 5 | (1>=50%),(2>=50%),5>50%", "a : 2 | ", "b : 1 | "}},
        {"a group without witnesses makes nothing", "((a,b),1,2);", {"S: 1, 2 | (>=50%),1,2>50%"}},
        {"nothing that is a tree", "hello world", {}},
    };
    for (const auto& c : cases) {
        // ImportNewick has expectations of its own, whose failures would otherwise not tell which
        // case was running.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportNewick(c.text), c.want);
    }
}

// The sigla stand in the reverse order of their closing parentheses; each
// level counts on from its parent.
TEST(TreeImport, DeeperLevelsAreNumbered)
{
    // The parentheses close in the order (1,2), (3,4), the pair of both, (5,6), the group with 7,
    // the root. Read backwards this gives S, then "a " for 5, 6, 7 with "a 1" for 5, 6, then "b "
    // for 1 to 4 with "b 1" for 3, 4 and "b 2" for 1, 2.
    const QStringList sigla = ImportNewick("(((1,2),(3,4)),((5,6),7),8);");
    QStringList names;
    for (const QString& s : sigla)
        names << s.section(u':', 0, 0);
    // The names of the first level end in a space, which belongs to the siglum's text.
    EXPECT_EQ(names, QStringList({"S", "a ", "a 1", "b ", "b 1", "b 2"}));
    // Each group here has one child group, so every name below "a " adds a 1 to its parent's: "a
    // 1", then "a 11".
    const QStringList deeper = ImportNewick("((((1,2),3),4),5);");
    names.clear();
    for (const QString& s : deeper)
        names << s.section(u':', 0, 0);
    EXPECT_EQ(names, QStringList({"S", "a ", "a 1", "a 11"}));
}

// Comments are skipped and quoted labels taken whole, so neither feeds
// digits to the witness reader; text after the first tree is left out and
// counted.
TEST(TreeImport, CommentsQuotesAndTrailingTextAreNotWitnesses)
{
    // The last column counts characters after the first tree, less one semicolon: of ");" one is
    // counted, of ";(4,5);" six. A root label and its branch length are dropped without being
    // counted.
    struct {
        const char* name;
        QString text;
        QStringList want;
        int32_t ignored;
    } cases[] = {
        {"rooting comment", "[&R] ((1,2)[&prob=0.95],3);", {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}, 0},
        {"a quoted label is one label", "(('1,2',3),'4');", {"S: 3, 4 | (3>=50%),4>50%", "a : 3 | "}, 0},
        {"a doubled quote stands for one", "(('it''s',3),4);", {"S: 3, 4 | (3>=50%),4>50%", "a : 3 | "}, 0},
        {"a stray parenthesis", "((1,2),3));", {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}, 1},
        {"a second tree", "((1,2),3);(4,5);", {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}, 6},
        {"root label kept out", "((1,2),3)root:0.0;", {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so a count that was never written cannot pass for 0.
        int32_t ignored = -1;
        EXPECT_EQ(ImportNewick(c.text, &ignored), c.want);
        EXPECT_EQ(ignored, c.ignored);
    }
}

TEST(TreeImport, NexusFiles)
{
    // The table renames 1 to 12a, which keeps its letter, and 2 to "13.", which is read as 13. The
    // name "tx" holds no number, and witness 3 keeps its own label.
    const QString nexus = "#NEXUS\nBEGIN TAXA;\n DIMENSIONS NTAX=3;\nEND;\nBegin Trees;\n"
                          " Translate 1 12a, 2 13., 3 tx;\n"
                          " tree one = [&U] ((1,2),3);\n tree two = ((4,5),6);\nEnd;\n";
    struct {
        const char* name;
        QString text;
        QStringList want;
    } cases[] = {
        {"translated, first tree only", nexus, {"S: 12a, 13, 3 | (12a,13>=50%),3>50%", "a : 12a, 13 | "}},
        {"small letters: read as Newick, untranslated", QString(nexus).replace("#NEXUS", "#nexus"),
         {"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}},
        {"a tree outside TREES is skipped", "#NEXUS\nBEGIN DATA;\ntree x = ((1,2),3);\nEND;\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportNewick(c.text), c.want);
    }
}

TEST(TreeImport, NewSiglaFollowTheOldOnesAndStopAtTheLimit)
{
    TTestContext context;
    TDateiFormat format(nullptr, false);
    // One siglum is there beforehand, so the import has to append: First becomes 2 and the new
    // sigla begin at index 1.
    format.NeuesSiglum(1);
    format.Sigla[0].Txt = QStringLiteral("A");
    TTreeImportResult result = ImportTree(format, ReadTreeSource("((1,2),3);"));
    EXPECT_EQ(result.First, 2);
    EXPECT_EQ(TreeSigla(format, 1), QStringList({"S: 1, 2, 3 | (1,2>=50%),3>50%", "a : 1, 2 | "}));
    EXPECT_NE(format.Sigla[1].ID, format.Sigla[0].ID);
    // Leaves exactly one free place. The loop ends only because each call adds a siglum.
    while (format.nSigla() < TreeSiglaLimit - 1)
        format.NeuesSiglum(format.nSigla() + 1);
    // One more fits: the inner group; the outer one's rules still name it.
    result = ImportTree(format, ReadTreeSource("((1,2),3);"));
    // The tree has two groups but only one place is left, so one siglum is made and the total
    // stops exactly at the limit.
    EXPECT_EQ(result.Created, 1);
    EXPECT_EQ(format.nSigla(), TreeSiglaLimit);
    EXPECT_EQ(format.Sigla.back().Txt, "S");
}

TEST(TreeImport, ReadsFilesInTheirEncoding)
{
    TTestContext context;
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.nex");
    // The file begins with a UTF-8 byte order mark and has CRLF line ends; neither may keep #NEXUS
    // from being recognised. The tree's name and the closing semicolon are not part of the result.
    WriteAll(path, "\xEF\xBB\xBF#NEXUS\r\nBEGIN TREES;\r\nTREE t = ((1,2),3);\r\nEND;\r\n");
    const TTreeSource source = ReadTreeFile(path);
    EXPECT_EQ(source.Tree, "((1,2),3)");
}
