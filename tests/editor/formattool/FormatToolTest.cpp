/*
 * Checks how steps, typed text, resets and toggles become stored values and numbered commands, and
 * how the format window and the template pickers show and return them. TFormatToolValues works out
 * a new value, stores it and passes it to the installed TFormatToolTarget, which the tests replace
 * with a recorder. The fixture must install that recorder before any value changes and take it out
 * afterwards, because it is shared by the whole process. The picker tests use a real document
 * format instead and read the chosen id through the pointer given to the dialog.
 */
#include "tests/editor/formatting/FormatTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include "core/format/FormatAlgebra.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/fontparagraph/TUnderlineCombo.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/formattool/TFormatToolTarget.h"
#include "editor/formattool/TFormatToolValues.h"
#include "editor/formattool/TFrmExtFormat.h"
#include "editor/formattool/TTemplatePickerDlg.h"
#include "support/TTestContext.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

namespace {

using V = TFormatToolValues;
using FormatAlgebra::NotSetInt;

// Records what reaches the command target; formatting may be forbidden.
class TRecordingTarget : public TFormatToolTarget {
public:
    bool MayFormat() override { return Allowed; }
    // An entry reads like "130=0", so commands and focus calls can be compared in order as one
    // string list.
    void Command(int32_t id, int32_t value) override { Sent << QStringLiteral("%1=%2").arg(id).arg(value); }
    void FocusDocument() override { Sent << QStringLiteral("focus"); }
    bool Allowed = true;
    QStringList Sent;
};

// Puts the recorder in place for one test and removes it afterwards, so that no later test sends
// to it.
class FormatTool : public testing::Test {
protected:
    FormatTool()
    {
        PrepareWidgetTests();
        auto target = std::make_unique<TRecordingTarget>();
        // The plain pointer has to be taken before the move; the tests still set Allowed and read
        // Sent through it after ownership has passed on.
        Target = target.get();
        TFormatToolTarget::Install(std::move(target));
    }
    ~FormatTool() override { TFormatToolTarget::Install(nullptr); }

    // Values at a font size (tenths; NotSetInt for none).
    static V At(int32_t size)
    {
        V v;
        // Everything except the size stays undefined, so a test sets just the field it is about.
        TSchrift s = TSchrift::UndefinedInstance();
        s.Size = size;
        v.SetSchrift(&s);
        TAbsatzTeil a;
        v.SetAbsatz(&a);
        return v;
    }

    TTestContext Context;
    TRecordingTarget* Target = nullptr;  // owned by the seam
};

}  // namespace

TEST_F(FormatTool, StepsFollowTheFontSizeAndLandOnZero)
{
    // The step s is 1 for small and 10 for large, with a sign. The wanted values fit size * s /
    // 100, doubled for the position: at size 120 a large spacing step is 12 and a large position
    // step 24. So 30 becomes 18, while 5 - 12 would cross zero and stops at 0. Without a size the
    // steps are those of size 100, and at size 20 the small step is raised to 1. An undefined
    // start counts as 0.
    struct {
        const char* name;
        int32_t size;
        V::TStepValue value;
        int32_t start, s, want;
    } cases[] = {
        {"spacing 1, small down", 120, V::svSpacing, 1, -1, 0},
        {"spacing 5, large down (12)", 120, V::svSpacing, 5, -10, 0},
        {"spacing 30, large down", 120, V::svSpacing, 30, -10, 18},
        {"spacing small up", 120, V::svSpacing, 0, 1, 1},
        {"position small", 120, V::svPosition, 0, 1, 2},
        {"position large", 120, V::svPosition, 0, 10, 24},
        {"underline offset large", 120, V::svUnderlineOffset, 0, -10, -12},
        {"spacing without a size, small", NotSetInt, V::svSpacing, 0, 1, 1},
        {"spacing without a size, large", NotSetInt, V::svSpacing, 0, 10, 10},
        {"position without a size", NotSetInt, V::svPosition, 0, 10, 20},
        {"undefined becomes the step", 120, V::svPosition, NotSetInt, 10, 24},
        {"tiny font still steps by one", 20, V::svSpacing, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        V v = At(c.size);
        // A reference to the member that Step will change, so the same place is preset and
        // checked.
        int32_t& field = c.value == V::svSpacing ? v.Sch.Wide : c.value == V::svPosition ? v.Sch.Pos
                                                                                         : v.Sch.UnderlineOffset;
        field = c.start;
        Target->Sent.clear();
        v.Step(c.value, c.s);
        EXPECT_EQ(field, c.want);
        const int32_t command = c.value == V::svSpacing ? 130 : c.value == V::svPosition ? 131 : 134;
        // The command carries the new absolute value, not the difference, and focus goes back to
        // the document after it.
        EXPECT_EQ(Target->Sent, QStringList({QStringLiteral("%1=%2").arg(command).arg(c.want), "focus"}));
    }
}

TEST_F(FormatTool, ParagraphStepsAndTypedValuesKeepTheirRanges)
{
    V v = At(120);
    // 1600 is the upper end for steps: the value stays and nothing is sent, as the list checked
    // below shows.
    v.Ab.Zeile = 1600;
    v.StepZeile(1);
    EXPECT_EQ(v.Ab.Zeile, 1600);
    // A negative value is an exact line spacing. Stepping up enlarges the amount and keeps the
    // sign, so -120 becomes -130.
    v.Ab.Zeile = -120;
    v.StepZeile(10);
    EXPECT_EQ(v.Ab.Zeile, -130);
    EXPECT_EQ(Target->Sent, QStringList({"135=-130", "focus"}));

    Target->Sent.clear();
    // Typed numbers are stored as tenths, so "300" becomes 3000.
    EXPECT_TRUE(v.TypeValue(V::CmdAbstVor, QStringLiteral("300"), false));
    EXPECT_EQ(v.Ab.AbstVor, 3000);
    // Typing may reach 3000, but stepping up from 1600 changes nothing and sends nothing.
    v.Ab.AbstVor = 1600;
    v.StepAbst(V::CmdAbstVor, 1);
    EXPECT_EQ(v.Ab.AbstVor, 1600);
    // A negative spacing counts as 0 before the step, so the result is 10 and not 5.
    v.Ab.AbstNach = -5;
    v.StepAbst(V::CmdAbstNach, 10);
    EXPECT_EQ(v.Ab.AbstNach, 10);
    EXPECT_EQ(Target->Sent, QStringList({"136=3000", "focus", "137=10", "focus"}));

    // Limits of typed values: position 419.9 is taken and 420 refused, line spacing must lie above
    // 0 and goes up to 160, and paragraph spacing may not be negative or exceed 300. With "exact",
    // 160 is stored as -1600.
    struct {
        const char* text;
        int32_t command;
        bool exact, taken;
        int32_t want;
    } typed[] = {
        {"420", V::CmdPosition, false, false, 0},  {"419.9", V::CmdPosition, false, true, 4199},
        {"-419.9", V::CmdSpacing, false, true, -4199}, {"abc", V::CmdSpacing, false, false, 0},
        {"0", V::CmdZeile, false, false, 0},       {"160", V::CmdZeile, true, true, -1600},
        {"160.1", V::CmdZeile, false, false, 0},   {"300.1", V::CmdAbstNach, false, false, 0},
        {"-1", V::CmdAbstNach, false, false, 0},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.text);
        V w = At(120);
        // Starting from 0 shows that refused text leaves the field untouched.
        w.Sch.Wide = w.Sch.Pos = 0;
        w.Ab.Zeile = w.Ab.AbstNach = 0;
        EXPECT_EQ(w.TypeValue(t.command, QString::fromLatin1(t.text), t.exact), t.taken);
        const int32_t got = t.command == V::CmdPosition ? w.Sch.Pos
                            : t.command == V::CmdSpacing ? w.Sch.Wide
                            : t.command == V::CmdZeile   ? w.Ab.Zeile
                                                         : w.Ab.AbstNach;
        EXPECT_EQ(got, t.want);
    }
}

TEST_F(FormatTool, ListsResetsAndKeepSwitches)
{
    V v = At(120);
    // The list item is the stored value plus one: item 0 stores -1 for no underline, item 3 stores
    // 2.
    v.ChooseUnderline(0);
    EXPECT_EQ(v.Sch.Underline, -1);
    EXPECT_EQ(v.UnderlineItem(), 0);
    v.ChooseUnderline(3);
    EXPECT_EQ(v.UnderlineItem(), 3);
    v.Sch.Wide = 55;
    v.Reset(V::CmdSpacing);
    EXPECT_EQ(v.Sch.Wide, 0);
    v.ToggleKeep(V::CmdKeepWithNext);  // undefined switches on
    // Two calls in a row: undefined becomes 1, then 1 becomes 0.
    v.ToggleKeep(V::CmdKeepLines);
    v.ToggleKeep(V::CmdKeepLines);
    EXPECT_EQ(v.Ab.AbsNichtTrennen, 1);
    EXPECT_EQ(v.Ab.ZeilenNichtTrennen, 0);
    // Only entries with "=" are compared, which drops the focus calls between them.
    EXPECT_EQ(Target->Sent.filter(QStringLiteral("=")),
              QStringList({"133=-1", "133=2", "130=0", "138=1", "139=1", "139=0"}));
}

TEST_F(FormatTool, ARestrictedDocumentGetsNothingButTheWindowShowsTheValue)
{
    Target->Allowed = false;
    TFrmExtFormat window(nullptr);
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = 120;
    s.Wide = 30;
    window.SetSchrift(&s);
    // At size 120 the large step is 12, so 30 becomes 18 and the window shows 1.8, although the
    // target refuses formatting.
    window.Values().Step(V::svSpacing, -10);
    EXPECT_EQ(window.ESpacing->text(), QStringLiteral("1.8"));
    window.Values().Reset(V::CmdAbstVor);
    // Neither a command nor a focus call may have arrived.
    EXPECT_TRUE(Target->Sent.isEmpty());
}

TEST_F(FormatTool, AMixedSelectionShowsEverythingUndefined)
{
    TFrmExtFormat window(nullptr);
    TSchrift s = TSchrift::UndefinedInstance();
    // Definite values come first, so that the later clearing has something to remove.
    s.Wide = 12;
    s.Lang = LanguageArray().GetID(0);
    s.Underline = 2;
    TAbsatzTeil a;
    // The sign is not shown in the edit field: -140 appears as 14 with the exact box checked.
    a.Zeile = -140;
    a.AbsNichtTrennen = 1;
    window.SetSchrift(&s);
    window.SetAbsatz(&a);
    EXPECT_EQ(window.ESpacing->text(), QStringLiteral("1.2"));
    EXPECT_EQ(window.EZeile->text(), QStringLiteral("14"));
    EXPECT_TRUE(window.BZeileExakt->isChecked());
    EXPECT_GE(window.CBLang->currentIndex(), 0);
    EXPECT_EQ(window.CBUnderline->currentIndex(), 3);
    EXPECT_EQ(window.BAbsNichtTrennen->checkState(), Qt::Checked);

    // A null pointer stands for a selection without common values: edits become empty, combo boxes
    // lose their selection and the keep switch turns partially checked.
    window.SetSchrift(nullptr);
    window.SetAbsatz(nullptr);
    for (QLineEdit* edit : {window.ESpacing, window.EPos, window.EULOffs, window.EZeile, window.EAbstVor,
                            window.EAbstNach})
        EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(window.CBLang->currentIndex(), -1);
    EXPECT_EQ(window.CBUnderline->currentIndex(), -1);
    EXPECT_EQ(window.CBColor->currentIndex(), -1);
    EXPECT_FALSE(window.BZeileExakt->isEnabled());
    EXPECT_EQ(window.BAbsNichtTrennen->checkState(), Qt::PartiallyChecked);

    // Without a font size the small step is 1, counted from 0.
    window.Values().Step(V::svSpacing, 1);
    EXPECT_EQ(window.Values().Sch.Wide, 1);
    // Unlike the font spacing, an undefined line spacing cannot be stepped: it stays undefined and
    // sends no command.
    window.Values().StepZeile(1);
    EXPECT_EQ(window.Values().Ab.Zeile, NotSetInt);
    EXPECT_EQ(Target->Sent, QStringList({"130=1", "focus"}));
}

TEST_F(FormatTool, OnlyOneWindowIsKnown)
{
    EXPECT_EQ(TFrmExtFormat::Instance(), nullptr);
    {
        // The window makes itself known while it lives; the inner block ends its life before the
        // last check.
        TFrmExtFormat window(nullptr);
        EXPECT_EQ(TFrmExtFormat::Instance(), &window);
    }
    EXPECT_EQ(TFrmExtFormat::Instance(), nullptr);
}

namespace {

// Gives the document one paragraph template and one font template, whose ids the tests expect to
// find in the lists.
class TemplatePickers : public testing::Test {
protected:
    TemplatePickers()
    {
        TDateiFormat& format = *s.D->Format;
        Quote = format.ParaVorlageNrToID(format.NeueParaVorlage(QStringLiteral("Quote"), 1, 0, TAbsatz(), false));
        TSchrift bold;
        bold.SetFontStyle(TSchrift::fsBold, true);
        Emph = format.FontVorlageNrToID(format.NeueFontVorlage(QStringLiteral("Emph"), 1, 0, bold, false));
    }
    // Joins the rows as "text=id", taking the id from the item's user data, so one string shows
    // order, names and ids.
    static QString Items(const TTemplatePickerDlg& dlg)
    {
        QStringList items;
        for (int row = 0; row < dlg.LBTemp->count(); ++row)
            items << QStringLiteral("%1=%2").arg(dlg.LBTemp->item(row)->text()).arg(
                         dlg.LBTemp->item(row)->data(Qt::UserRole).toInt());
        return items.join(QStringLiteral(", "));
    }
    TFormatScene s{"alpha\r\n"};
    int32_t Quote = 0, Emph = 0;
};

}  // namespace

TEST_F(TemplatePickers, StandardFirstThenTheTemplates)
{
    // Starting from -1, the dialog selects the standard row and sets the result to 0 as soon as it
    // is built.
    int32_t res = -1;
    TParagraphTemplateDlg paragraphs(nullptr, *s.D->Format, &res);
    const QStringList items = Items(paragraphs).split(QStringLiteral(", "));
    EXPECT_EQ(items.value(0), QStringLiteral("- Standard -=0"));
    const int quoteRow = int(items.indexOf(QStringLiteral("Quote=%1").arg(Quote)));
    EXPECT_GT(quoteRow, 0);
    EXPECT_EQ(paragraphs.LBTemp->currentRow(), 0);
    EXPECT_EQ(res, 0);
    paragraphs.LBTemp->setCurrentRow(quoteRow);
    paragraphs.OKClick();
    EXPECT_EQ(paragraphs.result(), QDialog::Accepted);
    EXPECT_EQ(res, Quote);

    // A known id preselects its row in the list.
    int32_t font = Emph;
    TFontTemplateDlg fonts(nullptr, *s.D->Format, &font);
    const QStringList fontItems = Items(fonts).split(QStringLiteral(", "));
    EXPECT_EQ(fontItems.value(0), QStringLiteral("- Standard -=0"));
    EXPECT_EQ(fonts.LBTemp->currentRow(), int(fontItems.indexOf(QStringLiteral("Emph=%1").arg(Emph))));
    EXPECT_GT(fonts.LBTemp->currentRow(), 0);
    // Cancelling leaves 0 in the variable, not the id it came in with, so a caller cannot rely on
    // its old value surviving.
    fonts.reject();
    EXPECT_EQ(font, 0);
}

TEST_F(TemplatePickers, AnUnknownIdSelectsNothingAndOkWaits)
{
    int32_t res = 999;
    TParagraphTemplateDlg dlg(nullptr, *s.D->Format, &res);
    EXPECT_TRUE(dlg.LBTemp->selectedItems().isEmpty());
    // With no row selected OK neither closes the dialog nor writes an id; once a row is chosen,
    // the same call accepts.
    dlg.OKClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(res, 0);
    dlg.LBTemp->setCurrentRow(0);
    dlg.OKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(res, 0);
}
