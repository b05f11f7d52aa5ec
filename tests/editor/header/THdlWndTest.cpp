/*
 * Runs the header part's window on a document with three header blocks and checks the part's
 * bytes, the caret and the undo id after pasting, copying from the previous section, synchronizing
 * and inserting a reference. Open writes short marker texts such as B2 into the blocks, and the
 * tests find their positions by searching for them. The command operations and the scripted dialog
 * are installed before a document is opened and removed after all documents are closed.
 */
#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/header/THdlWnd.h"
#include "editor/header/THeaderDialogs.h"
#include "tests/editor/header/HeaderBlocks.h"

#include <gtest/gtest.h>

namespace {

// Answers the header reference dialog with a scripted text and records
// the text it was opened on.
class TScriptedHeaderDialogs : public THeaderDialogs {
public:
    // Holds references to the fixture's members, so a test can change the answer after the dialogs
    // are installed. The fixture must therefore outlive this object.
    TScriptedHeaderDialogs(bool& ok, QByteArray& answer, QStringList& log) : FOk(ok), FAnswer(answer), FLog(log) {}
    bool HeaderReferenceDialog(QWidget*, TDateiFormat&, QByteArray& Text) override
    {
        // Logged before the answer overwrites Text, so the log shows what the dialog was opened
        // with.
        FLog << QStringLiteral("header reference [%1]").arg(QString::fromUtf8(Text));
        if (FOk)
            Text = FAnswer;
        return FOk;
    }

private:
    bool& FOk;
    QByteArray& FAnswer;
    QStringList& FLog;
};

class THdlWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        THeaderDialogs::Install(std::make_unique<TScriptedHeaderDialogs>(DialogOk, DialogAnswer, Log));
    }
    void TearDown() override
    {
        // Documents are closed before the dialogs and command operations they may call are taken
        // away.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        THeaderDialogs::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
    }

    // Three main-text sections; header blocks A, B and C.
    THdlWnd& Open()
    {
        D = Fx.MakeDocument("one two{S\\\\S}\r\nthree four{S\\\\S}\r\nfive six\r\n");
        // Four paragraphs: the three header texts and the one with the section tag.
        EXPECT_EQ(HeaderBlock(H(), 3).size(), 4) << "one block per main-text section";
        SetHeaderBlock(H(), 1, {"A1", "A2", "A3"});
        SetHeaderBlock(H(), 2, {"B1", "B2", "B3"});
        SetHeaderBlock(H(), 3, {"C1", "C2", "C3"});
        D->M_HdlWnd();
        auto* w = dynamic_cast<THdlWnd*>(H().Wnd);
        EXPECT_NE(w, nullptr) << "the header part's window is a header window";
        return *w;
    }
    THdlFile& H() { return *D->Format->HdlFile(); }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    // Position of the first byte of the text; the marker texts are unique, so the first hit is the
    // right one.
    int32_t At(const char* s) { return H().Search(1, s); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    bool DialogOk = true;
    QByteArray DialogAnswer;
    QStringList Log;
};

}  // namespace

TEST_F(THdlWndTest, PastedParagraphsBecomeLineBreaksUnlessTheDocumentRewritesThePart)
{
    THdlWnd& W = Open();
    // Two bytes on from the start of B2, thus directly behind it; -1 means no selection.
    W.SetCaretMark(At("B2") + 2, -1);
    const QByteArray pasted = "x\r\ny";
    TSchrift none;
    none.Undefine();
    EXPECT_TRUE(W.PasteData(ClipboardFormats::FormatName(ClipboardFormats::CF_UNICODETEXT), &pasted, 0, false, -1,
                            -1, none));
    // A pasted CR LF would split B2 and give the block a fifth paragraph. It arrives as a single
    // CR, which keeps the block at three texts and its tag.
    EXPECT_EQ(HeaderBlock(H(), 2), (QList<QByteArray>{"B1", "B2x\ry", "B3", "{S\\\\S}"}));

    // While this counter is raised, the CR LF is inserted unchanged and "new" becomes a paragraph
    // of its own before C1. It has to be lowered again right after.
    ++D->ManagingHeader;
    W.Insert(At("C1") - 1, At("C1"), "new\r\n");
    --D->ManagingHeader;
    EXPECT_EQ(HeaderBlock(H(), 3).first(), "new");
}

TEST_F(THdlWndTest, CopyPreviousSectionCopiesTheParagraphsTheCaretOrSelectionTouches)
{
    struct TCase {
        const char* name;
        const char* caret;  // the caret stands caretOffset bytes after the start of this text
        int32_t caretOffset;
        const char* mark;  // null: no selection
        int32_t block;
        QList<QByteArray> want;
        bool stepClosed;
    };
    // "C3" + CR LF + "{S\\S}" is 10 bytes: the selection ends after the
    // block's section tag.
    const TCase cases[] = {
        {"caret in the second paragraph", "B2", 1, nullptr, 2, {"B1", "A2", "B3", "{S\\\\S}"}, true},
        {"selection over the whole block", "C3", 10, "C1", 3, {"B1", "B2", "B3", "{S\\\\S}"}, true},
        {"first block: nothing", "A2", 1, nullptr, 1, {"A1", "A2", "A3", "{S\\\\S}"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        THdlWnd& W = Open();
        // Remembered because opening and filling the document may already have left an undo step;
        // the first block has no predecessor and must not add one.
        const int32_t stepBefore = D->GetUndoID(0);
        W.SetCaretMark(At(c.caret) + c.caretOffset, c.mark != nullptr ? At(c.mark) : -1);
        W.PerformCommand(41074, 0);
        EXPECT_EQ(HeaderBlock(H(), c.block), c.want);
        if (c.stepClosed)
            EXPECT_EQ(D->GetUndoID(0), 1172);
        else
            EXPECT_EQ(D->GetUndoID(0), stepBefore);
        // Each case opens a new document, so the old one is closed first.
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

TEST_F(THdlWndTest, SynchronizeGoesToTheBlockOfTheWordsSection)
{
    THdlWnd& W = Open();
    // Synchronize takes a word number of the main text, hence the conversion. "six" lies in the
    // third section, so the caret goes to the start of block 3.
    W.Synchronize(Text().Pos2Wort(Text().Search(1, "six")), -1, false);
    EXPECT_EQ(W.GetPosCaret(), At("C1"));
    // A negative mark means that nothing is selected.
    EXPECT_LT(W.GetPosMark(), 0);
    W.Synchronize(Text().Pos2Wort(Text().Search(1, "three")), 7, false);
    EXPECT_EQ(W.GetPosCaret(), At("B1"));
    // A word beyond the main text leaves the caret.
    W.Synchronize(Text().Pos2Wort(Text().PosLast()) + 50, -1, false);
    EXPECT_EQ(W.GetPosCaret(), At("B1"));
}

TEST_F(THdlWndTest, ShiftReferencesChangesNothing)
{
    THdlWnd& W = Open();
    W.SetCaretMark(At("B2"), -1);
    // The whole text of the header part, compared byte for byte after the calls.
    const QByteArray before = H().GetAnsiString(1, H().PosLast() - 1);
    W.ShiftReferences(3);
    W.ShiftReferences(-3);
    EXPECT_EQ(H().GetAnsiString(1, H().PosLast() - 1), before);
    EXPECT_TRUE(D->ChangeWordQueue().empty());
}

TEST_F(THdlWndTest, HeaderReferenceFromTheDialogIsInsertedAsOneStep)
{
    struct TCase {
        const char* name;
        bool ok;
        QByteArray answer;
        QByteArray want;
    };
    const TCase cases[] = {
        {"confirmed", true, "{Np\\ \\N}", "B{Np\\ \\N}2"},
        {"cancelled", false, "{Np\\ \\N}", "B2"},
        {"empty text", true, "", "B2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        THdlWnd& W = Open();
        DialogOk = c.ok;
        DialogAnswer = c.answer;
        Log.clear();
        const int32_t stepBefore = D->GetUndoID(0);
        W.SetCaretMark(At("B2") + 1, -1);
        W.PerformCommand(41267, 0);
        EXPECT_EQ(Log, QStringList{"header reference []"});
        EXPECT_EQ(HeaderBlock(H(), 2)[1], c.want);
        // An unchanged B2 also marks the cases without a step: both a cancelled dialog and a
        // confirmed empty text leave the undo id alone.
        if (c.want != "B2")
            EXPECT_EQ(D->GetUndoID(0), 1139);
        else
            EXPECT_EQ(D->GetUndoID(0), stepBefore);
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}
