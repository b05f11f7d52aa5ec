// The words of an imported reading that the apparatus would read as its
// keywords are marked as the file's text, and nothing else is.
#include "convert/xml/ImportedText.h"

#include <gtest/gtest.h>

// Only the first letter of a keyword is wrapped, which is enough to break it up: om. becomes
// {V\o\V}m. A letter before it, Greek ones included, makes it part of a longer word, so Rom.
// stays; what follows the full stop does not matter.
TEST(ImportedText, KeywordsOfTheTextStandAsText)
{
    const QStringList keywords{QStringLiteral("om."), QStringLiteral("add."), QStringLiteral("ac."),
                               QStringLiteral("pc.")};
    const struct {
        const char* name;
        QByteArray markup, want;
    } cases[] = {
        {"a keyword after a word", "cc om.", "cc {V\\o\\V}m."},
        {"a keyword alone and one opening the text", "add. dd om.", "{V\\a\\V}dd. dd {V\\o\\V}m."},
        {"two keywords glued", "ac.pc.", "{V\\a\\V}c.{V\\p\\V}c."},
        {"inside words", "Rom. lac. omnis", "Rom. lac. omnis"},
        {"in a format area, its parameters left alone", "{Fom.\\om.\\F}", "{Fom.\\{V\\o\\V}m.\\F}"},
        {"after an escape and before a Greek word", "^.om.\xCE\xB1", "^.{V\\o\\V}m.\xCE\xB1"},
        {"after a Greek letter", "\xCE\xB1om.", "\xCE\xB1om."},
        {"no keywords", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportedText::KeywordsAsText(c.markup, keywords).toStdString(), c.want.toStdString());
    }
}

TEST(ImportedText, DigitsOfTheTextStandAsText)
{
    const struct {
        const char* name;
        QByteArray markup, want;
    } cases[] = {
        {"each digit", "f. 12r", "f. {V\\1\\V}{V\\2\\V}r"},
        {"in a format area, its parameters left alone", "{Fs95\\3\\F}", "{Fs95\\{V\\3\\V}\\F}"},
        {"after an escape and a Greek letter", "^.\xCE\xB1" "7", "^.\xCE\xB1{V\\7\\V}"},
        {"no digits", "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportedText::DigitsAsSigla(c.markup).toStdString(), c.want.toStdString());
    }
}
