/*
 * Runs the format commands against a small document in a window and reads back what they left
 * behind. A test places the caret or a selection, sends a command by number, then looks up the
 * paragraph format, the font or the raw text at a word. The undo id on top tells which step the
 * command closed. Without a selection, character commands only fill the typing format, which is
 * static state of TDChild, so tests undefine it or move the caret before they rely on it. Dialogs,
 * keyboard and Esc are scripted, and a script has to be set before the command that uses it.
 */
#include "tests/editor/formatting/FormatTestSupport.h"

#include "core/TPreferences.h"
#include "core/format/TFontList.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TCopiedFormats.h"
#include "editor/formatting/TFormatCommands.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

// Undo ids to compare with LastStep: formatting characters, formatting paragraphs, and giving a
// paragraph template.
constexpr int32_t FontFormatStep = 1114, ParagraphFormatStep = 1113, TemplateStep = 1108;

// Only the alignment is set, so passing the result to ChangeAbsatzFormat carries no other
// paragraph value.
TAbsatz Aligned(char letter)
{
    TAbsatz a;
    a.A[0].Align = letter;
    return a;
}

TAbsatz SpacedBefore(int32_t space)
{
    TAbsatz a;
    a.A[0].AbstVor = space;
    return a;
}

}  // namespace

// Commands 112 to 114 choose a position but stay on the current letter's side of a pair: 113 turns
// B into S but L into R. Command 115 swaps the two letters of a pair, such as C and D, or gives A
// when lParam is 2. 116 and 117 return the default, as does 115 on A.
TEST(AlignmentCommands, LetterByCommandAndCurrentAlignment)
{
    struct {
        int32_t id;
        char current;
        int32_t lParam;
        char want;
    } rows[] = {
        {112, 'B', 0, 'B'}, {112, 'L', 0, 'L'}, {112, 'C', 0, 'L'}, {113, 'B', 0, 'S'}, {113, 'L', 0, 'R'},
        {114, 'J', 0, 'D'}, {114, 'R', 0, 'C'}, {115, 'B', 0, 'L'}, {115, 'L', 0, 'B'}, {115, 'C', 0, 'D'},
        {115, 'D', 0, 'C'}, {115, 'I', 0, 'J'}, {115, 'J', 0, 'I'}, {115, 'O', 0, 'P'}, {115, 'P', 0, 'O'},
        {115, 'R', 0, 'S'}, {115, 'S', 0, 'R'}, {115, 'A', 0, 'Z'}, {115, 'C', 2, 'A'}, {115, 'B', 2, 'A'},
        {116, 'B', 0, 'Z'}, {117, 'C', 0, 'Z'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " on " << row.current << " lParam " << row.lParam);
        // 'Z' stands for the part's own default, which the other letters never give.
        EXPECT_EQ(AlignmentAfterCommand(row.id, row.current, 'Z', row.lParam), row.want);
    }
}

// The alignment goes into the caret's paragraph, or every paragraph of the
// selection, as one step; a selection that ends where a paragraph starts
// leaves that paragraph alone.
TEST(ParagraphCommands, AlignmentReachesTheParagraphsOfTheSelection)
{
    TFormatScene s("one\r\ntwo\r\nthree\r\n");
    // Each paragraph gets an explicit B, so the results below follow from the letter and not from
    // the part's default: 113 on B gives S, 114 on B gives D.
    for (const char* word : {"one", "two", "three"})
        s.F->ChangeAbsatzFormat(s.Pos(word), Aligned('B'), -1);
    s.CaretAfter("one");
    s.Command(113);
    EXPECT_EQ(s.ParagraphAt("one").A[0].Align, 'S');
    EXPECT_EQ(s.ParagraphAt("two").A[0].Align, 'B');
    EXPECT_EQ(s.LastStep(), ParagraphFormatStep);

    // From "two" to the very start of "three".
    s.W->SetCaretMark(s.Pos("three"), s.Pos("two"));
    s.Command(114);
    EXPECT_EQ(s.ParagraphAt("two").A[0].Align, 'D');
    // The caret stood exactly at the start of "three", so its B has to survive.
    EXPECT_EQ(s.ParagraphAt("three").A[0].Align, 'B');
    EXPECT_EQ(s.ParagraphAt("one").A[0].Align, 'S');

    s.CaretAfter("one");
    s.Command(116);
    // Command 116 goes back to the part's own alignment, which is held in Ab.
    EXPECT_EQ(s.ParagraphAt("one").A[0].Align, s.F->Ab.A[0].Align);
}

// Four commands in a row on the same paragraph; each must add its value without losing those set
// before it.
TEST(ParagraphCommands, SpacingKeepingAndDirection)
{
    TFormatScene s("one\r\ntwo\r\n");
    s.CaretAfter("one");
    s.Command(136, 120);
    s.Command(137, 60);
    s.Command(138, 0x101);  // only the low byte counts
    s.Command(128, 1);
    const TAbsatz a = s.ParagraphAt("one");
    EXPECT_EQ(a.A[0].AbstVor, 120);
    EXPECT_EQ(a.A[0].AbstNach, 60);
    // 0x101 is 257, whose low byte is 1, so the field holds 1.
    EXPECT_EQ(a.A[0].AbsNichtTrennen, 1);
    EXPECT_TRUE(a.A[0].IsRTL());
    EXPECT_NE(s.ParagraphAt("two").A[0].AbstVor, 120);
}

// Values out of range leave the typing format as it was; in range they are
// taken and, with a selection, the whole typing format is applied.
TEST(CharacterCommands, ValuesAndTheirRanges)
{
    TFormatScene s("alpha beta\r\n");
    s.CaretAfter("alpha");
    const QByteArray before = s.Text();
    // The rows sit on the edges of the ranges: Size takes 30 to 1600, while Wide and Pos refuse
    // values beyond 1600 in either direction. The member pointer names the field that the command
    // should fill.
    struct {
        int32_t id;
        int32_t value;
        int32_t TSchrift::*field;
        bool taken;
    } rows[] = {
        {102, 29, &TSchrift::Size, false},   {102, 1601, &TSchrift::Size, false}, {102, 30, &TSchrift::Size, true},
        {102, 1600, &TSchrift::Size, true},  {130, 1601, &TSchrift::Wide, false}, {130, -1600, &TSchrift::Wide, true},
        {131, -1601, &TSchrift::Pos, false}, {131, 1600, &TSchrift::Pos, true},   {140, 255, &TSchrift::Color, true},
        {132, 1031, &TSchrift::Lang, true},  {134, 12, &TSchrift::UnderlineOffset, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.value);
        // The typing format is shared, so it is cleared for each row; otherwise a value left by an
        // earlier row could pass for one taken now.
        TDChild::TypingSchrift().Undefine();
        s.Command(row.id, row.value);
        const int32_t got = TDChild::TypingSchrift().*row.field;
        // A refused value only has to be absent; what the field holds instead is not checked.
        EXPECT_EQ(got == row.value, row.taken);
    }
    EXPECT_EQ(s.Text(), before);  // no selection: the format waits for typed text

    // Command 123 sets the charset in the typing format, but even with "beta" selected it writes
    // nothing: neither the text nor the undo id on top may change.
    const int32_t step = s.LastStep();
    s.Command(123, 161);
    EXPECT_EQ(TDChild::TypingSchrift().Charset, 161);
    s.Select("beta");
    TDChild::TypingSchrift().Undefine();
    s.Command(123, 161);
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.LastStep(), step);

    // The same command that only waited at a bare caret now writes into the selected word and
    // closes a step.
    s.Command(102, 240);
    EXPECT_EQ(s.FontAt("beta").Size, 240);
    EXPECT_NE(s.FontAt("alpha").Size, 240);
    EXPECT_EQ(s.LastStep(), FontFormatStep);
}

// The buttons set the on or the off bit by their state; the shortcuts flip
// what the caret shows, and pile up in the typing format.
TEST(CharacterCommands, AttributeButtonsAndShortcuts)
{
    TFormatScene s("plain {Fb+\\bold\\F} tail\r\n");
    s.CaretAfter("pla");
    s.Command(103, 1);
    // The fsBold mask covers two bits: 4 says bold on, 8 says bold off. An explicit off differs
    // from having neither bit, which leaves bold undecided.
    EXPECT_EQ(TDChild::TypingSchrift().Flags & TSchrift::fsBold, 4u);
    s.Command(103, 0);
    EXPECT_EQ(TDChild::TypingSchrift().Flags & TSchrift::fsBold, 8u);
    s.Command(107, 1);
    // Underline has no such bits: the pressed button stores 0 and the released one -1.
    EXPECT_EQ(TDChild::TypingSchrift().Underline, 0);
    s.Command(107, 0);
    EXPECT_EQ(TDChild::TypingSchrift().Underline, -1);

    s.CaretAfter("bo");
    // 2 means undecided. The off bit set above is gone, because moving the caret dropped the
    // pending typing format. The shortcut must therefore look at the text, finds bold there and
    // switches it off.
    ASSERT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsBold), 2);
    s.Command(41103);
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsBold), 0);

    s.CaretAfter("pla");
    // In plain text the first shortcut turns bold on, and the second adds italic while bold stays
    // pending.
    s.Command(41103);
    s.Command(41104);
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsItalic), 1);

    s.Select("tail");
    s.Command(41104);
    EXPECT_EQ(s.FontAt("tail").GetFontStyle(TSchrift::fsItalic), 1);
    EXPECT_EQ(s.LastStep(), FontFormatStep);
}

// Choosing a font also tells the keyboard, and the keyboard's answer decides the direction bit.
// Going from the Hebrew font to the serif one must clear the bit again.
TEST(CharacterCommands, InternalKeyboardSetsTheDirection)
{
    TFormatScene s("alpha\r\n");
    Preferences().KeyboardAuto = 1;
    s.Keyboard->RightToLeft << QStringLiteral("Noto Sans Hebrew");
    s.CaretAfter("alpha");
    s.Command(101, QStringLiteral("Noto Sans Hebrew"));
    EXPECT_EQ(TDChild::TypingSchrift().SchriftFontName(), "Noto Sans Hebrew");
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsRTL), 1);
    s.Command(101, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsRTL), 0);
    EXPECT_EQ(s.Keyboard->Followed, QStringList({"Noto Sans Hebrew", "Liberation Serif"}));

    // With KeyboardAuto off the same font leaves the direction undecided, 2, even though the
    // keyboard still lists it as right to left.
    Preferences().KeyboardAuto = 0;
    TDChild::TypingSchrift().Undefine();
    s.Command(101, QStringLiteral("Noto Sans Hebrew"));
    EXPECT_EQ(TDChild::TypingSchrift().GetFontStyle(TSchrift::fsRTL), 2);
}

// ---- paragraph templates ----

class ParagraphTemplates : public testing::Test {
protected:
    // Creates a template that sets only the space after and returns its ID. NeueParaVorlage yields
    // a number, which has to be converted, since SetParagraphTemplate and ChangeAbsatzFormat are
    // given IDs here.
    int32_t MakeTemplate(const QString& name, int32_t spaceAfter)
    {
        TAbsatz a;
        a.A[0].AbstNach = spaceAfter;
        return s.D->Format->ParaVorlageNrToID(s.D->Format->NeueParaVorlage(name, 1, 0, a, false));
    }
    TFormatScene s{"one\r\ntwo\r\nthree\r\n"};
};

// With no own differences in the paragraph, taking the template away must also remove the tag, so
// the text is byte for byte what it was before.
TEST_F(ParagraphTemplates, TemplateZeroRemovesATagThatHoldsOnlyTheTemplate)
{
    const QByteArray plain = s.Text();
    const int32_t quote = MakeTemplate(QStringLiteral("Quote"), 90);
    s.CaretAfter("two");
    TFormatCommands(*s.W).SetParagraphTemplate(quote, false);
    int32_t id = 0;
    EXPECT_EQ(s.ParagraphAt("two", &id).A[0].AbstNach, 90);
    EXPECT_EQ(id, quote);
    TFormatCommands(*s.W).SetParagraphTemplate(0, false);
    EXPECT_EQ(s.Text(), plain);
}

// Own differences stay, written against the new template; Shift drops them.
TEST_F(ParagraphTemplates, OwnDifferencesFollowOrGoWithShift)
{
    const int32_t quote = MakeTemplate(QStringLiteral("Quote"), 90);
    const int32_t verse = MakeTemplate(QStringLiteral("Verse"), 30);
    // The paragraph starts on Quote with its own space before of 140, which the template does not
    // set.
    s.F->ChangeAbsatzFormat(s.Pos("two"), SpacedBefore(140), quote);
    s.CaretAfter("two");
    s.Command(111, QStringLiteral("Verse"));
    int32_t id = 0;
    TAbsatz a = s.ParagraphAt("two", &id);
    EXPECT_EQ(id, verse);
    EXPECT_EQ(a.A[0].AbstVor, 140);
    // 30 comes from Verse; Quote's 90 must not have been turned into an own difference when the
    // template changed.
    EXPECT_EQ(a.A[0].AbstNach, 30);
    EXPECT_EQ(s.LastStep(), TemplateStep);

    // With true the own 140 is dropped, so the space before falls back to the part's value in Ab.
    TFormatCommands(*s.W).SetParagraphTemplate(quote, true);
    a = s.ParagraphAt("two", &id);
    EXPECT_EQ(id, quote);
    EXPECT_EQ(a.A[0].AbstVor, s.F->Ab.A[0].AbstVor);

    const QByteArray before = s.Text();
    // A name that matches no template changes nothing, not even the tag already there.
    s.Command(111, QStringLiteral("No such template"));
    EXPECT_EQ(s.Text(), before);
}

// Same boundary rule as for the alignment: the caret at the very start of "three" does not count
// that paragraph in, while "one" and "two" both get the template.
TEST_F(ParagraphTemplates, SelectionEndingAtAParagraphStartLeavesThatParagraph)
{
    const int32_t quote = MakeTemplate(QStringLiteral("Quote"), 90);
    s.W->SetCaretMark(s.Pos("three"), s.Pos("one"));
    TFormatCommands(*s.W).SetParagraphTemplate(quote, false);
    int32_t one = 0, two = 0, three = 0;
    s.ParagraphAt("one", &one);
    s.ParagraphAt("two", &two);
    s.ParagraphAt("three", &three);
    EXPECT_EQ(one, quote);
    EXPECT_EQ(two, quote);
    EXPECT_NE(three, quote);
}

// ---- ChangeAbsatz over a range ----

TEST(ParagraphRange, NothingToWriteDoesNothing)
{
    // An empty TAbsatz with template 0 carries nothing to write, and WindowUpdate must still be 0
    // afterwards.
    TFormatScene s("one\r\ntwo\r\n");
    const QByteArray before = s.Text();
    TFormatCommands(*s.W).ChangeAbsatz(s.Pos("one"), s.Pos("two"), TAbsatz(), 0, false);
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.F->WindowUpdate, 0);
}

// Esc after a paragraph asks; Yes keeps what was done (the run goes from
// the last paragraph back). Inside the program nothing is asked.
TEST(ParagraphRange, EscAsksAndYesKeepsWhatWasDone)
{
    TFormatScene s("one\r\ntwo\r\nthree\r\n");
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1}));
    s.Fx.Context().UI().FAnswers = {MsgBox::IdYes};
    // The end lies two characters into "three", so that paragraph belongs to the range. It is
    // formatted first, then poll 1 reports Esc, and Yes stops the run before "two".
    TFormatCommands(*s.W).ChangeAbsatz(s.Pos("one"), s.Pos("three") + 2, SpacedBefore(77), -1, false);
    ASSERT_EQ(s.Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(s.Fx.Context().UI().FBoxes[0].caption, "Abort Formatting?");
    EXPECT_EQ(s.ParagraphAt("three").A[0].AbstVor, 77);
    EXPECT_NE(s.ParagraphAt("two").A[0].AbstVor, 77);
    EXPECT_EQ(s.F->WindowUpdate, 0);

    // A new check counts its polls from 1 again. Esc is pressed at the first three polls, yet the
    // last argument, true, keeps the box count at 1, and "one", last in the backward run, still
    // gets 55.
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1, 2, 3}));
    TFormatCommands(*s.W).ChangeAbsatz(s.Pos("one"), s.Pos("three") + 2, SpacedBefore(55), -1, true);
    EXPECT_EQ(s.Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(s.ParagraphAt("one").A[0].AbstVor, 55);
}

// ---- dialogs and pickers ----

TEST(FormatDialogs, FontDialogRecordsTheFormatAndAppliesIt)
{
    TFormatScene s("alpha beta\r\n");
    s.Dialogs->Font = [](TSchrift& f) { f.Size = 180; };
    s.Select("beta");
    s.Command(41030);
    EXPECT_EQ(s.FontAt("beta").Size, 180);
    EXPECT_EQ(s.LastStep(), FontFormatStep);
    EXPECT_TRUE(s.Fx.Host().Recorded.contains("repeatable 121 kind 2")) << s.Fx.Host().Recorded.join('|').toStdString();

    // While recording, the dialog opens on an undefined font, although "beta" already has size
    // 180.
    s.Fx.Host().Recording = true;
    s.Command(41030);
    EXPECT_FALSE(s.Dialogs->FontOpenedOn.IsDefined());
}

// Paragraph: recorded as 120, step 1113 also when cancelled.
TEST(FormatDialogs, ParagraphDialogClosesItsStepAlsoWhenCancelled)
{
    TFormatScene s("one\r\ntwo\r\n");
    s.CaretAfter("one");
    s.Dialogs->Paragraph = [](TAbsatz& a) { a.A[0].AbstVor = 66; };
    s.Command(41031);
    EXPECT_EQ(s.ParagraphAt("one").A[0].AbstVor, 66);
    EXPECT_EQ(s.LastStep(), ParagraphFormatStep);
    EXPECT_TRUE(s.Fx.Host().Recorded.contains("repeatable 120 kind 1")) << s.Fx.Host().Recorded.join('|').toStdString();

    // Puts a step with another id on top, so the paragraph id found at the end can only come from
    // the cancelled dialog.
    s.F->Insert(s.Pos("two"), s.Pos("two") + 1, "x");  // another change, another step
    s.D->SetUndo(1105, false);
    s.Dialogs->Paragraph = nullptr;
    const QByteArray before = s.Text();
    s.Command(41031);
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.LastStep(), ParagraphFormatStep);
}

// The beep replaces the dialog: nothing named "margin" may reach the log.
TEST(FormatDialogs, MarginDialogWithoutMarginBeeps)
{
    TFormatScene s("one\r\n");
    s.CaretAfter("one");
    s.Command(41289);
    EXPECT_EQ(s.Fx.Context().UI().FBeeps, 1);
    EXPECT_FALSE(s.Dialogs->Log.contains("margin"));
}

TEST(FormatDialogs, TemplatePickersApplyTheChosenTemplate)
{
    TFormatScene s("alpha beta\r\n");
    TAbsatz a;
    a.A[0].AbstNach = 44;
    s.D->Format->NeueParaVorlage(QStringLiteral("Quote"), 1, 0, a, false);
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    // The picker hands over a name, while the text is checked by ID, so the new template's number
    // is converted here.
    const int32_t emph =
        s.D->Format->FontVorlageNrToID(s.D->Format->NeueFontVorlage(QStringLiteral("Emph"), 1, 0, bold, false));
    s.CaretAfter("alpha");
    s.Dialogs->Template = QStringLiteral("Quote");
    s.Command(41346);
    EXPECT_EQ(s.ParagraphAt("alpha").A[0].AbstNach, 44);
    EXPECT_EQ(s.LastStep(), TemplateStep);

    s.Select("beta");
    s.Dialogs->Template = QStringLiteral("Emph");
    s.Command(41345);
    int32_t id = 0;
    EXPECT_EQ(s.FontAt("beta", &id).GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(id, emph);
    EXPECT_EQ(s.LastStep(), 1111);
}

// Cancelling must not mark the document dirty; only the confirmed run does, and it closes step
// 1150.
TEST(FormatDialogs, PartSettingsAreOneStep)
{
    TFormatScene s("one\r\n");
    s.CaretAfter("one");
    s.Command(41047);  // cancelled
    EXPECT_FALSE(s.D->IsDirty);
    s.Dialogs->Settings = [](TDCFile& part) { part.Ab.A[0].AbstVor = 33; };
    s.Command(41047);
    EXPECT_TRUE(s.D->IsDirty);
    EXPECT_EQ(s.LastStep(), 1150);
}

// A change made in one apparatus carries into the parts based on its
// standard template, and only into those.
TEST(FormatDialogs, PartSettingsCarryIntoThePartsBasedOnTheSameTemplate)
{
    TFormatScene s("one\r\n");
    TAppNotFile* first = s.D->Format->AppNotFromNr('A', 1, true);
    TAppNotFile* based = s.D->Format->AppNotFromNr('A', 2, true);
    TAppNotFile* other = s.D->Format->AppNotFromNr('A', 3, true);
    // This link is what makes the second apparatus follow the first; the third has none and keeps
    // 0.
    based->BasedOn = first->StandardTemplateID();
    TDChild& window = *dynamic_cast<TDChild*>(first->OpenWindow());
    // The reference cast throws if the dialog is given anything but an apparatus part.
    s.Dialogs->Settings = [](TDCFile& part) { dynamic_cast<TAppNotFile&>(part).MinAbstVor = 33; };
    const int32_t before = s.LastStep();
    window.WMCommand(41047, TCommandArg());
    EXPECT_EQ(first->MinAbstVor, 33);
    EXPECT_EQ(based->MinAbstVor, 33);
    EXPECT_EQ(other->MinAbstVor, 0);
    EXPECT_EQ(s.LastStep(), 1150);
    // The id directly below the top is the one that was on top before, so exactly one step was
    // added.
    EXPECT_EQ(s.D->GetUndoID(1), before);  // one step for all parts
}

// ---- copied formats ----

TEST(CopiedFormats, FontAndParagraphFormatsPasteOntoOtherText)
{
    TFormatScene s("{Fb+\\alpha\\F} beta\r\ngamma\r\n");
    s.F->ChangeAbsatzFormat(s.Pos("alpha"), SpacedBefore(150), -1);
    s.CaretAfter("alp");
    // Font (41043) and paragraph format (41045) are copied from the same caret into shared
    // storage, where the second copy must not push out the first.
    s.Command(41043);
    s.Command(41045);
    EXPECT_TRUE(TCopiedFormats::Current().HasSchrift);

    s.Select("beta");
    s.Command(41044);
    EXPECT_EQ(s.FontAt("beta").GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(s.LastStep(), 1159);

    // A paragraph format needs no selection to paste; the caret's paragraph is enough. Its step is
    // 1158, against 1159 for the font.
    s.CaretAfter("gam");
    s.Command(41046);
    EXPECT_EQ(s.ParagraphAt("gamma").A[0].AbstVor, 150);
    EXPECT_EQ(s.LastStep(), 1158);
    EXPECT_TRUE(s.Fx.Context().UI().FBoxes.empty());
}
