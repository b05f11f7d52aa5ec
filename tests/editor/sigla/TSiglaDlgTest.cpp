/*
 * Tests a window that lists a format's sigla and hands on the chosen ones. Made without a
 * selection vector, it sends each chosen siglum to the text with a space between; made with one,
 * it writes a 0 or 1 for each siglum into it. Its bounds and font height go to the settings when
 * it is destroyed and come back in the next window. It does not notice changes to the document by
 * itself, but has to be told of them by calls.
 */
#include "editor/sigla/TSiglaDlg.h"

#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandOps.h"
#include "witnesses/sigla/SiglaWindowBounds.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QString SiglaSection = QStringLiteral("SiglaWindow");

// Sigla A, B, C, D; C stands for no witness.
void FourSigla(TDateiFormat& format)
{
    // Emptied first, so that the numbers 1 to 4 lie at the indices 0 to 3. Insert sends these
    // numbers, not the rows.
    format.Sigla.clear();
    for (int32_t i = 0; i < 4; ++i) {
        format.NeuesSiglum(i + 1);
        format.Sigla[size_t(i)].Txt = QString(QChar(u'A' + i));
        if (i != 2)
            format.Sigla[size_t(i)].Mss = {{uint32_t(i + 1), 1}};
    }
}

// Records where Insert goes instead of sending it.
class TRecordingSiglaDlg : public TSiglaDlg {
public:
    using TSiglaDlg::TSiglaDlg;
    QStringList FCalls;
    QWidget FTarget;

protected:
    // Gives Insert a widget to aim at; neither of the recording methods touches it. The cast is
    // needed because members are const inside a const method.
    QWidget* CommandTarget() const override { return const_cast<QWidget*>(&FTarget); }
    void InsertSpaceBetween(QWidget&) override { FCalls << QStringLiteral("space"); }
    // Sigla and spaces go into the same list, so one comparison checks both their number and their
    // order.
    void SendInsertSiglum(QWidget&, int32_t nr) override { FCalls << QStringLiteral("41015 %1").arg(nr); }
};

// Adds one row after the other, so the window can react to each; it takes the selection back from
// a siglum without witnesses.
void SelectRows(QListWidget& list, std::initializer_list<int> rows)
{
    for (const int row : rows)
        list.item(row)->setSelected(true);
}

}  // namespace

TEST(TSiglaDlg, BoundsAndFontHeightPersist)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    // Only a position is stored, so the size has to come from the design.
    Settings().WriteString(SiglaSection, QString(), QStringLiteral("100,50"));
    // Made with new because the destructor does the saving, and the test must choose the moment
    // for it.
    auto* window = new TSiglaDlg(nullptr, D->Format.get(), nullptr);
    EXPECT_EQ(window->geometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(window->geometry().size(), QSize(300, 200));  // as designed
    EXPECT_EQ(TSiglaDlg::Current(), window);
    // More clicks than there are steps: the height has to stop at the limit instead of growing on.
    for (int i = 0; i < 40; ++i)
        window->BZoomIn->click();
    EXPECT_EQ(window->FontHeight(), SiglaFontMax);
    for (int i = 0; i < 3; ++i)
        window->BZoomOut->click();
    window->setGeometry(120, 70, 260, 180);
    delete window;
    EXPECT_EQ(TSiglaDlg::Current(), nullptr);
    // Left, top, width and height are those of setGeometry; the last number is the font height,
    // three steps below the maximum.
    EXPECT_EQ(Settings().ReadString(SiglaSection, QString(), QString()), "120,70,260,180,33");
    TSiglaDlg second(nullptr, D->Format.get(), nullptr);
    EXPECT_EQ(second.geometry(), QRect(120, 70, 260, 180));
    EXPECT_EQ(second.FontHeight(), 33);
    EXPECT_EQ(second.LBSigla->font().pointSize(), 33);
    for (int i = 0; i < 40; ++i)
        second.BZoomOut->click();
    EXPECT_EQ(second.FontHeight(), SiglaFontMin);
}

TEST(TSiglaDlg, SiglaWithoutWitnessesCannotStaySelected)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    FourSigla(*D->Format);
    TSiglaDlg window(nullptr, D->Format.get(), nullptr);
    ASSERT_EQ(window.LBSigla->count(), 4);
    // Row 1 is chosen along with row 2 to show that only the siglum without witnesses is dropped,
    // not the whole selection.
    SelectRows(*window.LBSigla, {1, 2});
    EXPECT_TRUE(window.LBSigla->item(1)->isSelected());
    EXPECT_FALSE(window.LBSigla->item(2)->isSelected());
}

TEST(TSiglaDlg, InsertSendsEachSiglumWithSpacesBetween)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    FourSigla(*D->Format);
    Preferences().SiglaWindowStaysOnTop = true;
    TRecordingSiglaDlg window(nullptr, D->Format.get(), nullptr);
    SelectRows(*window.LBSigla, {0, 1, 3});
    window.BOK->click();
    // Three sigla need two spaces, with none before the first or after the last. The siglum in row
    // 3 has the number 4.
    EXPECT_EQ(window.FCalls, QStringList({"41015 1", "space", "41015 2", "space", "41015 4"}));
}

// Through the real window: the sigla go in at the caret with the main
// text's space between sigla.
TEST(TSiglaDlg, InsertPutsTheSiglaAtTheCaret)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    FourSigla(*D->Format);
    D->Format->TxtFile->SpaceZwischenSigla = 1;
    // The handler is shared by the process, and the commands sent by the window end up in it, so
    // it has to be there before the click.
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    TDChild& text = TDChildFixture::Window(*D);
    f.Host().SetCommandTarget(&text);
    Preferences().SiglaWindowStaysOnTop = true;
    TSiglaDlg window(nullptr, D->Format.get(), nullptr);
    SelectRows(*window.LBSigla, {0, 1, 3});
    window.BOK->click();
    const QByteArray all = D->Format->TxtFile->GetAnsiString(1, D->Format->TxtFile->PosLast());
    const qsizetype a = all.indexOf("\\A\\");
    const qsizetype b = all.indexOf("\\B\\");
    const qsizetype d = all.indexOf("\\D\\");
    // The positions must be valid and in order before they are used to cut the text below.
    ASSERT_TRUE(a >= 0 && b > a && d > b) << all.toStdString();
    // From A to D there are two gaps, A to B and B to D, so the end of one siglum, a space and the
    // start of the next occur twice.
    EXPECT_EQ(all.mid(a, d - a).count("V} {V"), 2) << all.toStdString();
    EXPECT_FALSE(all.left(a).endsWith(" {V")) << all.toStdString();
    // Taken out again so that later tests do not run with this handler.
    TDChildCommandOps::Install(nullptr);
}

TEST(TSiglaDlg, ModalRunReturnsTheChoice)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    FourSigla(*D->Format);
    Preferences().SiglaWindowStaysOnTop = false;
    // Filled with ones so that the clearing can be seen. The window writes into this vector later,
    // so the vector must outlive it.
    std::vector<uint8_t> sel(4, 1);
    TSiglaDlg window(nullptr, D->Format.get(), &sel);
    EXPECT_EQ(sel, (std::vector<uint8_t>{0, 0, 0, 0}));  // cleared on loading
    SelectRows(*window.LBSigla, {1, 3});
    // The window is a local variable, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.BOKClick();
    EXPECT_EQ(sel, (std::vector<uint8_t>{0, 1, 0, 1}));
}

TEST(TSiglaDlg, FollowsTheDocumentAndEmptiesWhenItCloses)
{
    TDChildFixture f;
    TDatei* D = f.MakeDocument("Gallia\r\n");
    FourSigla(*D->Format);
    TSiglaDlg window(nullptr, D->Format.get(), nullptr);
    EXPECT_EQ(window.LBSigla->count(), 4);
    // The window still shows four rows after this. With the same format, NeueSiglen reads the list
    // again only if its second argument is true.
    D->Format->Sigla.pop_back();
    window.NeueSiglen(D->Format.get(), false);
    EXPECT_EQ(window.LBSigla->count(), 4);  // the same format: kept
    window.NeueSiglen(D->Format.get(), true);
    EXPECT_EQ(window.LBSigla->count(), 3);
    // Null is not the format on show, so the list stays; only the window's own format empties it.
    window.DateiAbmelden(nullptr);
    EXPECT_EQ(window.LBSigla->count(), 3);
    window.DateiAbmelden(D->Format.get());
    EXPECT_EQ(window.LBSigla->count(), 0);
    EXPECT_EQ(window.Format(), nullptr);
}
