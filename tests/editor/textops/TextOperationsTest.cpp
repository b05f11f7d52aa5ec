#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "core/TPreferences.h"
#include "core/witnesses/TMs.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/TSiglum.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/textops/GlyphAndReferenceTags.h"
#include "editor/textops/InsertSigla.h"
#include "editor/textops/InteractiveHyphenation.h"
#include "core/markup/TTextStatus.h"
#include "editor/textops/SortParagraphs.h"
#include "editor/textops/SwapMargins.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/window/TDChildCommandOps.h"
#include "layout/THeaderRefs.h"
#include "reference/TFrameSorting.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Keys are a paragraph's first letter.
class TFirstLetterSort : public TSortChoice, public TFrameSorting {
public:
    explicit TFirstLetterSort(bool descending, QStringList& log) : FDescending(descending), FLog(log) {}
    TFrameSorting& Sorting() override { return *this; }
    QByteArray SortKey(const QString& Text) override
    {
        FLog << QStringLiteral("key ") + Text;
        return Text.left(1).toUtf8();
    }
    bool Descending() const override { return FDescending; }
    void InitSorting() override { FLog << QStringLiteral("init"); }
    int32_t SortKeySize() const override { return 4; }
    void DoneSorting() override { FLog << QStringLiteral("done"); }

private:
    bool FDescending;
    QStringList& FLog;
};

// Answers every dialog from what the test set and keeps what it was shown.
class TRecordingTextOpsDialogs : public TTextOpsDialogs {
public:
    std::unique_ptr<TSortChoice> SortParagraphs(TDChild&) override
    {
        Log << QStringLiteral("sort dialog");
        if (!SortOk)
            return nullptr;
        return std::make_unique<TFirstLetterSort>(Descending, Log);
    }
    std::optional<int32_t> ChooseAlternate(TDChild&, const QString& Text, QPoint, const TSchrift&,
                                           int32_t Kind) override
    {
        Log << QStringLiteral("alternates ") + Text;
        LastKind = Kind;
        return Alternate;
    }
    std::optional<QByteArray> HeaderReference(TDChild&, const QByteArray& Params) override
    {
        Log << QStringLiteral("header ") + QString::fromUtf8(Params);
        return NewTag;
    }
    THeaderRefs* ExistingHeaderRefs(TDatei&) override { return Refs; }
    bool ChooseSigla(TDChild&, std::vector<uint8_t>& Chosen) override
    {
        Log << QStringLiteral("sigla dialog");
        for (size_t i = 0; i < Chosen.size() && i < this->Chosen.size(); ++i)
            Chosen[i] = this->Chosen[i];
        return true;
    }

    QStringList Log;
    bool SortOk = true;
    bool Descending = false;
    std::optional<int32_t> Alternate;
    int32_t LastKind = -1;
    std::optional<QByteArray> NewTag;
    THeaderRefs* Refs = nullptr;
    std::vector<uint8_t> Chosen;
};

class TextOperations : public testing::Test {
protected:
    void SetUp() override
    {
        auto dialogs = std::make_unique<TRecordingTextOpsDialogs>();
        Dialogs = dialogs.get();
        TTextOpsDialogs::Install(std::move(dialogs));
    }
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TTextOpsDialogs::Install(nullptr);
    }
    TDChild& Open(const QByteArray& paragraphs)
    {
        D = Fx.MakeDocument(paragraphs);
        return TDChildFixture::Window(*D);
    }
    int32_t At(const char* s, int32_t from = 1) { return Text().Search(from, s); }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    QByteArray Body() { return MainTextBody(Text()); }
    int Beeps() { return Fx.Context().UI().FBeeps; }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    TRecordingTextOpsDialogs* Dialogs = nullptr;
};

}  // namespace

// Equal keys keep their order in both directions.
TEST(SortOrder, EqualKeysKeepTheirOrder)
{
    using SortParagraphs::TItem;
    std::vector<TItem> items{{1, 0, "b"}, {2, 0, "a"}, {3, 0, "b"}, {4, 0, "\xc3\xa4"}, {5, 0, "a"}};
    auto starts = [&] {
        std::vector<int32_t> s;
        for (const TItem& i : items)
            s.push_back(i.Start);
        return s;
    };
    SortParagraphs::Order(items, true);
    EXPECT_EQ(starts(), (std::vector<int32_t>{4, 1, 3, 2, 5}));
    SortParagraphs::Order(items, false);
    EXPECT_EQ(starts(), (std::vector<int32_t>{2, 5, 1, 3, 4}));
}

// Sorting the paragraphs "b", "a", "b" descending gives b, b, a with the
// two "b" paragraphs in their old order and their markup with them; the
// section tag among them goes, the sort is one undo step.
TEST_F(TextOperations, SortParagraphsMovesWholeParagraphs)
{
    TDChild& W = Open("first\r\nb one{Fb+\\x\\F}\r\nan{S\\\\S}\r\nb two\r\nlast\r\n");
    Dialogs->Descending = true;
    ASSERT_TRUE(SortParagraphs::Sort(W, At("b one") + 1, At("b two") + 2));
    EXPECT_EQ(Body(), QByteArray("first\r\nb one{Fb+\\x\\F}\r\nb two\r\nan\r\nlast\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1132);
    EXPECT_EQ(Dialogs->Log.first(), QStringLiteral("sort dialog"));
    EXPECT_TRUE(Dialogs->Log.contains(QStringLiteral("key b tw")));
    D->Undo(false);
    EXPECT_EQ(Body(), QByteArray("first\r\nb one{Fb+\\x\\F}\r\nan{S\\\\S}\r\nb two\r\nlast\r\n"));
}

// Hundreds of paragraphs, some with bold words, a third with an apparatus
// entry and a third with a note on their marker word, sorted by their first
// letter: equal keys keep their order, every entry still stands on its
// marker word, and one undo gives text and entries back.
TEST_F(TextOperations, SortParagraphsKeepsEntriesOnTheirWords)
{
    constexpr int Count = 300;
    QByteArray text;
    std::vector<std::pair<char, QByteArray>> expected;
    for (int i = 0; i < Count; ++i) {
        const char key = char('a' + (i * 7) % 5);
        const QByteArray marker = "m" + QByteArray::number(i).rightJustified(4, '0');
        const QByteArray paragraph = QByteArray(1, key) + "fab " + marker +
                                     (i % 4 == 0 ? " {Fb+\\bold\\F}" : "") + " fin\r\n";
        text += paragraph;
        expected.emplace_back(key, paragraph);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray sorted;
    for (const auto& e : expected)
        sorted += e.second;

    TDChild& W = Open(text);
    ASSERT_GE(D->Format->nApp(), 1);
    ASSERT_GE(D->Format->nNot(), 1);
    TDCFile& apparatus = *D->Format->AppFile(1);
    TDCFile& notes = *D->Format->NotFile(1);
    QByteArray appEntries, noteEntries;
    for (int i = 0; i < Count; ++i) {
        const QByteArray marker = "m" + QByteArray::number(i).rightJustified(4, '0');
        const QByteArray line = "{W\xC2\x80" + QByteArray::number(Text().Pos2Wort(At(marker.constData()))) + "\\" +
                                marker + "\\W} on " + marker + "\r\n";
        if (i % 3 == 0)
            appEntries += line;
        else if (i % 3 == 1)
            noteEntries += line;
    }
    apparatus.Insert(0, 1, appEntries.constData());
    notes.Insert(0, 1, noteEntries.constData());
    D->SetUndo(1129, false);  // the fixture's own step, before the sort
    const QByteArray appBefore = apparatus.GetAnsiString(1, apparatus.PosLast() - 1);
    const QByteArray notesBefore = notes.GetAnsiString(1, notes.PosLast() - 1);

    // Each entry's marker word, found by the marker's text.
    auto entriesOnTheirWords = [&](TDCFile& part) {
        int entries = 0;
        for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
            TAppEintrag e;
            if (!part.ReadEintrag(p, e, nullptr))
                continue;
            const int32_t ref = part.Search(p, "\\") + 1;
            const QByteArray marker = part.GetAnsiString(ref, ref + 4);
            EXPECT_EQ(e.W1, Text().Pos2Wort(At(marker.constData()))) << marker.constData();
            ++entries;
        }
        return entries;
    };
    ASSERT_EQ(entriesOnTheirWords(apparatus), Count / 3);
    ASSERT_EQ(entriesOnTheirWords(notes), Count / 3);

    ASSERT_TRUE(SortParagraphs::Sort(W, 1, At("m0299")));
    EXPECT_EQ(Body(), sorted);
    EXPECT_EQ(entriesOnTheirWords(apparatus), Count / 3);
    EXPECT_EQ(entriesOnTheirWords(notes), Count / 3);
    EXPECT_EQ(D->GetUndoID(0), 1132);

    D->Undo(false);
    EXPECT_EQ(Body(), text);
    EXPECT_EQ(apparatus.GetAnsiString(1, apparatus.PosLast() - 1), appBefore);
    EXPECT_EQ(notes.GetAnsiString(1, notes.PosLast() - 1), notesBefore);
}

// A range inside one paragraph, no range and a cancelled dialog do nothing.
TEST_F(TextOperations, SortParagraphsNeedsTwoParagraphsAndOk)
{
    TDChild& W = Open("b\r\na\r\n");
    EXPECT_FALSE(SortParagraphs::Sort(W, 1, 2));
    EXPECT_FALSE(SortParagraphs::Sort(W, 1, -1));
    Dialogs->SortOk = false;
    EXPECT_FALSE(SortParagraphs::Sort(W, 1, At("a")));
    EXPECT_EQ(Body(), QByteArray("b\r\na\r\n"));
}

// A selection holding an inner and an outer note swaps both; without a
// selection the note at the caret is swapped.
TEST_F(TextOperations, SwapMarginsTurnsInnerAndOuter)
{
    TDChild& W = Open("a{I\\in\\I} b{O\\out\\O} c\r\n");
    ASSERT_TRUE(SwapMargins::Swap(W, 1, At(" c")));
    EXPECT_EQ(Body(), QByteArray("a{O\\in\\O} b{I\\out\\I} c\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1133);
    ASSERT_TRUE(SwapMargins::Swap(W, At("out") + 1, -1));
    EXPECT_EQ(Body(), QByteArray("a{O\\in\\O} b{O\\out\\O} c\r\n"));
    EXPECT_FALSE(SwapMargins::Swap(W, At(" c") + 1, -1));
}

// The alternate glyph needs OpenType rendering and no selection.
TEST_F(TextOperations, ChooseAlternateRefusesWithoutOpenTypeOrWithASelection)
{
    TDChild& W = Open("abc\r\n");
    W.SetCaretMark(At("c"), At("a"));
    EXPECT_FALSE(GlyphAndReferenceTags::ChooseAlternate(W, 0x400));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(Dialogs->Log.isEmpty());
}

// On OK the character left of the caret gets the kind combined with the
// chosen alternate's number, 0 for none chosen; cancelling changes nothing.
TEST_F(TextOperations, ChooseAlternateSetsTheCharactersAlternate)
{
    TDChild& W = Open("abc\r\n");
    D->Format->Rendering = 2;
    if (W.LocalRendering() < 2)
        GTEST_SKIP() << "no OpenType rendering here";
    auto alternateOfB = [&] {
        TSchrift s;
        Text().Pos2Schrift(Text().Search(1, "b"), s);
        return s.OTFlags.FAlternate;
    };
    const QByteArray before = Body();
    W.SetCaretMark(At("c"), -1);
    EXPECT_FALSE(GlyphAndReferenceTags::ChooseAlternate(W, 0x400));
    EXPECT_EQ(Dialogs->Log, QStringList{QStringLiteral("alternates b")});
    EXPECT_EQ(Body(), before);

    Dialogs->Alternate = 3;
    W.SetCaretMark(At("c"), -1);
    ASSERT_TRUE(GlyphAndReferenceTags::ChooseAlternate(W, 0x400));
    EXPECT_EQ(alternateOfB(), 0x403);
    EXPECT_EQ(D->GetUndoID(0), 1137);
    EXPECT_EQ(QString::fromUtf8(Body()).remove(QRegularExpression(QStringLiteral("\\{[^\\\\]*\\\\|\\\\F\\}"))),
              QStringLiteral("abc\r\n"));

    // Again on the same character, now inside its span: none chosen.
    Dialogs->Alternate = 0;
    W.SetCaretMark(At("\\F}"), -1);
    ASSERT_TRUE(GlyphAndReferenceTags::ChooseAlternate(W, 0x400)) << Body().toStdString();
    EXPECT_EQ(alternateOfB(), 0);
    EXPECT_EQ(Beeps(), 0);
}

// Edit > Alternate glyph (41285, Ctrl+.) in a document window asks for the
// alternates of the kind the preference names.
TEST_F(TextOperations, AlternateGlyphCommandAsksForThePreferencesKind)
{
    TDChild& W = Open("abc\r\n");
    D->Format->Rendering = 2;
    if (W.LocalRendering() < 2)
        GTEST_SKIP() << "no OpenType rendering here";
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    const int32_t before = Preferences().OTAlternates;
    for (const int32_t kind : {0x800, 0x1000}) {
        SCOPED_TRACE(kind);
        Preferences().OTAlternates = kind;
        W.SetCaretMark(At("c"), -1);
        W.PerformCommand(41285, 0);
        EXPECT_EQ(Dialogs->LastKind, kind);
    }
    EXPECT_EQ(Dialogs->Log, (QStringList{QStringLiteral("alternates b"), QStringLiteral("alternates b")}));
    Preferences().OTAlternates = before;
    TDChildCommandOps::Install(nullptr);
}

// The header reference dialog's tag replaces the old one and the page
// layout's running headers are refreshed from there.
TEST_F(TextOperations, EditHeaderRefReplacesTheTag)
{
    TDChild& W = Open("a{Nc1\\ \\N}b\r\n");
    THeaderRefs refs;
    Dialogs->Refs = &refs;
    Dialogs->NewTag = QByteArray("{Nc2\\ \\N}");
    ASSERT_TRUE(GlyphAndReferenceTags::EditHeaderRef(W, At("{N")));
    EXPECT_EQ(Dialogs->Log, QStringList{QStringLiteral("header c1")});
    EXPECT_EQ(Body(), QByteArray("a{Nc2\\ \\N}b\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1138);
    Dialogs->NewTag.reset();
    EXPECT_FALSE(GlyphAndReferenceTags::EditHeaderRef(W, At("{N")));
    EXPECT_FALSE(GlyphAndReferenceTags::EditHeaderRef(W, At("b")));
}

// Sigla chosen in the dialog go in with the part's space between them;
// a siglum without witnesses is skipped, and when every one is, a beep.
TEST_F(TextOperations, InsertSiglaWritesTheChosenSigla)
{
    TDChild& W = Open("alpha beta\r\n");
    TDateiFormat& format = *D->Format;
    format.Sigla.resize(3);
    format.Sigla[0].ID = 1;
    format.Sigla[0].Txt = QStringLiteral("A");
    format.Sigla[0].Mss = {TMs{1, 1}};
    format.Sigla[1].ID = 2;
    format.Sigla[1].Txt = QStringLiteral("B");
    format.Sigla[2].ID = 3;
    format.Sigla[2].Txt = QStringLiteral("C");
    format.Sigla[2].Mss = {TMs{3, 1}};
    Text().SpaceZwischenSigla = 1;
    Dialogs->Chosen = {1, 1, 1};
    Preferences().SiglaWindowStaysOnTop = false;
    W.SetCaretMark(At(" beta"), -1);
    ASSERT_TRUE(InsertSigla::Insert(W, 0));
    const QByteArray body = Body();
    EXPECT_EQ(body.count("{V"), 2) << body.constData();
    EXPECT_TRUE(body.contains("\\V} {V")) << body.constData();
    EXPECT_EQ(D->GetUndoID(0), 1136);
    EXPECT_TRUE(Fx.Host().Recorded.last().startsWith(QStringLiteral("41260 "))) << Fx.Host().Recorded.join('|').toStdString();

    const QByteArray before = Body();
    EXPECT_FALSE(InsertSigla::Insert(W, 2));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Body(), before);
    Preferences().SiglaWindowStaysOnTop = true;
}

// Stepping through the words to hyphenate by hand goes forwards through
// the text, each stop inside a word that was pushed to the next line, and
// ends with false at the text's end; the hyphen goes in as one step.
TEST_F(TextOperations, InteractiveHyphenationStepsThroughTheText)
{
    TDChild& W = Open("Extraordinarily incomprehensibilities notwithstanding, "
                      "internationalisation characteristically overwhelms "
                      "representatives.\r\n");
    TDChildFixture::SetClientSize(W, QSize(120, 300));
    TTextStatus st;
    st.ActPos = W.PosFirst();
    st.MaxUmbruch = -1;
    int32_t previous = 0;
    int stops = 0;
    while (InteractiveHyphenation::Next(W, st) && stops < 20) {
        const int32_t caret = W.GetPosCaret();
        EXPECT_GT(caret, previous);
        EXPECT_TRUE(QChar(Text().GetChar(caret - 1)).isLetter()) << caret;
        previous = caret;
        ++stops;
    }
    EXPECT_GT(stops, 0);
    EXPECT_LT(stops, 20);

    TTextStatus again;
    again.ActPos = W.PosFirst();
    again.MaxUmbruch = -1;
    ASSERT_TRUE(InteractiveHyphenation::Next(W, again));
    const QByteArray before = Body();
    InteractiveHyphenation::Perform(W, "^-");
    EXPECT_EQ(Body().size(), before.size() + 2);
    D->Undo(false);
    EXPECT_EQ(Body(), before);
}
