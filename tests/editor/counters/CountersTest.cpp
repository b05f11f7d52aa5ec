/*
 * Checks numbered counter fields and the references to them, working on the field markup in a
 * document's text. Helpers build the markup with a placeholder as shown text; a test puts it into
 * a document, has the numbers computed by an update, an insertion or a paste, and then reads the
 * fields back from the text. A counter's number and its inherited values depend on the counters of
 * the same name before it, so the updates run in text order. A stepping clock and a scripted
 * dialog replace time and user where a test has to control them.
 */
#include "tests/editor/links/LinkTestSupport.h"

#include "core/files/ClipboardBlocks.h"
#include "core/format/TFontVorl.h"
#include "core/numbers/NumberFormatting.h"
#include "core/tables/UniqueIds.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "editor/counters/TCounter.h"
#include "editor/counters/TCounterDialog.h"
#include "editor/counters/TCrossDocCounterReference.h"
#include "editor/fields/TFieldKind.h"
#include "platform/TAppContext.h"
#include "platform/TClock.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A level: start value (0: none), style (0: none given), before and after
// texts (null: not given).
TCounterLevel CounterLevel(int32_t start = 0, uint8_t style = 0, const char* before = nullptr,
                           const char* after = nullptr)
{
    TCounterLevel level;
    // Each value is stored together with its flag in Reset, because the flag is what separates a
    // given value from an inherited one. A start of 0 leaves both untouched, so the level simply
    // counts on.
    if (start > 0) {
        level.Nr = start;
        level.Reset |= TCounterLevel::StartGiven;
    }
    if (style > 0) {
        level.NrType = style;
        level.Reset |= TCounterLevel::StyleGiven;
    }
    // Null and empty differ: "" sets the flag and so replaces an inherited text with nothing,
    // while null lets the inherited text through.
    if (before != nullptr) {
        level.Before = QString::fromUtf8(before);
        level.Reset |= TCounterLevel::BeforeGiven;
    }
    if (after != nullptr) {
        level.After = QString::fromUtf8(after);
        level.Reset |= TCounterLevel::AfterGiven;
    }
    return level;
}

// A counter field as a document holds it before its first update; with
// a font template given when fontVorl is there.
QByteArray CounterMarkup(const QString& name, std::vector<TCounterLevel> levels,
                         std::optional<int32_t> fontVorl = std::nullopt)
{
    TCounter counter(nullptr, -1);
    counter.Name = name;
    counter.Levels = std::move(levels);
    // Ids run on from 1001 through all calls of the test process, so two counters built here do
    // not share one. Tests that look for a particular id, such as 77, write the markup themselves.
    static int64_t lastId = 1000;
    counter.FNID = ++lastId;
    // A given 0 is a real choice, "no template", and sets FontGiven; nullopt leaves the flag unset
    // so that the template is inherited.
    if (fontVorl) {
        counter.Reset = TCounter::FontGiven;
        counter.FontVorl = *fontVorl;
    }
    return "{T" + counter.GetParam() + "\\##\\T}";
}

// The counters of the main text updated in text order, as the reference
// update does; what each shows.
QStringList CountersUpdateAll(TLinkFixture& t)
{
    QStringList shown;
    for (int k = 0; t.At("{T4", k) >= 0; ++k) {
        // The field is parsed again after its update, so the list holds what was written into the
        // text and not what the updated object remembers. At turns negative when there is no k-th
        // counter, which ends the loop.
        auto counter = t.Field<TCounter>("{T4", k);
        counter->Update(nullptr, false);
        shown << t.Field<TCounter>("{T4", k)->ShownNumber();
    }
    return shown;
}

// Reads without updating, so a test sees just the renumbering that the code under test has done
// itself.
QStringList CountersShown(TLinkFixture& t)
{
    QStringList shown;
    for (int k = 0; t.At("{T4", k) >= 0; ++k)
        shown << t.Field<TCounter>("{T4", k)->ShownNumber();
    return shown;
}

// Ticks on by a step at every reading.
class TCounterStepClock : public TClock {
public:
    explicit TCounterStepClock(uint32_t step) : FStep(step) {}
    // Advances before returning: with a step of 400 the readings are 400, 800, 1200. Time passes
    // by being asked for, which makes a time budget run out after a fixed number of readings.
    uint32_t GetTickCount() override { return FTicks += FStep; }
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); }
    uint32_t FStep;
    uint32_t FTicks = 0;
};

// Answers the dialog as a user would: the name typed, OK or Cancel.
class TScriptedCounterDialog : public TCounterDialog {
public:
    // Cancelled calls count in Shown as well, and they leave Counter as it was.
    bool Execute(TCounter& Counter) override
    {
        ++Shown;
        if (Accept)
            Counter.Name = Name;
        return Accept;
    }
    int Shown = 0;
    bool Accept = true;
    QString Name = QStringLiteral("fig");
};

}  // namespace

// The numbers of one sequence, each case a text of counters in one part.
TEST(Counters, NumbersOfOneSequence)
{
    // The "." belongs to the first level's after text, so levels 1 and 1 show as "1.1".
    const auto two = [](int32_t start0 = 0, int32_t start1 = 0) {
        return CounterMarkup(QStringLiteral("a"), {CounterLevel(start0, 0, nullptr, "."), CounterLevel(start1)});
    };
    const QByteArray one = CounterMarkup(QStringLiteral("a"), {CounterLevel()});
    const QByteArray three = CounterMarkup(QStringLiteral("a"), {CounterLevel(0, 0, nullptr, "."),
                                                                 CounterLevel(0, 0, nullptr, "."), CounterLevel()});
    // In the second case 3 and 7 show "3.7". The next counter gives a start of 1 for its second
    // level only, so the first level moves on from 3 to 4: "4.1", then "4.2". In the fourth case
    // the one-level counter gives no after text and still shows "3.", as it inherits the ".".
    // Names are compared with case, so "A" starts its own sequence at 1.
    struct {
        const char* name;
        QByteArray text;
        QStringList want;
    } cases[] = {
        {"three counters, two levels", two() + " " + two() + " " + two(), {"1.1", "1.2", "1.3"}},
        {"a start value counts the level above on", two(3, 7) + " " + two(0, 1) + " " + two(), {"3.7", "4.1", "4.2"}},
        {"more levels than the one before", two() + " " + two() + " " + three, {"1.1", "1.2", "1.2.1"}},
        {"fewer levels than the one before", two(2, 5) + " " + one + " " + two(), {"2.5", "3.", "3.1"}},
        {"other names do not count",
         one + " " + CounterMarkup(QStringLiteral("b"), {CounterLevel()}) + " " + one + " " +
             CounterMarkup(QStringLiteral("A"), {CounterLevel()}),
         {"1", "1", "2", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a document of its own; otherwise the counters named "a" would count on
        // from the case before.
        TLinkFixture t("x " + c.text + " y\r\n");
        EXPECT_EQ(CountersUpdateAll(t), c.want);
    }
}

// Styles, texts and the font template come from the nearest counter that
// gives them; the computed field is the whole markup.
TEST(Counters, InheritedValuesAndFieldText)
{
    const QString a = QStringLiteral("a");
    TLinkFixture t("p\r\n");
    const int32_t nr = t.D->Format->NeueFontVorlage(QStringLiteral("Big"), 0, 0, TSchrift(), false);
    ASSERT_GT(nr, 0);
    // The returned number is a one-based place in the list, while fields store the template's ID,
    // so it has to be translated before the markup is built.
    const int32_t big = t.D->Format->FontVorl[size_t(nr - 1)].ID;
    t.F()->Insert(0, 1, (CounterMarkup(a, {CounterLevel(0, NumberStyle::RomanUpper, "[", "]")}, big) + " q " +
                         CounterMarkup(a, {CounterLevel(0, 0, "(")}) + " r " + CounterMarkup(a, {CounterLevel()}) +
                         " s " + CounterMarkup(a, {CounterLevel(0, NumberStyle::AlphaLower, "", "")}) + " t " +
                         CounterMarkup(a, {CounterLevel()}, 0) + " u " + CounterMarkup(a, {CounterLevel()}))
                            .constData());
    // The second counter gives just "(" and takes the Roman style and "]" from the first: "(II]".
    // The fourth gives letters and two empty texts, so the brackets vanish and 4 shows as "d". The
    // fifth gives template 0, and the sixth inherits that 0 instead of reaching back to "Big".
    EXPECT_EQ(CountersUpdateAll(t), QStringList({"[I]", "(II]", "(III]", "d", "e", "f"}));
    EXPECT_EQ(t.Field<TCounter>("{T4", 5)->FontVorl, 0) << "\"- None -\" before it stops the template";
    EXPECT_FALSE(t.Text().mid(t.At("{T4", 4)).contains("{FP"));

    auto third = t.Field<TCounter>("{T4", 2);
    EXPECT_EQ(third->FontVorl, big);
    EXPECT_EQ(third->Reset & TCounter::FontGiven, 0u) << "inherited, not given";
    EXPECT_EQ(third->Levels[0].NrType, NumberStyle::RomanUpper);
    const int32_t at = t.At("{T4", 2);
    // The end position is included in the string read, so adding 2 to the start of the
    // three-character field end lands on its closing brace.
    const int32_t end = t.F()->Search(at, "\\T}") + 2;
    const QByteArray span = "{FP" + QByteArray::number(big) + "\\";
    EXPECT_EQ(t.F()->GetAnsiString(at, end).toStdString(),
              ("{T" + third->GetParam() + "\\" + span + "(III]\\F}\\T}").toStdString());
}

// Parameters read back as written: bars, backslashes and carets in the
// name and the texts, every level flag, ids in letters or decimal, keys in
// either case.
TEST(Counters, ParametersReadBack)
{
    TLinkFixture t("x\r\n");
    TCounter c(t.F(), -1);
    c.FNID = 987654321;
    // The name holds the characters the markup itself uses as separators and brackets, so it
    // survives only if writing and reading escape them alike.
    c.Name = QStringLiteral("a|b\\c^d{e} f\u00E9");
    c.Reset = TCounter::FontGiven;
    c.FontVorl = 0;
    c.Levels = {CounterLevel(4, NumberStyle::RomanLower, "^[x|", "\\y^s"), CounterLevel(), CounterLevel(0, 0, nullptr, ".")};
    // A current number without StartGiven: it has to be stored too, though it is no start value.
    c.Levels[1].Nr = 9;
    TCounter back(t.F(), -1);
    back.ParseParams(c.GetParam());
    EXPECT_EQ(back.GetParam(), c.GetParam());
    EXPECT_EQ(back.Name, c.Name);
    EXPECT_EQ(back.FNID, c.FNID);
    EXPECT_EQ(back.FontVorl, 0);
    ASSERT_EQ(back.Levels.size(), size_t(3));
    EXPECT_EQ(back.Levels[0].Before, c.Levels[0].Before);
    EXPECT_EQ(back.Levels[0].After, c.Levels[0].After);
    // 15 is all four flags together: start, style, before and after.
    EXPECT_EQ(back.Levels[0].Reset, 15u);
    EXPECT_EQ(back.Levels[1].Nr, 9);
    EXPECT_TRUE(c.GetParam().startsWith("4|I" + IdToLetters(987654321) + "|N"));

    TCounter lower(t.F(), -1);
    // T2 sets the style to 2 without marking it as given, so Reset holds the start flag alone.
    lower.ParseParams("4|i12|nx|r1|f7|lS3^'T2");
    EXPECT_EQ(lower.FNID, 12) << "a digit first: decimal";
    EXPECT_EQ(lower.Name, QStringLiteral("x"));
    EXPECT_EQ(lower.FontVorl, 7);
    ASSERT_EQ(lower.Levels.size(), size_t(1));
    EXPECT_EQ(lower.Levels[0].Nr, 3);
    EXPECT_EQ(lower.Levels[0].Reset, TCounterLevel::StartGiven) << "S gives the start";
    EXPECT_EQ(lower.Levels[0].NrType, 2);
    TCounter unset(t.F(), -1);
    unset.ParseParams("4|Ia");
    EXPECT_FALSE(unset.GetParam().contains("|F")) << "an undefined template is not written";

    TCrossDocCounterReference r(t.F(), -1);
    r.ParseParams("5|D2|r" + IdToLetters(4711));
    EXPECT_EQ(r.Ref, 4711);
    EXPECT_EQ(r.Doc, 2);
    EXPECT_EQ(r.GetParam(), "5|D2|R" + IdToLetters(4711));
}

// A new counter takes the selection's place with a fresh id and renumbers
// those after it.
TEST(Counters, InsertNewRenumbersTheFollowing)
{
    const QString a = QStringLiteral("a");
    TLinkFixture t("x " + CounterMarkup(a, {CounterLevel()}) + " sel " + CounterMarkup(a, {CounterLevel()}) + " " +
                   CounterMarkup(QStringLiteral("b"), {CounterLevel()}) + "\r\n");
    // Numbers the counters 1, 2 and 1 beforehand. The 3 expected below can then come only from
    // InsertNew, which has to pass over the counter named "b".
    CountersUpdateAll(t);
    const int64_t before = t.Field<TCounter>("{T4")->FNID;
    TCounter c(t.F(), -1);
    c.Name = a;
    c.AddLevel();
    const int32_t sel = t.At("sel");
    // Caret behind "sel" and mark before it select the word, which the new counter replaces.
    c.InsertNew(*t.F(), sel + 3, sel);
    EXPECT_FALSE(t.Text().contains("sel"));
    EXPECT_EQ(CountersShown(t), QStringList({"1", "2", "3", "1"}));
    auto inserted = t.Field<TCounter>("{T4", 1);
    EXPECT_EQ(inserted->FNID, c.FNID);
    EXPECT_GT(c.FNID, 0);
    EXPECT_NE(c.FNID, before);
    EXPECT_TRUE(t.D->Format->UpdateTextRef);
}

// The counters after a change are updated while the budget lasts; the
// reference update brings the rest.
TEST(Counters, UpdateSubsequentStopsWhenTheTimeIsUp)
{
    QByteArray text = "x ";
    for (int k = 0; k < 12; ++k)
        text += CounterMarkup(QStringLiteral("a"), {CounterLevel()}) + " ";
    TLinkFixture t(text + "\r\n");
    CountersUpdateAll(t);
    // Installed after the first numbering, so the slow clock affects the insertion alone.
    TAppContext::Current().SetClock(std::make_unique<TCounterStepClock>(400));
    TCounter c(t.F(), -1);
    c.Name = QStringLiteral("a");
    c.AddLevel();
    c.InsertNew(*t.F(), t.At("x"), -1);
    QStringList shown = CountersShown(t);
    // The new counter stands in front, so the old ones move to places 1 to 12 and should go up by
    // one. Place 1 has gone from 1 to 2, while place 12 still shows its old 12 until the reference
    // update makes it 13. value() yields an empty string for a missing place, so a short list
    // fails the check without an invalid access.
    EXPECT_EQ(shown.value(1), QStringLiteral("2")) << shown.join(u' ').toStdString();
    EXPECT_EQ(shown.value(12), QStringLiteral("12")) << "not reached in time";
    t.F()->UpdateReferences(0, 0, nullptr, {}, 0, 0);
    shown = CountersShown(t);
    EXPECT_EQ(shown.value(12), QStringLiteral("13")) << shown.join(u' ').toStdString();
}

// A counter saved before this build, never computed, reads back unchanged
// and shows its number after the reference update.
TEST(Counters, StoredCountersShowTheirNumbersAfterTheReferenceUpdate)
{
    const QByteArray stored = "{T4|IABc|Nfig|R0|LN1^'R8^'As\\##\\T}";
    // Both fields carry the same id, yet they show 1 and 2: the number follows from the position
    // in the text, not from the id. The "s" is the after text.
    TLinkFixture t("a " + stored + " b " + stored + "\r\n");
    auto first = t.Field<TCounter>("{T4");
    EXPECT_EQ("{T" + first->GetParam() + "\\##\\T}", stored);
    t.F()->UpdateReferences(0, 0, nullptr, {}, 0, 0);
    EXPECT_EQ(CountersShown(t), QStringList({"1s", "2s"}));
}

// A reference shows the counter's number while its document is open, finds
// it, and comes from "Copy counter reference" with the own path.
TEST(Counters, CrossDocumentReference)
{
    const QString a = QStringLiteral("a");
    TLinkFixture x("one " + CounterMarkup(a, {CounterLevel()}) + " two " + CounterMarkup(a, {CounterLevel()}) + "\r\n",
                   QStringLiteral("x.qrx"));
    CountersUpdateAll(x);
    auto second = x.Field<TCounter>("{T4", 1);
    TDatei* y = x.Open("in y\r\n", QStringLiteral("y.qrx"));
    // D in a reference counts from one through this list: D1 is the open document x, D2 a path
    // that no open document has.
    y->Format->DocRefFiles << x.D->PathName() << x.fx.Context().TempFolder() + QStringLiteral("/closed.qrx");
    TTxtFile& yText = *y->Format->TxtFile;
    yText.Insert(0, 1, ("{T5|D1|R" + IdToLetters(second->FNID) + "\\##\\T} {T5|D2|R" + IdToLetters(second->FNID) +
                        "\\##\\T}")
                           .constData());
    auto open = std::unique_ptr<TCrossDocCounterReference>(
        dynamic_cast<TCrossDocCounterReference*>(TTextField::Get(yText, yText.Search(0, "{T5")).release()));
    ASSERT_NE(open, nullptr);
    QByteArray s;
    open->GetUpdate(true, s);
    EXPECT_EQ(s, "2");
    // Searching from 3 passes the start of the first reference and finds the second. The buffer s
    // still holds "2", so the empty result shows that GetUpdate clears it.
    auto closed = TTextField::Get(yText, yText.Search(3, "{T5"));
    closed->GetUpdate(true, s);
    EXPECT_EQ(s, QByteArray()) << "its document is not open";

    // Moves the caret away first, so that its arrival at the second counter is the work of
    // FindTarget.
    x.F()->Wnd->GotoPos(1, -1);
    ASSERT_TRUE(open->FindTarget());
    EXPECT_EQ(x.F()->Wnd->PosAtCaret(), x.At("{T4", 1));
    // No counter has id 42, as CounterMarkup starts at 1001.
    open->Ref = 42;
    EXPECT_FALSE(open->FindTarget());

    x.fx.Context().UseClipboard();
    ASSERT_TRUE(second->CopyCounterReference());
    const TClipboardHandle block = ClipboardState().Block;
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->contains("FilePath=")) << block->constData();
    EXPECT_TRUE(block->contains(QFileInfo(x.D->PathName()).fileName().toUtf8())) << block->constData();
    EXPECT_TRUE(block->contains("{T5|D0|R" + IdToLetters(second->FNID) + "\\2\\T}")) << block->constData();
}

// Finding the counter of a closed document opens the document first.
TEST(Counters, FindTargetOpensTheDocument)
{
    TLinkFixture x("see {T5|D1|R" + IdToLetters(77) + "\\##\\T}\r\n", QStringLiteral("x.qrx"));
    TCounter counter(nullptr, -1);
    counter.Name = QStringLiteral("a");
    counter.AddLevel();
    counter.FNID = 77;
    // Written by hand because the reference above already names id 77, which CounterMarkup could
    // not supply.
    TDatei* z = x.Open("in z {T" + counter.GetParam() + "\\##\\T}\r\n", QStringLiteral("z.qrx"));
    const QString path = z->PathName();
    x.D->Format->DocRefFiles << path;
    z->CloseWithoutSaving();
    TDChildFixture::Settle();
    // If the document were still open, the test would pass without anything being opened.
    ASSERT_EQ(Dateien().DateiFromPath(path), nullptr);

    ASSERT_EQ(x.Field<TCrossDocCounterReference>("{T5")->Perform(41057), 1);
    TDatei* opened = Dateien().DateiFromPath(path);
    ASSERT_NE(opened, nullptr);
    TTxtFile& text = *opened->Format->TxtFile;
    ASSERT_NE(text.Wnd, nullptr);
    EXPECT_EQ(text.Wnd->PosAtCaret(), text.Search(0, "{T4"));
}

// Pasted into another document, a counter's font template comes along
// under the target's own id, and the counter counts there.
TEST(Counters, PasteAdoptsTheFontTemplate)
{
    TLinkFixture x("in x\r\n", QStringLiteral("x.qrx"));
    const int32_t nr = x.D->Format->NeueFontVorlage(QStringLiteral("Big"), 0, 0, TSchrift(), false);
    ASSERT_GT(nr, 0);
    const int32_t sourceId = x.D->Format->FontVorl[size_t(nr - 1)].ID;
    x.F()->Insert(0, 1, ("<" + CounterMarkup(QStringLiteral("a"), {CounterLevel()}, sourceId) + ">").constData());
    // Computes the number before copying, so the copied field already contains a font span with
    // the source's template id, which the paste has to rewrite.
    CountersUpdateAll(x);
    TDatei* y = x.Open("in y\r\n", QStringLiteral("y.qrx"));
    for (const QString& name : {QStringLiteral("Other"), QStringLiteral("Third")})
        y->Format->NeueFontVorlage(name, 0, 0, TSchrift(), false);
    TTxtFile& yText = *y->Format->TxtFile;
    yText.Insert(0, 1, CounterMarkup(QStringLiteral("a"), {CounterLevel()}).constData());

    QByteArray block;
    x.F()->MarkedToQRXText(x.At("<"), x.At(">") + 1, &block, 0);
    // Pastes directly behind the field end of the counter already in y, so the pasted one comes
    // second in its sequence and shows 2.
    yText.PasteQRXText(block, x.D->DateiID(), false, yText.Search(0, "\\T}") + 3, false);
    const int32_t adopted = y->Format->FontVorlageToID(QStringLiteral("Big"));
    ASSERT_GT(adopted, 0);
    EXPECT_NE(adopted, sourceId) << "the target's ids are taken";
    // Starts 2 past the first counter's opening, so the search finds the pasted one.
    const int32_t at = yText.Search(yText.Search(0, "{T4") + 2, "{T4");
    ASSERT_GT(at, 0);
    std::unique_ptr<TTextField> field = TTextField::Get(yText, at);
    auto* counter = dynamic_cast<TCounter*>(field.get());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->FontVorl, adopted);
    EXPECT_EQ(counter->ShownNumber(), QStringLiteral("2"));
    // The id has to change in the shown text's span as well as in the parameters checked above.
    EXPECT_TRUE(yText.GetAnsiString(0, yText.PosLast() - 1).contains("{FP" + QByteArray::number(adopted) + "\\2\\F}"));
}

// Insert > Numbering: the dialog, then the counter at the caret; nothing
// on Cancel; a beep where no field may stand.
TEST(Counters, InsertCounterCommand)
{
    TLinkFixture t("abc {Fb+\\def\\F}\r\n");
    auto dialog = std::make_unique<TScriptedCounterDialog>();
    // The reference is taken before ownership moves to Install, so the script can still be
    // switched to Cancel later on.
    TScriptedCounterDialog& scripted = *dialog;
    TCounterDialog::Install(std::move(dialog));
    ASSERT_TRUE(InsertCounter(*t.F(), t.At("bc"), -1));
    ASSERT_TRUE(InsertCounter(*t.F(), t.At("c"), -1));
    EXPECT_EQ(CountersShown(t), QStringList({"1", "2"}));
    EXPECT_EQ(t.Field<TCounter>("{T4")->Name, QStringLiteral("fig"));
    scripted.Accept = false;
    const QByteArray before = t.Text();
    EXPECT_FALSE(InsertCounter(*t.F(), t.At("c"), -1));
    EXPECT_EQ(t.Text(), before);
    const int32_t beeps = t.fx.Context().UI().FBeeps;
    EXPECT_FALSE(InsertCounter(*t.F(), t.At("{T4") + 3, -1)) << "inside a field's parameters";
    EXPECT_EQ(t.fx.Context().UI().FBeeps, beeps + 1);
    // Two accepted calls and one cancelled make 3; the refused position beeped before the dialog
    // was reached.
    EXPECT_EQ(scripted.Shown, 3);
    TCounterDialog::Install(nullptr);
}
