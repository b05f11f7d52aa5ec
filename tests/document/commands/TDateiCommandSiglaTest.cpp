// The format and sigla commands of a document.
#include "document/TDatei.h"

#include "tests/document/CommandTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <gtest/gtest.h>

// M_Format returns whether the dialog was confirmed. A cancelled dialog must leave the document
// unmodified and its window without a repaint.
TEST(TDateiCommandSigla, FormatDialogOkClosesTheFormatStep)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    auto* text = static_cast<TFakeWindow*>(s.Text().Wnd);
    EXPECT_FALSE(s.Doc().M_Format(nullptr));
    EXPECT_FALSE(s.Doc().IsDirty);
    EXPECT_EQ(text->FRepaints, 0);
    s.Dialogs().FFormatOk = true;
    // What the dialog changes it records; the command closes the step.
    s.Text().Insert(0, 1, "x");
    EXPECT_TRUE(s.Doc().M_Format(nullptr));
    EXPECT_TRUE(s.Doc().IsDirty);
    // Index 0 is the latest undo step, and 1148 is the id this command closes it with. Where
    // nothing was recorded, the tests below expect -1.
    EXPECT_EQ(s.Doc().GetUndoID(0), 1148);
    EXPECT_GT(text->FRepaints, 0);
}

TEST(TDateiCommandSigla, SiglaDialogRefreshesTheToolbar)
{
    TCommandScene s;
    s.Doc().M_Sigla();
    EXPECT_EQ(s.Host().FToolbars, 0) << "Cancel";
    // A result of 0 is what counts as confirmed here; the value the fake dialog starts with acts
    // as Cancel.
    s.Dialogs().FSiglaResult = 0;
    s.Doc().M_Sigla();
    EXPECT_EQ(s.Host().FToolbars, 1);
    EXPECT_EQ(s.Dialogs().FCalls, (QStringList{"sigla", "sigla"}));
}

// With SiglaSecurity set, all three commands still return true, so success alone does not show
// that anything was done. The apparatus text, the flag and the undo step are therefore compared as
// well.
TEST(TDateiCommandSigla, SiglaSecurityChangesNothing)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    f.SiglaSecurity = 1;
    f.SiglaVorhanden = false;
    const QByteArray before = PartText(*f.AppFile(1));
    EXPECT_TRUE(s.Doc().M_SiglaAufloesen());
    EXPECT_TRUE(s.Doc().M_SiglaBilden());
    EXPECT_TRUE(s.Doc().M_SiglaEinzeln());
    EXPECT_FALSE(f.SiglaVorhanden);
    EXPECT_EQ(PartText(*f.AppFile(1)), before);
    EXPECT_EQ(s.Doc().GetUndoID(0), -1);
}

// Having nothing to refresh counts as success, and no undo step may come from it.
TEST(TDateiCommandSigla, RefreshWithoutSiglaIsDoneAtOnce)
{
    TCommandScene s;
    s.Doc().Format->SiglaVorhanden = false;
    EXPECT_TRUE(s.Doc().M_SiglaRefresh());
    EXPECT_EQ(s.Doc().GetUndoID(0), -1);
}

TEST(TDateiCommandSigla, PresentWitnessesWithoutListsAreThoseOfAllSigla)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    ASSERT_EQ(f.nSigla(), 2);
    f.Sigla[0].Mss = {{1, 0}, {2, 0}};
    // Witness 2 stands in both sigla with the same attribute and is listed once, so four entries
    // give three. Witness 3 comes from the second siglum and keeps its attribute 2.
    f.Sigla[1].Mss = {{2, 0}, {3, 2}};
    std::vector<TBlockMs> present;
    EXPECT_TRUE(s.Doc().GetPresentMss(3, present));
    ASSERT_EQ(present.size(), 3u);
    EXPECT_EQ(present[2].Ms, 3u);
    EXPECT_EQ(present[2].Attr, 2);
    for (TSiglum& siglum : f.Sigla)
        siglum.Mss.clear();
    // The vector still holds the three witnesses of the first call; a call that finds none has to
    // empty it as well as return false.
    EXPECT_FALSE(s.Doc().GetPresentMss(3, present));
    EXPECT_TRUE(present.empty());
}

TEST(TDateiCommandSigla, DeletedWitnessesLeaveEverySiglum)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    f.Sigla[0].Mss = {{1, 1}, {2, 1}, {2, 2}, {3, 1}};
    f.Sigla[1].Mss = {{2, 1}, {4, 1}};
    const std::vector<TSiglum> before = f.Sigla;
    s.Doc().M_DeleteMss();
    EXPECT_EQ(f.Sigla[0].Mss.size(), 4u) << "Cancel";
    // Deleting 2/0 also takes 2/1, which differs only in the lowest bit, but leaves 2/2. In the
    // same way 3/0 takes 3/1, so the first siglum keeps 1/1 and 2/2.
    s.Dialogs().FDeleteMss = {{2, 0}, {3, 0}};
    s.Doc().M_DeleteMss();
    // The same number with the same attribute, or one differing in its lowest bit.
    auto text = [](const TSiglum& sig) {
        QStringList items;
        for (const TMs& ms : sig.Mss)
            items << QStringLiteral("%1/%2").arg(ms.Ms).arg(ms.Attr);
        return items.join(u' ');
    };
    EXPECT_EQ(text(f.Sigla[0]), "1/1 2/2");
    EXPECT_EQ(text(f.Sigla[1]), "4/1");
    EXPECT_TRUE(s.Doc().IsDirty);
    s.Doc().SetUndo(1105, false);
    s.Doc().Undo(false);
    // Comparing the joined text checks numbers, attributes and order together, which a comparison
    // of sizes would miss.
    EXPECT_EQ(text(f.Sigla[0]), text(before[0])) << "undo brings the sigla back";
    EXPECT_EQ(text(f.Sigla[1]), text(before[1]));
}
