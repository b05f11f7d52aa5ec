/*
 * Checks the number dialog as a whole: building it alters the caller's quotation format at once,
 * while the number and the spaces flag arrive in the caller's variables through OKBtnClick.
 */
#include "dialogs/import/TVRNANrDlg.h"

#include "core/format/TSchrift.h"
#include "dialogs/DialogTestSupport.h"
#include "support/TTestContext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(TVRNANrDlg, StartsItalicAndWritesTheChoiceOnOk)
{
    EnsureApplication();
    TTestContext test;
    int32_t nr = 7;
    bool addSpaces = false;
    TSchrift quotation;
    quotation.SetFontStyle(TSchrift::fsBold, true);
    TVRNANrDlg dlg(nullptr, nr, addSpaces, quotation);
    EXPECT_EQ(quotation.GetFontStyle(TSchrift::fsItalic), 1);
    EXPECT_EQ(quotation.GetFontStyle(TSchrift::fsBold), 2);  // undefined
    EXPECT_EQ(dlg.TextNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.Quot->text(), QStringLiteral("AaBbYyZz"));
    EXPECT_TRUE(dlg.Quot->font().italic());

    const struct {
        QString typed;
        int32_t nr;
    } cases[] = {{u"12"_qs, 12}, {u"0"_qs, 0}, {u"-3"_qs, -3}, {u"zwölf"_qs, -1}, {u""_qs, -1}, {u"1.5"_qs, -1}};
    // One dialog serves all rows, so each click overwrites the result before it. Zero and negative
    // numbers pass through; text that is no whole number, 1.5 or nothing, gives -1.
    for (const auto& c : cases) {
        dlg.TextNumber->setText(c.typed);
        dlg.AddSpaces->setChecked(true);
        dlg.OKBtnClick();
        EXPECT_EQ(nr, c.nr) << c.typed.toStdString();
        EXPECT_TRUE(addSpaces);
    }
}
