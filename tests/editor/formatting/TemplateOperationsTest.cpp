/*
 * Runs the template operations of a document window on a small two-paragraph text and checks the
 * message box, the template kept in the document's format and the undo step on top. Each test
 * applies local formatting, places the caret or a selection, queues the answers for boxes and
 * input prompts and then runs the operation, which consumes those answers as it goes. Operations
 * are reached through TTemplateOperations directly or through WMCommand with a command number. The
 * last test builds its own scene, because it needs a text with an inner margin.
 */
#include "tests/editor/formatting/FormatTestSupport.h"

#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TTemplateOperations.h"
#include "editor/window/TDChild.h"
#include "resources/StringTable.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

// Undo step id expected after a font template has changed, by redefinition as well as through the
// dialog.
constexpr int32_t EditFontTemplateStep = 1116;

class TemplateOperations : public testing::Test {
protected:
    TRecordingInteraction& UI() { return s.Fx.Context().UI(); }
    QString LastBox() { return UI().FBoxes.empty() ? QString() : UI().FBoxes.back().text; }
    TDateiFormat& Format() { return *s.D->Format; }
    // A bold font template over "beta".
    int32_t BoldTemplateOnBeta()
    {
        TSchrift bold;
        bold.SetFontStyle(TSchrift::fsBold, true);
        // NeueFontVorlage returns a number, not an id; FontVorlageNrToID gives the id that text
        // formatting and template lookups work with.
        const int32_t id = Format().FontVorlageNrToID(Format().NeueFontVorlage("Emph", 1, 0, bold, false));
        // The undefined font adds no attributes of its own, so "beta" is bold through the template
        // alone.
        s.F->ChangeSchrift(s.Pos("beta"), s.Pos("beta") + 4, TSchrift::UndefinedInstance(), id, false);
        return id;
    }
    TFormatScene s{"alpha beta gamma\r\ndelta\r\n"};
};

}  // namespace

TEST_F(TemplateOperations, RedefiningAFontTemplate)
{
    // "alpha" never received a font template, so there is nothing to redefine and box 360 is
    // expected.
    s.CaretAfter("alp");
    TTemplateOperations(*s.W).RedefineFontVorl(s.W->GetPosCaret());
    EXPECT_EQ(LastBox(), LoadStr(360));

    const int32_t id = BoldTemplateOnBeta();
    s.CaretAfter("be");
    // The text has only the template's own formatting, so there is nothing to take over: box 331
    // appears and the undo step must stay as it is.
    const int32_t step = s.LastStep();
    TTemplateOperations(*s.W).RedefineFontVorl(s.W->GetPosCaret());
    EXPECT_EQ(LastBox(), LoadStr(331));
    EXPECT_EQ(s.LastStep(), step);

    TSchrift italic;
    italic.SetFontStyle(TSchrift::fsItalic, true);
    // With -1 the text keeps its template and italic is laid on top; this difference is what a
    // redefinition takes over.
    s.F->ChangeSchrift(s.Pos("beta"), s.Pos("beta") + 4, italic, -1, false);
    UI().FAnswers = {MsgBox::IdNo};
    TTemplateOperations(*s.W).RedefineFontVorl(s.W->GetPosCaret());
    // 2 is the state of a style the template does not set, 1 means switched on. After No, italic
    // is still unset.
    EXPECT_EQ(Format().GetFontTemplate(id).GetFontStyle(TSchrift::fsItalic), 2);

    UI().FAnswers = {MsgBox::IdYes};
    s.W->WMCommand(41310, TCommandArg());
    EXPECT_EQ(LastBox(), LoadStr(332));
    EXPECT_EQ(Format().GetFontTemplate(id).GetFontStyle(TSchrift::fsItalic), 1);
    EXPECT_EQ(Format().GetFontTemplate(id).GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(s.LastStep(), EditFontTemplateStep);
    // One undo step takes the italic out of the template again.
    s.D->Undo(false);
    EXPECT_EQ(Format().GetFontTemplate(id).GetFontStyle(TSchrift::fsItalic), 2);
}

TEST_F(TemplateOperations, EditingTemplatesInTheDialogs)
{
    const int32_t id = BoldTemplateOnBeta();
    s.CaretAfter("be");
    // Stands in for the user: it changes the font the command hands to the dialog, and the result
    // must arrive in the template under the caret.
    s.Dialogs->Font = [](TSchrift& f) { f.Size = 300; };
    s.W->WMCommand(41311, TCommandArg());
    EXPECT_TRUE(s.Dialogs->Log.contains("font 2"));
    EXPECT_EQ(Format().GetFontTemplate(id).Size, 300);
    EXPECT_EQ(s.LastStep(), EditFontTemplateStep);
    EXPECT_TRUE(s.D->IsDirty);

    // A paragraph in the part's own format edits the part's standard template.
    s.CaretAfter("del");
    s.Dialogs->Paragraph = [](TAbsatz& a) { a.A[0].AbstVor = 77; };
    s.W->WMCommand(41303, TCommandArg());
    EXPECT_TRUE(s.Dialogs->Log.contains("paragraph 0 1"));
    EXPECT_EQ(Format().GetParagraphTemplate(s.F->StandardTemplateID()).A[0].AbstVor, 77);
    EXPECT_EQ(s.LastStep(), 1115);
}

TEST_F(TemplateOperations, NewParagraphTemplates)
{
    TAbsatz spaced;
    spaced.A[0].AbstVor = 99;
    // The spacing is set locally, with no template of its own, so the command has something to
    // turn into a template.
    s.F->ChangeAbsatzFormat(s.Pos("delta"), spaced, -1);
    s.CaretAfter("del");
    UI().FInputs = {QStringLiteral("Spaced")};
    s.W->WMCommand(41309, TCommandArg());
    const int32_t id = Format().ParaVorlageToID("Spaced");
    ASSERT_GT(id, 0);
    TParaVorl made;
    Format().GetParaVorlage(id, &made);
    // The new template builds on the one the paragraph had before, here the part's standard
    // template.
    EXPECT_EQ(made.BasedOn, s.F->StandardTemplateID());
    int32_t at = 0;
    // The spacing is still 99, but ParagraphAt now reports the new template's id in "at".
    EXPECT_EQ(s.ParagraphAt("delta", &at).A[0].AbstVor, 99);
    EXPECT_EQ(at, id);
    EXPECT_EQ(s.LastStep(), 1109);

    // No to "Overwrite?" keeps the template as it was.
    spaced.A[0].AbstVor = 11;
    // A different spacing makes an unwanted overwrite visible: the template would change from 99
    // to 11.
    s.F->ChangeAbsatzFormat(s.Pos("alpha"), spaced, -1);
    s.CaretAfter("alp");
    UI().FInputs = {QStringLiteral("Spaced")};
    UI().FAnswers = {MsgBox::IdNo};
    s.W->WMCommand(41309, TCommandArg());
    EXPECT_EQ(LastBox(), LoadStr(358));
    EXPECT_EQ(Format().GetParagraphTemplate(id).A[0].AbstVor, 99);

    // A name the format refuses makes no template: the paragraph keeps its format.
    UI().FInputs = {LoadStr(532)};
    s.W->WMCommand(41309, TCommandArg());
    // The lookup answers -2 when no template has the name.
    EXPECT_EQ(Format().ParaVorlageToID(LoadStr(532)), -2);
    EXPECT_EQ(s.ParagraphAt("alpha", &at).A[0].AbstVor, 11);
}

TEST_F(TemplateOperations, NewFontTemplateFromASelection)
{
    TSchrift big;
    big.Size = 280;
    s.F->ChangeSchrift(s.Pos("gamma"), s.Pos("gamma") + 5, big, -1, false);
    s.Select("gamma");
    UI().FInputs = {QStringLiteral("Big")};
    s.W->WMCommand(41312, TCommandArg());
    const int32_t id = Format().FontVorlageToID("Big");
    ASSERT_GT(id, 0);
    EXPECT_EQ(Format().GetFontTemplate(id).Size, 280);
    int32_t at = 0;
    // Only the template id written to "at" matters here; the returned font is ignored.
    s.FontAt("gamma", &at);
    EXPECT_EQ(at, id);
    EXPECT_EQ(s.LastStep(), 1112);

    // Plain text asks whether a template is wanted at all.
    s.Select("alpha");
    UI().FAnswers = {MsgBox::IdNo};
    s.W->WMCommand(41312, TCommandArg());
    EXPECT_EQ(LastBox(), LoadStr(361));
}

// In an inner margin the margin's own font is what the template adds to:
// the text there has nothing but the template's formatting.
TEST(TemplateOperationsInMargins, RedefiningSubtractsTheMarginsFont)
{
    TFormatScene s("Alpha{I\\note\\I} beta\r\n");
    TAbsatz sizes;
    // A[0] formats the main text and A[1] the inner margin. Different sizes keep the two apart:
    // "note" reads 160, not 240.
    sizes.A[0].Schrift.Size = 240;
    sizes.A[1].Schrift.Size = 160;
    s.F->ChangeAbsatzFormat(s.Pos("Alpha"), sizes, -1);
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    TDateiFormat& format = *s.D->Format;
    const int32_t id = format.FontVorlageNrToID(format.NeueFontVorlage("Emph", 1, 0, bold, false));
    s.F->ChangeSchrift(s.Pos("note"), s.Pos("note") + 4, TSchrift::UndefinedInstance(), id, false);
    int32_t at = 0;
    ASSERT_EQ(s.FontAt("note", &at).Size, 160);
    ASSERT_EQ(at, id);
    // Measured against the main text's 240, the size 160 would count as extra formatting and could
    // be taken into the template. Measured against the margin's own font nothing is left over, so
    // box 331 must appear.
    TTemplateOperations(*s.W).RedefineFontVorl(s.Pos("note") + 2);
    ASSERT_FALSE(s.Fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(s.Fx.Context().UI().FBoxes.back().text, LoadStr(331));
}
