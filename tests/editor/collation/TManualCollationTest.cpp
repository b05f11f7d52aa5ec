// The manual collation tool window over a real main-text window: the keys
// its moves send, the witness it records for, what a recording writes into
// the critical apparatus and its undo step, and the window's life.
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"
#include "tests/support/TestSiglum.h"
#include "tests/witnesses/collation/ApparatusEntryList.h"

#include "core/files/TQRXIniFile.h"
#include "core/text/PlainText.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/AreaScan.h"
#include "document/undo/TDocUndos.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/collation/CollationMoves.h"
#include "editor/collation/TEnterVariantText.h"
#include "editor/collation/TManualCollation.h"
#include "editor/window/KeyCodes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Drives the collation window through its public moves and its recording call, then compares the
// apparatus as a compact listing. The fixture supplies a document with one critical apparatus and
// four sigla, and a subclass of the window logs keys and answers the popup from a queue, so no
// dialog blocks a test. Words are selected first, answers are queued before recording, and the
// window has to go before its document. Word numbers in the expectations count from 0, so in this
// sentence "Gallia" is 0, "divisa" 3 and "tres" 6.
constexpr char ManualCollationText[] = "Gallia est omnis divisa in partes tres.\r\n";

// Bit 4 of Shift is read as Ctrl and bit 1 as Shift, always named in that order: a Shift value of
// 5 with VK_RIGHT gives "Ctrl+Shift+Right". A key without a name here shows as its number, so an
// unexpected stroke is still visible in a failed comparison.
QString ManualStrokeName(const TKeyStroke& k)
{
    QString name;
    if (k.Shift & 4)
        name += QStringLiteral("Ctrl+");
    if (k.Shift & 1)
        name += QStringLiteral("Shift+");
    switch (k.Key) {
    case VK_LEFT: return name + QStringLiteral("Left");
    case VK_RIGHT: return name + QStringLiteral("Right");
    case VK_UP: return name + QStringLiteral("Up");
    case VK_DOWN: return name + QStringLiteral("Down");
    case VK_PRIOR: return name + QStringLiteral("PgUp");
    case VK_NEXT: return name + QStringLiteral("PgDn");
    case VK_HOME: return name + QStringLiteral("Home");
    case VK_END: return name + QStringLiteral("End");
    default: return name + QString::number(k.Key);
    }
}

QString ManualStrokeNames(const std::vector<TKeyStroke>& keys)
{
    QStringList names;
    for (const TKeyStroke& k : keys)
        names << ManualStrokeName(k);
    return names.join(u", ");
}

// Records the keys it sends on to the real window and answers the popup
// from a queue: a text confirms, none cancels.
class TRecordingManualCollation : public TManualCollation {
public:
    using TManualCollation::TManualCollation;

    QStringList Keys;
    std::deque<std::optional<QString>> Answers;
    QStringList Offered;  // the popup's initial texts

protected:
    // The stroke is logged and then really sent, so a test can check both the key names and the
    // caret or selection they lead to.
    void SendKey(TDChild& window, const TKeyStroke& key) override
    {
        Keys << ManualStrokeName(key);
        TManualCollation::SendKey(window, key);
    }
    // The offered text is kept before an answer overwrites it. An empty queue counts as a cancel
    // and leaves the text alone, so a test that queues too few answers does not wait for input.
    bool EnterText(QString& text) override
    {
        Offered << text;
        std::optional<QString> answer;
        if (!Answers.empty()) {
            answer = Answers.front();
            Answers.pop_front();
        }
        if (answer)
            text = *answer;
        return answer.has_value();
    }
};

class TManualCollationTest : public ::testing::Test {
protected:
    void SetUp() override { Open(ManualCollationText); }
    // Separate from SetUp so that a derived fixture can start with a different sentence and the
    // same apparatus setup.
    void Open(const char* text)
    {
        D = Fx.MakeDocument(text, QSize(600, 200));
        if (!D->Undos)
            D->Undos = std::make_unique<TDocUndos>(*D);
        // The tool needs a critical part: with this set to 0, TManualCollation::Open gives null
        // and shows a message.
        App().SetCriticus(1);
        TFormatAppComm& keywords = D->Format->AppComm;
        // Set here so that the expected entries do not depend on the keywords a new document
        // starts with.
        keywords.om = QStringLiteral("om.");
        keywords.add = QStringLiteral("add.");
        keywords.praem = QStringLiteral("praem.");
        keywords.iter = QStringLiteral("iter.");
        keywords.tr = QStringLiteral("tr.");
        // G stands for two witnesses, "1, 2", and is there to be left out of the tool's list,
        // which offers A, B and C.
        D->Format->Sigla = {TestSiglum(11, "A", "1"), TestSiglum(12, "B", "2"), TestSiglum(13, "G", "1, 2"),
                            TestSiglum(14, "C", "3")};
    }
    void TearDown() override
    {
        // The window refers to the document, so it goes first. Tests that close or delete it
        // themselves must set W to null, or this would free it twice.
        delete W;
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
    }

    TAppFile& App() { return *D->Format->AppFile(1); }
    TDChild& Text() { return TDChildFixture::Window(*D); }
    // Made on first use, so a test can change the document before the window reads it. Once W is
    // null again, the next call builds a fresh window.
    TRecordingManualCollation& Tool()
    {
        if (W == nullptr)
            W = new TRecordingManualCollation(nullptr, *D);
        return *W;
    }
    // Raw bytes rather than the listing, so that an undo is checked down to the markup.
    QByteArray AppBytes() { return App().GetAnsiString(1, App().PosLast() - 1); }
    // Word w of the main text selected, through w2.
    void SelectWords(int32_t w, int32_t w2)
    {
        TTxtFile& text = *D->Format->TxtFile;
        // The mark of -1 drops an earlier selection, so the new one starts from word w alone.
        Text().SetCaretMark(text.Wort2Pos(w), -1);
        // Starting selects the word at the caret and each move to the right adds one more:
        // SelectWords(0, 2) makes two moves and selects three words, SelectWords(3, 3) makes none
        // and selects one.
        Tool().VariantStart();
        for (int32_t i = w; i < w2; ++i)
            Tool().Move(TCollationMove::Right);
    }
    void ChooseSiglum(const char* text)
    {
        // The witness is taken from the page in front, so the siglum page must be current before
        // the choice counts; page 1 uses the typed number instead.
        Tool().PCSource->setCurrentIndex(0);
        Tool().CBSrc->setCurrentIndex(Tool().CBSrc->findText(QString::fromLatin1(text)));
    }

    // The apparatus as "W1[-W2] fFLAG: text | ..." per entry.
    QString Entries() { return ApparatusEntryList(App()); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    TRecordingManualCollation* W = nullptr;
};

}  // namespace

TEST(CollationMoves, KeysOfEachMove)
{
    // Selecting to the right takes three strokes because the selection should end at a word's end.
    // With "Gallia" selected, the first steps over the space, the second runs through "est" to the
    // start of "omnis", and the third steps back over the space, leaving "Gallia est". To the
    // left, the word jump drops "est" and the last stroke drops the space before it.
    struct {
        TCollationMove move;
        bool selecting;
        const char* want;
    } cases[] = {
        {TCollationMove::Right, true, "Shift+Right, Ctrl+Shift+Right, Shift+Left"},
        {TCollationMove::Left, true, "Ctrl+Shift+Left, Shift+Left"},
        {TCollationMove::Right, false, "Ctrl+Right"},
        {TCollationMove::Left, false, "Ctrl+Left"},
        {TCollationMove::Up, false, "Up"},
        {TCollationMove::Down, true, "Shift+Down"},
        {TCollationMove::PageUp, true, "Shift+PgUp"},
        {TCollationMove::PageDown, false, "PgDn"},
        {TCollationMove::Home, true, "Shift+Home"},
        {TCollationMove::End, false, "End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(ManualStrokeNames(CollationMoveKeys(c.move, c.selecting)), c.want);
    }
}

TEST_F(TManualCollationTest, SelectingGoesWordByWordAndEscEndsIt)
{
    Text().SetCaretMark(1, -1);
    Tool().VariantStart();
    EXPECT_TRUE(Tool().Selecting());
    EXPECT_FALSE(Tool().BVariantStart->isEnabled());
    EXPECT_EQ(Text().GetSelectedText(), "Gallia");
    Tool().Move(TCollationMove::Right);
    EXPECT_EQ(Text().GetSelectedText(), "Gallia est");
    Tool().Move(TCollationMove::Left);
    EXPECT_EQ(Text().GetSelectedText(), "Gallia");
    Tool().Keys.clear();
    // One Left without Shift is enough to drop the highlight, and the selecting state and the
    // start button must be reset along with it.
    Tool().ClearSelection();
    EXPECT_EQ(Tool().Keys.join(u','), "Left");
    EXPECT_FALSE(Text().HasHighlight());
    EXPECT_FALSE(Tool().Selecting());
    EXPECT_TRUE(Tool().BVariantStart->isEnabled());
    // Not selecting: Right goes to the next word, Esc sends nothing.
    Tool().Keys.clear();
    Tool().Move(TCollationMove::Right);
    Tool().ClearSelection();
    EXPECT_EQ(Tool().Keys.join(u','), "Ctrl+Right");
    EXPECT_EQ(Text().GetPosCaret(), D->Format->TxtFile->Wort2Pos(1));
}

TEST_F(TManualCollationTest, AnOmissionIsOneUndoStep)
{
    const QByteArray before = AppBytes();
    // With nothing to undo at the start, the step found later can only come from the recording.
    ASSERT_FALSE(D->CanUndo());
    Text().SetCaretMark(1, -1);
    Tool().VariantStart();
    Tool().Move(TCollationMove::Right);
    Tool().Move(TCollationMove::Right);
    Tool().Record(TManualKeyword::Om, false);
    // Two moves after the start cover words 0 to 2, and the witness is A because the first siglum
    // offered is already chosen.
    EXPECT_EQ(Entries(), "0-2 f5: om. A");
    EXPECT_FALSE(Text().HasHighlight());
    EXPECT_FALSE(Tool().Selecting());
    ASSERT_TRUE(D->CanUndo());
    EXPECT_EQ(D->GetUndoID(0), 1168);
    D->Undo(false);
    EXPECT_EQ(AppBytes(), before);
    // A single undo must leave nothing behind, or the recording would have been split into several
    // steps.
    EXPECT_FALSE(D->CanUndo());

    // Twice on the same words: the witness again behind the same reading.
    SelectWords(0, 2);
    Tool().Record(TManualKeyword::Om, false);
    SelectWords(0, 2);
    Tool().Record(TManualKeyword::Om, false);
    EXPECT_EQ(Entries(), "0-2 f5: om. A A");
}

TEST_F(TManualCollationTest, TypedReadingsGatherTheirWitnesses)
{
    SelectWords(3, 3);
    // The blanks around the typed text are trimmed, so the entry reads "x A".
    Tool().Answers = {QStringLiteral(" x ")};
    Tool().Record(TManualKeyword::None, true);
    EXPECT_EQ(Tool().Offered.join(u','), "divisa");
    EXPECT_EQ(Entries(), "3 f5: x A");
    ChooseSiglum("B");
    SelectWords(3, 3);
    // The same reading from another witness joins the existing one, giving "x A B", while the
    // different reading "y" below starts a new one after a semicolon in the same entry.
    Tool().Answers = {QStringLiteral("x")};
    Tool().Record(TManualKeyword::None, true);
    EXPECT_EQ(Entries(), "3 f5: x A B");
    ChooseSiglum("C");
    SelectWords(3, 3);
    Tool().Answers = {QStringLiteral("y")};
    Tool().Record(TManualKeyword::None, true);
    EXPECT_EQ(Entries(), "3 f5: x A B; y C");
}

// The reading offered and the lemma shown are the main text's word, with
// the apostrophe inside it.
class TManualCollationApostropheTest : public TManualCollationTest {
protected:
    // The sentence has both forms of apostrophe, the typographic one in word 2 and the plain one
    // in word 4. If the first split its word, "o'clock" would no longer be number 4.
    void SetUp() override { Open("It was their\u2019s and o'clock then.\r\n"); }
};

TEST_F(TManualCollationApostropheTest, TheWordKeepsItsApostrophe)
{
    for (const int32_t w : {2, 4}) {
        SelectWords(w, w);
        // Cancelling collects what the popup offers without writing an entry. The selection
        // outlives a cancel, so it is cleared before the next word.
        Tool().Answers = {std::nullopt};
        Tool().Record(TManualKeyword::None, true);
        Tool().ClearSelection();
    }
    EXPECT_EQ(Tool().Offered.join(u','), QString::fromUtf8("their\u2019s,o'clock"));
    SelectWords(2, 2);
    Tool().Answers = {Tool().Offered[0]};
    Tool().Record(TManualKeyword::None, true);
    EXPECT_EQ(Entries(), QString::fromUtf8("2 f5: their\u2019s A"));
    const int32_t tag = App().Search(0, "{W");
    // The lemma stands between the opening and closing parts of the entry's tag, so it is
    // refreshed here and then read from just after the one to just before the other. The expected
    // "]" is part of that lemma.
    App().UpdateReference(tag);
    const QByteArray reference =
        App().GetAnsiString(AreaScan::OpeningEnd(App(), tag) + 1, AreaScan::ClosingOf(App(), tag) - 1);
    EXPECT_EQ(QString::fromUtf8(MarkupToPlain(reference, 0)).trimmed(), QString::fromUtf8("their\u2019s]"));
}

TEST_F(TManualCollationTest, KeywordsWithTypedTextFollowTheFormat)
{
    SelectWords(1, 1);
    Tool().Answers = {QStringLiteral("y")};
    Tool().Record(TManualKeyword::Add, true);
    // The document's format decides where the keyword stands. Before this setting the typed text
    // comes first, as in "y add."; with it the second entry has the keyword first, as in "praem.
    // z".
    D->Format->AppComm.Preceding = QStringLiteral("1");
    SelectWords(4, 4);
    Tool().Answers = {QStringLiteral("z")};
    Tool().Record(TManualKeyword::Praem, true);
    EXPECT_EQ(Entries(), "1 f5: y add. A | 4 f5: praem. z A");
}

TEST_F(TManualCollationTest, NothingIsRecordedWithoutAText)
{
    const QByteArray before = AppBytes();
    SelectWords(1, 2);
    // The first answer cancels and the second confirms nothing but blanks. Both must write nothing
    // and leave no undo step, and the second recording relies on the selection having survived the
    // first.
    Tool().Answers = {std::nullopt, QStringLiteral("   ")};
    Tool().Record(TManualKeyword::Add, true);
    Tool().Record(TManualKeyword::None, true);
    EXPECT_EQ(AppBytes(), before);
    EXPECT_FALSE(D->CanUndo());
    EXPECT_TRUE(Text().HasHighlight()) << "the selection stays for another try";
}

TEST_F(TManualCollationTest, TranspositionNeedsTwoWords)
{
    // Three words are one too many for a transposition: the tool beeps and writes nothing. The
    // refused selection stays, so it is cleared before the valid pair is tried.
    SelectWords(0, 2);
    Tool().Record(TManualKeyword::Trans, false);
    EXPECT_EQ(Fx.Context().UI().FBeeps, 1);
    EXPECT_EQ(Entries(), "");
    Tool().ClearSelection();
    SelectWords(1, 2);
    Tool().Record(TManualKeyword::Trans, false);
    EXPECT_EQ(Entries(), "1-2 f5: tr. A");
}

TEST_F(TManualCollationTest, TheApparatusWindowFollows)
{
    // The string is split before the 6 because a hex escape takes in as many hex digits as follow,
    // so "\x856" would be read as one character. The entry is for word 6, behind the place where
    // the recorded one belongs.
    App().Insert(0, App().PosLast() - 3, "{W\xC2\x85" "6\\#\\W} tria A\r\n");
    D->SetUndo(1105, false);
    auto* apparatus = dynamic_cast<TDChild*>(App().OpenWindow());
    ASSERT_NE(apparatus, nullptr);
    // The caret starts at the far end, so finding it at word 2 afterwards shows that the recording
    // moved it.
    apparatus->SetCaretMark(App().PosLast() - 1, -1);
    SelectWords(2, 3);
    Tool().Record(TManualKeyword::Iter, false);
    // The new entry goes in front of the existing one, because entries stand in the order of their
    // words and not of their recording.
    EXPECT_EQ(Entries(), "2-3 f5: iter. A | 6 f5: tria A");
    EXPECT_EQ(apparatus->GetPosCaret(), App().GetSynchronizePos(2));
}

TEST_F(TManualCollationTest, WitnessBySiglumOrNumber)
{
    EXPECT_EQ(Tool().CBSrc->count(), 3) << "only sigla of one witness are offered";
    // A siglum is identified by markup carrying its ID, here 11 for A, while a typed number below
    // comes back as plain digits.
    EXPECT_EQ(Tool().Identification(), "{V11\\A\\V}");
    Tool().PCSource->setCurrentIndex(1);
    struct {
        const char* typed;
        const char* want;
    } cases[] = {{"7", "7"}, {" 12 ", "12"}, {"0", ""}, {"-3", ""}, {"x", ""}, {"", ""}};
    // Blanks around a number are ignored, but zero, negative numbers, letters and an empty field
    // name no witness. Recording and moving are then disabled together.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Tool().ESrc->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(Tool().Identification(), QByteArray(c.want));
        EXPECT_EQ(Tool().AOm->isEnabled(), *c.want != 0);
        EXPECT_EQ(Tool().ALeft->isEnabled(), *c.want != 0);
    }
    // Without a witness recording says so and writes nothing.
    SelectWords(1, 1);
    // The call goes past the disabled action, so the recording has to check for a witness itself.
    // The number field is still empty from the last row above.
    Tool().Record(TManualKeyword::Om, false);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, "Please specify a source identification (siglum or number).");
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].caption, "Collation");
    EXPECT_EQ(Entries(), "");
    // The refusal left word 1 selected, so naming a witness is enough to record it without
    // selecting again.
    Tool().ESrc->setText(QStringLiteral("5"));
    Tool().Record(TManualKeyword::Om, false);
    EXPECT_EQ(Entries(), "1 f5: om. 5");
}

TEST_F(TManualCollationTest, ThePartChooserShowsOnlyWithSeveralCriticalParts)
{
    EXPECT_TRUE(Tool().PApp->isHidden());
    EXPECT_EQ(Tool().CBAppCrit->currentData().toInt(), 1);
    delete W;
    // Without this reset Tool() would hand back the deleted window instead of building one for the
    // two critical parts.
    W = nullptr;
    D->Format->SetNApp(2);
    D->Format->AppFile(2)->SetCriticus(1);
    EXPECT_FALSE(Tool().PApp->isHidden());
    EXPECT_EQ(Tool().CBAppCrit->count(), 2);
    Tool().CBAppCrit->setCurrentIndex(1);
    SelectWords(5, 5);
    // The entry must go to the chosen second part, so the first stays empty and the tag is
    // searched for in the second.
    Tool().Record(TManualKeyword::Om, false);
    EXPECT_EQ(Entries(), "");
    EXPECT_NE(D->Format->AppFile(2)->Search(0, "{W"), -1);
}

TEST_F(TManualCollationTest, OneWindowPerDocumentAndNoneWithoutACriticalPart)
{
    QWidget owner;
    TManualCollation* first = TManualCollation::Open(&owner, *D);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TManualCollation::Open(&owner, *D), first);
    EXPECT_EQ(TManualCollation::Of(*D), first);
    // The document goes: its window lets go of it at once.
    TManualCollation::DateiAbmelden(*D);
    EXPECT_EQ(TManualCollation::Of(*D), nullptr);
    // The window object outlives the call that detaches it, so it can still be asked for its
    // document, which is now null.
    EXPECT_EQ(first->Document(), nullptr);
    TDChildFixture::Settle();

    // The document itself is still open, so this refusal comes from its having no critical part.
    App().SetCriticus(0);
    EXPECT_EQ(TManualCollation::Open(&owner, *D), nullptr);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, "Please define an apparatus as a critical apparatus first.");
}

TEST_F(TManualCollationTest, LetterKeysActOnlyWhileTheWindowIsActive)
{
    Tool().show();
    QApplication::setActiveWindow(&Tool());
    // The activation has to be delivered before the actions are checked, both here and after the
    // other window takes over.
    QApplication::processEvents();
    ASSERT_TRUE(Tool().isActiveWindow());
    EXPECT_TRUE(Tool().AOm->isEnabled());
    SelectWords(6, 6);
    QTest::keyClick(&Tool(), Qt::Key_O);
    EXPECT_EQ(Entries(), "6 f5: om. A");

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_FALSE(Tool().isActiveWindow());
    EXPECT_FALSE(Tool().AOm->isEnabled());
    EXPECT_FALSE(Tool().BVariantStart->isEnabled());
    // Selecting still works because it calls the window's methods directly. It is the O key that
    // must do nothing, so word 5 gets no entry.
    SelectWords(5, 5);
    QTest::keyClick(&Tool(), Qt::Key_O);
    EXPECT_EQ(Entries(), "6 f5: om. A");
}

TEST_F(TManualCollationTest, PlaceAndOpacityComeBack)
{
    // The first time the window shows beside the main text's window.
    TDChildFixture::SetClientSize(Text(), QSize(200, 150));
    Tool().show();
    const QWidget* frame = Text().SubWindow();
    ASSERT_NE(frame, nullptr);
    // The first place is 4 pixels to the right of the text window's frame, level with its top.
    EXPECT_EQ(Tool().pos(), frame->mapToGlobal(QPoint(frame->width() + 4, 0)));
    Tool().move(123, 145);
    Tool().SetOpaque(true);
    Tool().close();
    W = nullptr;  // closing frees it
    TDChildFixture::Settle();
    // W is null, so this is a new window and its place and opacity must come from what the closed
    // one stored.
    Tool().show();
    EXPECT_EQ(Tool().pos(), QPoint(123, 145));
    EXPECT_TRUE(Tool().Opaque());
    EXPECT_EQ(Settings().ReadInteger(QStringLiteral("ManualCollationTool"), QStringLiteral("Left"), 0), 123);
}

TEST(TEnterVariantText, StartsWithTheTextAndHandsBackTheEdit)
{
    TTestContext context;
    QWidget owner;
    owner.resize(333, 80);
    struct {
        const char* name;
        std::function<void(TEnterVariantText&)> act;
        int32_t wantResult;
        // Enter hands back "alt" because the edit was not changed. After a cancel the string stays
        // empty, since the popup clears it when it is made and the old text is not put back.
        const char* wantText;
    } cases[] = {
        {"OK", [](TEnterVariantText& p) { p.EVariant->setText(QStringLiteral("neu")); p.BOK->click(); },
         MsgBox::IdOk, "neu"},
        {"Enter", [](TEnterVariantText& p) { QTest::keyClick(p.EVariant, Qt::Key_Return); }, MsgBox::IdOk,
         "alt"},
        {"Cancel", [](TEnterVariantText& p) { p.BCancel->click(); }, MsgBox::IdCancel, ""},
        {"Esc", [](TEnterVariantText& p) { QTest::keyClick(p.EVariant, Qt::Key_Escape); }, MsgBox::IdCancel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QStringLiteral("alt");
        TEnterVariantText popup(&owner, text, TPopupFrm::AlignTop | TPopupFrm::AlignLeft, QPoint(40, 50));
        EXPECT_EQ(text, "") << "the caller's string is cleared";
        EXPECT_EQ(popup.EVariant->text(), "alt");
        EXPECT_EQ(popup.width(), 333);
        EXPECT_EQ(popup.pos(), QPoint(40, 50));
        EXPECT_FALSE(popup.EVariant->Wildcards());
        auto act = c.act;
        // The action must be arranged before ShowModal, which does not return until the popup is
        // closed.
        WhenOpen<TEnterVariantText>([act](TEnterVariantText& p) { act(p); });
        EXPECT_EQ(popup.ShowModal(), c.wantResult);
        EXPECT_EQ(text, QString::fromLatin1(c.wantText));
    }
}
