/*
 * Tests the dialog that sets distances between pairs of paragraph templates and the tree that
 * draws templates below their parents. The first is driven through its fields and buttons and
 * checked against its list and the format's ParaVorlAbst. The tree is built once from a prepared
 * format, and its boxes, connectors and descriptions are then inspected without drawing anything.
 */
#include "dialogs/formattemplates/TParaVorlAbstDlg.h"
#include "dialogs/formattemplates/TParaVorlTree.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

int32_t TemplateDialogsTestAddPara(TDateiFormat& f, const QString& name, int32_t parent, const TAbsatz& abs)
{
    return f.ParaVorlageNrToID(f.NeueParaVorlage(name, 1, parent, abs, true));
}

const TParaVorlTree::TBox* BoxNamed(const TParaVorlTree& tree, const QString& name)
{
    // Returns the first box of that name, or null if there is none; the test checks for null
    // before it uses a box.
    for (const TParaVorlTree::TBox& box : tree.Boxes())
        if (box.Name == name)
            return &box;
    return nullptr;
}

}  // namespace

TEST(TParaVorlAbstDlg, EntriesListedSortedAndRangeChecked)
{
    TFormatDlgScene s;
    TDateiFormat& f = *s.Doc().Format;
    TAbsatz none;
    none.Undefine();
    TemplateDialogsTestAddPara(f, "Verse", 0, none);
    TemplateDialogsTestAddPara(f, "Heading", 0, none);
    TParaVorlAbstDlg dlg(nullptr, f);
    ASSERT_EQ(dlg.CBFrm1->itemText(0), "- Standard -");
    // Fills in both templates and both values and clicks Add, as a user would do. Values are typed
    // in points.
    const auto apply = [&](const QString& previous, const QString& next, const char* abst, const char* maxAdd) {
        dlg.CBFrm1->setCurrentIndex(dlg.CBFrm1->findText(previous));
        dlg.CBFrm2->setCurrentIndex(dlg.CBFrm2->findText(next));
        dlg.EAbst->setText(Local(abst));
        dlg.EmaxAdd->setText(Local(maxAdd));
        dlg.BAdd->click();
    };
    apply("Verse", "Heading", "6", "3");
    apply("Heading", "- Standard -", "6", "0");
    // Listed by name, although the Verse entry was added first. With 6 and an addition of 3 the
    // range 6.0 to 9.0 is shown; an addition of 0 gives a single value.
    EXPECT_EQ(Captions(*dlg.LBAbst), QStringList({"Heading - - Standard -: " + Local("6.0") + "pt",
                                                  "Verse - Heading: " + Local("6.0") + " - " + Local("9.0") + "pt"}));
    // Just below 0 and just above 300, each tried in both fields: four refusals, four beeps and no
    // new entry.
    for (const char* wrong : {"-0.1", "300.1"}) {
        SCOPED_TRACE(wrong);
        apply("Verse", "Verse", wrong, "0");
        apply("Verse", "Verse", "1", wrong);
    }
    EXPECT_EQ(s.UI().FBeeps, 4);
    EXPECT_EQ(f.ParaVorlAbst.size(), 2u);

    apply("Verse", "Heading", "300", "not a number");
    // 300 itself is still allowed and is stored in tenths of a point, as 3000. Text that is no
    // number counts as 0. The pair existed already, so its entry is replaced, as the list after
    // the deletion shows.
    EXPECT_EQ(f.ParaVorlAbst.back().Abst, 3000);
    EXPECT_EQ(f.ParaVorlAbst.back().maxAdd, 0);
    dlg.LBAbst->setCurrentRow(0);
    // Selecting the row from code is followed by the handler itself, which loads the entry back
    // into the fields.
    dlg.LBAbsClick();
    EXPECT_EQ(dlg.CBFrm1->currentText(), "Heading");
    EXPECT_EQ(dlg.EAbst->text(), Local("6.0"));
    dlg.BDelete->click();
    EXPECT_EQ(Captions(*dlg.LBAbst), QStringList({"Verse - Heading: " + Local("300.0") + "pt"}));
}

TEST(TParaVorlTree, ChildrenBelowTheirParentWithOnlyTheirDifferences)
{
    EnsureApplication();
    TFormatDlgScene s;
    TDateiFormat& f = *s.Doc().Format;
    TAbsatz a = f.TxtFile->Ab;
    a.A[0].Left = 500;
    TAbsatz b = a;
    b.A[0].Schrift.SetFontStyle(TSchrift::fsItalic, true);
    const int32_t idA = TemplateDialogsTestAddPara(f, "A", 0, a);
    const int32_t idB = TemplateDialogsTestAddPara(f, "B", idA, b);
    // -256 is the part "Text" as parent, so this box belongs below a part and not below another
    // template.
    TemplateDialogsTestAddPara(f, "C", -256, f.TxtFile->Ab);
    const TParaVorlTree tree(f, {idB}, QApplication::font(), QApplication::font());
    const TParaVorlTree::TBox* boxA = BoxNamed(tree, "A");
    const TParaVorlTree::TBox* boxB = BoxNamed(tree, "B");
    const TParaVorlTree::TBox* boxC = BoxNamed(tree, "C");
    const TParaVorlTree::TBox* text = BoxNamed(tree, "Text");
    ASSERT_TRUE(boxA && boxB && boxC && text);
    EXPECT_EQ(boxB->Rect.left(), boxA->Rect.left());
    // QRect's bottom() is the last row inside the box, so + 1 gives the edge, and 15 is the gap to
    // the child.
    EXPECT_EQ(boxB->Rect.top(), boxA->Rect.bottom() + 1 + 15);
    EXPECT_EQ(boxC->Rect.top(), text->Rect.bottom() + 1 + 15) << "a template based on a part is drawn below it";
    const int32_t x = boxB->Rect.left() + 15;
    // Part of the line to the child: it runs 15 to the right of the child's left edge, from 7 to 3
    // above its top.
    EXPECT_NE(std::find(tree.Connectors().begin(), tree.Connectors().end(),
                        QLine(x, boxB->Rect.top() - 7, x, boxB->Rect.top() - 3)),
              tree.Connectors().end());
    // Just the ID of B was handed to the tree, so A, a template outside that set, is grey.
    EXPECT_TRUE(boxA->Grey);
    EXPECT_FALSE(boxB->Grey);
    EXPECT_FALSE(text->Grey) << "parts are not templates";
    TAbsatz own;
    own.Undefine();
    own.A[0].Schrift.SetFontStyle(TSchrift::fsItalic, true);
    // B repeats A's Left of 500 and adds italics, so italics alone are described.
    EXPECT_EQ(boxB->Description, DescribeFormat(QString(), QString(), &own, &own.A[0].Schrift, false, true));
    EXPECT_EQ(tree.IndexAt(boxB->Rect.center()), boxB->Index);
}
