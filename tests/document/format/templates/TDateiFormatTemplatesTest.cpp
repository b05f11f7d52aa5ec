/*
 * Checks the paragraph, font and margin template stores of a TDateiFormat: adding, renaming,
 * deleting, look-up by name or ID, parents through BasedOn, spacing entries for pairs of
 * templates, old text forms and the transfer between two documents. A test builds a TTestContext
 * first, then one or more TFormatOwner objects, and works on the Format they hold. The stores are
 * kept sorted by name, so a check by index depends on the names chosen, while a check by ID does
 * not. IDs below zero stand for parts of the document, such as -1025 for the first notes part, and
 * can serve as a paragraph template's parent.
 */
#include "tests/document/format/FormatTestSupport.h"

#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Given as the parent when an existing template is redefined, this value leaves the stored parent
// alone, whereas 0 means no parent.
constexpr int32_t DateiFormatTemplatesTestUndefined = INT32_MIN + 1;

// Builds a paragraph format in which the first font's size is the one value set here, so a test
// can tell two definitions apart by that number.
TAbsatz DateiFormatTemplatesTestPara(int32_t size = 100)
{
    TAbsatz ab;
    // Has to run before the size is set, since it would wipe it.
    ab.Undefine();
    ab.A[0].Schrift.Size = size;
    return ab;
}

// Starts from the undefined instance, so the size is the one attribute this helper defines.
TSchrift Font(int32_t size)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = size;
    return s;
}

TMargin Margin(int32_t hierarchy)
{
    TMargin m;
    m.Hierarchy = hierarchy;
    return m;
}

// Returns the names in stored order, so comparing the list checks the sorting as well as the
// content.
QStringList DateiFormatTemplatesTestNames(const TDateiFormat& f)
{
    QStringList names;
    for (const TParaVorl& v : f.ParaVorl)
        names << v.Name;
    return names;
}

// Reads the parent through GetParaVorlage, which also answers for part IDs. The -99 for an unknown
// ID cannot be mistaken for 0, no parent, or for the part IDs used as parents here.
int32_t Parent(TDateiFormat& f, int32_t id)
{
    TParaVorl v;
    return f.GetParaVorlage(id, &v) ? v.BasedOn : -99;
}

}  // namespace

// Names under which the document's own parts are shown are refused, otherwise a template could not
// be told from a part by name. After "Notes " a number or nothing is refused, but "3a" is not a
// number and passes. The comparison respects case, so "text" is allowed while "Text" is not.
TEST(TDateiFormatTemplates, ParagraphTemplateNames)
{
    TTestContext context;
    struct {
        const char* name;
        QString templateName;
        bool accepted;
    } cases[] = {
        {"notes and number", "Notes 3", false},
        {"notes and blank", "Notes ", false},
        {"notes, blank and more", "Notes 3a", true},
        {"notes glued", "Notesx", true},
        {"apparatus and number", "Apparatus 12", false},
        {"text", "Text", false},
        {"text in lower case", "text", true},
        {"header and footer", "Header & Footer", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner for each case keeps a template accepted earlier from influencing the next
        // one.
        TFormatOwner owner;
        // A refused name gives a result that is not positive; an accepted one gives the template's
        // ID.
        EXPECT_EQ(owner.Format->NeueParaVorlage(c.templateName, 1, 0, DateiFormatTemplatesTestPara(), false) > 0, c.accepted);
    }
}

TEST(TDateiFormatTemplates, AddingKeepsOrderIdsAndLimits)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("b", 5, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("A", 6, 0, DateiFormatTemplatesTestPara(), false);
    // ID 5 already belongs to "b" and 6 to "A", so this template ends up with 7. A requested ID is
    // a wish, and callers must use the returned one.
    f.NeueParaVorlage("a", 5, 0, DateiFormatTemplatesTestPara(), false);
    EXPECT_EQ(DateiFormatTemplatesTestNames(f), QStringList({"A", "a", "b"}));
    EXPECT_EQ(f.ParaVorlageToID("a"), 7);

    // One document takes all three fills, which shows that the limits of 1024 paragraph, 2048 font
    // and 256 margin templates are counted separately. Requesting ID 0 leaves the choice of number
    // to the store, and an add beyond the limit returns 0.
    TFormatOwner full;
    for (int32_t i = 0; i < 1024; ++i)
        ASSERT_GT(full.Format->NeueParaVorlage(QStringLiteral("T%1").arg(i), 0, 0, DateiFormatTemplatesTestPara(), false), 0);
    EXPECT_EQ(full.Format->NeueParaVorlage("one more", 0, 0, DateiFormatTemplatesTestPara(), false), 0);
    for (int32_t i = 0; i < 2048; ++i)
        ASSERT_GT(full.Format->NeueFontVorlage(QStringLiteral("F%1").arg(i), 0, 0, Font(100), false), 0);
    EXPECT_EQ(full.Format->NeueFontVorlage("one more", 0, 0, Font(100), false), 0);
    for (int32_t i = 0; i < 256; ++i)
        ASSERT_GT(full.Format->NeueMargVorlage(QStringLiteral("M%1").arg(i), 0, 0, Margin(1), false), 0);
    EXPECT_EQ(full.Format->NeueMargVorlage("one more", 0, 0, Margin(1), false), 0);
}

// Covers which parent is stored when the wanted one is missing, is a part of the document, or
// would make the chain run in a circle.
TEST(TDateiFormatTemplates, ParentsOfNewAndRedefinedTemplates)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("parent", 3, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("child", 4, 3, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("grandchild", 8, 4, DateiFormatTemplatesTestPara(), false);
    // No template has ID 9, so this parent is dropped to 0. The next call passes true as its last
    // argument and keeps the 9 all the same.
    f.NeueParaVorlage("orphan", 10, 9, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("forced", 11, 9, DateiFormatTemplatesTestPara(), true);
    // -1026 is the second notes part. It is kept as parent although SetNNot was not called to
    // create that part.
    f.NeueParaVorlage("on a part", 12, -1026, DateiFormatTemplatesTestPara(), false);
    EXPECT_EQ(Parent(f, 10), 0);
    EXPECT_EQ(Parent(f, 11), 9);
    EXPECT_EQ(Parent(f, 12), -1026);

    // The name exists, so this redefines it: the ID stays 4, the parent stays 3 and the size goes
    // from 100 to 120.
    f.NeueParaVorlage("child", 0, DateiFormatTemplatesTestUndefined, DateiFormatTemplatesTestPara(120), false);
    EXPECT_EQ(Parent(f, 4), 3);
    EXPECT_EQ(f.GetParagraphTemplate(4).A[0].Schrift.Size, 120);
    // With 8 as its parent the chain would be 3 -> 8 -> 4 -> 3, so the parent is set to 0 instead.
    f.NeueParaVorlage("parent", 0, 8, DateiFormatTemplatesTestPara(), false);  // its own grandchild
    EXPECT_EQ(Parent(f, 3), 0);
}

// A long name is stored cut and found by its cut form; adding it again
// redefines instead of making a second template that shows the same name.
TEST(TDateiFormatTemplates, LongNameRedefinesByItsCutForm)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    const QString longName = QString(40, u'x');
    f.NeueParaVorlage(longName, 1, 0, DateiFormatTemplatesTestPara(100), false);
    // The 40 characters match the stored 31, so the wish for ID 2 is ignored and ID 1 comes back.
    // The size is replaced, going from 100 to 130.
    EXPECT_EQ(f.NeueParaVorlage(longName, 2, 0, DateiFormatTemplatesTestPara(130), false), 1);
    ASSERT_EQ(f.nParaVorl(), 1);
    EXPECT_EQ(f.ParaVorl[0].Name, QString(31, u'x'));
    EXPECT_EQ(f.ParaVorlageToID(longName), 1);
    EXPECT_EQ(f.GetParagraphTemplate(1).A[0].Schrift.Size, 130);
    f.NeueFontVorlage(longName, 1, 0, Font(100), false);
    EXPECT_EQ(f.NeueFontVorlage(longName, 2, 0, Font(90), false), 1);
    EXPECT_EQ(f.nFontVorl(), 1);
}

// Deleting a template must also clear what refers to its ID: the BasedOn of document parts, the
// BasedOn of other templates and the spacing entries. A reference left behind would attach itself
// to whichever template gets that ID next.
TEST(TDateiFormatTemplates, DeletingAStandardTemplate)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // Needed before NotFile(2) is used below.
    f.SetNNot(2);
    f.NeueParaVorlage("Standard", 7, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("Other", 8, 7, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("Third", 9, 0, DateiFormatTemplatesTestPara(), false);
    f.NotFile(2)->BasedOn = 7;
    // Refers to another template and must come through the deletion unchanged.
    f.NotFile(1)->BasedOn = 9;
    f.TxtFile->BasedOn = 7;
    // ID 7 stands first in this entry and second in the next, so both sides of a pair are tested.
    // The third entry, 8 with 9, has to survive.
    f.AddParaVorlAbst(7, 9, 10, 0);
    f.AddParaVorlAbst(9, 7, 20, 0);
    f.AddParaVorlAbst(8, 9, 30, 0);
    EXPECT_TRUE(f.DelParaVorlage(QStringLiteral("Standard")));
    EXPECT_EQ(f.NotFile(2)->BasedOn, 0);
    EXPECT_EQ(f.NotFile(1)->BasedOn, 9);
    EXPECT_EQ(f.TxtFile->BasedOn, 0);
    EXPECT_EQ(Parent(f, 8), 0);
    ASSERT_EQ(f.ParaVorlAbst.size(), 1u);
    EXPECT_EQ(f.ParaVorlAbst[0].Abst, 30);
    // The ID is gone by now, so a second deletion reports false.
    EXPECT_FALSE(f.DelParaVorlage(7));
    // DelParVrl takes a position counted from 1, not an ID. Two templates are left, so 0 and 3 lie
    // just outside the range at either end.
    EXPECT_FALSE(f.DelParVrl(0));
    EXPECT_FALSE(f.DelParVrl(3));
}

// ParaVorlIsBasedOn follows the parents upwards and must come to an end even when stored data
// contains a loop.
TEST(TDateiFormatTemplates, BasedOnChains)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("seven", 7, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("eight", 8, 7, DateiFormatTemplatesTestPara(), false);
    // Written straight into the field, because NeueParaVorlage breaks such loops. Index 1 is
    // "seven" because "eight" sorts before it; this must happen before "on notes" is added, which
    // sorts between the two.
    f.ParaVorl[1].BasedOn = 8;  // "seven" -> 8: a loop 7 -> 8 -> 7
    f.NeueParaVorlage("on notes", 20, -1025, DateiFormatTemplatesTestPara(), false);
    // Lets a chain pass through a document part: 20 -> -1025 -> 8.
    f.NotFile(1)->BasedOn = 8;
    // An ID counts as based on itself, even 0 on 0. Asking for 9 from inside the loop 7 -> 8 -> 7
    // must give false instead of running on without end.
    struct {
        const char* name;
        int32_t id, bid;
        bool want;
    } cases[] = {
        {"itself", 7, 7, true},
        {"loop, outside", 7, 9, false},
        {"loop, inside", 7, 8, true},
        {"through a part", 20, 8, true},
        {"none", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.ParaVorlIsBasedOn(c.id, c.bid), c.want);
    }
}

// The rename calls take a position counted from 1. A new name can move the template within the
// list, so a position held from before may point to another template afterwards, while the ID
// stays the same.
TEST(TDateiFormatTemplates, Renaming)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("b", 1, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("c", 2, 0, DateiFormatTemplatesTestPara(), false);
    f.AddParaVorlAbst(1, 2, 5, 0);
    f.AddParaVorlAbst(2, 1, 6, 0);
    // "c" belongs to the other template and is refused; a template's own name, as in the next
    // check, is not a clash.
    EXPECT_FALSE(f.RenameParaVorl(1, "c"));
    EXPECT_TRUE(f.RenameParaVorl(1, "b"));
    EXPECT_FALSE(f.RenameParaVorl(-1, "x"));
    EXPECT_FALSE(f.RenameParaVorl(3, "x"));
    // ID 2 changes from "c" to "a" and moves ahead of "b", which keeps ID 1.
    EXPECT_TRUE(f.RenameParaVorl(2, "a"));
    EXPECT_EQ(DateiFormatTemplatesTestNames(f), QStringList({"a", "b"}));
    // Spacing entries are ordered by the templates' names as well. Once ID 2 is called "a", the
    // entry 2/1 must move in front of 1/2.
    EXPECT_EQ(f.ParaVorlAbst[0].ID1, 2);
    f.NeueFontVorlage("y", 1, 0, Font(1), false);
    f.NeueFontVorlage("z", 2, 0, Font(1), false);
    // "z" becomes "x" and passes "y", so it is found at index 0.
    EXPECT_TRUE(f.RenameFontVorl(2, "x"));
    EXPECT_EQ(f.FontVorl[0].Name, "x");
}

TEST(TDateiFormatTemplates, Lookups)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // Makes "Notes 2" a known part, while part 3 stays unknown and gives an empty name below.
    f.SetNNot(2);
    // This label becomes part of the name shown for the first apparatus, "A1: Variants".
    f.AppFile(1)->Bezeichnung = QStringLiteral("Variants");
    f.NeueParaVorlage(QString(31, u'n'), 4, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueFontVorlage("Small", 3, 0, Font(80), false);
    // Failure codes differ between the stores. An empty name gives -1 in both, but an unknown name
    // gives -2 for paragraphs and -3 for fonts. A leading U+0001 gives 0 for paragraphs and -2 for
    // fonts, so callers cannot compare against one shared value.
    struct {
        const char* name;
        int32_t got, want;
    } ids[] = {
        {"empty", f.ParaVorlageToID(""), -1},
        {"part mark", f.ParaVorlageToID(QStringLiteral("\u0001x")), 0},
        {"first 31 characters", f.ParaVorlageToID(QString(35, u'n')), 4},
        {"none", f.ParaVorlageToID("m"), -2},
        {"font empty", f.FontVorlageToID(""), -1},
        {"font mark", f.FontVorlageToID(QStringLiteral("\u0001")), -2},
        {"font none", f.FontVorlageToID("Big"), -3},
        {"font", f.FontVorlageToID("Small"), 3},
        {"id to nr", f.ParaVorlageIDToNr(4), 1},
        {"negative id to nr", f.ParaVorlageIDToNr(-256), -1},
        {"nr to id", f.ParaVorlageNrToID(2), -1},
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    // Notes part n has the ID -1024 - n and apparatus n has -2048 - n, so -1026 is notes part 2
    // and -2049 apparatus 1. Unknown IDs of either sign give an empty name.
    struct {
        const char* name;
        int32_t id;
        QString want;
    } names[] = {
        {"template", 4, QString(31, u'n')},
        {"main text", -256, "Text"},
        {"header", -512, "Header & Footer"},
        {"notes part 2", -1026, "Notes 2"},
        {"apparatus part 1", -2049, "A1: Variants"},
        {"notes part 3", -1027, ""},
        {"unknown", 77, ""},
        {"other negative", -5, ""},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.ParaVorlageFromID(c.id), c.want);
    }
}

// Document parts can be read as if they were paragraph templates, and the combined list puts them
// ahead of the document's own templates.
TEST(TDateiFormatTemplates, PseudoTemplatesAndTheCombinedList)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // Set directly on the part before template 4 exists; GetParaVorlage(-1025) reads the parent
    // and the format from here.
    f.NotFile(1)->BasedOn = 4;
    f.NotFile(1)->Ab = DateiFormatTemplatesTestPara(95);
    f.NeueParaVorlage("Quote", 4, 0, DateiFormatTemplatesTestPara(100), false);
    TParaVorl v;
    ASSERT_TRUE(f.GetParaVorlage(-1025, &v));
    EXPECT_EQ(v.ID, -1025);
    EXPECT_EQ(v.BasedOn, 4);
    EXPECT_EQ(v.Name, "");
    EXPECT_EQ(v.A.A[0].Schrift.Size, 95);
    // A failed look-up also resets the target. Without that, v would still hold the size 95 from
    // the call before.
    EXPECT_FALSE(f.GetParaVorlage(-1026, &v));
    EXPECT_TRUE(v.A.IsUndefined(nullptr, true));
    EXPECT_FALSE(f.GetParaVorlage(0, nullptr));

    // Four entries for the parts plus "Quote" make five, so the document's own templates start at
    // index 4.
    ASSERT_EQ(f.AllParagraphTemplatesCount(), 5);
    EXPECT_EQ(f.GetAllParagraphTemplates(0).ID, -256);
    EXPECT_EQ(f.GetAllParagraphTemplates(2).ID, -2049);
    EXPECT_EQ(f.GetAllParagraphTemplates(3).ID, -1025);
    EXPECT_EQ(f.GetAllParagraphTemplates(3).BasedOn, 4);
    EXPECT_EQ(f.GetAllParagraphTemplates(4).Name, "Quote");
    // An index past the end gives an empty template with ID 0.
    EXPECT_EQ(f.GetAllParagraphTemplates(5).ID, 0);
    EXPECT_EQ(f.GetAllParagraphTemplates(5).Name, "");

    // The two lists run in parallel. "Quote" is already present, so it is not added twice and
    // keeps its object 0; just "Text" is appended, with -2.
    QStringList list = {"Quote"};
    QList<int32_t> objects = {0};
    f.ParaVorlagenToStrings(list, objects, 1, true);
    EXPECT_EQ(list, QStringList({"Quote", "Text"}));
    EXPECT_EQ(objects, QList<int32_t>({0, -2}));
    list.clear();
    // Both lists have to be emptied together, or names and objects would no longer line up. With
    // the other arguments the call then lists "Quote" with its ID 4.
    objects.clear();
    f.ParaVorlagenToStrings(list, objects, 0, false);
    EXPECT_EQ(objects, QList<int32_t>({4}));
}

// Templates for headings and contents lines are found by the digit in their names, so the sort
// order decides when several names contain it.
TEST(TDateiFormatTemplates, HeadingsAndTableOfContents)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("TOC 10", 3, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("TOC 1", 2, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("Heading 2", 5, 0, DateiFormatTemplatesTestPara(), false);
    EXPECT_EQ(f.HeaderNrToTocID(1), 2);  // "TOC 1" sorts first
    // The 2 is a position here: "Heading 2", "TOC 1", "TOC 10". It equals the ID of "TOC 1" by
    // chance.
    f.RenameParaVorl(2, "toc one");
    EXPECT_EQ(f.HeaderNrToTocID(1), 3);  // "TOC 10" holds a 1
    // "TOC 10" holds a 0 too, so it also answers for number 0; no contents name holds a 7.
    EXPECT_EQ(f.HeaderNrToTocID(0), 3);
    EXPECT_EQ(f.HeaderNrToTocID(7), -1);
    TParaVorl v;
    EXPECT_EQ(f.HeaderNrToParaVorlage(2, &v), 5);
    EXPECT_EQ(v.Name, "Heading 2");
    EXPECT_EQ(f.HeaderNrToParaVorlage(3, nullptr), -1);
}

// Font and margin templates follow the same pattern as paragraph templates, in stores and ID
// ranges of their own.
TEST(TDateiFormatTemplates, FontAndMarginStores)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("Para", 4, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueFontVorlage("Four", 4, 0, Font(100), false);
    f.NeueFontVorlage("Child", 5, 4, Font(90), false);
    f.NeueFontVorlage("Grandchild", 6, 5, Font(80), false);
    // A font template cannot be based on a document part, so -256 becomes 0, as does the unknown
    // 99 on the next line.
    f.NeueFontVorlage("Part", 7, -256, Font(80), false);
    f.NeueFontVorlage("Nobody", 8, 99, Font(80), false);
    TFontVorl v;
    ASSERT_TRUE(f.GetFontVorlage(7, &v));
    EXPECT_EQ(v.BasedOn, 0);
    ASSERT_TRUE(f.GetFontVorlage(8, &v));
    EXPECT_EQ(v.BasedOn, 0);
    EXPECT_TRUE(f.FontVorlIsBasedOn(6, 4));
    // Just the direct child, 5, loses its parent; 6 still points to 5. The paragraph template that
    // also has ID 4 is untouched.
    EXPECT_TRUE(f.DelFontVorlage(4));
    ASSERT_TRUE(f.GetFontVorlage(5, &v));
    EXPECT_EQ(v.BasedOn, 0);
    ASSERT_TRUE(f.GetFontVorlage(6, &v));
    EXPECT_EQ(v.BasedOn, 5);
    EXPECT_EQ(f.nParaVorl(), 1);
    EXPECT_EQ(f.ParaVorlageToID("Para"), 4);
    EXPECT_FALSE(f.GetFontVorlage(0, &v));
    EXPECT_EQ(f.FontVorlageFromID(-1), "");

    f.NeueMargVorlage("Gloss", 2, 0, Margin(1), false);
    f.NeueMargVorlage("Sub", 3, 2, Margin(2), false);
    EXPECT_TRUE(f.MargVorlIsBasedOn(3, 2));
    EXPECT_EQ(f.MargVorlageToID("Nothing"), -3);
    EXPECT_TRUE(f.DelMargVorlage(QStringLiteral("Gloss")));
    TMargVorl m;
    ASSERT_TRUE(f.GetMargVorlage(3, &m));
    EXPECT_EQ(m.BasedOn, 0);
}

// A change to a font template is handed down the chain 2 -> 3 -> 5, without overwriting what a
// derived template sets differently.
TEST(TDateiFormatTemplates, FontChangeReachesDerivedFontTemplates)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    TSchrift two = Font(100);
    two.SchriftSetFontName("Liberation Serif");
    f.NeueFontVorlage("Two", 2, 0, two, false);
    TSchrift three = two;
    three.Pos = 5;
    f.NeueFontVorlage("Three", 3, 2, three, false);
    TSchrift five = three;
    five.Size = 80;
    f.NeueFontVorlage("Five", 5, 3, five, false);
    f.NeueFontVorlage("Alone", 6, 0, two, false);
    TSchrift changed = two;
    changed.SchriftSetFontName("Liberation Sans");
    f.SetFontTemplate(2, changed);
    // Gets the old font as well as the new one. The two differ in the font name, so the name is
    // what moves on, while Pos 5 and Size 80 stay as the derived templates set them.
    f.ChangeFontVorl(changed, 2, two);
    const TSchrift got = f.GetFontTemplate(5);
    EXPECT_EQ(got.Size, 80);
    EXPECT_EQ(got.Pos, 5);
    EXPECT_EQ(got.SchriftFontName(), "Liberation Sans");
    EXPECT_EQ(f.GetFontTemplate(3).SchriftFontName(), "Liberation Sans");
    // "Alone" started with the same font but has no parent, so it keeps the old name.
    EXPECT_EQ(f.GetFontTemplate(6).SchriftFontName(), "Liberation Serif");
}

// A margin text refers to its template as P and an ID, which is valid in one document alone. The
// ID is looked up in the source, and the name found there gives the ID in the target.
TEST(TDateiFormatTemplates, MarginReferencesAreTranslatedByName)
{
    TTestContext context;
    TFormatOwner source;
    TDateiFormat& fi = *source.Format;
    fi.NeueMargVorlage("Gloss", 7, 0, Margin(1), false);
    fi.NeueMargVorlage("Other", 9, 0, Margin(3), false);
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueMargVorlage("Gloss", 2, 0, Margin(1), false);
    // P7 is "Gloss" in the source and 2 in the target, so it becomes P2. "Other" is absent from
    // the target, so it is added on the way and P9 becomes P1. Other letters and a P without
    // digits stay as they are.
    struct {
        const char* name;
        QByteArray text, want;
    } cases[] = {
        {"at the start", "P7|H1", "P2|H1"},
        {"after a bar", "H1|P7", "H1|P2"},
        {"added first", "H1|P9\\rest", "H1|P1\\rest"},
        {"no reference", "H1|S5", "H1|S5"},
        {"no number", "P|H1", "P|H1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call rewrites its argument in place, so it gets a copy of the constant case.
        QByteArray text = c.text;
        f.ChangeMargFormatIDs(fi, text);
        EXPECT_EQ(text, c.want);
    }
    EXPECT_EQ(f.MargVorlageToID("Other"), 1);
    // The source has no template 12, so there is no name to translate by and the call throws.
    QByteArray missing = "P12";
    EXPECT_THROW(f.ChangeMargFormatIDs(fi, missing), ESilentAbort);
}

// Template texts from earlier versions are converted on reading, depending on the version number.
TEST(TDateiFormatTemplates, TemplateTextsOfOlderVersions)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // At 80400 the dots in a font name become blanks, at 80500 they stay. Just the font entry is
    // touched, also behind a leading "!3" reference: the dot in "s1.5" is kept.
    struct {
        const char* name;
        uint32_t version;
        QByteArray text, want;
    } cases[] = {
        {"dotted 80400", 80400, "fTimes.New.Roman|s120", "fTimes New Roman|s120"},
        {"dotted 80500", 80500, "fTimes.New.Roman|s120", "fTimes.New.Roman|s120"},
        {"after a reference", 80400, "!3|fA.B|s1.5", "!3|fA B|s1.5"},
        {"reference without font", 80400, "!3|s1.5", "!3|s1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // FontDelDots takes no version argument, so the field must be set before the call.
        f.Version = c.version;
        EXPECT_EQ(f.FontDelDots(c.text), c.want);
    }

    f.Version = 80400;
    TAbsatz ab;
    int32_t basedOn = 0;
    // "!3" gives the parent, and the part after the capital F is read as font text, with the dots
    // replaced.
    f.ParaTemplateFromString(80400, "!3|FfTimes.New.Roman|s120", basedOn, ab);
    EXPECT_EQ(basedOn, 3);
    EXPECT_EQ(ab.A[0].Schrift.SchriftFontName(), "Times New Roman");

    f.Version = 100400;
    TSchrift s;
    f.FontTemplateFromString(100400, "!2|a1|s90", basedOn, s);
    EXPECT_EQ(basedOn, 2);
    EXPECT_EQ(s.Charset, 0);
    EXPECT_EQ(s.Size, 90);

    // Every attribute on (01 in each pair); older texts had fewer.
    const QByteArray allOn = "Fl" + QByteArray::number(0x155555);
    // The flags hold two bits for each attribute. For 30100 the lowest seven pairs, 0x1555, come
    // from the text and the eighth is set to 2. For 50401 eight pairs, 0x5555, are taken and the
    // ninth and tenth are set to 2. The pairs above those read 0.
    struct {
        const char* name;
        uint32_t version;
        uint32_t want;
    } flagCases[] = {
        {"30100: seven attributes", 30100, 0x1555u | (2u << 14)},
        {"50401: eight attributes", 50401, 0x5555u | (2u << 16) | (2u << 18)},
        {"50402: all", 50402, 0x155555u},
    };
    for (const auto& c : flagCases) {
        SCOPED_TRACE(c.name);
        TAbsatz flagged;
        f.ParaTemplateFromString(c.version, allOn, basedOn, flagged);
        EXPECT_EQ(flagged.A[0].Schrift.Flags, c.want);
    }
}

// Two documents can number the same templates differently, so parents and spacing pairs are
// matched by name and written with the target's own IDs.
TEST(TDateiFormatTemplates, ImportAndAdoption)
{
    TTestContext context;
    TFormatOwner importOwner;
    TDateiFormat& imp = *importOwner.Format;
    imp.NeueParaVorlage("Base", 10, 0, DateiFormatTemplatesTestPara(), false);
    imp.NeueParaVorlage("Child", 11, 10, DateiFormatTemplatesTestPara(), false);
    imp.NeueParaVorlage("OnNotes3", 12, -1027, DateiFormatTemplatesTestPara(), false);
    imp.NeueParaVorlage("OnText", 13, -256, DateiFormatTemplatesTestPara(), false);
    imp.NeueParaVorlage("Lonely", 14, 0, DateiFormatTemplatesTestPara(), false);
    imp.AddParaVorlAbst(10, 11, 50, 5);
    // The 0 is no template and needs no translation, so this entry arrives as 0/1. The next one
    // names "Lonely", which the target does not have, and is dropped.
    imp.AddParaVorlAbst(0, 10, 60, 6);
    imp.AddParaVorlAbst(14, 10, 70, 7);
    imp.NeueFontVorlage("FBase", 20, 0, Font(1), false);
    imp.NeueFontVorlage("FChild", 21, 20, Font(2), false);
    imp.NeueMargVorlage("MBase", 30, 0, Margin(1), false);
    imp.NeueMargVorlage("MChild", 31, 30, Margin(2), false);

    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("Base", 1, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("Child", 2, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("OnNotes3", 3, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("OnText", 4, 0, DateiFormatTemplatesTestPara(), false);
    // Must be gone after the import, which replaces the list and does not add to it.
    f.AddParaVorlAbst(1, 1, 1, 1);
    f.NeueFontVorlage("FBase", 1, 0, Font(1), false);
    f.NeueFontVorlage("FChild", 2, 0, Font(2), false);
    f.NeueMargVorlage("MBase", 1, 0, Margin(1), false);
    f.NeueMargVorlage("MChild", 2, 0, Margin(2), false);
    // "Missing" exists in neither document and must pass without effect.
    for (const char* name : {"Base", "Child", "OnNotes3", "OnText", "Missing"})
        f.ImportParaVorlBasedOn(imp, name);
    EXPECT_EQ(Parent(f, 2), 1);
    // The source bases it on notes part 3, which the target does not have, so there is no parent.
    // -256, the main text, is carried over as it is.
    EXPECT_EQ(Parent(f, 3), 0);
    EXPECT_EQ(Parent(f, 4), -256);
    f.ImportParaVorlAbst(imp);
    ASSERT_EQ(f.ParaVorlAbst.size(), 2u);
    int32_t abst = 0, maxAdd = 0;
    EXPECT_TRUE(f.GetParaVorlAbst(1, 2, abst, maxAdd));
    EXPECT_EQ(abst, 50);
    EXPECT_TRUE(f.GetParaVorlAbst(0, 1, abst, maxAdd));
    EXPECT_EQ(abst, 60);
    f.ImportFontVorlBasedOn(imp, "FChild");
    f.ImportMargVorlBasedOn(imp, "MChild");
    TFontVorl fv;
    f.GetFontVorlage(2, &fv);
    EXPECT_EQ(fv.BasedOn, 1);
    TMargVorl mv;
    f.GetMargVorlage(2, &mv);
    EXPECT_EQ(mv.BasedOn, 1);

    // Adoption copies a template into a document that lacks it, keeps the ID if that is free and
    // returns the ID in use, or -1 if the source has no such template.
    TFormatOwner adopter;
    TDateiFormat& a = *adopter.Format;
    a.NeueParaVorlage("Base", 10, 0, DateiFormatTemplatesTestPara(), false);
    EXPECT_EQ(a.AdoptParaVorlage(imp, 11), 11);
    EXPECT_EQ(Parent(a, 11), 10);
    EXPECT_EQ(a.AdoptParaVorlage(imp, 13), 13);
    EXPECT_EQ(Parent(a, 13), -256);
    EXPECT_EQ(a.AdoptParaVorlage(imp, 99), -1);
    // Occupies ID 21, so "FChild" has to move to 22. Its parent "FBase" is not in this document,
    // so BasedOn becomes 0.
    a.NeueFontVorlage("Other", 21, 0, Font(1), false);
    EXPECT_EQ(a.AdoptFontVorlage(imp, 21), 22);
    TFontVorl adopted;
    ASSERT_TRUE(a.GetFontVorlage(22, &adopted));
    EXPECT_EQ(adopted.Name, "FChild");
    EXPECT_EQ(adopted.BasedOn, 0);
}

// Spacing entries belong to an ordered pair of templates, so a/b and b/a are separate entries.
TEST(TDateiFormatTemplates, SpacingEntriesByName)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.NeueParaVorlage("b", 1, 0, DateiFormatTemplatesTestPara(), false);
    f.NeueParaVorlage("a", 2, 0, DateiFormatTemplatesTestPara(), false);
    f.AddParaVorlAbst(1, 2, 10, 1);
    // The zeros are placeholders: the names supply the IDs 2 and 1, and 20 and 2 are the values
    // stored.
    f.AddParaVorlAbst("a", "b", TParaVorlAbst{0, 0, 20, 2});
    // An unknown name adds nothing, and neither does the negative ID on the next line, so two
    // entries remain.
    f.AddParaVorlAbst("a", "nobody", TParaVorlAbst{0, 0, 30, 3});
    f.AddParaVorlAbst(-1, 2, 40, 4);
    ASSERT_EQ(f.ParaVorlAbst.size(), 2u);
    EXPECT_EQ(f.ParaVorlAbst[0].ID1, 2);  // "a" sorts first
    EXPECT_EQ(f.GetParaVorlAbstNr("b", "a"), 1);
    EXPECT_EQ(f.GetParaVorlAbstNr(2, 2), -1);
    // The pair already exists, so its value changes from 10 to 11 and no third entry appears.
    f.AddParaVorlAbst(1, 2, 11, 1);
    EXPECT_EQ(f.ParaVorlAbst[1].Abst, 11);
    f.DelParaVorlAbst(0);
    // An index past the end is ignored.
    f.DelParaVorlAbst(5);
    EXPECT_EQ(f.ParaVorlAbst.size(), 1u);
}
