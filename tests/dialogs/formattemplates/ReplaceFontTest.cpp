/*
 * Replaces one font by another throughout a document format and checks that every place set up in
 * the old font has changed, while text in a third font has not. Sigla need more care, as they have
 * two fonts, one for the part before the first blank and one for the rest, and their text can be
 * converted along with the font. The conversion is a function passed by the caller, and an empty
 * one leaves the text alone.
 */
#include "dialogs/formattemplates/ReplaceFont.h"

#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <gtest/gtest.h>

namespace {

const QString Old = "Liberation Mono";
const QString New = "DejaVu Sans";
const QString Other = "Liberation Serif";

TSchrift InFont(const QString& name)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SchriftSetFontName(name);
    return s;
}

// Serves as the conversion table. Capitals show at a glance which part of a siglum has been
// converted.
QString Upper(const QString& s)
{
    return s.toUpper();
}

}  // namespace

TEST(ReplaceFont, EveryListedCharacterFormatTakesTheNewFont)
{
    TFormatDlgScene s;
    TDateiFormat& f = *s.Doc().Format;
    // This format is in a third font and has to come through unchanged, as checked at the end.
    f.TxtFile->Ab.A[0].Schrift.SchriftSetFontName(Other);
    f.TxtFile->Ab.A[1].Schrift.SchriftSetFontName(Old);
    f.TxtFile->FIndices = InFont(Old);
    f.NotFile(1)->FLemma = InFont(Old);
    f.PageNr.Schrift.SchriftSetFontName(Old);
    TAbsatz abs;
    abs.Undefine();
    // Only the third part of the paragraph is in the old font, so the replacement has to look into
    // each part of a template and not just the main one.
    abs.A[2].Schrift = InFont(Old);
    f.NeueParaVorlage("Verse", 1, 0, abs, false);
    f.NeueFontVorlage("Mono", 1, 0, InFont(Old), false);
    TMargin m;
    m.Undefine();
    m.Absatz.Schrift = InFont(Old);
    f.NeueMargVorlage("Gloss", 1, 0, m, false);
    ReplaceFont(f, Old, New, {});
    // The list covers main text, indices, a lemma, the page number and the three kinds of
    // template.
    const TSchrift* replaced[] = {&f.TxtFile->Ab.A[1].Schrift, &f.TxtFile->FIndices, &f.NotFile(1)->FLemma,
                                  &f.PageNr.Schrift, &f.ParaVorl.at(0).A.A[2].Schrift, &f.FontVorl.at(0).S,
                                  &f.MargVorl.at(0).M.Absatz.Schrift};
    for (const TSchrift* font : replaced)
        EXPECT_EQ(font->SchriftFontName(), New);
    EXPECT_EQ(f.TxtFile->Ab.A[0].Schrift.SchriftFontName(), Other);
}

TEST(ReplaceFont, SiglaInTheOldFont)
{
    // Only the part whose font is replaced is converted. Text without a blank counts entirely as
    // the first part, and joining it to an empty rest leaves a blank at the end: "abc" becomes
    // "ABC ".
    struct {
        const char* name;
        QString text;
        bool firstOld, secondOld, table;
        QString want;
    } cases[] = {
        {"second font with a table", "A b c", false, true, true, "A B C"},
        {"first font, no blank", "abc", true, false, true, "ABC "},
        {"both fonts", "ab cd", true, true, true, "AB CD"},
        {"no table keeps the text", "ab cd", true, true, false, "ab cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatDlgScene s;
        TDateiFormat& f = *s.Doc().Format;
        // Sigla store font numbers instead of names. The number of the third font is taken before
        // the replacement and must still be right after it.
        const int32_t old = f.FontToID(Old), other = f.FontToID(Other);
        TSiglum sig;
        sig.Txt = c.text;
        sig.Font1 = c.firstOld ? old : other;
        sig.Font2 = c.secondOld ? old : other;
        f.Sigla.push_back(sig);
        ReplaceFont(f, Old, New, c.table ? Upper : std::function<QString(const QString&)>());
        const TSiglum& now = f.Sigla.back();
        EXPECT_EQ(now.Txt, c.want);
        // The font changes even in the case without a table, where the text stays as it was.
        EXPECT_EQ(now.Font1, c.firstOld ? f.FontToID(New) : other);
        EXPECT_EQ(now.Font2, c.secondOld ? f.FontToID(New) : other);
    }
}

TEST(ReplaceFont, WithoutOldOrNewFontNothingChanges)
{
    // The entry "- none -" counts as no font, just like an empty name.
    for (const auto& [oldFont, newFont] : {std::pair<QString, QString>{"", New}, {Old, ""}, {Old, "- none -"}}) {
        SCOPED_TRACE((oldFont + "/" + newFont).toStdString());
        TFormatDlgScene s;
        TDateiFormat& f = *s.Doc().Format;
        f.PageNr.Schrift.SchriftSetFontName(Old);
        TSiglum sig;
        sig.Txt = "ab cd";
        sig.Font1 = f.FontToID(Old);
        f.Sigla.push_back(sig);
        // A conversion is passed as well, so the unchanged text shows that this step is skipped
        // together with the font change.
        ReplaceFont(f, oldFont, newFont, Upper);
        EXPECT_EQ(f.PageNr.Schrift.SchriftFontName(), Old);
        EXPECT_EQ(f.Sigla.back().Txt, "ab cd");
    }
}
