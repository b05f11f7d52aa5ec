// The document's window commands: opening part windows, arranging and
// fitting them, and moving between documents of a combination.
#include "document/TDatei.h"

#include "tests/document/CommandTestSupport.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A part without a window gives -1 in all four places. That differs from the empty TRect of a
// window that exists but was never placed, which the test with a single window relies on.
TRect PlaceOf(TDCFile& part)
{
    auto* W = dynamic_cast<TFakeWindow*>(part.Wnd);
    return W != nullptr ? W->FPlace : TRect{-1, -1, -1, -1};
}

// The document whose window the environment activated last.
TDatei* ActiveDocument(TCommandScene& s)
{
    // Null stands for no activation so far, so a command that activates nothing fails the
    // comparison and does not crash the test.
    TDChildBas* W = s.Environment().FActive;
    return W != nullptr ? dynamic_cast<TDatei*>(W->File()->Datei()) : nullptr;
}

// A master with two shown combined documents B and C in a subfolder, each
// with its text window.
struct TCombination {
    // The subfolder has to exist before the documents are made in it. The order in
    // CombinationFiles is the order in which the commands step through them: B, then C.
    explicit TCombination(TCommandScene& s) : Master(s.Doc())
    {
        QDir(s.Test().Docs()).mkdir(QStringLiteral("vol"));
        B = s.OpenAnother(QStringLiteral("vol/B.qrx"));
        C = s.OpenAnother(QStringLiteral("vol/C.qrx"));
        Master.Format->CombinationFiles = {QStringLiteral("vol/B.qrx"), QStringLiteral("vol/C.qrx")};
        // The master needs a window too, because the commands tested here go back to it and fit it
        // together with the others.
        for (TDatei* D : {&Master, B, C})
            D->M_TxtWnd();
    }
    TDatei& Master;
    TDatei* B;
    TDatei* C;
};

}  // namespace

TEST(TDateiCommand, PartWindowIds)
{
    TCommandScene s(PartsWith(2, 2));
    TDateiFormat& f = *s.Doc().Format;
    struct {
        const char* name;
        // ctl is the number of the notes or apparatus part. With 0 or a negative value the user is
        // asked for it, and the answer is taken from FNumbers.
        int32_t id, ctl;
        std::deque<int32_t> answers;
        TDCFile* opened;       // null: none opens
        QString asked;
    } cases[] = {
        {"main text", 40970, 0, {}, f.TxtFile.get(), ""},
        {"header/footer", 40973, 0, {}, f.HdlFile(), ""},
        {"notes part by number", 40971, 2, {}, f.NotFile(2), ""},
        {"apparatus part by number", 40972, 2, {}, f.AppFile(2), ""},
        {"notes number asked", 40971, 0, {1}, f.NotFile(1), "number 2 of 2"},
        {"apparatus number asked", 40972, -1, {1}, f.AppFile(1), "number 3 of 2"},
        {"answer 0 opens nothing", 40972, 0, {0}, nullptr, "number 3 of 2"},
        {"a number beyond the parts opens nothing", 40971, 3, {}, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows of the case before are closed first, because the check below accepts a window
        // only at the part this case opens.
        for (int32_t i = 0; i < f.DCFileCount(); ++i)
            if (f.DCFile(i)->Wnd != nullptr)
                f.DCFile(i)->Wnd->Free();
        s.Dialogs().FCalls.clear();
        s.Dialogs().FNumbers = c.answers;
        // The return value says that the id belongs to the document's commands, not that a window
        // opened: it is true for the answer 0 and for part 3 of 2 as well.
        EXPECT_TRUE(s.Doc().M_Command(c.id, c.ctl));
        EXPECT_EQ(s.Dialogs().FCalls.join(u'|'), c.asked);
        // Every part is looked at, so a window opened in addition to the right one is also
        // noticed. With opened null no part matches, and none may have a window.
        for (int32_t i = 0; i < f.DCFileCount(); ++i)
            EXPECT_EQ(f.DCFile(i)->Wnd != nullptr, f.DCFile(i) == c.opened) << f.DCFile(i)->IDStr().toStdString();
    }
    EXPECT_FALSE(s.Doc().M_Command(40974, 0)) << "not a document command";
}

// The client area is 1000 by 600. The text takes the left half at full height, and the two other
// windows share the right half, 300 each.
TEST(TDateiCommand, ArrangeTextLeftOthersRight)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    s.Doc().M_TxtWnd();
    s.Doc().M_HdlWnd();
    s.Doc().AppWnd(1);
    s.Doc().M_Arrange();
    EXPECT_EQ(PlaceOf(*f.TxtFile), (TRect{0, 0, 500, 600}));
    EXPECT_EQ(PlaceOf(*f.HdlFile()), (TRect{501, 0, 999, 300}));
    EXPECT_EQ(PlaceOf(*f.AppFile(1)), (TRect{501, 300, 999, 600}));

    f.TxtFile->Ab.A[0].Breite = 1500;
    // 640 + 10 = 650 is more than half of the client's 1000 and less than three quarters, 750, so
    // the left column takes exactly this width.
    s.Host().FParagraphPixels = 640;
    s.Doc().M_Arrange();
    EXPECT_EQ(PlaceOf(*f.TxtFile), (TRect{0, 0, 650, 600})) << "the paragraph width + 10";
    EXPECT_EQ(s.UI().FBeeps, 0);
}

TEST(TDateiCommand, ArrangeOneWindowBeeps)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    s.Doc().M_Arrange();
    EXPECT_EQ(s.UI().FBeeps, 1);
    // The empty rectangle shows that the window was not placed at all, not even where it already
    // stood.
    EXPECT_EQ(PlaceOf(*s.Doc().Format->TxtFile), TRect{});
}

// The two windows together cover 200 x 100. Type 2 uses one factor for both directions, the
// smaller of 400 / 200 = 2 and 300 / 100 = 3, so the result covers 400 x 200 from the origin.
TEST(TDateiCommand, ScaleDocFitsUntilNothingMoves)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    s.Doc().M_TxtWnd();
    s.Doc().AppWnd(1);
    f.TxtFile->Wnd->PlaceAt({10, 20, 110, 120});
    f.AppFile(1)->Wnd->PlaceAt({110, 20, 210, 120});
    s.Host().FClient = {0, 0, 400, 300};
    s.Doc().M_ScaleDoc(2);
    EXPECT_EQ(PlaceOf(*f.TxtFile), (TRect{0, 0, 200, 200}));
    EXPECT_EQ(PlaceOf(*f.AppFile(1)), (TRect{200, 0, 400, 200}));
    // Scroll bars are switched off once per round, so this count is the number of rounds: one that
    // moves the windows and one that finds them in place.
    EXPECT_EQ(s.Host().FScrollBarsOff, 2) << "the second round moves nothing";
    EXPECT_TRUE(s.Host().FScrollBars) << "scroll bars restored";
}

TEST(TDateiCommand, ScaleDocStopsAfterFourRounds)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    // The reported bounds never change, so each round finds the window still unfitted. Only the
    // limit on rounds ends the loop.
    s.Host().FBounds = [](TDChildBas&) { return TRect{0, 0, 100, 100}; };  // the window refuses to move
    s.Doc().M_ScaleDoc(1);
    EXPECT_EQ(s.Host().FScrollBarsOff, 4);
}

TEST(TDateiCommand, ScaleDocTypes)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    TDCFile& text = *s.Doc().Format->TxtFile;
    struct {
        const char* name;
        int32_t Typ;
        // The first case sets this to 1 although its type is 0: if 0 fell back to AdjustToWindow
        // as a negative type does, the window would fill the client area.
        uint8_t adjust;
        TRect want;
    } cases[] = {
        {"0 changes nothing", 0, 1, {10, 20, 110, 120}},
        {"negative with AdjustToWindow 0 changes nothing", -1, 0, {10, 20, 110, 120}},
        {"negative takes AdjustToWindow", -1, 3, {0, 20, 1000, 120}},
        {"4 only vertically", 4, 0, {10, 0, 110, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is put back for each case, since the case before may have moved it and the
        // expected values start from this place.
        text.Wnd->PlaceAt({10, 20, 110, 120});
        s.Doc().Format->AdjustToWindow = c.adjust;
        s.Doc().M_ScaleDoc(c.Typ);
        EXPECT_EQ(PlaceOf(text), c.want);
    }
}

TEST(TDateiCommand, ScaleDocTakesTheShownCombinedDocuments)
{
    TCommandScene s;
    TCombination comb(s);
    s.Doc().Format->TxtFile->Wnd->PlaceAt({0, 0, 100, 100});
    comb.B->Format->TxtFile->Wnd->PlaceAt({100, 0, 200, 100});
    comb.C->Format->TxtFile->Wnd->PlaceAt({200, 0, 300, 100});
    s.Host().FClient = {0, 0, 600, 200};
    s.Doc().M_ScaleDoc(1);
    // The union of all three windows is 300 x 100 and the client area 600 x 200, so C goes from
    // 200..300 to 400..600. Fitting the master alone would leave C where it was.
    EXPECT_EQ(PlaceOf(*comb.C->Format->TxtFile), (TRect{400, 0, 600, 200}));
}

// The documents form a ring: the master, then the list in its order, then the master again. The
// command is given to the document it starts from, so a combined document has to find its master.
TEST(TDateiCommand, NextAssociatedDocument)
{
    TCommandScene s;
    TCombination comb(s);
    struct {
        const char* name;
        TDatei* from;
        TDatei* want;
    } cases[] = {
        {"the master goes to the first combined document", &comb.Master, comb.B},
        {"a combined document to the next", comb.B, comb.C},
        {"the last to the master", comb.C, &comb.Master},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied for each case, so that the comparison sees this one command only.
        s.Host().FRecorded.clear();
        EXPECT_TRUE(c.from->M_Command(40976, 0));
        EXPECT_EQ(ActiveDocument(s), c.want);
        EXPECT_EQ(s.Host().FRecorded, QStringList{"40976 0"});
        // Whatever the command suspended in the host must be resumed by the time it returns, so
        // the count is back at 0.
        EXPECT_EQ(s.Host().FSuspended, 0);
    }
}

TEST(TDateiCommand, NextAssociatedDocumentWithoutCombinedDocumentsDoesNothing)
{
    TCommandScene s;
    TDatei* other = s.OpenAnother(QStringLiteral("other.qrx"));
    other->M_TxtWnd();
    s.Doc().M_TxtWnd();
    // The count is taken after both windows are open, so that only activations by the command
    // itself would change it.
    const int32_t before = s.Environment().FActivations;
    s.Doc().M_Command(40976, 0);
    EXPECT_EQ(s.Environment().FActivations, before);
}

TEST(TDateiCommand, NextDocumentMovesCtlTimes)
{
    TCommandScene s;
    TCombination comb(s);
    s.Doc().M_Command(40977, 2);
    EXPECT_EQ(ActiveDocument(s), comb.C);
    // The step counts from the document that gets the command, not from C, which is active by now:
    // one step from the master is B.
    s.Doc().M_Command(40977, 0);
    EXPECT_EQ(ActiveDocument(s), comb.B) << "at least one step";
    // The value is recorded as it was given, 0, and not as the one step that was made.
    EXPECT_EQ(s.Host().FRecorded, (QStringList{"40977 2", "40977 0"}));
}

TEST(TDateiCommand, GotoAssociatedDocumentOnlyInRange)
{
    TCommandScene s;
    QDir(s.Test().Docs()).mkdir(QStringLiteral("vol"));
    // The document is only written to disk, not opened, so the command itself has to open it.
    s.Test().Write(QStringLiteral("vol/D.qrx"), TextContainer(GoldenParts()));
    s.Doc().Format->CombinationFiles = {QStringLiteral("vol/D.qrx")};
    // The list has one entry, so 1 is the only valid number; 0, 2 and -1 lie just outside or below
    // and must open nothing.
    for (int32_t ctl : {0, 2, -1})
        s.Doc().M_Command(40979, ctl);
    EXPECT_EQ(Dateien().Count(), 1);
    s.Doc().M_Command(40979, 1);
    // This has to stop the test on failure, because the second document is fetched right after it.
    ASSERT_EQ(Dateien().Count(), 2);
    TDatei* D = Dateien().Datei(1);
    EXPECT_TRUE(D->IsAuf()) << "opened with windows";
    EXPECT_EQ(s.Host().FSuspended, 0);
}

TEST(TDateiCommand, BringToFrontPutsTheGivenWindowOnTop)
{
    TCommandScene s;
    s.OpenAnother(QStringLiteral("other.qrx"));
    TDateiFormat& f = *s.Doc().Format;
    s.Doc().M_TxtWnd();
    s.Doc().M_HdlWnd();
    s.Doc().AppWnd(1);
    s.Doc().BringToFront(f.HdlFile()->Wnd);
    EXPECT_EQ(s.Environment().FActive, f.HdlFile()->Wnd);
    s.Doc().BringToFront(nullptr);
    // Without a given window the text window is activated last and so ends on top, although the
    // header/footer window was in front before.
    EXPECT_EQ(s.Environment().FActive, f.TxtFile->Wnd) << "the first part last";
}
