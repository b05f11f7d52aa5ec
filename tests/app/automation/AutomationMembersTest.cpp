/*
 * Checks the table of automation interfaces against a second, hand-kept list and against rules of
 * its own. The first test turns each table entry into one line of text and compares it with the
 * list, so names, ids and order are all pinned. The others walk the table itself: types must be
 * ones the bus carries, bases and co-classes must lead to known interfaces, and optional
 * parameters must come last. The tests share only constant data and need no running server.
 */
#include "app/automation/AutomationMembers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A reviewed copy of the type library's member lists: each interface's own
// members in the library's order with their dispatch ids, and the number
// of functions it has (a read-write property counts two). Kept apart from
// the table the server uses, so a slip in either shows.
struct TReviewed {
    const char* interface;
    // Counted apart from the member list: IMarginParagraph names three members but has six
    // functions, so each of them counts two.
    int functions;
    // Compared character for character with TableMembers, so one space goes before the id and a
    // comma with one space between members. The ids need not rise: in IDocument, 11 stands between
    // 1 and 3.
    const char* members;
};

// An interface without members of its own still needs its line, with 0 and an empty string, as
// ITextWindow has.
const TReviewed Reviewed[] = {
    {"IApplication", 22,
     "OpenFile 1, Quit 2, CloseFiles 3, ActiveDocument 7, Visible 4, ImportFile 6, RecordMacroStart 8, "
     "SaveMacro 9, LoadMacro 10, PlayMacro 11, PlayMacroFromFile 12, SynchronizeAlways 13, RecordMacroStop 14, "
     "NewFile 201, Overwrite 202, Expand 203, SyncDocumentsAlways 204"},
    {"IDocument", 17,
     "Close 1, UpdateAllReferences 11, Save 3, MainText 4, HeaderAndFooter 5, Notes 6, Apparatus 7, Dirty 8, "
     "Description 9, FileName 10, OpenAssociatedDocuments 2, SaveAs 12, Print 13, BringToFront 14, "
     "SiglaSolveAll 15, SiglaBuildAll 16"},
    {"IWindow", 10,
     "Close 1, InsertText 2, Selection 3, Undo 4, GotoBookmark 8, DisplayMode 9, ShowNonprintingCharacters 10, "
     "Redo 201"},
    {"ITextWindow", 0, ""},
    {"IRange", 46,
     "Text 1, Move 2, Font 3, Find 4, Paragraph 5, FormatText 6, CreateRange 7, Cut 8, Copy 9, Paste 10, "
     "ChangeToNormalText 11, DeleteReference 12, CleanReference 13, SiglaSolveBlock 16, SiglaBuildBlock 17, "
     "NewReference 18, NewCrossReference 19, PageReference 21, InsertSection 22, ExpandAutotext 23, "
     "MakeChapterIdentifier 24, InsertInnerMargin 25, InsertOuterMargin 26, InsertCommand 27, InsertHTMLTag 28, "
     "DefaultFontFormat 33, DefaultTemplateFormat 34, GotoNextDirtyReference 35, CrossReferenceTarget 36, "
     "SetBookmark 37, SynchronizeDocument 38, GotoNormalText 39, Pos1 14, Pos2 15, InsertTEITag 20, Collapse 29, "
     "CrossReference 201, IndexNumber 202, SiglaBuildSingle 203, ExpandToParagraph 204, RegExTransform 205, "
     "PasteAs 206, Transliterate 207, ChangeCasing 208"},
    {"IFont", 29,
     "Name 1, Bold 2, Italic 3, Hidden 4, Strikeout 5, Underline 6, Capitals 7, SmallCaps 8, Size 9, Position 10, "
     "Width 11, Language 12, Clear 13, RTL 201, Color 202"},
    {"IReplace", 8, "Font 1, Text 4, Paragraph 5, ParagraphTemplate 201, FontTemplate 202"},
    {"IFind", 14,
     "Execute 2, Replacement 3, RegEx 301, CaseSensitive 302, WholeWords 303, Decompose 304, NoDiacritics 305, "
     "SearchIn 306"},
    {"IParagraphPart", 23,
     "Font 3, FromMargin 2, Width 4, Left 5, Right 6, LineHeight 8, ExactLineHeight 9, Indent 10, SpaceBefore 11, "
     "SpaceAfter 12, Alignment 14, GreekPoetry 20"},
    {"IParagraph", 20,
     "InnerMargin 100, OuterMargin 101, VerticalJustificationInterlin 13, PageBreak 15, ColumnBreak 16, "
     "WidowControl 17, KeepWithNext 18, KeepOnOnePage 19, Template 1, OrphanControl 7, "
     "VerticalJustificationAbove 21"},
    {"IMarginParagraph", 6, "PrintLineNumbers 1, LineNumbersStep 7, LineNumbersMinimalWidth 13"},
    {"IFormatText", 2, "Text 1, Handle 2"},
};

// Writes the members in table order, for IFormatText "Text 1, Handle 2". With no members the join
// gives an empty string, which matches the empty list above.
QString TableMembers(const TAutoInterface& i)
{
    QStringList members;
    for (const TAutoMember& m : i.Members)
        members << QStringLiteral("%1 %2").arg(QLatin1String(m.Name)).arg(m.DispId);
    return members.join(QStringLiteral(", "));
}

}  // namespace

TEST(AutomationMembers, TableMatchesTheReviewedMemberLists)
{
    // The loop below visits only the reviewed names, so an interface added to the table alone
    // would show up only in this count.
    ASSERT_EQ(AutoInterfaces().size(), std::size(Reviewed));
    for (const TReviewed& r : Reviewed) {
        SCOPED_TRACE(r.interface);
        const TAutoInterface* i = FindAutoInterface(QString::fromLatin1(r.interface));
        // Ends the test here on an unknown name, since the next lines dereference the pointer.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(TableMembers(*i).toStdString(), std::string(r.members));
        EXPECT_EQ(AutoFunctionCount(*i), r.functions);
    }
}

// Properties carry a value type; methods of a property with a parameter
// return the object they read; every type is one the server maps.
TEST(AutomationMembers, EveryMemberHasATypeTheBusCarries)
{
    // D-Bus signatures: boolean, 32-bit integer, string, object path, and a dictionary from string
    // to variant.
    const QStringList busTypes = {"b", "i", "s", "o", "a{sv}"};
    for (const TAutoInterface& i : AutoInterfaces())
        for (const TAutoMember& m : i.Members) {
            SCOPED_TRACE(std::string(i.Name) + "." + m.Name);
            // Only a plain method may have an empty Out, meaning it returns nothing; any other
            // kind must name a type from the list.
            if (m.Kind != TAutoKind::Method || *m.Out != 0) {
                EXPECT_TRUE(busTypes.contains(QLatin1String(m.Out)));
            }
            for (const TAutoParam& p : AutoParams(m.In)) {
                EXPECT_TRUE(busTypes.contains(p.Type)) << p.Type.toStdString();
                EXPECT_FALSE(p.Name.isEmpty());
            }
            // Reads as "if it is a GetWithParam, it has at least one parameter"; other kinds pass
            // whatever their In holds.
            EXPECT_TRUE(m.Kind != TAutoKind::GetWithParam || !AutoParams(m.In).isEmpty());
        }
}

TEST(AutomationMembers, BasesAndCoClassesNameInterfacesOfTheTable)
{
    for (const TAutoInterface& i : AutoInterfaces()) {
        // A null Base marks an interface that names no base in the table; there is nothing to look
        // up for it.
        if (i.Base != nullptr) {
            EXPECT_NE(FindAutoInterface(QLatin1String(i.Base)), nullptr) << i.Name;
        }
    }
    for (const TAutoCoClass& c : AutoCoClasses()) {
        EXPECT_NE(FindAutoInterface(QLatin1String(c.Interface)), nullptr) << c.Name;
    }
    EXPECT_EQ(AutoCoClasses().size(), 12u);
    // Compares pointers, so the name with the QRX. prefix and the bare one must lead to the same
    // table entry.
    EXPECT_EQ(FindAutoInterface(QStringLiteral("QRX.IFind")), FindAutoInterface(QStringLiteral("IFind")));
}

TEST(AutomationMembers, OptionalParametersOnlyAtTheEnd)
{
    const QList<TAutoParam> move = AutoParams(FindAutoMember(*FindAutoInterface(QStringLiteral("IRange")),
                                                             QStringLiteral("Move"))->In);
    ASSERT_EQ(move.size(), 2);
    EXPECT_FALSE(move[0].Optional);
    EXPECT_TRUE(move[1].Optional);
    EXPECT_EQ(move[1].Type, QStringLiteral("b"));
    for (const TAutoInterface& i : AutoInterfaces())
        for (const TAutoMember& m : i.Members) {
            // Starts afresh for each member. Once an optional parameter has been seen, a required
            // one after it fails: required then optional passes, as in Move, while optional then
            // required does not.
            bool optionalSeen = false;
            for (const TAutoParam& p : AutoParams(m.In)) {
                EXPECT_FALSE(optionalSeen && !p.Optional) << m.Name;
                optionalSeen = optionalSeen || p.Optional;
            }
        }
}
