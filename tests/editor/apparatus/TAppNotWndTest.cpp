/*
 * Drives the apparatus window through commands and direct calls, then checks the part's text,
 * entry flags, caret, undo step and message boxes. The fixture installs recording dialogs and the
 * editor's command hooks, makes a document of eight words and takes the hooks out again once the
 * windows have closed. Tests build apparatus paragraphs as raw markup with Entry, Tag and
 * CrossRef, load them with OpenApp and read them back with Entries or Body. Find data, the search
 * limit, the escape check and the installed dialogs are shared by the whole process, so a test
 * that uses them sets or resets them itself.
 */
#include "tests/editor/DChildTestSupport.h"
#include "tests/support/TestSiglum.h"

#include "core/GeneralProcs.h"
#include "core/search/FindReplData.h"
#include "core/sections/TChapter.h"
#include "core/text/Utf8.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/store/TUndoActivation.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "editor/apparatus/TAppNotEntryTarget.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/apparatus/TApparatusDialogs.h"
#include "editor/apparatus/TNotWnd.h"
#include "core/TPreferences.h"
#include "document/seams/TDocumentCommandHost.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "editor/maintext/TTxtWnd.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "tests/editor/formatting/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <stdexcept>

namespace {

// Tag adds this bit to each flag it writes and Entries takes it off again, so expected entry lists
// leave it out. The flags passed to and from the options dialog still carry it.
constexpr uint16_t Marker = 0x80;
constexpr uint16_t Dirty = TAppEintrag::DirtyFlag;

// Records what the dialogs and tool windows were given; the reference
// options answer with Answer (none: cancel).
class TRecordingApparatusDialogs : public TApparatusDialogs {
public:
    // Keeps a reference to the fixture's log, so the dialogs must be uninstalled before the
    // fixture is destroyed; TearDown does that.
    explicit TRecordingApparatusDialogs(QStringList& log) : FLog(log) {}
    bool ReferenceOptions(uint16_t& Flags, uint16_t& Mask) override
    {
        // Logged before the answer is looked at, so a cancelled dialog leaves its line too.
        FLog << QStringLiteral("options %1 %2").arg(Flags).arg(Mask);
        if (!Answer)
            return false;
        Flags = Answer->first;
        Mask = Answer->second;
        return true;
    }
    void ShowWitnessGroups(const std::vector<TWitnessReading>& Readings, int32_t Realm,
                           const std::vector<TBlockMs>&, TDateiFormat&) override
    {
        QStringList items;
        for (const TWitnessReading& r : Readings)
            items << QStringLiteral("%1=%2").arg(r.Ms.Ms).arg(r.Reading);
        FLog << QStringLiteral("groups %1: ").arg(Realm) + items.join(' ');
    }
    void MessageWithSigla(const QString& Caption, const QString& Text, const std::vector<TBlockMs>& Mss,
                          TDateiFormat&) override
    {
        // Logs how many witnesses were reported, not which, so expected messages end in a count
        // such as "(1)".
        FLog << QStringLiteral("sigla %1 (%2)").arg(Caption).arg(Mss.size());
    }
    bool FindSigla(TDatei&) override
    {
        FLog << QStringLiteral("find sigla window");
        return FindOK;
    }
    std::optional<std::pair<uint16_t, uint16_t>> Answer;
    bool FindOK = false;

private:
    QStringList& FLog;
};

// The section dialog sets the top margin.
class TMarginSectionDialog : public TMainTextDialogs {
public:
    bool SectionDialog(TAbschnitt& Abschnitt, bool FirstSection) override
    {
        // An unusual value, easy to recognise afterwards in the part's section. The result repeats
        // FirstSection, so a call for a later section would return false.
        Abschnitt.AbstVor = 4321;
        return FirstSection;
    }
};

// Throws at the first poll, as a failing step inside a loop would.
class TThrowingEscape : public TEscapeCheck {
public:
    // Left installed by the test that uses it; TearDown puts the pumping check back before the
    // documents are closed.
    bool PeekEscape(int32_t) override { throw std::runtime_error("injected"); }
};

// One tag as the tests compare it: first word, last word and flag without Marker. The defaulted
// comparison covers all three, so an unexpected change in any of them fails a list comparison.
struct TEntry {
    int32_t W1, W2;
    uint16_t Flag;
    friend bool operator==(const TEntry&, const TEntry&) = default;
};

// GoogleTest finds this overload by argument type and prints entries readably when a comparison
// fails.
void PrintTo(const TEntry& e, std::ostream* os)
{
    *os << e.W1 << "-" << e.W2 << " flag " << e.Flag;
}

// Opens a tag up to its word numbers. A last word not above the first is dropped: 1 and 2 give
// "1-2", while 4 and 4, or 4 and -1, give just "4".
QByteArray Tag(char letter, int32_t W1, int32_t W2, uint16_t flag)
{
    QByteArray t = "{" + QByteArray(1, letter) + TDCFile::FlagToStr(flag | Marker) + QByteArray::number(W1);
    if (W2 > W1)
        t += '-' + QByteArray::number(W2);
    return t;
}

// A whole paragraph: the tag with "#" as its content, then the text and a paragraph end. Because
// the paragraph end is included, calls can be joined with + to make several entries.
QByteArray Entry(int32_t W1, uint16_t flag, const QByteArray& text, int32_t W2 = -1)
{
    return Tag('W', W1, W2, flag) + "\\#\\W}" + text + "\r\n";
}

// Has an empty text and no paragraph end, so it can stand inside the text handed to Entry.
QByteArray CrossRef(int32_t W1, uint16_t flag)
{
    return Tag('R', W1, W1, flag) + "\\\\R}";
}

// Sigla A to D for witnesses 1 to 4; with no part listing the witnesses
// present, all four are present everywhere.
void DefineSigla(TDateiFormat& format)
{
    format.Sigla = {TestSiglum(11, "A", "1"), TestSiglum(12, "B", "2"), TestSiglum(13, "C", "3"), TestSiglum(14, "D", "4")};
}

// Rebuilds a witness's text as the words of the chosen reading alone,
// which is what putting a reading into the text keeps of it.
class TReadingOnly : public TVariantManager {
public:
    bool GetVariant(TAppFile& App, int32_t, int32_t&, int32_t, int32_t T1, int32_t T2, int32_t, int32_t,
                    bool) override
    {
        // An empty span, with T2 before T1, gives an empty reading instead of a call with reversed
        // bounds. Trimming drops the blanks around the words, so "x" fits between its neighbours
        // in the main text.
        FText = T2 >= T1 ? App.GetAnsiString(T1, T2).trimmed() : QByteArray();
        return true;
    }
    void TakeText(int32_t, int32_t, bool) override {}
    void TakeSpaceBefore(int32_t, bool) override {}
    void AppendText(const QByteArray&) override {}
    void SetReadingSpan(int32_t, int32_t) override {}
    bool CommAdd() const override { return false; }
    QByteArray Txt() const override { return FText; }

private:
    QByteArray FText;
};

// Swaps the makers for the length of a scope. Install hands back the makers it replaces, and the
// destructor installs those again, so the replacement does not reach later tests.
class TReadingOnlyRebuilder {
public:
    TReadingOnlyRebuilder()
    {
        TVariantManager::TMakers makers;
        makers.Markup = [](TDateiBasic&, TDCFile&) { return std::make_unique<TReadingOnly>(); };
        FPrevious = TVariantManager::Install(std::move(makers));
    }
    ~TReadingOnlyRebuilder() { TVariantManager::Install(std::move(FPrevious)); }

private:
    TVariantManager::TMakers FPrevious;
};

// While it lives, undoing a window switch first closes the given window,
// as an undo that takes a window away does.
class TClosingActivations {
public:
    // Replaces the reader registered for window switches, so a switch the undo reads back arrives
    // as TClosing. The destructor registers the plain class again; without that, later tests would
    // still read TClosing.
    explicit TClosingActivations(QWidget* window)
    {
        Closing() = window;
        TUndo::RegisterReader(TUndo::ciUndoActivation, [] { return std::unique_ptr<TUndo>(new TClosing); });
    }
    ~TClosingActivations()
    {
        Closing() = nullptr;
        TUndo::RegisterReader(TUndo::ciUndoActivation,
                              [] { return std::unique_ptr<TUndo>(std::make_unique<TUndoActivation>()); });
    }

private:
    // Static because the registered reader makes its objects without arguments. The QPointer turns
    // null by itself if the window is destroyed first, so Apply then has nothing to close.
    static QPointer<QWidget>& Closing()
    {
        static QPointer<QWidget> window;
        return window;
    }
    class TClosing : public TUndoActivation {
    public:
        std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override
        {
            if (QWidget* window = Closing())
                window->close();
            // Cleared after the first use, so a further switch in the same scope behaves like an
            // ordinary one.
            Closing() = nullptr;
            return TUndoActivation::Apply(D, Redo, UI);
        }
    };
};

class TAppNotWndTest : public ::testing::Test {
protected:
    // The hooks go in before the document is made, so its windows find them from the start.
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TEntryTargetWindow::Install(std::make_unique<TAppNotEntryTarget>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        Preferences().SearchWithin = 0;
        TApparatusDialogs::Install(std::make_unique<TRecordingApparatusDialogs>(Log));
        D = Fx.MakeDocument("alpha beta gamma delta epsilon zeta eta theta\r\n");
    }
    void TearDown() override
    {
        // A test may have left a check that aborts or throws. It is replaced first, so that
        // closing the documents cannot run into it.
        SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        // Lets the pending closing work finish while the hooks are still installed; they are taken
        // out after this.
        TDChildFixture::Settle();
        TApparatusDialogs::Install(nullptr);
        TMainTextDialogs::Install(nullptr);
        TEntryTargetWindow::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
        SetDocumentCommandHost(std::make_unique<TDocumentCommandHost>());
    }

    // The cast holds as long as the object installed by SetUp is the current one, so a test must
    // not install other apparatus dialogs before calling this.
    TRecordingApparatusDialogs& Dialogs() { return static_cast<TRecordingApparatusDialogs&>(TApparatusDialogs::Current()); }
    TRecordingInteraction& UI() { return Fx.Context().UI(); }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    TTxtWnd& TextWindow() { return dynamic_cast<TTxtWnd&>(TDChildFixture::Window(*D)); }
    TAppFile& App() { return *D->Format->AppFile(1); }
    int32_t Word(const char* s) { return Text().Pos2Wort(Text().Search(1, s)); }

    // The apparatus holds the paragraphs and shows them in its window.
    TAppWnd& OpenApp(const QByteArray& paragraphs)
    {
        // Replaces the earlier paragraphs and keeps the part's closing bytes. A second call in the
        // same test therefore starts from a fresh text instead of adding to the old one.
        App().Insert(0, App().PosLast() - 3, paragraphs.constData());
        D->SetUndo(1105, false);  // the commands' steps are their own
        // For a part whose window is already open, tests go on using the reference from their
        // first call, so they rely on OpenWindow giving that same window.
        auto* w = dynamic_cast<TAppWnd*>(App().OpenWindow());
        EXPECT_NE(w, nullptr) << "an apparatus part opens an apparatus window";
        return *w;
    }
    // The part's text up to and including its last paragraph end. What follows that is the part's
    // closing markup, which the tests do not compare.
    QByteArray Body(TDCFile& part)
    {
        const QByteArray all = part.GetAnsiString(1, part.PosLast() - 1);
        return all.left(all.lastIndexOf("\r\n") + 2);
    }
    // Position of the match number n, counted from 0, so n = 2 with "{W" gives the third entry's
    // tag. The result is negative when there are too few matches.
    int32_t At(TDCFile& part, const char* s, int n = 0)
    {
        int32_t p = part.Search(0, s);
        while (n-- > 0 && p >= 0)
            p = part.Search(p + 1, s);
        return p;
    }
    // Lists the tags in the order they stand in the part, so a comparison checks sorting as well.
    // Pass "{R" for cross-references. Tags that ReadEintrag does not accept are left out.
    std::vector<TEntry> Entries(TDCFile& part, const char* tag = "{W")
    {
        std::vector<TEntry> entries;
        TAppEintrag e;
        // Going on 2 bytes further steps over the two letters of the tag just found.
        for (int32_t p = part.Search(0, tag); p >= 0; p = part.Search(p + 2, tag))
            if (part.ReadEintrag(p, e, nullptr))
                entries.push_back({e.W1, e.W2, uint16_t(e.Flag & ~Marker)});
        return entries;
    }
    // The entry whose paragraph holds the caret, by its first word.
    int32_t EntryAtCaret(TAppNotWnd& w)
    {
        TAppEintrag e;
        // Yields -1 when no tag belongs to the caret or the tag cannot be read.
        const int32_t tag = w.AppNot().GetRelevantReference(w.GetPosCaret());
        return tag >= 0 && w.Part().ReadEintrag(tag, e, nullptr) ? e.W1 : -1;
    }

    TDChildFixture Fx;
    // Not owned here. A test may point it at another document; Text, App and TextWindow follow it,
    // and TearDown closes all open documents, not just this one.
    TDatei* D = nullptr;
    QStringList Log;
};

}  // namespace

TEST_F(TAppNotWndTest, PartWindowsAreTheEntryWindowsOfTheirKind)
{
    TAppWnd& app = OpenApp(Entry(2, 0, "two"));
    EXPECT_EQ(app.PartKindCaption(), QStringLiteral("Apparatus"));
    auto* notes = dynamic_cast<TNotWnd*>(D->Format->NotFile(1)->OpenWindow());
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->PartKindCaption(), QStringLiteral("Notes"));
}

// Starts from entries 2 and 5 each time. Word 3 goes between them, 1-2 goes in front and 9 goes to
// the end, while a second 5 adds nothing and just moves the caret to the entry already there.
TEST_F(TAppNotWndTest, NewEntryGoesToItsSortedPlaceAndAnExistingOneIsEntered)
{
    struct TCase {
        int32_t W1, W2;
        std::vector<int32_t> words;  // the entries' first words afterwards
        bool inserted;
        // Null when nothing is inserted; it is read solely in the branch for a new entry.
        const char* tagText;         // the new tag's numbers
    };
    const TCase cases[] = {
        {3, 3, {2, 3, 5}, true, "3\\"},
        {1, 2, {1, 2, 5}, true, "1-2\\"},
        {9, 9, {2, 5, 9}, true, "9\\"},
        {5, 5, {2, 5}, false, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.W1);
        TAppWnd& w = OpenApp(Entry(2, 0, "two") + Entry(5, 0, "five"));
        const QByteArray before = Body(App());
        w.NewReference(c.W1, c.W2, -1);
        std::vector<int32_t> words;
        for (const TEntry& e : Entries(App()))
            words.push_back(e.W1);
        EXPECT_EQ(words, c.words);
        if (!c.inserted)
            EXPECT_EQ(Body(App()), before);
        else {
            EXPECT_GE(Body(App()).indexOf(c.tagText), 0) << Body(App()).constData();
            // Entry writes "#" as tag content, so a new tag still showing "#" after its numbers
            // would mean that no lemma had been filled in.
            EXPECT_LT(Body(App()).indexOf(QByteArray(c.tagText) + "#"), 0) << "the lemma is computed";
        }
        // The caret stands at the end of the entry's paragraph.
        EXPECT_EQ(App().GetChar(w.GetPosCaret()), '\r');
        EXPECT_EQ(EntryAtCaret(w), c.W1);
        // One paragraph per entry: the new entry brings its own paragraph end and leaves no empty
        // paragraph behind.
        EXPECT_EQ(Body(App()).count("\r\n"), qsizetype(c.words.size()));
    }
}

// The command is given to the main text's window, but the entry and the caret to check are in the
// apparatus window. Entries 1 and 7 lie on either side of gamma, so the new one has to be the
// middle of three.
TEST_F(TAppNotWndTest, ApparatusReferenceKeyInTheMainTextMakesTheEntryInTheApparatusWindow)
{
    OpenApp(Entry(1, 0, "one") + Entry(7, 0, "seven"));
    TTxtWnd& text = TextWindow();
    text.SetCaretMark(Text().Search(1, "gamma") + 1, -1);
    text.PerformCommand(41016, 1);
    auto* w = dynamic_cast<TAppWnd*>(App().Wnd);
    ASSERT_NE(w, nullptr);
    const int32_t gamma = Word("gamma");
    ASSERT_EQ(Entries(App()).size(), 3u);
    EXPECT_EQ(Entries(App())[1].W1, gamma);
    EXPECT_EQ(EntryAtCaret(*w), gamma);
    EXPECT_EQ(D->GetUndoID(0), 1139);
}

// Part style 7 leaves the choice to the chapter: chapter style 5 gives flag 160, style 1 gives
// 128. Part styles 6 and 1 decide by themselves, which shows because each is paired with the
// chapter style that would give the other flag. 160 is 128, the Marker bit, plus 32.
TEST_F(TAppNotWndTest, CrossReferenceFlagFollowsThePartOrTheChaptersReferenceStyle)
{
    TTxtWnd& text = TextWindow();
    ASSERT_TRUE(text.InsertChapter(Text().Search(1, "alpha"), QStringLiteral("I")));
    struct TCase {
        uint8_t partStyle;
        int32_t chapterStyle;
        int32_t W1, W2;
        uint8_t flag;
        QByteArray numbers;
    };
    // The last case has its second word before the first, 4 and 2; the tag then names the first
    // word alone.
    const TCase cases[] = {
        {7, 5, 3, 3, 160, "3"}, {7, 1, 3, 5, 128, "3-5"}, {6, 1, 4, 4, 160, "4"}, {1, 5, 4, 2, 128, "4"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.partStyle) * 10 + c.chapterStyle);
        TChapter style;
        // Undefined first, so the reference style is the one field given a value before the
        // chapter is changed.
        style.Undefine();
        style.ChapterAndLine = c.chapterStyle;
        ASSERT_TRUE(text.ChangeChapter(Text().Search(1, "alpha"), style));
        // Makes sure the chapter really covers the words used below; otherwise the flag would not
        // depend on the style just set.
        ASSERT_EQ(Text().Pos2ChapterData(Text().Search(1, "gamma")).ChapterAndLine, c.chapterStyle);
        TAppWnd& w = OpenApp(Entry(1, 0, "one x"));
        App().ChapterAndLine = c.partStyle;
        w.SetCaretMark(At(App(), " x") + 1, -1);
        w.NewCrossRef(c.W1, c.W2);
        const QByteArray tag = "{R" + ByteToUtf8(c.flag) + c.numbers + "\\";
        EXPECT_GE(Body(App()).indexOf(tag), 0) << Body(App()).toHex(' ').constData();
        // The tag ending in a backslash and followed directly by the closing mark would be a
        // reference with empty text, the form CrossRef writes.
        EXPECT_LT(Body(App()).indexOf(tag + "\\R}"), 0) << "its text is computed at once";
        EXPECT_EQ(D->GetUndoID(0), 1139);
    }
}

// Each command sets or clears one bit and must leave the others alone. For 41083, bit 2, the flag
// goes from Dirty to Dirty | 2; for 41084 it goes from Dirty | 2 back to Dirty.
TEST_F(TAppNotWndTest, FlagCommandsChangeTheRelevantEntryOrEveryEntryOfTheSelection)
{
    struct TCase {
        int32_t id;
        uint16_t bit;
        bool set;
    };
    const TCase cases[] = {{41081, 1, false}, {41082, 1, true},  {41083, 2, true},  {41084, 2, false},
                           {41085, 4, true},  {41086, 4, false}, {41087, 8, false}, {41273, 32, true},
                           {41274, 32, false}, {41276, 64, true}, {41277, 64, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts from the opposite state of the bit, so that a command without effect would be
        // noticed. Dirty is present in both cases to show that the flag is not simply overwritten.
        const uint16_t before = c.set ? Dirty : uint16_t(c.bit | Dirty);
        const uint16_t after = c.set ? uint16_t(before | c.bit) : uint16_t(before & ~c.bit);
        const QByteArray body =
            Entry(2, before, "two " + CrossRef(6, before)) + Entry(5, before, "five") + Entry(8, before, "eight");
        // Without a selection: the entry of the caret's paragraph.
        TAppWnd& w = OpenApp(body);
        w.SetCaretMark(At(App(), "five"), -1);
        w.PerformCommand(c.id, 0);
        EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, before}, {5, 5, after}, {8, 8, before}}));
        EXPECT_EQ(D->GetUndoID(0), 1138);
        // A selection from the first entry's text into the last entry.
        OpenApp(body);
        // The mark stands behind the first entry's tag, so entry 2 is not part of the selection
        // although its text is. The tags of 5 and 8 lie inside, since the caret is already past
        // the last tag.
        w.SetCaretMark(At(App(), "eight"), At(App(), "two"));
        w.PerformCommand(c.id, 0);
        EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, before}, {5, 5, after}, {8, 8, after}}));
        // The cross-reference in the first entry's text does lie inside the selection. Just 41087
        // touches it; the other commands change entry tags alone.
        const uint16_t crossAfter = c.id == 41087 ? after : before;
        EXPECT_EQ(Entries(App(), "{R"), (std::vector<TEntry>{{6, 6, crossAfter}}));
    }
}

// With the caret behind a cross-reference, 41087 cleans that reference and leaves the entry around
// it dirty. The other flag commands look for entry tags, and a selection without any falls back to
// the entry it starts in.
TEST_F(TAppNotWndTest, CleanReferenceAfterACrossReferenceCleansItAndHideFallsBackToTheEntryAtTheStart)
{
    const QByteArray body = Entry(2, Dirty, "two") + Entry(5, Dirty, "five " + CrossRef(6, Dirty) + " after");
    TAppWnd& w = OpenApp(body);
    w.SetCaretMark(At(App(), " after") + 1, -1);
    w.PerformCommand(41087, 0);
    EXPECT_EQ(Entries(App(), "{R"), (std::vector<TEntry>{{6, 6, 0}}));
    EXPECT_EQ(Entries(App())[1].Flag, Dirty);

    // A selection inside the entry's text holds no entry tag.
    OpenApp(body);
    w.SetCaretMark(At(App(), "after"), At(App(), "five"));
    w.PerformCommand(41082, 0);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, Dirty}, {5, 5, Dirty | 1}}));

    // Nothing to change: no step.
    OpenApp("nothing here\r\n");
    // The id of the latest step is compared before and after; an equal id shows that no step of
    // the flag command's own was closed.
    const int32_t step = D->GetUndoID(0);
    w.SetCaretMark(At(App(), "here"), -1);
    w.PerformCommand(41082, 0);
    EXPECT_EQ(D->GetUndoID(0), step);
}

// The escape check interrupts the loop after entry 2 has its flag, and Yes confirms the abort.
// Entries 5 and 8 stay at 0, yet the finished part is closed as step 1138, so a single undo takes
// it back.
TEST_F(TAppNotWndTest, EscInAFlagLoopAsksAndKeepsWhatWasDoneAsOneStep)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two") + Entry(5, 0, "five") + Entry(8, 0, "eight"));
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1}));
    UI().FAnswers.push_back(MsgBox::IdYes);
    w.SetCaretMark(At(App(), "eight"), At(App(), "{W"));
    w.PerformCommand(41083, 0);
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("Abort Formatting?"));
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, 2}, {5, 5, 0}, {8, 8, 0}}));
    EXPECT_EQ(D->GetUndoID(0), 1138);
    D->Undo(false);
    ASSERT_EQ(Entries(App()).size(), 3u);
    EXPECT_EQ(Entries(App())[0].Flag, 0);

    // A failure inside the loop lets the window repaint again.
    SetCurrentEscapeCheck(std::make_unique<TThrowingEscape>());
    // Called directly, so that the exception reaches the test. The counter must be back at 0 even
    // then; if it stayed raised, the window would remain barred from repainting.
    EXPECT_THROW(w.ManipulateReference(41083, At(App(), "{W"), At(App(), "eight")), std::runtime_error);
    EXPECT_EQ(App().WindowUpdate, 0);
}

// The selected entries have flags 1 | 4 = 5 and 1 | 2 = 3. They differ in bits 2 and 4, so the
// mask offered to the dialog is 0xFFFF without 6, or 65529, next to the last entry's flag with
// Marker, 131.
TEST_F(TAppNotWndTest, ReferenceOptionsGoToTheDialogAndTheirRecordedFormReplaysAlike)
{
    const QByteArray body = Entry(2, 1 | 4, "two") + Entry(5, 1 | 2, "five") + Entry(8, 0, "eight");
    TAppWnd& w = OpenApp(body);
    Fx.Host().Recorded.clear();
    // The first value gives the wanted bits, the second the bits to change. Mask 3 with bit 2
    // wanted clears bit 1 and sets bit 2: flag 5 becomes 6 and flag 3 becomes 2. Bit 4 is outside
    // the mask and stays.
    Dialogs().Answer = std::make_pair(uint16_t(Marker | 2), uint16_t(2 | 1));
    w.SetCaretMark(At(App(), "five"), At(App(), "{W"));
    w.PerformCommand(41036, 0);
    // The dialog gets the last entry's flag and the bits both entries agree on.
    ASSERT_EQ(Log.size(), 1);
    const uint16_t agreed = uint16_t(0xFFFF & ~(2 | 4));
    EXPECT_EQ(Log[0], QStringLiteral("options %1 %2").arg(Marker | 1 | 2).arg(agreed));
    const std::vector<TEntry> changed{{2, 2, 2 | 4}, {5, 5, 2}, {8, 8, 0}};
    EXPECT_EQ(Entries(App()), changed);
    EXPECT_EQ(D->GetUndoID(0), 1142);
    // The recorded command carries flags and mask packed into one number. Replaying 41270 with it
    // on the same text must give the same entries as the dialog did.
    const int32_t packed = PackTriStateBits(Marker | 2, 2 | 1);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("recorded 41270 %1").arg(packed)))
        << Fx.Host().Recorded.join('|').toStdString();

    OpenApp(body);
    w.SetCaretMark(At(App(), "five"), At(App(), "{W"));
    w.PerformCommand(41270, packed);
    EXPECT_EQ(Entries(App()), changed);
}

// Without a selection the tag goes and "five" stays behind as a plain paragraph. With a selection,
// the text from "two" up to "eight" is deleted, including the tag of entry 8, so entry 2 is left
// with "eight" as its text. The two ways close different steps, 1141 and 1128.
TEST_F(TAppNotWndTest, DeletingAReferenceKeepsItsTextOrDeletesTheSelection)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two") + Entry(5, 0, "five") + Entry(8, 0, "eight"));
    w.SetCaretMark(At(App(), "five") + 2, -1);
    w.PerformCommand(41032, 0);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, 0}, {8, 8, 0}}));
    EXPECT_GE(Body(App()).indexOf("\r\nfive\r\n"), 0);
    EXPECT_EQ(D->GetUndoID(0), 1141);

    w.SetCaretMark(At(App(), "eight"), At(App(), "two"));
    w.PerformCommand(41032, 0);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{2, 2, 0}}));
    EXPECT_EQ(At(App(), "five"), -1);
    EXPECT_EQ(D->GetUndoID(0), 1128);
}

// Each case takes the entry at the apparatus caret and gives it the word at the main text's caret,
// then expects it at the sorted place. The word numbers are counted from alpha, so the cases do
// not depend on the number alpha itself has.
TEST_F(TAppNotWndTest, RedirectingRewritesTheWordsAndMovesTheEntryWithItsBlock)
{
    struct TCase {
        const char* words;           // main-text selection: first and last word
        const char* entry;           // the text of the entry to redirect
        std::vector<TEntry> result;  // word numbers relative to "alpha"
        const char* order;           // the entry texts in order
    };
    const int32_t a = Word("alpha");
    // With "five" sent to gamma the order stays. "eight" sent to alpha moves to the front. "two"
    // sent to theta meets an entry with the same word, a + 7, and is placed ahead of it.
    const TCase cases[] = {
        {"gamma", "five", {{a + 1, a + 1, 0}, {a + 2, a + 2, 0}, {a + 7, a + 7, 0}}, "two|five|eight"},
        {"alpha", "eight", {{a, a, 0}, {a + 1, a + 1, 0}, {a + 4, a + 4, 0}}, "eight|two|five"},
        {"theta", "two", {{a + 4, a + 4, 0}, {a + 7, a + 7, 0}, {a + 7, a + 7, 0}}, "five|two|eight"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // The last entry carries a paragraph without an entry tag.
        TAppWnd& w = OpenApp(Entry(a + 1, 0, "two") + Entry(a + 4, 0, "five") + Entry(a + 7, 0, "eight") +
                             "more of eight\r\n");
        const int32_t start = Text().Search(1, c.words);
        TextWindow().SetCaretMark(start + 1, -1);
        w.SetCaretMark(At(App(), c.entry), -1);
        w.PerformCommand(41089, 0);
        EXPECT_EQ(Entries(App()), c.result);
        QList<QByteArray> order;
        for (const QByteArray& name : QByteArray(c.order).split('|'))
            order << name;
        int32_t previous = -1;
        for (const QByteArray& name : order) {
            // Positions must rise from name to name, which checks the order of the texts and not
            // just that of the word numbers.
            const int32_t p = At(App(), name.constData());
            EXPECT_GT(p, previous) << name.constData() << " " << Body(App()).constData();
            previous = p;
        }
        // The paragraph of the last entry's run went with it.
        EXPECT_EQ(At(App(), "more of eight"), App().Search(At(App(), "eight"), "\r\n") + 2);
        EXPECT_EQ(D->GetUndoID(0), 1140);
    }

    // An entry that shares its paragraph with the next goes alone and
    // gets a paragraph end of its own.
    TAppWnd& w = OpenApp(Entry(a + 1, 0, "two") + Tag('W', a + 4, a + 4, 0) + "\\#\\W}five" +
                         Entry(a + 7, 0, "eight"));
    TextWindow().SetCaretMark(Text().Search(1, "alpha") + 1, -1);
    w.SetCaretMark(At(App(), "five"), -1);
    w.PerformCommand(41089, 0);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{a, a, 0}, {a + 1, a + 1, 0}, {a + 7, a + 7, 0}}));
    EXPECT_GE(Body(App()).indexOf("five\r\n{W"), 0) << Body(App()).constData();
    EXPECT_GE(Body(App()).indexOf("two\r\n{W"), 0) << Body(App()).constData();
    EXPECT_EQ(D->GetUndoID(0), 1140);
}

// A selection shifts just the entries whose tags it holds, and numbers do not fall below 0: 1-2
// shifted by -3 becomes 0, and so does 1. Entries 5 and 8 are outside and keep their words.
TEST_F(TAppNotWndTest, ShiftingReferencesKeepsWordsInOrderFromTheCaretOn)
{
    TAppWnd& w = OpenApp(Entry(1, 0, "one", 2) + Entry(1, 0, "other") + Entry(5, 0, "five") + Entry(8, 0, "eight"));
    w.SetCaretMark(At(App(), "{W", 2), At(App(), "{W"));
    w.ShiftReferences(-3);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{0, 0, 0}, {0, 0, 0}, {5, 5, 0}, {8, 8, 0}}));

    // Without a selection the shift runs from the caret to the end. The tag of "other" lies before
    // the caret, so its entry stays at 0 while 5 becomes 7 and 8 becomes 10.
    w.SetCaretMark(At(App(), "other"), -1);
    w.ShiftReferences(2);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{0, 0, 0}, {0, 0, 0}, {7, 7, 0}, {10, 10, 0}}));
}

TEST_F(TAppNotWndTest, DirtyReferenceSearchStepsIntoTheNextAndSynchronisationFindsTheWordsEntries)
{
    TAppWnd& w = OpenApp(Entry(2, Dirty, "two") + Entry(5, 0, "five " + CrossRef(3, Dirty)) + Entry(8, 0, "eight"));
    w.SetCaretMark(At(App(), "two"), -1);
    // Finds the dirty cross-reference inside entry 5, not the entry, which is clean. The caret
    // ends up inside the reference, so the same search can go on without finding it again.
    EXPECT_EQ(w.Search(41050, true), 1);
    EXPECT_GT(w.GetPosCaret(), At(App(), "{R")) << "one step into the reference";
    EXPECT_LT(w.GetPosCaret(), At(App(), "eight"));
    EXPECT_EQ(w.Search(41050, true), 0);
    // With false the search does reach entry 2, which lies before the caret; with true it had just
    // found nothing more.
    EXPECT_EQ(w.Search(41050, false), 1);
    EXPECT_EQ(EntryAtCaret(w), 2);

    // The document's search reaches the window's.
    w.SetCaretMark(At(App(), "two"), -1);
    w.PerformCommand(41050, 0);
    EXPECT_GT(w.GetPosCaret(), At(App(), "{R"));

    // Through the dispatcher the failed search tells the macro and the user.
    w.SetCaretMark(At(App(), "eight"), -1);
    Fx.Host().Recorded.clear();
    // The dispatcher asks a question when the search fails, so an answer has to be waiting before
    // the command is given.
    UI().FAnswers.push_back(MsgBox::IdNo);  // not from the part's start
    w.PerformCommand(41050, 0);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("search failed")));

    // The caret goes to the first entry whose word is at least the one given.
    const std::pair<int32_t, int32_t> sync[] = {{5, 5}, {3, 5}, {1, 2}, {8, 8}};
    for (const auto& [word, entry] : sync) {
        w.Synchronize(word, -1, false);
        EXPECT_EQ(EntryAtCaret(w), entry) << word;
    }
    // No entry has a word of 9 or more, so the caret goes behind the last one.
    w.Synchronize(9, -1, false);
    EXPECT_GT(w.GetPosCaret(), At(App(), "eight"));
}

TEST_F(TAppNotWndTest, BlockStartWalksBackOverWitnessNumbersAndParentheses)
{
    struct TCase {
        QByteArray paragraph;
        const char* start;  // where the block starts, within the paragraph
    };
    const TCase cases[] = {
        {"7 (12, a)", "7"},       // the letter inside parentheses does not stop the walk
        {"word 7 (12, a)", "7"},  // the word before it does
        {"3, 4^! 5", "3"},        // a listed escape is passed over
        {"x 3 ^a 5", "5"},        // another escape stops
        {"(x ^a) 5", "5"},        // but not inside parentheses
        {"2 (x) 5", "2"},
        {"2 ({I\\x\\I}) 5", "5"},  // a tag other than a font or siglum stops even there
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.paragraph.constData());
        // The entry paragraph in front gives the walk something to run into if it did not stop at
        // the start of its own paragraph.
        TAppWnd& w = OpenApp(Entry(2, 0, "lemma") + c.paragraph + "\r\n");
        const int32_t paragraph = At(App(), c.paragraph.constData());
        const int32_t end = App().Search(paragraph, "\r\n");
        // The expected place is the first occurrence of the given digit from the paragraph's start
        // on, so that digit must not occur earlier in the paragraph.
        EXPECT_EQ(w.BlockStart(end), App().Search(paragraph, c.start));
    }
}

// In both digit commands used here the last digit is the witness number inserted: 41063 writes 3
// as a siglum tag of its own, and 41065 puts a bare 5 into the text area.
TEST_F(TAppNotWndTest, SiglumDigitsAndTheDefaultSectionFormat)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two x"));
    w.SetCaretMark(At(App(), " x"), -1);
    w.PerformCommand(41063, 0);
    EXPECT_GE(Body(App()).indexOf("two{V\\3\\V} x"), 0) << Body(App()).constData();
    // Inside a text area only the witness number goes in.
    OpenApp(Entry(2, 0, "two {I\\xy\\I}"));
    w.SetCaretMark(At(App(), "y"), -1);
    w.PerformCommand(41065, 0);
    EXPECT_GE(Body(App()).indexOf("x5y"), 0) << Body(App()).constData();

    TMainTextDialogs::Install(std::make_unique<TMarginSectionDialog>());
    // Changing the default section marks the document as changed but closes no undo step. The
    // dirty mark is cleared first so that the command has to set it.
    const int32_t step = D->GetUndoID(0);
    D->IsDirty = false;
    Fx.Host().Recorded.clear();
    w.PerformCommand(41034, 0);
    EXPECT_EQ(App().Abschnitt.AbstVor, 4321);
    EXPECT_TRUE(D->IsDirty);
    EXPECT_EQ(D->GetUndoID(0), step);
    EXPECT_TRUE(Fx.Host().Recorded.filter(QStringLiteral("typed 122")).size() == 1)
        << Fx.Host().Recorded.join('|').toStdString();
}

// The edited default section carries into another part whose standard
// template is based on this part's: a field it still has as it was takes
// the new value, one it set itself stays.
TEST_F(TAppNotWndTest, DefaultSectionFormatCarriesIntoPartsBasedOnTheSameTemplate)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two x"));
    auto second = TAppFile::CreateVirtual(D, D->Format->nApp() + 1);
    second->Append(PartMarkup::EmptyPart, int32_t(sizeof PartMarkup::EmptyPart) - 1);
    // Taken before the part is moved into the list. The move hands over the pointer and leaves the
    // object where it is, so the reference stays valid.
    TAppFile& other = *second;
    D->Format->AApp.push_back(std::move(second));
    other.BasedOn = App().StandardTemplateID();
    other.Abschnitt = App().Abschnitt;
    // Differs from the edited part's value, so it counts as set by the part itself. AbstVor is 100
    // in both parts and therefore follows the edit to 4321.
    other.Abschnitt.AbstNach = 1234;
    App().Abschnitt.AbstVor = 100;
    other.Abschnitt.AbstVor = 100;

    TMainTextDialogs::Install(std::make_unique<TMarginSectionDialog>());
    w.PerformCommand(41034, 0);
    EXPECT_EQ(App().Abschnitt.AbstVor, 4321);
    EXPECT_EQ(other.Abschnitt.AbstVor, 4321);
    EXPECT_EQ(other.Abschnitt.AbstNach, 1234);
}

TEST_F(TAppNotWndTest, ClosingATemporaryLastApparatusRemovesItUnlessTheUserKeepsIt)
{
    // No comes first and removes the part, so the second round starts from the same number of
    // parts. Yes leaves it in the document.
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        const int32_t before = D->Format->nApp();
        auto second = TAppFile::CreateVirtual(D, before + 1);
        second->Append(PartMarkup::EmptyPart, int32_t(sizeof PartMarkup::EmptyPart) - 1);
        // For preparing and opening the part. After the answer No the part is gone, so the checks
        // below go through the format and not through this pointer.
        TAppFile* part = second.get();
        D->Format->AApp.push_back(std::move(second));
        part->Temporary = true;
        auto* w = dynamic_cast<TAppWnd*>(part->OpenWindow());
        ASSERT_NE(w, nullptr);
        UI().FAnswers.push_back(answer);
        w->close();
        // The part is removed or kept while the closing is worked off, so the counts are
        // meaningful after this call.
        TDChildFixture::Settle();
        EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("Closing Temporary Apparatus"));
        if (answer == MsgBox::IdNo) {
            EXPECT_EQ(D->Format->nApp(), before);
        } else {
            ASSERT_EQ(D->Format->nApp(), before + 1);
            EXPECT_FALSE(D->Format->AppFile(before + 1)->Temporary);
        }
    }
}

TEST_F(TAppNotWndTest, CountingConstellationsWithoutBlocksTellsNone)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two"));
    EXPECT_EQ(w.CountConstellations(), 0);
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_EQ(UI().FBoxes.back().text, QStringLiteral("The constellation appears 0 times."));
    EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("Count Mss Constellations"));
}

// 41058 reports witnesses that the list does not have: in "1, 3" that is 3. 41300 expects each
// listed witness once per entry: "lemma 1" lacks 2, and "1, 2 other 2" has 2 once too often.
// Search gives 1 for a report, 0 for none and -1 after Esc.
TEST_F(TAppNotWndTest, WitnessChecksReportWhatTheWitnessListDoesNotAllow)
{
    // The second apparatus lists witnesses 1 and 2 as present from word 1.
    auto list = TAppFile::CreateVirtual(D, 2);
    list->Append(PartMarkup::EmptyPart, int32_t(sizeof PartMarkup::EmptyPart) - 1);
    TAppFile& sources = *list;
    D->Format->AApp.push_back(std::move(list));
    sources.Insert(0, sources.PosLast() - 3, Entry(1, 0, " lemma [1, 2").constData());
    // Turns the second apparatus into the witness list that the checks on the first one are
    // measured against.
    sources.SetMssListe(1);

    struct TCase {
        int32_t search;
        QByteArray entries;
        QString report;  // the sigla message, empty for none
        int32_t result;
    };
    // In the first case witness 1 is cited twice, which 41058 accepts, since it looks at who is
    // cited and not at how often.
    const TCase cases[] = {
        {41058, Entry(3, 0, " lemma 1, 2 other 1"), {}, 0},
        {41058, Entry(3, 0, " lemma 1, 3"), QStringLiteral("sigla Misplaced Mss (1)"), 1},
        {41300, Entry(3, 0, " lemma 1 other 2"), {}, 0},
        {41300, Entry(3, 0, " lemma 1") + Entry(5, 0, " next 1, 2"),
         QStringLiteral("sigla Positive Apparatus - Missing Sources (1)"), 1},
        {41300, Entry(3, 0, " lemma 1, 2 other 2"), QStringLiteral("sigla Positive Apparatus - Surplus Sources (1)"),
         1},
        {41300, Entry(3, 0, " lemma 1, 2 other 2 (vl)"), {}, 0},  // a variant reading is no surplus
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.entries.constData());
        TAppWnd& w = OpenApp(c.entries);
        Log.clear();
        w.SetCaretMark(1, -1);
        EXPECT_EQ(w.Search(c.search, false), c.result);
        if (c.result > 0)  // the caret right after the reported block's last witness
            EXPECT_TRUE(QChar::isDigit(App().GetChar(w.GetPosCaret() - 1))) << w.GetPosCaret();
        EXPECT_EQ(Log.join('|'), c.report);
    }
    // A witness list checks nothing.
    auto* listWindow = dynamic_cast<TAppWnd*>(sources.OpenWindow());
    ASSERT_NE(listWindow, nullptr);
    EXPECT_EQ(listWindow->Search(41058, false), 0);

    // Esc ends the check without a message.
    TAppWnd& w = OpenApp(Entry(3, 0, " lemma 1 x 2") + Entry(4, 0, " lemma 2"));
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1}));
    Log.clear();
    EXPECT_EQ(w.Search(41058, false), -1);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(TAppNotWndTest, ConstellationSearchSelectsMatchingBlocksAndTellsWhenThereIsNoneLeft)
{
    TAppWnd& w = OpenApp(Entry(2, 0, " lemma 1, 2 alt 3") + Entry(5, 0, " other 2, 4"));
    // One object for the whole process, reached by reference. It is emptied here and again below,
    // so that no condition from this test is left for the next.
    TFindMssData& data = FindMssData();
    data = TFindMssData{};
    data.Present = {{2, 1}};
    data.Absent = {{4, 1}};
    // -1 stands for no limit, so the search may run to the end of the part.
    TAppWnd::SearchUntil() = -1;
    w.SetCaretMark(1, -1);
    Fx.Host().Recorded.clear();

    // Cancelling the Find Sigla window searches nothing.
    w.PerformCommand(41055, 0);
    EXPECT_EQ(Log.join('|'), QStringLiteral("find sigla window"));
    EXPECT_LT(w.GetPosMark(), 0);

    // Witness 2 without witness 4: only the first entry's first block.
    Dialogs().FindOK = true;
    w.PerformCommand(41055, 0);
    ASSERT_GE(w.GetPosMark(), 0);
    EXPECT_EQ(App().GetAnsiString(w.GetPosMark(), w.GetPosCaret()).left(4), QByteArray("1, 2"));
    // Searches on behind the match. Of the blocks left, "3" lacks witness 2 and "2, 4" holds the
    // forbidden 4, so the search ends with the message.
    w.PerformCommand(41056, 0);
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_EQ(UI().FBoxes.back().text, QStringLiteral("The specified mss constellation could not be found."));
    EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("Find Sigla"));
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("search failed")));

    // Counting finds both blocks that hold witness 2 once witness 4 is allowed.
    data.Absent.clear();
    EXPECT_EQ(w.CountConstellations(), 2);
    // The rule excludes witness 4 just as the Absent list did before, which leaves "1, 2" as the
    // one matching block.
    data.Rules = "!4";
    EXPECT_EQ(w.CountConstellations(), 1);
    data = TFindMssData{};

    // A format that refuses rewriting sigla leaves the block alone.
    D->Format->SiglaSecurity = 2;
    const QByteArray before = Body(App());
    EXPECT_FALSE(w.SiglaBlockBilden(At(App(), "1, 2"), 0, 1));
    EXPECT_EQ(Body(App()), before);
}

// Unlike the grouping test further down, this one defines no sigla. The command then has no
// present witness to group and says so in a box.
TEST_F(TAppNotWndTest, WitnessGroupingNeedsPresentWitnesses)
{
    TAppWnd& w = OpenApp(Entry(2, 0, " lemma 1 alt 2"));
    w.SetCaretMark(At(App(), "alt"), -1);
    w.PerformCommand(41317, 0);
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("No Witnesses Found"));
}

TEST_F(TAppNotWndTest, WithoutItsOccasionACommandChangesNothing)
{
    TAppWnd& w = OpenApp(Entry(2, 0, "two") + Entry(5, 0, "five"));
    const QByteArray before = Body(App());

    // An entry that is no footnote cannot become a lemma entry.
    w.SetCaretMark(At(App(), "five"), -1);
    w.PerformCommand(41332, 0);
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_EQ(UI().FBoxes.back().caption, QStringLiteral("Transform Footnote"));

    // Redirecting needs the main text's window.
    TextWindow().close();
    TDChildFixture::Settle();
    // The redirect below takes its word from the main text's window, so the test makes sure that
    // this window is really gone.
    ASSERT_EQ(Text().Wnd, nullptr);
    w.PerformCommand(41089, 0);
    // Compared with the text from before both commands, so it covers the refused footnote change
    // too.
    EXPECT_EQ(Body(App()), before);
}

// Readings are numbered from 1 in the order they stand, and 0 marks a present witness that is
// cited nowhere. Cited in two readings, a witness gets a negative number: 2 stands in readings 1
// and 2 and is reported as -2.
TEST_F(TAppNotWndTest, WitnessGroupingNumbersTheReadingThatCitesEachPresentWitness)
{
    DefineSigla(*D->Format);
    struct TCase {
        QByteArray readings;
        QString groups;  // present witness = reading number
    };
    const TCase cases[] = {
        {" x 1, 2; y 3", QStringLiteral("groups 0: 1=1 2=1 3=2 4=0")},
        {" x 1, 2; y 2, 3", QStringLiteral("groups 0: 1=1 2=-2 3=2 4=0")},  // cited twice
        {" 1; x 2, 4", QStringLiteral("groups 0: 1=1 2=2 3=0 4=2")},        // an empty reading counts
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.readings.constData());
        TAppWnd& w = OpenApp(Entry(2, 0, c.readings));
        w.SetCaretMark(At(App(), "{W") + 3, -1);
        Log.clear();
        w.PerformCommand(41317, 0);
        EXPECT_EQ(Log.join('|'), c.groups);
    }
}

// Mark 1 requires the siglum for witnesses 1 and 2, mark 2 forbids it and mark 0 leaves it out of
// account. Of the blocks "1, 2" and "3", the marks thus leave the first, the second or both.
// Limited to realm 5 the siglum does not apply here: requiring it finds nothing and forbidding it
// excludes nothing.
TEST_F(TAppNotWndTest, SiglumFindMarksRequireOrForbidASiglumThatAppliesInTheBlocksRealm)
{
    TAppWnd& w = OpenApp(Entry(2, 0, " x 1, 2; y 3"));
    FindMssData() = TFindMssData{};
    TAppWnd::SearchUntil() = -1;
    struct TCase {
        uint8_t mark;
        std::vector<int32_t> realms;  // of the siglum for witnesses 1 and 2
        int32_t count;
        QByteArray first;  // the first block found
    };
    const TCase cases[] = {
        {0, {}, 2, "1, 2"}, {1, {}, 1, "1, 2"}, {2, {}, 1, "3"},
        // Outside its realm the siglum applies nowhere.
        {1, {5}, 0, ""}, {2, {5}, 2, "1, 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.mark) * 10 + int(c.realms.size()));
        // Made anew for each case, so a mark or realm from the case before is not carried over.
        D->Format->Sigla = {TestSiglum(11, "AB", "1, 2")};
        D->Format->Sigla[0].Srch = c.mark;
        D->Format->Sigla[0].Realms = c.realms;
        EXPECT_EQ(w.CountConstellations(), c.count);
        w.SetCaretMark(1, -1);
        EXPECT_EQ(w.FindSigla(true, false), c.count > 0);
        if (c.count > 0)
            EXPECT_EQ(App().GetAnsiString(w.GetPosMark(), w.GetPosCaret() - 1), c.first);
    }
}

// SearchUntil holds the end of the range while one is being searched, 1 once a match has used it
// up and -1 when there is no range. The test follows it through these states for both search
// commands.
TEST_F(TAppNotWndTest, ConstellationSearchInASelectedRangeStartsAtItsStartAndAsksBeforeGoingOn)
{
    struct TCase {
        int32_t command;
        QString caption;
    };
    const TCase cases[] = {{41054, QStringLiteral("Find Mss.")}, {41056, QStringLiteral("Find Sigla")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        TAppWnd& w = OpenApp(Entry(2, 0, " x 2; y 3") + Entry(5, 0, " z 2"));
        FindMssData() = TFindMssData{};
        FindMssData().Present = {{2, 0}};
        // The range is the first entry up to the end of its first block.
        int32_t B1 = 0, B2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        ASSERT_TRUE(App().GetMssBlock(At(App(), "x 2"), B1, B2, mss, n));
        // B2 is the block's last position, so the range ends one behind it, where the caret lands
        // after a match.
        const int32_t rangeEnd = B2 + 1;
        TAppWnd::SearchUntil() = rangeEnd;
        // The caret is already at the range's end. A search from the caret would miss the block,
        // so the search has to begin at the mark.
        w.SetCaretMark(rangeEnd, At(App(), "{W"));
        UI().FBoxes.clear();
        w.PerformCommand(c.command, 0);
        EXPECT_EQ(w.GetPosMark(), B1) << "the search started at the selection's start";
        EXPECT_EQ(w.GetPosCaret(), rangeEnd);
        EXPECT_EQ(TAppWnd::SearchUntil(), 1) << "the match used the range up";
        EXPECT_TRUE(UI().FBoxes.empty());

        // The next search asks at once; Yes searches the rest.
        UI().FAnswers.push_back(MsgBox::IdYes);
        w.PerformCommand(c.command, 0);
        ASSERT_EQ(UI().FBoxes.size(), 1u);
        EXPECT_EQ(UI().FBoxes[0].text, QStringLiteral("The specified mss. constellation could not be found in the "
                                                      "selected part of the text. Continue search?"));
        EXPECT_EQ(UI().FBoxes[0].caption, c.caption);
        // The block begins at the witness number, 2 positions behind the "z".
        EXPECT_EQ(w.GetPosMark(), At(App(), "z 2") + 2);
        EXPECT_EQ(TAppWnd::SearchUntil(), -1);

        // No leaves the selection and stops a macro loop.
        TAppWnd::SearchUntil() = 1;
        UI().FAnswers.push_back(MsgBox::IdNo);
        Fx.Host().Recorded.clear();
        const int32_t caret = w.GetPosCaret();
        w.PerformCommand(c.command, 0);
        EXPECT_EQ(w.GetPosCaret(), caret);
        EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("search failed")));
        EXPECT_EQ(TAppWnd::SearchUntil(), -1);
    }
    FindMssData() = TFindMssData{};
}

// Three ways a temporary apparatus can lose its window without a question: the undo removes the
// part, the window is closed while an undo runs, or the part is not the last one. In the first two
// the part goes, in the third it stays and is no longer temporary.
TEST_F(TAppNotWndTest, ClosingATemporaryApparatusDuringAnUndoRemovesItWithoutAQuestion)
{
    TDateiFormat& format = *D->Format;
    const int32_t before = format.nApp();
    // Made the way an ordered apparatus is made: one step that adds the part.
    auto undo = std::make_unique<TUndoDocumentFormat>();
    // The step is prepared in two halves, before and after the format changes, so the part must be
    // added between the two calls.
    undo->Prepare1(format, -1, -1);
    format.SetNApp(uint16_t(before + 1));
    format.AppFile(before + 1)->Temporary = true;
    ASSERT_NE(dynamic_cast<TAppWnd*>(format.AppFile(before + 1)->OpenWindow()), nullptr);
    undo->Prepare2(format, false);
    D->AddUndo(std::move(undo));
    D->SetUndo(1105, false);
    UI().FBoxes.clear();

    // The undo takes the part and its window away.
    D->Undo(false);
    TDChildFixture::Settle();
    EXPECT_EQ(format.nApp(), before);
    EXPECT_TRUE(UI().FBoxes.empty());

    // A window closed while the undo runs removes its part itself.
    format.SetNApp(uint16_t(before + 1));
    TAppFile& part = *format.AppFile(before + 1);
    part.Temporary = true;
    auto* w = dynamic_cast<TAppWnd*>(part.OpenWindow());
    ASSERT_NE(w, nullptr);
    {
        const TClosingActivations closing(w);
        // The switch from the main text to the apparatus, in a step an
        // edit has begun.
        D->AddWordChangesUndo();
        D->AddUndo(std::make_unique<TUndoActivation>(D->Format->TxtFile.get(), &part));
        D->SetUndo(1105, false);
        D->Undo(false);
    }
    TDChildFixture::Settle();
    EXPECT_EQ(format.nApp(), before);
    EXPECT_TRUE(UI().FBoxes.empty());

    // Not the last apparatus: it stays for good, without a question.
    format.SetNApp(uint16_t(before + 2));
    TAppFile& middle = *format.AppFile(before + 1);
    middle.Temporary = true;
    auto* m = dynamic_cast<TAppWnd*>(middle.OpenWindow());
    ASSERT_NE(m, nullptr);
    m->close();
    TDChildFixture::Settle();
    EXPECT_EQ(format.nApp(), before + 2);
    EXPECT_FALSE(format.AppFile(before + 1)->Temporary);
    EXPECT_TRUE(UI().FBoxes.empty());
}

// 41348 leaves the main text as it is and brings in witness 4, which DefineSigla makes present and
// the entry does not cite. 41333 puts the reading at the caret, x, in place of gamma and keeps "y
// 3" in the apparatus. The order of the cases matters, since the second takes gamma out of the
// text.
TEST_F(TAppNotWndTest, ReadingIntoTheTextAndPositiveEntryCloseTheirSteps)
{
    DefineSigla(*D->Format);
    App().SetCriticus(1);
    // Must live until both commands have run; with it the main text receives the bare words of the
    // chosen reading.
    const TReadingOnlyRebuilder rebuilder;
    const int32_t gamma = Word("gamma");
    struct TCase {
        int32_t command;
        int32_t step;
        const char* text;       // a piece of the main text afterwards
        const char* apparatus;  // a piece of the apparatus afterwards
    };
    const TCase cases[] = {
        {41348, 1174, "beta gamma delta", "4"},
        {41333, 1166, "beta x delta", "y 3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        TAppWnd& w = OpenApp(Entry(gamma, 0, " x 1, 2; y 3"));
        w.SetCaretMark(At(App(), "x 1"), -1);
        w.PerformCommand(c.command, 0);
        EXPECT_GE(Text().Search(1, c.text), 0) << Text().GetAnsiString(1, Text().PosLast() - 1).constData();
        EXPECT_GE(Body(App()).indexOf(c.apparatus), 0) << Body(App()).constData();
        EXPECT_EQ(D->GetUndoID(0), c.step);
    }
}

TEST_F(TAppNotWndTest, FootnoteRepairMovesEntriesToTheirMarks)
{
    // Replaces the fixture's document with one that has two footnote marks. App and Text now lead
    // to the new document, so the footnote style below is set there.
    D = Fx.MakeDocument("w0 w1{ A1|I1|Z1\\{F\\1\\F}\\ } w2 w3 w4{ A1|I2|Z1\\{F\\2\\F}\\ } w5 w6\r\n");
    App().FootnoteStyle = 1;
    std::vector<int32_t> marks;
    for (int32_t p = Text().Search(0, "{ A1"); p >= 0; p = Text().Search(p + 2, "{ A1"))
        marks.push_back(Text().Pos2Wort(p) + 1);
    ASSERT_EQ(marks.size(), 2u);
    // The first entry already has the right word. The second stands two words too far on and must
    // come back to its mark, while flag 1 stays on both.
    TAppWnd& w = OpenApp(Entry(marks[0], 1, "one") + Entry(marks[1] + 2, 1, "two"));
    w.PerformCommand(41331, 0);
    EXPECT_EQ(Entries(App()), (std::vector<TEntry>{{marks[0], marks[0], 1}, {marks[1], marks[1], 1}}));
    EXPECT_EQ(D->GetUndoID(0), 1155);
}

// The cases run one after another on the same text: the numbers become sigla, are resolved to
// numbers again and are built into sigla once more. Each command closes a step of its own.
TEST_F(TAppNotWndTest, BuildingAndResolvingSiglaClosesTheStepOfItsMode)
{
    DefineSigla(*D->Format);
    TAppWnd& w = OpenApp(Entry(2, 0, " x 1, 2"));
    struct TCase {
        int32_t command;
        int32_t step;
        bool sigla;  // the block is written as sigla afterwards
    };
    const TCase cases[] = {{41315, 1118, true}, {41039, 1117, false}, {41038, 1119, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        // The caret at the block's end; the command finds its start.
        w.SetCaretMark(App().Search(At(App(), "x "), "\r\n"), -1);
        w.PerformCommand(c.command, 0);
        EXPECT_EQ(D->GetUndoID(0), c.step);
        EXPECT_EQ(Body(App()).contains("{V"), c.sigla) << Body(App()).constData();
        int32_t B1 = 0, B2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        ASSERT_TRUE(App().GetMssBlock(At(App(), "x "), B1, B2, mss, n));
        // The count n says how many items belong to the block, so anything beyond it is cut off
        // before the comparison. The witnesses must read "1, 2" whichever way the block is
        // written.
        mss.resize(size_t(n));
        EXPECT_EQ(BlockMsArrayToText(mss), QStringLiteral("1, 2"));
    }
}
