// Manual hyphenation over the print preview, on a document laid out with
// the real line engines: which lines are offered, where the hyphen goes,
// undo, and the part list kept in the format.
#include "dialogs/hyphenation/TPrevHyphenationDlg.h"

#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"
#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/preview/TPrevWnd.h"
#include "editor/preview/TPreviewHost.h"
#include "platform/TEscapeCheck.h"
#include "print/arrange/TPrintOuts.h"
#include "resources/StringTable.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class THyphGroupManager : public TPOManagerBasic {
public:
    explicit THyphGroupManager(std::unique_ptr<TPrintOuts>& Outs) : FOuts(Outs) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return FOuts.get(); }
    void DeletePO(TDatei*) override { FOuts.reset(); }

private:
    std::unique_ptr<TPrintOuts>& FOuts;
};

class THyphPreviewHost : public TPreviewHost {
public:
    void EnterPreviewMode(const QString&) override {}
    void LeavePreviewMode() override {}
    void SetPreviewPage(const QString&) override {}
};

class THyphEscapeAlways : public TEscapeCheck {
public:
    bool PeekEscape(int32_t) override { return true; }
};

QByteArray LongWordParagraphs(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += "Extraordinarily incomprehensibilities notwithstanding, internationalisation characteristically "
                "overwhelms representatives; uncharacteristically, counterrevolutionaries institutionalised "
                "interdisciplinary misunderstandings.\r\n";
    return text;
}

// A document in a window, its group laid out and shown in the preview.
class THyphPreviewFixture : public TDChildFixture {
public:
    explicit THyphPreviewFixture(const QByteArray& Text)
    {
        Host().MdiArea()->resize(1000, 1300);
        D = MakeDocument(Text);
        D->Format->Silbentrennung.Breite = 0;
        Outs = std::make_unique<TPrintOuts>(D);
        TPOManagerBasic::Install(std::make_unique<THyphGroupManager>(Outs));
        TPreviewHost::Install(std::make_unique<THyphPreviewHost>());
        Preferences().PrintPrevZoom = 100;
        ShowPrintPreview(*D, 0);
        Preview = PrevWnd();
        if (Preview != nullptr)
            Preview->Refresh();
    }
    ~THyphPreviewFixture()
    {
        if (TPrevWnd* w = PrevWnd())
            w->PrepareClose();
        Settle();
        TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    }
    QByteArray Body() { return MainTextBody(*D->Format->TxtFile); }

    TDatei* D = nullptr;
    std::unique_ptr<TPrintOuts> Outs;
    TPrevWnd* Preview = nullptr;
};

}  // namespace

// A line is offered when the room its pushed word leaves exceeds the
// document's minimum: the first line found with the minimum 0 is offered
// again below its room and passed over above it; every line offered has
// more room than the minimum.
TEST(PrevHyphenation, LinesAreOfferedByTheRoomTheyLeave)
{
    THyphPreviewFixture f(LongWordParagraphs(6));
    ASSERT_NE(f.Preview, nullptr);
    int32_t line = 0, room = 0;
    {
        TPrevHyphenationDlg dlg(*f.Preview);
        ASSERT_TRUE(dlg.FindNext());
        line = dlg.Walk().Line;
        room = dlg.Walk().St.MaxUmbruchWidth;
        EXPECT_FALSE(dlg.Walk().LongLine);
        EXPECT_GT(dlg.Walk().PosCaret, dlg.Walk().ActMin);
        EXPECT_LE(dlg.Walk().PosCaret, dlg.Walk().ActMax);
        dlg.reject();
    }
    ASSERT_GT(room, 2000) << "the line leaves at least 0.2 mm";
    struct {
        const char* name;
        int32_t breite;  // tmm
        bool offered;
    } cases[] = {
        {"below its room", room / 1000 - 1, true},
        {"above its room", room / 1000 + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.D->Format->Silbentrennung.Breite = c.breite;
        TPrevHyphenationDlg dlg(*f.Preview);
        const bool found = dlg.FindNext();
        EXPECT_EQ(found && dlg.Walk().Line == line, c.offered);
        for (int i = 0; found && i < 5 && dlg.Walk().ActSt.ActPos >= 0; ++i) {
            EXPECT_TRUE(dlg.Walk().LongLine || dlg.Walk().St.MaxUmbruchWidth > TmmToFine(c.breite));
            if (!dlg.FindNext())
                break;
        }
        dlg.reject();
    }
}

// A line broken inside a word too long for it is offered whatever the
// minimum, its caret within the line itself.
TEST(PrevHyphenation, AnOverlongWordIsOfferedEvenBelowTheMinimum)
{
    THyphPreviewFixture f("Short start.\r\n" + QByteArray(400, 'a') + "\r\nShort end.\r\n");
    ASSERT_NE(f.Preview, nullptr);
    f.D->Format->Silbentrennung.Breite = 1500;  // 150 mm
    TPrevHyphenationDlg dlg(*f.Preview);
    ASSERT_TRUE(dlg.FindNext());
    EXPECT_TRUE(dlg.Walk().LongLine);
    EXPECT_EQ(dlg.Walk().ActMin, dlg.Walk().LastSt.ActPos);
    EXPECT_GE(dlg.Walk().PosCaret, dlg.Walk().ActMin);
    dlg.reject();
}

// Hyphenate puts "^-" into the main text at the caret, the walk starts
// again at the page's first part and does not offer the line again.
TEST(PrevHyphenation, HyphenateInsertsIntoTheMainTextAndGoesOn)
{
    THyphPreviewFixture f(LongWordParagraphs(6));
    ASSERT_NE(f.Preview, nullptr);
    TPrevHyphenationDlg dlg(*f.Preview);
    dlg.BNextClick();
    ASSERT_TRUE(dlg.BHyph->isEnabled());
    const int32_t at = dlg.Walk().PosCaret;
    const int32_t line = dlg.Walk().Line;
    const QByteArray before = f.Body();
    dlg.BHyphClick();
    EXPECT_EQ(f.D->Format->TxtFile->GetAnsiString(at, at + 1), QByteArray("^-"));
    EXPECT_EQ(f.Body().size(), before.size() + 2);
    ASSERT_EQ(dlg.Walk().DoneOnPage.size(), 1u);
    EXPECT_EQ(dlg.Walk().DoneOnPage[0].first, line);
    EXPECT_TRUE(dlg.BHyph->isEnabled());
    EXPECT_TRUE(dlg.Walk().Line > line || dlg.Walk().ActMax != dlg.Walk().DoneOnPage[0].second);
    dlg.BBreakLineClick();
    EXPECT_EQ(f.Body().count("^!"), 1);
    dlg.reject();
}

// Only the last 32 hyphens can be taken back: 33 hyphens and 33 undos
// leave the first one.
TEST(PrevHyphenation, UndoKeepsTheLast32)
{
    THyphPreviewFixture f(LongWordParagraphs(40));
    ASSERT_NE(f.Preview, nullptr);
    TPrevHyphenationDlg dlg(*f.Preview);
    dlg.BNextClick();
    for (int i = 0; i < 33; ++i) {
        ASSERT_TRUE(dlg.BHyph->isEnabled()) << i;
        dlg.BHyphClick();
    }
    EXPECT_EQ(f.Body().count("^-"), 33);
    EXPECT_EQ(dlg.Walk().UndoPos.size(), TPrevHyphWalk::MaxUndo);
    for (int i = 0; i < 33; ++i)
        dlg.BUndoClick();
    EXPECT_EQ(f.Body().count("^-"), 1);
    EXPECT_FALSE(dlg.CanUndo());
    dlg.reject();
}

// The ticks come from the format, items beyond its text ticked; unticking
// the last ticked item leaves it ticked; closing keeps the ticks there.
TEST(PrevHyphenation, PartTicksAreKeptInTheFormat)
{
    THyphPreviewFixture f(LongWordParagraphs(2));
    ASSERT_NE(f.Preview, nullptr);
    f.D->Format->PrevHyphStore = "0";
    {
        TPrevHyphenationDlg dlg(*f.Preview);
        ASSERT_GE(dlg.LBWhat->count(), 2) << "the main text and the parts on the page";
        EXPECT_EQ(dlg.LBWhat->item(0)->checkState(), Qt::Unchecked);
        for (int i = 1; i < dlg.LBWhat->count(); ++i) {
            EXPECT_EQ(dlg.LBWhat->item(i)->checkState(), Qt::Checked) << i;
            EXPECT_FALSE(dlg.LBWhat->item(i)->text().isEmpty());
            dlg.LBWhat->item(i)->setCheckState(Qt::Unchecked);
        }
        const int last = dlg.LBWhat->count() - 1;
        EXPECT_EQ(dlg.LBWhat->item(last)->checkState(), Qt::Checked) << "the last tick stays";
        dlg.reject();
    }
    QByteArray want(f.D->Format->PrevHyphStore.size(), '0');
    want.back() = '1';
    EXPECT_EQ(f.D->Format->PrevHyphStore, want);
}

// A walk that reaches the last page says so; Esc ends it silently.
TEST(PrevHyphenation, TheEndIsToldUnlessEscEndedIt)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        THyphPreviewFixture f(LongWordParagraphs(3));
        ASSERT_NE(f.Preview, nullptr);
        f.D->Format->Silbentrennung.Breite = 1500;  // no line leaves 150 mm
        if (esc)
            SetCurrentEscapeCheck(std::make_unique<THyphEscapeAlways>());
        const size_t boxes = f.Context().UI().FBoxes.size();
        TPrevHyphenationDlg dlg(*f.Preview);
        dlg.BNextClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Esc, esc);
        ASSERT_EQ(f.Context().UI().FBoxes.size(), boxes + (esc ? 0 : 1));
        if (!esc)
            EXPECT_EQ(f.Context().UI().FBoxes.back().text, LoadStr(THyphenationDlg::CompleteText));
    }
}
