/*
 * Checks the dialog that copies settings from a part or template of a source format into targets
 * supplied by the caller. A test selects a source in the list, ticks what to copy and presses OK;
 * the dialog then writes through the pointers it was given. A null target removes its option, and
 * another document file can replace the source list. The source values differ from one another and
 * from the target's, so a value taken from the wrong place shows at once.
 */
#include "dialogs/documentformat/TSettingsCopyDlg.h"

#include "FormatDlgTestSupport.h"
#include "dialogs/DialogTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Fills the first two entries of A, the second from the margin arguments, since a copy has to
// carry both.
void SetParagraph(TAbsatz& a, int32_t left, int32_t size, int32_t marginLeft, int32_t marginSize)
{
    a.A[0].Left = left;
    a.A[0].Schrift.Size = size;
    a.A[1].Left = marginLeft;
    a.A[1].Schrift.Size = marginSize;
}

// The sources: a main text, header and footer and a template "Quote",
// each with its own paragraph, section and settings.
struct TSourceFormat {
    TDateiFormat F{nullptr, false};
    TSourceFormat()
    {
        SetParagraph(F.TxtFile->Ab, 111, 140, 222, 90);
        F.TxtFile->Abschnitt.nSpalten = 2;
        F.TxtFile->BisZeichen = "text";
        SetParagraph(F.HdlFile()->Ab, 333, 150, 444, 70);
        F.HdlFile()->Abschnitt.nSpalten = 3;
        F.HdlFile()->BisZeichen = "header";
        // Undefine comes first so that the template sets no more than the four values given next.
        TAbsatz quote;
        quote.Undefine();
        SetParagraph(quote, 555, 160, 666, 60);
        F.NeueParaVorlage("Quote", -1, 0, quote, false);
    }
};

// A document file holding two notes parts and the template "Imported".
QString WriteOtherDocument(const QString& path)
{
    TDateiFormat format(nullptr, false);
    // Two notes parts instead of one let the test recognise this file by the extra "Notes 2" in
    // the list.
    format.SetNNot(2);
    TAbsatz imported;
    imported.Undefine();
    format.NeueParaVorlage("Imported", -1, 0, imported, false);
    // The bytes begin with the UTF-8 byte order mark and the version signature; the Format,
    // Description and Text parts follow in braces.
    QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
    bytes += "{Format\\" + format.AsString(3) + "\\Format}\r\n";
    bytes += "{Description\\Letters of Abelard\\Description}\r\n";
    bytes += "{Text\\{S\\\\S}\\Text}\r\n\x01";
    WriteAll(path, bytes);
    return path;
}

}  // namespace

// The font option moves the sizes and the paragraph option the left indents, in both entries of A.
// With "font only" the target's 1, 100, 2, 80 therefore becomes 1, 140, 2, 90 in size terms for
// the font and keeps 1 and 2 as indents.
TEST(TSettingsCopyDlg, CopiesWhatTheOptionsAsk)
{
    struct {
        const char* name;
        QString source;
        bool paragraph, font, section, settings;
        int32_t left, size, marginLeft, marginSize, columns;
        QString bisZeichen;
        bool sectionEnabled;
    } cases[] = {
        {"paragraph and font", "Text", true, true, false, false, 111, 140, 222, 90, 1, "target", true},
        {"font only", "Text", false, true, false, false, 1, 140, 2, 80, 1, "target", true},
        {"paragraph only", "Text", true, false, false, false, 111, 100, 222, 90, 1, "target", true},
        {"nothing", "Text", false, false, false, false, 1, 100, 2, 80, 1, "target", true},
        {"section and settings", "Text", false, false, true, true, 1, 100, 2, 80, 2, "text", true},
        {"header and footer never section or settings", "Header & Footer", true, true, true, true, 333, 150, 444,
         70, 1, "target", false},
        {"template never section or settings", "Quote", true, true, true, true, 555, 160, 666, 60, 1, "target",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDialogTest t;
        TSourceFormat source;
        TDateiFormat target(nullptr, false);
        TAbsatz abs;
        abs.Undefine();
        SetParagraph(abs, 1, 100, 2, 80);
        TAbschnitt section;
        section.nSpalten = 1;
        target.TxtFile->BisZeichen = "target";
        // The dialog receives addresses and writes to them on OK, so the targets are declared
        // before it and outlive it.
        TSettingsCopyDlg dlg(nullptr, source.F, &abs, &section, target.TxtFile.get());
        EXPECT_EQ(Captions(*dlg.LBTemplate),
                  QStringList({"Text", "Header & Footer", "Notes 1", "Apparatus 1", "Quote"}));
        EXPECT_TRUE(dlg.BAbsatz->isChecked());
        EXPECT_TRUE(dlg.BSchrift->isChecked());
        EXPECT_FALSE(dlg.BAbschnitt->isChecked());
        EXPECT_FALSE(dlg.BSettings->isChecked());
        // Selecting the source also decides whether section and settings are offered: they are for
        // "Text", but not for the header or a template.
        dlg.LBTemplate->setCurrentItem(dlg.LBTemplate->findItems(c.source, Qt::MatchExactly).value(0));
        EXPECT_EQ(dlg.BAbschnitt->isEnabled(), c.sectionEnabled);
        EXPECT_EQ(dlg.BSettings->isEnabled(), c.sectionEnabled);
        dlg.BAbsatz->setChecked(c.paragraph);
        dlg.BSchrift->setChecked(c.font);
        // setChecked works on a disabled box as well, so the header and template cases do tick
        // these two; the unchanged column count and "target" show that OK ignores them there.
        dlg.BAbschnitt->setChecked(c.section);
        dlg.BSettings->setChecked(c.settings);
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(abs.A[0].Left, c.left);
        EXPECT_EQ(abs.A[0].Schrift.Size, c.size);
        EXPECT_EQ(abs.A[1].Left, c.marginLeft);
        EXPECT_EQ(abs.A[1].Schrift.Size, c.marginSize);
        EXPECT_EQ(section.nSpalten, c.columns);
        EXPECT_EQ(target.TxtFile->BisZeichen, c.bisZeichen);
    }
}

TEST(TSettingsCopyDlg, OptionsShowOnlyWithTheirTargets)
{
    TDialogTest t;
    TSourceFormat source;
    TSettingsCopyDlg dlg(nullptr, source.F, nullptr, nullptr, nullptr);
    // isVisible is false for any child of a hidden window, so the dialog must be shown for the
    // checks below to mean something.
    dlg.show();
    EXPECT_FALSE(dlg.BSchrift->isVisible());
    EXPECT_FALSE(dlg.BAbsatz->isVisible());
    EXPECT_FALSE(dlg.BAbschnitt->isVisible());
    EXPECT_FALSE(dlg.BSettings->isVisible());
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(TSettingsCopyDlg, AnotherFileBringsItsPartsAndTemplates)
{
    TDialogTest t;
    TSourceFormat source;
    TAbsatz abs;
    abs.Undefine();
    TSettingsCopyDlg dlg(nullptr, source.F, &abs, nullptr, nullptr);
    const QStringList own = Captions(*dlg.LBTemplate);

    // Neither a file that is no document nor a missing one may disturb the current source: list
    // and label stay as they were.
    WriteAll(t.Docs() + "/plain.txt", "no document");
    dlg.OpenSourceFile(t.Docs() + "/plain.txt");
    dlg.OpenSourceFile(t.Docs() + "/missing.qrx");
    EXPECT_EQ(Captions(*dlg.LBTemplate), own);
    EXPECT_EQ(dlg.LFile->text(), "Same File:");

    dlg.OpenSourceFile(WriteOtherDocument(t.Docs() + "/Letters.qrx"));
    EXPECT_EQ(Captions(*dlg.LBTemplate),
              QStringList({"Text", "Header & Footer", "Notes 1", "Notes 2", "Apparatus 1", "Imported"}));
    // The label takes the file name without its extension, and the tooltip takes the Description
    // part.
    EXPECT_EQ(dlg.LFile->text(), "Letters");
    EXPECT_EQ(dlg.LFile->toolTip(), "Letters of Abelard");

    // A file with a minimal format and no description. Its list must replace the previous one
    // entirely, with neither "Notes 2" nor "Imported" left over.
    WriteAll(t.Docs() + "/Bare.qrx", "\xEF\xBB\xBFQRX_10.04\x01\x01{Format\\\\Version=100400\\Format}\r\n"
                                     "{Text\\{S\\\\S}\\Text}\r\n\x01");
    dlg.OpenSourceFile(t.Docs() + "/Bare.qrx");
    EXPECT_EQ(Captions(*dlg.LBTemplate), QStringList({"Text", "Header & Footer", "Notes 1", "Apparatus 1"}));
    EXPECT_EQ(dlg.LFile->text(), "Bare");
}
