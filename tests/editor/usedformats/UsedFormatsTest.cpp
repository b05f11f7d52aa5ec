/*
 * Builds a document in a test scene, formats some of its paragraphs or words, and checks which
 * entries the used-formats lists make of it. An entry joins the places that share a template and
 * the same differences from it. Document changes and caret moves reach TUsedFormats through
 * TForwardingWindows, so the tests also cover keeping the lists up to date while text is edited.
 * The later tests run ChangeTemplate on a selected entry and compare the recorded undo step, the
 * document and the lists, and the last one opens the window itself.
 */
#include "tests/editor/formatting/FormatTestSupport.h"

#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiWindows.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/part/TDCFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/usedformats/TFormatArray.h"
#include "editor/usedformats/TFrmUsedFormats.h"
#include "editor/usedformats/TUsedFormats.h"
#include "editor/window/TDChild.h"
#include "platform/FormattedMessages.h"
#include "resources/StringTable.h"
#include "support/Fakes.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <QTabWidget>

namespace {

// Page numbers of the model's lists, which are also the tab order in the window: tab 1 is the font
// page.
constexpr int32_t Paragraphs = 0, Fonts = 1;

// The document's change notifications reach the model as the program's
// windows pass them on; records whether the model was locked at each.
class TForwardingWindows : public TDateiWindows {
public:
    // Holds a reference to the fixture's pointer, not the pointer's value, because it is installed
    // before a model exists and must see the one made later.
    explicit TForwardingWindows(TUsedFormats*& model) : FModel(model) {}
    void UsedFormatsChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC) override
    {
        // Changes made while a test is still preparing its document find no model and are dropped.
        if (FModel == nullptr)
            return;
        // Recorded before the call is passed on, so it is the state in which the change arrived,
        // not the one its handling leaves.
        LockedAtChange.push_back(FModel->Locked);
        FModel->OnDCFileChange(F, N, M, lPC);
    }
    void UsedFormatsCaretMove(TDCFile& F, int32_t N, int32_t M) override
    {
        if (FModel != nullptr)
            FModel->CaretMove(F, N, M);
    }
    void UsedFormatsFormatChange(TDatei&) override
    {
        if (FModel != nullptr)
            FModel->OnFormatChange();
    }
    std::vector<bool> LockedAtChange;

private:
    TUsedFormats*& FModel;
};

// A list in one string: "name count [+]" per entry with places in the
// main text, counting only those.
std::string Dump(TFormatArray& list)
{
    // Two paragraphs that differ alike from template Quote read "Quote 2 +"; without differences
    // they read "Quote 2". Entries whose places all lie in other parts are left out, so the list
    // may hold more entries than the string shows.
    QStringList entries;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TFormatType& f = list.Format(i);
        int32_t count = 0;
        for (const TOccurrence& o : f.Occ.Items())
            count += o.Part == 0 ? 1 : 0;
        if (count == 0)
            continue;
        QString entry = QStringLiteral("%1 %2").arg(list.TemplateName(i)).arg(count);
        if (!f.AsString().isEmpty())
            entry += QStringLiteral(" +");
        entries << entry;
    }
    return entries.join(QStringLiteral(" | ")).toStdString();
}

TAbsatz SpacedBefore(int32_t space)
{
    // Sets the one attribute the tests vary, so that 40 in a template against 99 in a paragraph is
    // the whole difference.
    TAbsatz a;
    a.A[0].AbstVor = space;
    return a;
}

class UsedFormats : public testing::Test {
protected:
    // The default text counts as five paragraphs: the four lines and the empty one after the last
    // line break.
    explicit UsedFormats(const QByteArray& text = "alpha one\r\nbeta two\r\ngamma three\r\ndelta four\r\n")
        : s(text)
    {
        auto windows = std::make_unique<TForwardingWindows>(FModelRef);
        // The plain pointer is taken before ownership moves away, so tests can still read
        // LockedAtChange.
        Windows = windows.get();
        SetDateiWindows(std::move(windows));
    }
    // Runs before the members go. The model is destroyed ahead of the scene, and clearing the
    // pointer here keeps later notifications from reaching it.
    ~UsedFormats() override { FModelRef = nullptr; }

    TDateiFormat& Format() { return *s.D->Format; }
    TRecordingInteraction& UI() { return s.Fx.Context().UI(); }
    int32_t NewParagraphTemplate(const QString& name, const TAbsatz& a)
    {
        // The new template comes back as a number, while the paragraph calls take its ID, hence
        // the conversion.
        return Format().ParaVorlageNrToID(Format().NeueParaVorlage(name, 1, 0, a, false));
    }
    void SetParagraph(const QByteArray& word, const TAbsatz& a, int32_t id)
    {
        // An id of -1 keeps the paragraph at the template it has, as the "Text 1 +" entries below
        // show.
        s.F->ChangeAbsatzFormat(s.Pos(word), a, id);
    }
    // The model made now, with its lists fed from here on.
    TUsedFormats& Model()
    {
        // Made on first use, so a test can format its document first and have the lists built from
        // the result. After that the model learns of changes only through the forwarded
        // notifications.
        if (!FModel) {
            FModel = std::make_unique<TUsedFormats>(*s.D);
            FModelRef = FModel.get();
        }
        return *FModel;
    }
    TFormatArray& List(int32_t page)
    {
        // Makes the page the active one before handing out its list. A test that wants to look at
        // a list without activating it has to ask Model().List(page) directly.
        Model().SetActivePage(page);
        return Model().List(page);
    }
    // The entry whose place holds the word.
    int32_t EntryAt(TFormatArray& list, const QByteArray& word)
    {
        // Looks one position into the word rather than at its start; places outside the main text,
        // part 0, don't match. Returns -1 if no entry holds it.
        for (int32_t i = 0; i < list.Count(); ++i)
            if (list.Format(i).Occ.Contains(0, s.Pos(word) + 1))
                return i;
        return -1;
    }

    TFormatScene s;
    TForwardingWindows* Windows = nullptr;  // owned by the context

private:
    std::unique_ptr<TUsedFormats> FModel;
    TUsedFormats* FModelRef = nullptr;
};

}  // namespace

TEST_F(UsedFormats, EqualParagraphsShareAnEntryAfterTheirTemplatesOwnFormat)
{
    const int32_t quote = NewParagraphTemplate("Quote", SpacedBefore(40));
    SetParagraph("beta", SpacedBefore(99), quote);
    SetParagraph("gamma", SpacedBefore(99), quote);
    SetParagraph("delta", TAbsatz(), quote);

    TFormatArray& list = List(Paragraphs);
    // Delta has the template's own 40 and makes "Quote 1"; beta and gamma with 99 share "Quote 2
    // +"; alpha and the empty last paragraph are "Text 2".
    EXPECT_EQ(Dump(list), "Quote 1 | Quote 2 + | Text 2");
    EXPECT_EQ(EntryAt(list, "beta"), EntryAt(list, "gamma"));
    // A paragraph's place ends on the CR of its line break. The LF stays outside, so the places of
    // neighbouring paragraphs lie one position apart and aren't merged into one.
    const TOccurrence beta = list.Format(EntryAt(list, "beta")).Occ[0];
    EXPECT_EQ(beta.First, s.F->AbsatzBeginn(s.Pos("beta")));
    EXPECT_EQ(beta.Last, s.F->Search(s.Pos("beta"), "\r\n"));
}

TEST_F(UsedFormats, PlainTextHasNoFontEntries)
{
    EXPECT_EQ(Dump(List(Fonts)), "");
    // An empty dump alone would also come from a list that was never filled.
    EXPECT_TRUE(List(Fonts).Initialised());
}

TEST_F(UsedFormats, FontAreasAreListedByTemplateAndDifference)
{
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    // The end passed here is exclusive, whereas a place includes its last position, so "one" ends
    // at its start plus 2 below. Positions are looked up again each time because formatting can
    // insert tags and move the text.
    s.F->ChangeSchrift(s.Pos("one"), s.Pos("one") + 3, bold, -1, false);
    s.F->ChangeSchrift(s.Pos("two"), s.Pos("two") + 3, bold, -1, false);
    TFormatArray& list = List(Fonts);
    EXPECT_EQ(Dump(list), "Standard 2 +");
    const TOccurrence one = list.Format(0).Occ[0];
    EXPECT_EQ(one.First, s.Pos("one"));
    EXPECT_EQ(one.Last, s.Pos("one") + 2);
}

TEST_F(UsedFormats, TypingInsideAParagraphKeepsItsPlaceWhole)
{
    SetParagraph("beta", SpacedBefore(99), -1);
    TFormatArray& list = List(Paragraphs);
    const int32_t at = s.Pos("two");
    // Insert replaces what lies strictly between its two positions. With neighbours nothing is
    // removed, and "two" becomes "txyzwo".
    s.F->Insert(at, at + 1, "xyz");
    const int32_t entry = EntryAt(list, "beta");
    ASSERT_GE(entry, 0);
    // The paragraph must remain one place and not be split at the point of insertion.
    ASSERT_EQ(list.Format(entry).Occ.Count(), 1);
    const TOccurrence beta = list.Format(entry).Occ[0];
    EXPECT_EQ(beta.First, s.F->AbsatzBeginn(s.Pos("beta")));
    EXPECT_EQ(beta.Last, s.F->Search(s.Pos("beta"), "\r\n"));
    EXPECT_EQ(Dump(list), "Text 4 | Text 1 +");
}

TEST_F(UsedFormats, DeletingAParagraphRemovesItsPlaceAndAnEmptiedEntry)
{
    SetParagraph("beta", SpacedBefore(99), -1);
    TFormatArray& list = List(Paragraphs);
    const int32_t start = s.F->AbsatzBeginn(s.Pos("beta"));
    const int32_t next = s.Pos("gamma three");
    // From the byte before the paragraph to the first of the next one: exactly "beta two" and its
    // line break go, and with them the only place of the "Text 1 +" entry.
    s.F->Insert(start - 1, next, "");
    EXPECT_EQ(Dump(list), "Text 4");
}

TEST_F(UsedFormats, ParagraphsInMarginTextAreNotCounted)
{
    // The margin text goes in after "one" and brings a line break of its own; the count must stay
    // at five paragraphs.
    s.F->Insert(s.Pos("one") + 2, s.Pos("one") + 3, "{I\\note\r\nmore\\I}");
    EXPECT_EQ(Dump(List(Paragraphs)), "Text 5");
}

TEST_F(UsedFormats, CaretSelectsTheEntryHoldingIt)
{
    SetParagraph("beta", SpacedBefore(99), -1);
    TFormatArray& list = List(Paragraphs);
    s.CaretAfter("be");
    s.D->NotifyCaretMove(*s.F, s.W->GetPosCaret(), -1);
    EXPECT_EQ(list.ItemIndex, EntryAt(list, "beta"));
    EXPECT_EQ(list.TemplateName(list.ItemIndex), LoadStr(1));
    // Both entries here carry the same template name, so only the differences tell that the right
    // one was selected.
    EXPECT_FALSE(list.Format(list.ItemIndex).AsString().isEmpty());
}

TEST_F(UsedFormats, NextAndPreviousStepThroughThePlacesInTheWindow)
{
    const int32_t quote = NewParagraphTemplate("Quote", SpacedBefore(40));
    SetParagraph("alpha", TAbsatz(), quote);
    SetParagraph("gamma", TAbsatz(), quote);
    TFormatArray& list = List(Paragraphs);
    // The caret's move selects the entry under it; the entry stepped through is chosen after.
    s.CaretAfter("beta");
    // The caret stands in beta, between the two Quote places. The first step forward ends at
    // gamma, the second wraps to alpha, and the step back wraps to gamma again.
    list.ItemIndex = EntryAt(list, "alpha");
    const int32_t alphaEnd = s.F->Search(s.Pos("alpha"), "\r\n");
    const int32_t gammaEnd = s.F->Search(s.Pos("gamma"), "\r\n");
    list.Move(false, s.W);
    EXPECT_EQ(s.W->GetPosCaret(), gammaEnd);
    list.Move(false, s.W);
    EXPECT_EQ(s.W->GetPosCaret(), alphaEnd);
    list.Move(true, s.W);
    EXPECT_EQ(s.W->GetPosCaret(), gammaEnd);
}

namespace {

// 21 paragraphs with the same extra attributes over a template, one plain.
class ManyPlaces : public UsedFormats {
protected:
    // Text() is static because it is needed for the base class, before this object's own members
    // exist.
    ManyPlaces() : UsedFormats(Text())
    {
        Quote = NewParagraphTemplate("Quote", SpacedBefore(40));
        SetParagraph("last", TAbsatz(), Quote);
        for (int i = 0; i < 21; ++i)
            s.F->ChangeAbsatzFormat(s.Pos("word", i), SpacedBefore(99), Quote);
        s.D->SetUndo(1113, false);
    }
    static QByteArray Text()
    {
        QByteArray text;
        for (int i = 0; i < 21; ++i)
            text += "word " + QByteArray::number(i) + "\r\n";
        // With the empty paragraph at the end there are 23 in all: 21 with differences over Quote,
        // "last" plain over Quote, and one in Text.
        return text + "last\r\n";
    }
    int32_t Quote = 0;
};

}  // namespace

TEST_F(ManyPlaces, ReducingToTheTemplateIsOneLockedStepThatUndoRestores)
{
    TFormatArray& list = List(Paragraphs);
    ASSERT_EQ(Dump(list), "Quote 1 | Quote 21 + | Text 1");
    // Fills the font list too, so that finding it uninitialised at the end shows the command
    // dropped it. The paragraph page has to be made active again before the command runs.
    List(Fonts);
    Model().SetActivePage(Paragraphs);
    list.ItemIndex = EntryAt(list, "word 3");
    Windows->LockedAtChange.clear();
    list.ChangeTemplate(1);

    // Counting unlocked changes in an empty record would give 0 as well, so some change must have
    // arrived first.
    ASSERT_FALSE(Windows->LockedAtChange.empty());
    EXPECT_EQ(std::count(Windows->LockedAtChange.begin(), Windows->LockedAtChange.end(), false), 0);
    EXPECT_FALSE(Model().Locked);
    EXPECT_EQ(s.LastStep(), 1107);
    // Without their differences the 21 paragraphs join the plain one in a single entry.
    EXPECT_EQ(Dump(list), "Quote 22 | Text 1");
    // Asked of the model directly, since List() would activate the page first.
    EXPECT_FALSE(Model().List(Fonts).Initialised());

    s.D->Undo(false);
    EXPECT_EQ(Dump(list), "Quote 1 | Quote 21 + | Text 1");
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(s.ParagraphAt("word " + QByteArray::number(i)).A[0].AbstVor, 99) << i;
}

TEST_F(ManyPlaces, DecliningToAdaptTheTemplateChangesNothing)
{
    TFormatArray& list = List(Paragraphs);
    list.ItemIndex = EntryAt(list, "word 3");
    const int32_t step = s.LastStep();
    UI().FAnswers = {MsgBox::IdNo};
    list.ChangeTemplate(6);
    // An unchanged step number shows that the refusal left nothing to undo.
    EXPECT_EQ(s.LastStep(), step);
    EXPECT_EQ(Format().GetParagraphTemplate(Quote).A[0].AbstVor, 40);
    EXPECT_EQ(Dump(list), "Quote 1 | Quote 21 + | Text 1");
}

TEST_F(ManyPlaces, AdaptingTheTemplateRedefinesIt)
{
    TFormatArray& list = List(Paragraphs);
    list.ItemIndex = EntryAt(list, "word 3");
    UI().FAnswers = {MsgBox::IdYes};
    list.ChangeTemplate(6);
    EXPECT_EQ(s.LastStep(), 1115);
    // The template takes over the entry's 99 in place of its 40, so the paragraphs no longer
    // differ from it and lose their plus.
    EXPECT_EQ(Format().GetParagraphTemplate(Quote).A[0].AbstVor, 99);
    EXPECT_EQ(Dump(list), "Quote 22 | Text 1");  // the plain one follows its template
}

TEST_F(ManyPlaces, ChangingTheTemplateAppliesThePickedOneEverywhere)
{
    const int32_t other = NewParagraphTemplate(QStringLiteral("Other"), SpacedBefore(7));
    TFormatArray& list = List(Paragraphs);
    list.ItemIndex = EntryAt(list, "word 3");
    // The faked dialog answers with this name; the log proves that it was really asked.
    s.Dialogs->Template = QStringLiteral("Other");
    list.ChangeTemplate(3);
    EXPECT_TRUE(s.Dialogs->Log.contains(QStringLiteral("paragraph template")));
    EXPECT_EQ(s.LastStep(), 1108);
    for (int i = 0; i < 21; ++i) {
        int32_t id = 0;
        s.ParagraphAt("word " + QByteArray::number(i), &id);
        EXPECT_EQ(id, other) << i;
    }
}

TEST_F(ManyPlaces, ANewTemplateTakesThePlaces)
{
    TFormatArray& list = List(Paragraphs);
    list.ItemIndex = EntryAt(list, "word 3");
    UI().FInputs = {QStringLiteral("Wide")};
    list.ChangeTemplate(4);
    EXPECT_EQ(s.LastStep(), 1109);
    const int32_t wide = Format().ParaVorlageToID(QStringLiteral("Wide"));
    // A template that was not found must end the test here, before its ID is compared.
    ASSERT_GT(wide, 0);
    int32_t id = 0;
    EXPECT_EQ(s.ParagraphAt("word 3", &id).A[0].AbstVor, 99);
    EXPECT_EQ(id, wide);
    // The differences moved into the new template, so the 21 places have no plus. The plain
    // paragraph keeps Quote.
    EXPECT_EQ(Dump(list), "Quote 1 | Text 1 | Wide 21");
}

TEST_F(ManyPlaces, FontPlacesChangeTemplateInOneStep)
{
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    const int32_t emph = Format().FontVorlageNrToID(Format().NeueFontVorlage("Emph", 1, 0, bold, false));
    TSchrift italic;
    italic.SetFontStyle(TSchrift::fsItalic, true);
    // Three of the 21 words are made italic, which gives one font entry with three places over the
    // standard template.
    for (int i = 0; i < 3; ++i)
        s.F->ChangeSchrift(s.Pos("word", i), s.Pos("word", i) + 4, italic, -1, false);
    TFormatArray& list = List(Fonts);
    ASSERT_EQ(Dump(list), "Standard 3 +");
    list.ItemIndex = EntryAt(list, "word");
    s.Dialogs->Template = "Emph";
    list.ChangeTemplate(3);
    EXPECT_EQ(s.LastStep(), 1111);
    int32_t id = 0;
    s.FontAt("word", &id);
    EXPECT_EQ(id, emph);
    // Compares only the first six characters, so it stays open whether differences remain over the
    // new template.
    EXPECT_EQ(Dump(list).substr(0, 6), "Emph 3");
}

TEST_F(UsedFormats, TheDocumentCommandOpensTheWindowWhichGoesWithTheDocument)
{
    // The document knows no editor windows itself; its command reaches them through this host.
    SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
    SetParagraph("beta", SpacedBefore(99), -1);
    s.D->M_ShowUsedFormats();
    TFrmUsedFormats* window = TFrmUsedFormats::Of(s.D);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), FmtLoadStr(348, {s.D->Caption()}));
    ASSERT_EQ(window->PageControl->count(), 2);
    EXPECT_EQ(window->PageControl->tabText(1), QStringLiteral("&Font"));
    // Compared with the list's full count, not with Dump, which skips entries without places in
    // the main text.
    EXPECT_EQ(window->LBAbs->count(), window->Model().List(Paragraphs).Count());
    EXPECT_GE(window->LBAbs->count(), 2);
    EXPECT_EQ(window->LBFnt->count(), 0);
    EXPECT_FALSE(window->grab().isNull());

    s.D->M_ShowUsedFormats();
    // A second command must bring back the same window instead of opening another for the
    // document.
    EXPECT_EQ(TFrmUsedFormats::Of(s.D), window);
    s.D->CloseWithoutSaving();
    TDChildFixture::Settle();
    EXPECT_EQ(TFrmUsedFormats::Of(s.D), nullptr);
}
