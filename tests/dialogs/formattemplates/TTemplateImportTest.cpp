/*
 * Checks what an import of templates changes in a receiving format, and how the import dialog
 * offers its options. A scene holds a test document's format and a separate format to import from;
 * the tests fill both, run the import for chosen captions and compare the result as text or field
 * by field. The last test drives the dialog instead and reads which option boxes are hidden or
 * checked.
 */
#include "dialogs/formattemplates/TTemplateImport.h"

#include "TemplateTabTestSupport.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/formattemplates/TImportTemplatesDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/format/templates/TemplateStore.h"
#include "document/text/maintext/TTxtFile.h"

#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

using TemplateStore::FindByName;

namespace {

// The receiving document and a free-standing format to import from.
struct TImportScene {
    // Must stay declared before Frm, which is bound to this scene's document while the members are
    // initialised.
    TFormatDlgScene Scene;
    TDateiFormat& Frm = *Scene.Doc().Format;
    TDateiFormat Imp{nullptr, false};

    std::vector<bool> Checked(const QStringList& captions)
    {
        // One flag per caption, in the order of Captions(). A caption has to exist in the list,
        // because indexOf gives -1 for an unknown one and that would index far outside the vector.
        const QStringList all = TTemplateImport(Frm, Imp).Captions();
        std::vector<bool> checked(size_t(all.size()), false);
        for (const QString& c : captions)
            checked[size_t(all.indexOf(c))] = true;
        return checked;
    }
    void Import(const QStringList& captions, const TTemplateImport::TOptions& options)
    {
        TTemplateImport(Frm, Imp).Apply(Checked(captions), options);
    }
};

constexpr TTemplateImport::TOptions FontOnly{false, false, false, true};

TAbsatz Undefined()
{
    TAbsatz abs;
    abs.Undefine();
    return abs;
}

}  // namespace

TEST(TTemplateImport, FontOnlyTakesAPartsThreeCharacterFormats)
{
    TImportScene s;
    TAbsatz& imported = s.Imp.TxtFile->Ab;
    imported.A[0].Schrift.Size = 200;
    imported.A[1].Schrift.SetFontStyle(TSchrift::fsBold, true);
    imported.A[2].Schrift.Color = 255;
    // A field outside the font. It must not arrive, so the expected format takes over just the
    // three Schrift members.
    imported.A[0].Left = 999;
    TAbsatz expected = s.Frm.TxtFile->Ab;
    for (int32_t i = 0; i < 3; ++i)
        expected.A[i].Schrift.Modify(imported.A[i].Schrift);
    s.Import({"Text"}, FontOnly);
    EXPECT_EQ(AbsText(s.Frm, s.Frm.TxtFile->Ab), AbsText(s.Frm, expected));
}

TEST(TTemplateImport, FontOnlyReplacesExistingParagraphTemplatesAndMakesNone)
{
    TImportScene s;
    TAbsatz local = Undefined(), imported = Undefined();
    local.A[0].Left = 100;
    imported.A[0].Left = 777;
    imported.A[0].Schrift.Size = 180;
    s.Frm.NeueParaVorlage("Verse", 1, 0, local, false);
    s.Imp.NeueParaVorlage("Verse", 1, 0, imported, false);
    s.Imp.NeueParaVorlage("Prose", 1, 0, imported, false);
    s.Import({"Verse", "Prose"}, FontOnly);
    // -2 is the answer for a name the format does not hold, so "Prose" was not made. "Verse"
    // existed and is replaced as a whole: even Left goes from 100 to 777, although just the font
    // option is set.
    EXPECT_EQ(s.Frm.ParaVorlageToID("Prose"), -2);
    EXPECT_EQ(AbsText(s.Frm, FindByName(s.Frm.ParaVorl, "Verse")->A), AbsText(s.Frm, imported));
}

TEST(TTemplateImport, MarginTemplateWithoutSettingsTakesOnlyItsFont)
{
    TImportScene s;
    TMargin local, imported;
    local.Undefine();
    imported.Undefine();
    local.MinDistance = 20;
    local.Absatz.Left = 5;
    local.Absatz.Schrift.Size = 100;
    imported.MinDistance = 50;
    imported.Absatz.Left = 10;
    imported.Absatz.Schrift.Size = 90;
    s.Frm.NeueMargVorlage("Gloss", 1, 0, local, false);
    s.Imp.NeueMargVorlage("Gloss", 1, 0, imported, false);
    s.Import({"Gloss"}, FontOnly);
    const TMargin& now = FindByName(s.Frm.MargVorl, "Gloss")->M;
    // Unlike the paragraph template above, the margin template is merged: MinDistance stays 20 and
    // Left stays 5, while the font size goes from 100 to 90.
    EXPECT_EQ(now.MinDistance, 20);
    EXPECT_EQ(now.Absatz.Left, 5);
    EXPECT_EQ(now.Absatz.Schrift.Size, 90);
}

TEST(TTemplateImport, ParentsAreRelinkedByName)
{
    TImportScene s;
    // Stands before "A" in the receiving format alone, so the two formats are filled differently.
    // The parent is therefore looked up by name there; a BasedOn number copied from Imp need not
    // point at "A".
    s.Frm.NeueParaVorlage("Other", 1, 0, Undefined(), false);
    s.Frm.NeueParaVorlage("A", 1, 0, Undefined(), false);
    s.Imp.NeueParaVorlage("A", 7, 0, Undefined(), false);
    s.Imp.NeueParaVorlage("B", 1, s.Imp.ParaVorlageToID("A"), Undefined(), false);
    TSchrift none = TSchrift::UndefinedInstance();
    s.Imp.NeueFontVorlage("FA", 5, 0, none, false);
    s.Imp.NeueFontVorlage("FB", 1, s.Imp.FontVorlageToID("FA"), none, false);
    s.Import({"A", "B", "FA", "FB"}, TTemplateImport::TOptions());
    EXPECT_EQ(FindByName(s.Frm.ParaVorl, "B")->BasedOn, s.Frm.ParaVorlageToID("A"));
    EXPECT_EQ(FindByName(s.Frm.FontVorl, "FB")->BasedOn, s.Frm.FontVorlageToID("FA"));
}

TEST(TImportTemplatesDlg, OptionsFollowTheCheckedEntriesAndEachOther)
{
    TImportScene s;
    s.Imp.NeueFontVorlage("Bold", 1, 0, TSchrift::UndefinedInstance(), false);
    TImportTemplatesDlg dlg(nullptr, s.Frm, s.Imp);
    const auto shown = [&] {
        // A letter stands for a box that is offered and a dash for a hidden one. isHidden also
        // works here although the dialog is not shown, where isVisible would be false throughout.
        QString text = "SPEF";  // section, paragraph, settings, font
        const QCheckBox* boxes[] = {dlg.BAbschnitt, dlg.BAbsatz, dlg.BSettings, dlg.BSchrift};
        for (int i = 0; i < 4; ++i)
            if (boxes[i]->isHidden())
                text[i] = u'-';
        return text;
    };
    const auto check = [&](const QString& caption, bool on) {
        dlg.LBTemplates->findItems(caption, Qt::MatchExactly).at(0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    EXPECT_EQ(shown(), "----");
    check("Text", true);
    EXPECT_EQ(shown(), "SP-F");
    check("Text", false);
    check("Bold", true);
    EXPECT_EQ(shown(), "---F");
    // "Bold" is still checked, so the boxes offered are those that the checked entries need
    // together.
    check("Notes 1", true);
    EXPECT_EQ(shown(), "SPEF");

    // Paragraph needs font: switching font off takes paragraph with it, and switching paragraph on
    // brings font back.
    dlg.BSchrift->click();
    EXPECT_FALSE(dlg.BSchrift->isChecked());
    EXPECT_FALSE(dlg.BAbsatz->isChecked());
    dlg.BAbsatz->click();
    EXPECT_TRUE(dlg.BAbsatz->isChecked());
    EXPECT_TRUE(dlg.BSchrift->isChecked());
}
