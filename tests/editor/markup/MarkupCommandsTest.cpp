/*
 * Drives the editor's markup, selection, search and autotext commands by number through a document
 * window, then compares the main text, the latest undo id, the beeps, the message boxes and what
 * the macro recorder received. Dialogs, text search, autotext, window synchronising and the Esc
 * check are reached through globally installed objects, and the tests put scripted or recording
 * ones in their place. The fixture installs the command operations and the dialogs before a test
 * and takes them out once the documents are closed. Positions are looked up by searching the text,
 * so they must be fetched again after a change.
 */
#include "tests/editor/DChildTestSupport.h"

#include "core/search/FindReplData.h"
#include "core/search/RegExRanges.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiWindows.h"
#include "document/text/maintext/TTxtFile.h"
#include "core/GeneralProcs.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/markup/MarkupConversion.h"
#include "core/text/TShortCuts.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/markup/TAutotextSource.h"
#include "editor/markup/TShortCutsAutotext.h"
#include "editor/markup/TMarkupDialogs.h"
#include "editor/markup/TObjectMenu.h"
#include "editor/markup/TWindowTextOps.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "editor/textops/SearchUntil.h"
#include "resources/StringTable.h"
#include "tests/editor/formatting/FormatTestSupport.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t CmInnerMargin = 41010, CmOuterMargin = 41011, CmNormalText = 40991;
constexpr int32_t CmDeleteMargins = 41325, CmDeleteCommands = 41326, CmDeleteChapters = 41327;
constexpr int32_t CmCommand = 41025, CmIndexEntry = 41308, CmTeiTag = 41027, CmMarkup = 41260;
constexpr int32_t CmRegExGroup = 41072, CmSelectParagraph = 41122, CmSelectWord = 41123;
constexpr int32_t CmSelectAll = 41125, CmSelectSection = 41126, CmGotoLocation = 41059;
constexpr int32_t CmFindReference = 41057, CmReplaceAll = 41051;

// Answers the markup dialogs from what the test set and keeps what they
// were shown.
class TScriptedDialogs : public TMarkupDialogs {
public:
    // An empty TagText plays the cancelled dialog. Kind is kept, so a test can check which sort of
    // tag the command asked for.
    bool TagDialog(QString& Tag, int32_t Kind) override
    {
        TagKind = Kind;
        Tag = TagText;
        return !TagText.isEmpty();
    }
    // Text and Range arrive as the command proposes them and are kept before Text is overwritten.
    // With an empty EntryText the proposal itself becomes the entry.
    bool IndexEntryDialog(QString& Text, int32_t& Number, bool& Range) override
    {
        ShownText = Text;
        ShownRange = Range;
        Number = IndexNumber;
        if (!EntryText.isEmpty())
            Text = EntryText;
        return true;
    }
    bool LocationDialog(QString& Caption, int32_t& Line) override
    {
        Caption = LocationCaption;
        Line = LocationLine;
        return true;
    }

    bool LineReferenceDialog(uint16_t& Flags, uint16_t& Mask) override
    {
        Flags = RefFlags;
        Mask = RefMask;
        return true;
    }

    QString TagText;
    int32_t TagKind = -1;
    // Both start with bit 0 set; the test of the reference options expects that bit in the first
    // reference's flag.
    uint16_t RefFlags = 0x01, RefMask = 0x01;
    int32_t IndexNumber = 0;
    QString EntryText;  // the text typed into the index entry dialog; empty: as shown
    QString ShownText;
    bool ShownRange = false;
    QString LocationCaption;
    int32_t LocationLine = -1;
};

// Finds the next "x" from the caret and replaces a find by "Y"; with
// EmptyMatches a place that holds no "x" is an empty find, as a pattern
// such as "x*" gives.
class TFakeTextOps : public TWindowTextOps {
public:
    // With EmptyMatches every place but an "x" is an empty match, which a
    // step that may not take one at the caret passes over.
    int32_t FindFormat(TDChild& W, bool EmptyAtCaret) override
    {
        // The limit turns an endless Replace All into a failed check instead of a hang.
        if (++Finds > 1000)
            return 0;  // the loop did not end by itself
        TDCFile& F = W.Part();
        int32_t caret = W.GetPosCaret();
        FindReplData().Found = false;
        if (EmptyMatches) {
            // Only a place that would give an empty match is passed over. An "x" at the caret is a
            // real match and may be taken, and a paragraph end has to stay in view for the check
            // that follows.
            if (!EmptyAtCaret && F.GetChar(caret) != 'x' && F.GetChar(caret) != '\r')
                ++caret;
            if (F.GetChar(caret) == '\r')
                return 0;
            const bool x = F.GetChar(caret) == 'x';
            // An "x" is selected with the caret behind it and the mark before it; an empty find
            // has the mark -1, which ReplaceFound later recognises as m < 0.
            W.SetCaretMark(x ? caret + 1 : caret, x ? caret : -1);
        } else {
            const int32_t x = F.SearchUntil(caret, F.PosLast(), "x");
            if (x < 0)
                return 0;
            W.SetCaretMark(x + 1, x);
        }
        FindReplData().Found = true;
        return 1;
    }
    bool ReplaceFound(TDChild& W) override
    {
        int32_t n = 0, m = 0;
        W.CaretMarkToNM(n, m);
        // Without EmptyMatches a find has to be a selection, so a bare caret is refused even if
        // Found is still set.
        if (!FindReplData().Found || !Replacing || (m < 0 && !EmptyMatches))
            return false;
        // The two positions enclose what is replaced and are themselves kept. For an "x" at n the
        // mark side is n + 1, so just the "x" goes; for an empty find n - 1 and n enclose nothing,
        // and "Y" is put in before n.
        W.Insert(n - 1, m < 0 ? n : m, "Y");
        return true;
    }

    // Switches FindFormat to finds of no length; ReplaceFound then accepts a caret without a
    // selection.
    bool EmptyMatches = false;
    // When false, ReplaceFound refuses every find, which plays a search without any replacement.
    bool Replacing = true;
    int Finds = 0;
};

// The program's autotext, keeping new entries instead of asking for their
// abbreviations.
class TFakeAutotext : public TShortCutsAutotext {
public:
    // Only the creation of entries is replaced; the expansion still runs through
    // TShortCutsAutotext and the shared table.
    void New(const QByteArray& Text) override { Created << Text; }

    QList<QByteArray> Created;
};

// Keeps the words each part's window is synchronised to.
class TSyncRecorder : public TDateiWindows {
public:
    // The log belongs to the test and is held by reference, so it has to live as long as the
    // recorder is used.
    explicit TSyncRecorder(QStringList& log) : FLog(log) {}
    void SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp) override
    {
        // Only the two word numbers are kept; the part and Exp do not enter the comparison.
        FLog << QStringLiteral("%1 %2").arg(Wort1).arg(Wort2);
    }

private:
    QStringList& FLog;
};

class MarkupCommands : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The pointer is taken before ownership moves to the seam. It stays good until TearDown
        // installs null there.
        Dialogs = dialogs.get();
        TMarkupDialogs::Install(std::move(dialogs));
        // The find data is shared by the whole program. A Found left by an earlier test would let
        // Replace All take a selection for a find.
        FindReplData().Found = false;
    }
    void TearDown() override
    {
        // Closing comes before the seams are cleared, because the windows still work through them
        // until Settle has run.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        // Cleared whether or not the test installed one, so no fake reaches the next test.
        TWindowTextOps::Install(nullptr);
        TAutotextSource::Install(nullptr);
        TMarkupDialogs::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
        // A test may have installed a check that reports Esc; with it left in place, later loops
        // would be interrupted too.
        SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    }
    TDChild& Open(const QByteArray& paragraphs)
    {
        // D moves on to the new document, and with it Text, Body and At. A window from an earlier
        // Open must not be given positions from At any more.
        D = Fx.MakeDocument(paragraphs);
        return TDChildFixture::Window(*D);
    }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    QByteArray Body() { return MainTextBody(Text()); }
    // Gives the first occurrence, with markup counted as text. The search string has to be long
    // enough not to match earlier, inside a tag or another word.
    int32_t At(const char* s) { return Text().Search(1, s); }
    int Beeps() { return Fx.Context().UI().FBeeps; }
    TFakeTextOps& FakeOps()
    {
        // Ownership goes to the seam, and the reference handed back lets the test change the
        // fake's switches while the command uses it.
        auto ops = std::make_unique<TFakeTextOps>();
        TFakeTextOps& fake = *ops;
        TWindowTextOps::Install(std::move(ops));
        return fake;
    }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    TScriptedDialogs* Dialogs = nullptr;
};

}  // namespace

// A margin note goes in only where the range neither leaves nor enters an
// area; at the caret it is the empty note, inside a font span closed
// before it and opened again after it.
TEST_F(MarkupCommands, MarginNotesStandWhereMarkupAllowsThem)
{
    struct TCase {
        const char* name;
        QByteArray text;
        const char* caret;
        int caretOffset;
        const char* mark;  // none: no selection
        int32_t id;
        QByteArray want;   // empty: refused with the beep
    };
    // The note made at a caret is not wholly empty: between its tags it holds the character 29 and
    // a paragraph end.
    const QByteArray note = QByteArray("{I\\") + char(29) + "\r\n\\I}";
    // The bold span is split in two, bo and ld, each with its own tags and the note between them.
    // In the chapter case the range runs from inside the identifier into the text and so crosses a
    // closing tag. A selection that lies wholly within one command is allowed, and the note nests
    // there.
    const TCase cases[] = {
        {"inner note in a bold span", "a {Fb+\\bold\\F} z\r\n", "ld", 0, nullptr, CmInnerMargin,
         "a {Fb+\\bo\\F}" + note + "{Fb+\\ld\\F} z\r\n"},
        {"outer note around a selection", "alpha beta gamma\r\n", "beta", 0, " gamma", CmOuterMargin,
         "alpha {O\\beta\\O} gamma\r\n"},
        {"around a selection inside one command", "a{Q\\cmd text\\Q} b\r\n", "cmd", 0, " text", CmInnerMargin,
         "a{Q\\{I\\cmd\\I} text\\Q} b\r\n"},
        {"across the end of a chapter identifier", "{C\\Chap\\C}text\r\n", "ap", 0, "xt", CmInnerMargin, ""},
        {"at a caret inside a margin", "a{I\\mm\\I} b\r\n", "mm", 1, nullptr, CmInnerMargin, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c.text);
        const int beeps = Beeps();
        // The offset moves the caret into the found text: "mm" with offset 1 stands between the
        // two letters, inside the margin.
        W.SetCaretMark(At(c.caret) + c.caretOffset, c.mark != nullptr ? At(c.mark) : -1);
        W.PerformCommand(c.id, 0);
        if (c.want.isEmpty()) {
            EXPECT_EQ(Beeps(), beeps + 1);
            EXPECT_EQ(Body(), c.text);
            continue;
        }
        EXPECT_EQ(Body(), c.want);
        // GetUndoID(0) is the latest step; the id shows that the change was entered as this
        // command's own.
        EXPECT_EQ(D->GetUndoID(0), 1127);
        if (c.mark == nullptr) {
            EXPECT_TRUE(Text().Pos2Flag(W.GetPosCaret()).HasFlag('I')) << "the caret stands in the new note";
        }
    }
}

TEST_F(MarkupCommands, NormalTextDissolvesAreasOfTheSelectionOrTheObjectAtTheCaret)
{
    // The margin's part before the selection stays a margin, closed at
    // the selection's start; its closing tag inside the selection goes.
    TDChild& W = Open("{I\\abcd\\I}ef z\r\n");
    W.SetCaretMark(At("cd"), At(" z"));
    W.PerformCommand(CmNormalText, 0);
    EXPECT_EQ(Body(), QByteArray("{I\\ab\\I}cdef z\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1142);

    // A chapter identifier left of the caret loses its markup.
    TDChild& C = Open("{C\\Chap\\C}text\r\n");
    C.SetCaretMark(At("ap"), -1);
    C.PerformCommand(CmNormalText, 0);
    EXPECT_EQ(Body(), QByteArray("Chaptext\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1142);

    // Plain text without a selection: nothing happens.
    TDChild& P = Open("plain text\r\n");
    // Taken before the command, because opening the document may already have left an id there.
    const int32_t undo = D->GetUndoID(0);
    P.SetCaretMark(At("text"), -1);
    P.PerformCommand(CmNormalText, 0);
    EXPECT_EQ(Body(), QByteArray("plain text\r\n"));
    EXPECT_EQ(D->GetUndoID(0), undo);
}

TEST_F(MarkupCommands, DeleteTextObjectsDeletesEachOfItsKindWithItsContent)
{
    struct TCase {
        int32_t id;
        QByteArray want;
    };
    const QByteArray text = "a{I\\m1\\I} b{Q\\c1\\Q} c{O\\m2\\O} d{C\\X\\C} e\r\n";
    const TCase cases[] = {
        {CmDeleteMargins, "a b{Q\\c1\\Q} c d{C\\X\\C} e\r\n"},
        {CmDeleteCommands, "a{I\\m1\\I} b c{O\\m2\\O} d{C\\X\\C} e\r\n"},
        {CmDeleteChapters, "a{I\\m1\\I} b{Q\\c1\\Q} c{O\\m2\\O} d e\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.id);
        TDChild& W = Open(text);
        W.SetCaretMark(At("a{"), At(" e"));
        W.PerformCommand(c.id, 0);
        EXPECT_EQ(Body(), c.want);
        EXPECT_EQ(D->GetUndoID(0), 1128);
    }
    // Without a selection the one the caret stands in.
    TDChild& W = Open(text);
    // The caret is inside the outer note m2. The inner note m1 is of a kind the same command
    // deletes, yet it stays because the caret is not in it.
    W.SetCaretMark(At("m2") + 1, -1);
    W.PerformCommand(CmDeleteMargins, 0);
    EXPECT_EQ(Body(), QByteArray("a{I\\m1\\I} b{Q\\c1\\Q} c d{C\\X\\C} e\r\n"));
}

TEST_F(MarkupCommands, CommandGoesOutsideAreasAndIsRecordedWithItsText)
{
    TDChild& W = Open("a{I\\mm\\I} b\r\n");
    // A selection is refused with the beep, before any text is asked for; the input is queued only
    // further down.
    W.SetCaretMark(At("a{"), At(" b"));
    const int beeps = Beeps();
    W.PerformCommand(CmCommand, 0);
    EXPECT_EQ(Beeps(), beeps + 1) << "a command with a selection";

    // From inside the margin the command is moved behind the closing tag, so it does not become
    // part of the note.
    W.SetCaretMark(At("mm") + 1, -1);
    // One input for two calls: the second call below finds none and counts as cancelled.
    Fx.Context().UI().FInputs.push_back(QStringLiteral("x y"));
    W.PerformCommand(CmCommand, 0);
    EXPECT_EQ(Body(), QByteArray("a{I\\mm\\I}{Q\\x y\\Q} b\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1105);
    // The recorder gets 41261 together with the typed text, not 41025, the number that opened the
    // input.
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("typed 41261 kind %1").arg(int(rm_Text))))
        << Fx.Host().Recorded.join(QLatin1Char('|')).toStdString();

    // Cancelled or empty: nothing.
    W.PerformCommand(CmCommand, 0);
    EXPECT_EQ(Body(), QByteArray("a{I\\mm\\I}{Q\\x y\\Q} b\r\n"));
}

TEST_F(MarkupCommands, IndexEntriesMarkTheWordOrTheSelectedRange)
{
    TDChild& W = Open("alpha beta\r\n");
    // The caret is inside the word, yet the whole of it is proposed and the marker goes in front
    // of its first letter.
    W.SetCaretMark(At("eta"), -1);
    W.PerformCommand(CmIndexEntry, 0);
    EXPECT_EQ(Dialogs->ShownText, QStringLiteral("beta"));
    EXPECT_FALSE(Dialogs->ShownRange);
    EXPECT_EQ(Body(), QByteArray("alpha {Q\\i:beta\\Q}beta\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1105);

    TDChild& R = Open("alpha beta\r\n");
    // The number goes into both markers: i3 opens the range and i3e closes it. With the number 0,
    // as in the part above, the marker has no digit.
    Dialogs->IndexNumber = 3;
    R.SetCaretMark(At("alpha"), At(" beta"));
    R.PerformCommand(CmIndexEntry, 0);
    EXPECT_TRUE(Dialogs->ShownRange);
    EXPECT_EQ(Body(), QByteArray("{Q\\i3:alpha\\Q}alpha{Q\\i3e:alpha\\Q} beta\r\n"));

    // The entry text is cut to 150 characters.
    TDChild& L = Open(QByteArray(200, 'w') + "\r\n");
    // The word has 200 letters, and the cut already shows in the text proposed by the dialog.
    L.SetCaretMark(At("w") + 5, -1);
    L.PerformCommand(CmIndexEntry, 0);
    EXPECT_EQ(Dialogs->ShownText, QString(150, QLatin1Char('w')));
}

namespace {

// An edition whose main text is stored as given, written as the program
// writes its text container.
QByteArray EditionWithText(const QByteArray& text)
{
    // Each part is written as its name, its content and its name again between braces, the form
    // SavedText relies on. Format announces one level of notes and one apparatus, which Notes1 and
    // Apparatus1 supply.
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", "\r\n"},
    };
    // The file opens with the UTF-8 byte order mark and the program's signature; the parts follow,
    // and a single byte 1 ends it.
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}

QByteArray SavedText(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    // The opening "{Text\" has 6 bytes, so from is the first byte of the content, and the copy
    // runs up to the closing name.
    const qsizetype from = bytes.indexOf("{Text\\") + 6;
    return bytes.mid(from, bytes.indexOf("\\Text}", from) - from);
}

}  // namespace

// The place after a command's closing tag at a paragraph's end is outside
// every area: the moves to a paragraph's end stopped inside the command
// instead, so text typed there and index entries made there went into it
// (and were never printed), and the section break the program supplies at
// the text's end was wrapped into it.
TEST_F(MarkupCommands, TextAndEntriesAtTheEndOfAParagraphStandAfterItsLastCommand)
{
    // Each way of reaching the paragraph's end takes another path through the caret code, and all
    // have to stop behind the last closing tag.
    enum TReach { CtrlEnd, EndKey, ClickBehindTheLine, LeftFromTheNextParagraph };
    // With a plain word at the end, the entry marks that word and goes in front of it. Behind a
    // command no word touches the caret, so the entry stands at the caret itself, after the
    // closing tag.
    struct {
        const char* name;
        QByteArray stored;
        TReach reach;
        QByteArray typed, entered;  // the saved text after "ABC", after the entry "Tail"
    } cases[] = {
        {"plain word", "Hi differunt.{S\\\\S}\r\n", CtrlEnd, "Hi differunt.ABC{S\\\\S}\r\n",
         "Hi {Q\\i1:Tail\\Q}differunt.{S\\\\S}\r\n"},
        {"command", "Hi differunt.{Q\\xyz\\Q}{S\\\\S}\r\n", CtrlEnd, "Hi differunt.{Q\\xyz\\Q}ABC{S\\\\S}\r\n",
         "Hi differunt.{Q\\xyz\\Q}{Q\\i1:Tail\\Q}{S\\\\S}\r\n"},
        {"index entry", "Hi differunt. {Q\\i1:Prior\\Q}{S\\\\S}\r\n", ClickBehindTheLine,
         "Hi differunt. {Q\\i1:Prior\\Q}ABC{S\\\\S}\r\n", "Hi differunt. {Q\\i1:Prior\\Q}{Q\\i1:Tail\\Q}{S\\\\S}\r\n"},
        {"command, stored without a final section break", "Hi differunt.{Q\\xyz\\Q}\r\n", CtrlEnd,
         "Hi differunt.{Q\\xyz\\Q}ABC{S\\\\S}\r\n", "Hi differunt.{Q\\xyz\\Q}{Q\\i1:Tail\\Q}{S\\\\S}\r\n"},
        {"index entry, stored without a final section break", "Hi differunt. {Q\\i1:Prior\\Q}\r\n", EndKey,
         "Hi differunt. {Q\\i1:Prior\\Q}ABC{S\\\\S}\r\n", "Hi differunt. {Q\\i1:Prior\\Q}{Q\\i1:Tail\\Q}{S\\\\S}\r\n"},
        {"command, middle paragraph", "Alpha.{Q\\xyz\\Q}\r\nOmega.{S\\\\S}\r\n", LeftFromTheNextParagraph,
         "Alpha.{Q\\xyz\\Q}ABC\r\nOmega.{S\\\\S}\r\n", "Alpha.{Q\\xyz\\Q}{Q\\i1:Tail\\Q}\r\nOmega.{S\\\\S}\r\n"},
        {"index entry, middle paragraph", "Alpha. {Q\\i1:Prior\\Q}\r\nOmega.{S\\\\S}\r\n", ClickBehindTheLine,
         "Alpha. {Q\\i1:Prior\\Q}ABC\r\nOmega.{S\\\\S}\r\n",
         "Alpha. {Q\\i1:Prior\\Q}{Q\\i1:Tail\\Q}\r\nOmega.{S\\\\S}\r\n"},
    };
    Dialogs->IndexNumber = 1;
    // Replaces whatever the dialog proposes, so the entry reads the same whether or not a word was
    // found.
    Dialogs->EntryText = QStringLiteral("Tail");
    int n = 0;
    for (const auto& c : cases) {
        // Typing and the index entry each start from a freshly loaded file, so neither sees the
        // other's change.
        for (const bool typing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (typing ? ", typing" : ", index entry"));
            // The number rises with each run, not with each case: seven cases with two runs each
            // give end1 to end14.
            const QString path = Fx.Context().TempFolder() + QStringLiteral("/end%1.qrx").arg(++n);
            WriteAll(path, EditionWithText(c.stored));
            // Loaded from a file, not made by MakeDocument, because the section break supplied for
            // a text stored without one is part of what is checked.
            D = TDatei::Open(path, nullptr, false);
            ASSERT_NE(D, nullptr);
            D->ShowWindows(nullptr);
            TDChild& W = TDChildFixture::Window(*D);
            // A fixed size leaves free space to the right of the short lines, which the click
            // behind the line needs.
            TDChildFixture::SetClientSize(W, QSize(400, 300));
            QWidget* client = W.Client();
            switch (c.reach) {
            case CtrlEnd:
                QTest::keyClick(client, Qt::Key_End, Qt::ControlModifier);
                break;
            case EndKey:
                QTest::keyClick(client, Qt::Key_End);
                break;
            case ClickBehindTheLine: {
                // The freshly opened window has its caret in the first line. The click takes its
                // height from the middle of that caret and lands 3 pixels from the right border.
                QPoint p;
                int32_t h = 0;
                W.GetCaret().GetPos(&p, &h);
                QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(client->width() - 3, p.y() + h / 2));
                break;
            }
            case LeftFromTheNextParagraph:
                // Ctrl+Down goes to the start of the next paragraph, and Left then steps back over
                // the paragraph break to the end of the first.
                QTest::keyClick(client, Qt::Key_Down, Qt::ControlModifier);
                QTest::keyClick(client, Qt::Key_Left);
                break;
            }
            if (typing)
                QTest::keyClicks(client, QStringLiteral("ABC"));
            else
                W.PerformCommand(CmIndexEntry, 0);
            // The comparison is made on the written file, so it covers the final section break as
            // it is stored, not just the text in memory.
            ASSERT_TRUE(D->SaveToFile(false));
            EXPECT_EQ(SavedText(path).toStdString(), (typing ? c.typed : c.entered).toStdString());
            D->CloseWithoutSaving();
            TDChildFixture::Settle();
            // The document is gone, so the helpers that go through D must not be used until the
            // next one is open.
            D = nullptr;
        }
    }
}

TEST_F(MarkupCommands, TagsWrapTheSelectionOrStandAloneAndAreRecorded)
{
    TDChild& W = Open("alpha beta gamma\r\n");
    // The two bars divide the opening tag from the closing one, so the first part goes before the
    // selection and the second after it.
    Dialogs->TagText = QStringLiteral("hi rend=x||hi");
    W.SetCaretMark(At("beta"), At(" gamma"));
    W.PerformCommand(CmTeiTag, 0);
    EXPECT_EQ(Dialogs->TagKind, 1);
    EXPECT_EQ(Body(), QByteArray("alpha {Q\\t:hi rend=x\\Q}beta{Q\\t:hi\\Q} gamma\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1131);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("typed 41263 kind %1").arg(int(rm_Text))));

    TDChild& E = Open("alpha beta\r\n");
    // Without the bars there is no closing tag: "pb" becomes the single tag "pb /" in front of the
    // selection, which itself stays.
    Dialogs->TagText = QStringLiteral("pb");
    E.SetCaretMark(At("beta"), At("\r\n"));
    E.PerformCommand(CmTeiTag, 0);
    EXPECT_EQ(Body(), QByteArray("alpha {Q\\t:pb /\\Q}beta\r\n"));
}

TEST_F(MarkupCommands, MarkupAndRegExGroupsReplaceTheSelection)
{
    TDChild& W = Open("alpha beta gamma\r\n");
    W.SetCaretMark(At("beta"), At(" gamma"));
    // The replacement comes with the command as its argument, so no dialog is involved, and its
    // markup goes in as markup.
    W.WMCommand(CmMarkup, TCommandArg(QByteArray("{Fb+\\B\\F}")));
    EXPECT_EQ(Body(), QByteArray("alpha {Fb+\\B\\F} gamma\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1129);

    RegExRanges().Clear();
    // The entries are numbered from 0: "whole" is the full match and "one" the first group, so
    // "<$1>" becomes "<one>".
    RegExRanges().Add("whole", 0);
    RegExRanges().Add("one", 0);
    W.SetCaretMark(At("gamma"), At("\r\n"));
    W.WMCommand(CmRegExGroup, TCommandArg(QStringLiteral("<$1>")));
    EXPECT_EQ(Body(), QByteArray("alpha {Fb+\\B\\F} <one>\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1121);
    // The ranges are shared by the program and would otherwise reach later tests.
    RegExRanges().Clear();
}

TEST_F(MarkupCommands, SelectionCommandsSelectWordParagraphSectionAndAll)
{
    TDChild& W = Open("alpha beta\r\ngamma{S\\\\S}\r\ndelta\r\n");
    W.SetCaretMark(At("eta"), -1);
    W.PerformCommand(CmSelectWord, 0);
    EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
    // The caret is set anew before each command, since the one before has moved it and left a
    // selection.
    W.SetCaretMark(At("eta"), -1);
    W.PerformCommand(CmSelectParagraph, 0);
    EXPECT_TRUE(W.GetSelectedText().startsWith(QStringLiteral("alpha beta")));

    // The section from its start through its break.
    W.SetCaretMark(At("eta"), -1);
    W.PerformCommand(CmSelectSection, 0);
    // The smaller of caret and mark is the selection's start, so the check does not depend on the
    // direction of selecting.
    EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), Text().AbschnittBeginn(At("eta")));
    // The end has to lie behind the start of the break's tag, so the break is included, but not
    // beyond the next paragraph's first letter.
    EXPECT_GT(std::max(W.GetPosCaret(), W.GetPosMark()), At("{S"));
    EXPECT_LE(std::max(W.GetPosCaret(), W.GetPosMark()), At("delta"));

    W.SetCaretMark(At("eta"), -1);
    W.PerformCommand(CmSelectAll, 0);
    EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), W.PosFirst());
    EXPECT_GT(std::max(W.GetPosCaret(), W.GetPosMark()), At("delta"));

    // An empty part has nothing to select.
    TDChild& E = Open("");
    E.PerformCommand(CmSelectAll, 0);
    EXPECT_LT(E.GetPosMark(), 0);
}

TEST_F(MarkupCommands, GotoLocationReportsAMissingLocationAndGoesToAFoundOne)
{
    TDChild& W = Open("alpha beta\r\n{C\\II\\C}gamma delta\r\n");
    W.SetCaretMark(At("alpha"), -1);
    // The text has only a chapter II, so this caption cannot be found and the caret has to stay
    // where it is.
    Dialogs->LocationCaption = QStringLiteral("IX");
    W.PerformCommand(CmGotoLocation, 0);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, QStringLiteral("The specified location was not found."));
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].caption, QStringLiteral("Location Not Found"));
    EXPECT_EQ(W.GetPosCaret(), At("alpha"));

    QStringList synchronised;
    // The recorder writes into the local list, so plain windows are put back directly after the
    // command, before the list goes away.
    SetDateiWindows(std::make_unique<TSyncRecorder>(synchronised));
    Dialogs->LocationCaption = QStringLiteral("II");
    W.PerformCommand(CmGotoLocation, 0);
    SetDateiWindows(std::make_unique<TDateiWindows>());
    // Still the one box from the failed search: a location that is found shows no message.
    EXPECT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    const int32_t word = Text().Pos2Wort(At("{C"));
    // A chapter start is a single place, so the same word number is passed as first and last word.
    EXPECT_EQ(synchronised, QStringList{QStringLiteral("%1 %1").arg(word)});
}

// Without a reference after the caret the command beeps; with several the
// caret goes to the nearer one.
TEST_F(MarkupCommands, FindReferenceTakesTheNearerTagOrBeeps)
{
    TDChild& W = Open("alpha beta\r\n");
    W.SetCaretMark(At("beta"), -1);
    const int beeps = Beeps();
    W.PerformCommand(CmFindReference, 0);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(W.GetPosCaret(), At("beta"));

    // The literal is split after \x80 because a hexadecimal escape takes in every hexadecimal
    // digit that follows and would swallow the 1.
    TDChild& R = Open("alpha {R\xC2\x80" "1-1\\x\\R} beta { A1\\\\ } gamma\r\n");
    R.SetCaretMark(At("alpha"), -1);
    R.PerformCommand(CmFindReference, 0);
    EXPECT_GT(R.GetPosCaret(), At("{R"));
    EXPECT_LE(R.GetPosCaret(), At(" beta"));
    // From here the first reference lies behind the caret, so the search has only the other kind,
    // "{ A1", ahead of it.
    R.SetCaretMark(At("beta"), -1);
    R.PerformCommand(CmFindReference, 0);
    EXPECT_GT(R.GetPosCaret(), At("{ "));
}

TEST_F(MarkupCommands, ReplaceAllCountsReportsAndKeepsTheCaretAtTheFirstPlace)
{
    TFakeTextOps& fake = FakeOps();
    TDChild& W = Open("axbxcxdxex z\r\n");
    // The first "x" lies before the caret and is left alone; the four behind it are the four in
    // the message.
    W.SetCaretMark(At("b"), -1);
    W.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(Body(), QByteArray("axbYcYdYeY z\r\n")) << "from the caret on";
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, QStringLiteral("4 instances replaced."));
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].caption, QStringLiteral("Replace"));
    EXPECT_EQ(D->GetUndoID(0), 1173);
    // The loop moves the caret from find to find; afterwards it is back at the starting place,
    // with no selection left.
    EXPECT_EQ(W.GetPosCaret(), At("b"));
    EXPECT_LT(W.GetPosMark(), 0);

    // The find already selected is replaced first: five in all, and the
    // caret goes back to it.
    TDChild& S = Open("axbxcxdxex z\r\n");
    // The caret behind the "x" and the mark before it is how the fake leaves a find. Together with
    // Found this counts as one, so the first "x" is replaced before the search goes on.
    S.SetCaretMark(At("x") + 1, At("x"));
    FindReplData().Found = true;
    S.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(Body(), QByteArray("aYbYcYdYeY z\r\n"));
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("5 instances replaced."));
    EXPECT_GE(S.GetPosCaret(), At("Y"));
    EXPECT_LE(S.GetPosCaret(), At("Y") + 1);

    // Nothing to replace: the not-found message and no step.
    const int32_t undo = D->GetUndoID(0);
    fake.Replacing = false;
    // The start of the text leaves nothing before the caret, so no offer to begin again comes
    // before the message.
    S.SetCaretMark(At("a"), -1);
    S.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("The specified text could not be found."));
    EXPECT_EQ(D->GetUndoID(0), undo);

    // While a macro plays no message shows.
    fake.Replacing = true;
    TDChild& M = Open("axbx\r\n");
    const size_t boxes = Fx.Context().UI().FBoxes.size();
    Fx.Host().Playing = true;
    M.SetCaretMark(At("a"), -1);
    M.PerformCommand(CmReplaceAll, 0);
    // Reset directly after the command, so the playing state covers just this one call.
    Fx.Host().Playing = false;
    EXPECT_EQ(Body(), QByteArray("aYbY\r\n"));
    EXPECT_EQ(Fx.Context().UI().FBoxes.size(), boxes);
}

// Regression: Replace All with the caret at the end said the text could not
// be found although it held the word: it replaces from the caret on. It now
// says it reached the end and offers the start; at the start, or while a
// search runs up to a limit, it asks nothing.
TEST_F(MarkupCommands, ReplaceAllPastTheLastFindOffersToGoOnFromTheStart)
{
    FakeOps();
    const QString notFound = QStringLiteral("The specified text could not be found.");
    // A searchUntil of -1 means no limit. The boxes list every message in order: an accepted offer
    // is followed by the count, a declined one by the not-found message.
    struct {
        const char* name;
        const char* caret;  // the caret goes before this
        int32_t answer;
        int32_t searchUntil;
        QByteArray want;
        QStringList boxes;
    } cases[] = {
        {"at the end, Yes", "\r", MsgBox::IdYes, -1, "aYbY z\r\n",
         {LoadStr(281), QStringLiteral("2 instances replaced.")}},
        {"at the end, No", "\r", MsgBox::IdNo, -1, "axbx z\r\n", {LoadStr(281), notFound}},
        {"at the start", "a", MsgBox::IdYes, -1, "azbz z\r\n", {notFound}},
        {"up to a limit", "\r", MsgBox::IdYes, 7, "axbx z\r\n", {notFound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case at the start needs a text without any "x"; otherwise the search would find one
        // and never reach the message.
        TDChild& W = Open(c.caret[0] == 'a' ? "azbz z\r\n" : "axbx z\r\n");
        W.SetCaretMark(At(c.caret), -1);
        SearchUntil() = c.searchUntil;
        TRecordingInteraction& ui = Fx.Context().UI();
        ui.FBoxes.clear();
        // Exactly one answer is set for each case. Where no question is expected it goes unused,
        // and the next case overwrites it.
        ui.FAnswers = {c.answer};
        W.PerformCommand(CmReplaceAll, 0);
        // The limit is shared by the program, so it is lifted before the next case runs.
        SearchUntil() = -1;
        EXPECT_EQ(Body(), c.want);
        QStringList shown;
        for (const TRecordingInteraction::TBox& box : ui.FBoxes)
            shown << box.text;
        EXPECT_EQ(shown, c.boxes);
        if (!ui.FBoxes.empty() && ui.FBoxes[0].text == LoadStr(281)) {
            EXPECT_EQ(ui.FBoxes[0].caption, QStringLiteral("Replace"));
            // The mask keeps the low four bits, which hold the choice of buttons, and drops the
            // other flags of the box.
            EXPECT_EQ(ui.FBoxes[0].flags & 0xF, uint32_t(MsgBox::YesNo));
        }
    }
}

TEST_F(MarkupCommands, ReplaceAllStopsAtEscEveryTwelfthReplacement)
{
    FakeOps();
    // With 30 places to replace, the interruption after 12 leaves 18 as they were, so the text
    // shows exactly where the loop stopped.
    TDChild& W = Open(QByteArray(30, 'x') + "\r\n");
    W.SetCaretMark(At("x"), -1);
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1}));
    W.PerformCommand(CmReplaceAll, 0);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, QStringLiteral("12 instances replaced.\nSearch interrupted."));
    EXPECT_EQ(Body(), QByteArray(12, 'Y') + QByteArray(18, 'x') + "\r\n");
}

// Replace All shows a progress window whose Abort stops it as Esc does;
// what was replaced stays, as one undo step.
TEST_F(MarkupCommands, ReplaceAllStopsAtAbortInItsProgressWindow)
{
    FakeOps();
    TDChild& W = Open(QByteArray(30, 'x') + "\r\n");
    W.SetCaretMark(At("x"), -1);
    // Abort takes effect after the first replacement already; it does not wait for the twelfth as
    // Esc does.
    Fx.Context().UI().FAbortProgress = true;
    W.PerformCommand(CmReplaceAll, 0);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, QStringLiteral("1 instances replaced.\nSearch interrupted."));
    EXPECT_EQ(Body(), "Y" + QByteArray(29, 'x') + "\r\n");
    EXPECT_EQ(D->GetUndoID(0), 1173);
}

// A pattern that matches the empty string finds an empty place after each
// replacement again: the search goes on one character further.
TEST_F(MarkupCommands, ReplaceAllWithEmptyFindsEnds)
{
    TFakeTextOps& fake = FakeOps();
    fake.EmptyMatches = true;
    TDChild& W = Open("abxc\r\n");
    W.SetCaretMark(At("a"), -1);
    W.PerformCommand(CmReplaceAll, 0);
    // Far below the fake's own limit of 1000, so the loop must have ended by itself.
    EXPECT_LT(fake.Finds, 100);
    // "Y" goes in before a and before b, the "x" becomes "Y", and another goes in before c: four
    // in all. After c the search meets the paragraph end, where the fake finds nothing.
    EXPECT_EQ(Body(), QByteArray("YaYbYYc\r\n"));
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("4 instances replaced."));
}

TEST_F(MarkupCommands, AutotextExpandsTheAbbreviationOrCharacterCodeAtTheCaret)
{
    auto source = std::make_unique<TFakeAutotext>();
    TFakeAutotext& fake = *source;
    TAutotextSource::Install(std::move(source));
    ShortCuts().Add("qq", "quite");
    struct TCase {
        const char* name;
        QByteArray text;
        const char* caret;
        const char* mark;
        QByteArray want;  // empty: the beep
    };
    // In the last case the abbreviation stands right before the caret, yet a selection is enough
    // to refuse the expansion.
    const TCase cases[] = {
        {"abbreviation", "alpha qq beta\r\n", " beta", nullptr, "alpha quite beta\r\n"},
        {"character code", "code 00e9 x\r\n", " x", nullptr, "code " + StrToMarkup(QString(QChar(0xE9)), false) + " x\r\n"},
        {"no match", "alpha zz beta\r\n", " beta", nullptr, ""},
        {"with a selection", "alpha qq beta\r\n", " beta", "qq", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c.text);
        const int beeps = Beeps();
        W.SetCaretMark(At(c.caret), c.mark != nullptr ? At(c.mark) : -1);
        // The number 41041 expands at the caret, while 41040 further down makes a new entry from
        // the selection.
        W.PerformCommand(41041, 0);
        if (c.want.isEmpty()) {
            EXPECT_EQ(Beeps(), beeps + 1);
            EXPECT_EQ(Body(), c.text);
        } else {
            EXPECT_EQ(Body(), c.want);
            EXPECT_EQ(D->GetUndoID(0), 1126);
        }
    }

    // A new entry takes the selection's marked-up text.
    TDChild& W = Open("alpha beta\r\n");
    // A newly opened document has no selection, so the first call has nothing to take and beeps.
    const int beeps = Beeps();
    W.PerformCommand(41040, 0);
    EXPECT_EQ(Beeps(), beeps + 1) << "without a selection";
    W.SetCaretMark(At("beta"), At("\r\n"));
    W.PerformCommand(41040, 0);
    ASSERT_EQ(fake.Created.size(), 1);
    EXPECT_TRUE(fake.Created[0].contains("beta")) << fake.Created[0].constData();
}

// The options go to every cross reference of the selection but those whose
// flag has bit 1; the command is recorded with the packed options.
TEST_F(MarkupCommands, LineReferenceOptionsSkipReferencesKeptAsTheyAre)
{
    // C2 80 and C2 82 are the UTF-8 bytes of U+0080 and U+0082. The second value has bit 1 set, so
    // that reference has to keep its flag.
    TDChild& W = Open("alpha {R\xC2\x80" "1-1\\x\\R} beta {R\xC2\x82" "1-1\\y\\R} gamma\r\n");
    // Read before the command, so the later comparison covers the whole flag and not just bit 0.
    const uint16_t kept = Text().ReadEintragFlag(At("{R\xC2\x82"));
    W.SetCaretMark(At("alpha"), At(" gamma"));
    W.PerformCommand(41268, 0);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("recorded 41269 %1").arg(PackTriStateBits(0x01, 0x01))))
        << Fx.Host().Recorded.join(QLatin1Char('|')).toStdString();
    const int32_t first = Text().Search(1, "{R");
    // Starting two characters on passes over the "{R" just found, so the search gives the next
    // reference.
    const int32_t second = Text().Search(first + 2, "{R");
    EXPECT_EQ(Text().ReadEintragFlag(first) & 0x01, 0x01);
    EXPECT_EQ(Text().ReadEintragFlag(second), kept);
    EXPECT_EQ(D->GetUndoID(0), 1138);
}

TEST_F(MarkupCommands, DeleteReferenceDeletesTheSelection)
{
    TDChild& W = Open("alpha beta gamma\r\n");
    // The selection ends right before gamma and so includes the space after beta; one space
    // remains between the two words.
    W.SetCaretMark(At("beta"), At("gamma"));
    W.PerformCommand(41032, 0);
    EXPECT_EQ(Body(), QByteArray("alpha gamma\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1128);
}

// A cross reference stores the place in the history first, then the main
// text goes to its words.
TEST_F(MarkupCommands, FindReferenceSynchronisesTheMainTextToACrossReference)
{
    // Only the two calls of interest are recorded; everything else still runs as in
    // TEditorCommandOps.
    class TRecordingOps : public TEditorCommandOps {
    public:
        explicit TRecordingOps(QStringList& log) : FLog(log) {}
        void Synchronize(TDChild&, int32_t Wort1, int32_t Wort2, bool) override
        {
            FLog << QStringLiteral("sync %1 %2").arg(Wort1).arg(Wort2);
        }
        void LocationAdd(TDChild&) override { FLog << QStringLiteral("history"); }

    private:
        QStringList& FLog;
    };
    QStringList log;
    // Takes the place of the operations SetUp installed, before the window is opened.
    TDChildCommandOps::Install(std::make_unique<TRecordingOps>(log));
    TDChild& W = Open("alpha {R\xC2\x80" "3-3\\x\\R} beta gamma\r\n");
    TAppEintrag reference;
    // The expected words are read from the reference itself, so the test does not have to know how
    // the numbers in the tag become word numbers.
    ASSERT_TRUE(Text().ReadCrossRef(At("{R"), reference));
    W.SetCaretMark(At("alpha"), -1);
    const int beeps = Beeps();
    W.PerformCommand(CmFindReference, 0);
    EXPECT_EQ(Beeps(), beeps);
    // Comparing the whole list also checks the order: the history entry has to come before the
    // move.
    EXPECT_EQ(log, (QStringList{QStringLiteral("history"),
                                QStringLiteral("sync %1 %2").arg(reference.W1).arg(reference.W2)}));
}

// The replay of a regular-expression transformation works on the
// selection only; the part closes the step.
TEST_F(MarkupCommands, RegExTransformationChangesTheSelection)
{
    TDChild& W = Open("the colour of honour\r\n");
    const int32_t undo = D->GetUndoID(0);
    W.WMCommand(41344, TCommandArg(TestData("regex/spellings.txt")));
    EXPECT_EQ(Body(), QByteArray("the colour of honour\r\n")) << "nothing without a selection";
    EXPECT_EQ(D->GetUndoID(0), undo);
    // Only "colour" is selected, so "honour" has to keep its spelling outside the range.
    W.SetCaretMark(At("colour"), At(" of"));
    W.WMCommand(41344, TCommandArg(TestData("regex/spellings.txt")));
    EXPECT_EQ(Body(), QByteArray("the color of honour\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1171);
}

// Without an object at the selection the object menu's items are disabled
// as it opens.
TEST_F(MarkupCommands, ObjectMenuWithoutAnObjectIsDisabled)
{
    class TRecordingMenu : public TObjectMenu {
    public:
        explicit TRecordingMenu(QStringList& log) : FLog(log) {}
        // Records the call instead of opening a menu, so the test does not have to wait for input.
        void Show(bool HasObject, const QStringList& Entries) override
        {
            FLog << QStringLiteral("%1 %2").arg(HasObject).arg(Entries.size());
        }

    private:
        QStringList& FLog;
    };
    QStringList log;
    TObjectMenu::Install(std::make_unique<TRecordingMenu>(log));
    TDChild& W = Open("alpha beta\r\n");
    W.PerformCommand(41131, 0);
    // This second command must neither show the menu nor change the text, which is why the log
    // below holds one entry for two commands.
    W.PerformCommand(41135, 0);
    // The menu writes into the local log and TearDown does not remove it, so it is taken out here.
    TObjectMenu::Install(nullptr);
    EXPECT_EQ(log, QStringList{QStringLiteral("0 0")});
    EXPECT_EQ(Body(), QByteArray("alpha beta\r\n"));
}
