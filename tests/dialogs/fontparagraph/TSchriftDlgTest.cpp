/*
 * Checks the font dialog and the functions that translate between its controls and a TSchrift.
 * Each dialog test opens TSchriftDlg on a record, operates the controls and calls DoOK or presses
 * Cancel. DoOK first reads the controls into the working copy returned by Working(), and the
 * caller's record is written only if the number boxes are valid. Styles are stored as pairs of
 * bits and OpenType features as slots, both with the states on, off and not set, which map to the
 * three states of a check box.
 */
#include "dialogs/fontparagraph/TSchriftDlg.h"

#include "core/format/TFontList.h"
#include "core/tables/DefinitionTables.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/fontparagraph/FontFields.h"
#include "dialogs/fontparagraph/TUnderlineCombo.h"
#include "platform/UniscribeLevel.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

using FormatAlgebra::NotSetInt;

namespace {

// The attribute pairs the dialog shows; the others come back not set.
constexpr uint32_t ShownPairs = 0x3FFFCF;

// Adds the raw flags, font number and character set to the text form, so that a failed comparison
// shows these values directly.
QString Dump(const TSchrift& s)
{
    return QString::fromLatin1(s.ToAnsiString(nullptr, nullptr, 0))
           + QStringLiteral(" flags %1 nid %2 cs %3").arg(s.Flags, 0, 16).arg(s.NID).arg(s.Charset);
}

TSchrift SchriftDlgTestDefined()
{
    TSchrift s;
    s.SchriftSetFontName(QStringLiteral("DejaVu Sans"));
    s.Size = 125;
    s.Pos = -30;
    s.Wide = 15;
    s.Underline = 4;
    s.UnderlineOffset = 20;
    s.Lang = 0x407;
    s.Color = 0x123456;
    // One bit for each of ten pairs, the lower bit for on and the upper for off: 0x1 switches pair
    // 0 on, 0x8 switches pair 1 off. Pair 2 (0x30) is left out, as the dialog does not show it.
    s.Flags = 0x1 | 0x8 | 0x40 | 0x200 | 0x400 | 0x2000 | 0x4000 | 0x20000 | 0x40000 | 0x100000;
    s.OTFlags.SetOTFlag(2, 1);
    s.OTFlags.SetOTFlag(7, 2);
    s.OTFlags.FStyle = 3;
    s.OTFlags.FAlternate = 1024 + 5;
    return s;
}

// Fields of the defined record left out at random; each pair and feature
// on, off or not set.
TSchrift SchriftDlgTestMixed(std::mt19937& rng)
{
    TSchrift s = SchriftDlgTestDefined();
    const auto coin = [&rng] { return rng() % 2 == 0; };
    // Each number is unset with even odds. As the draws share one sequence, adding a field here
    // changes the records that follow.
    for (int32_t* field : {&s.Size, &s.Pos, &s.Wide, &s.Underline, &s.UnderlineOffset, &s.Lang, &s.Color}) {
        if (coin())
            *field = NotSetInt;
    }
    if (coin())
        s.NID = -1;
    s.Flags = 0;
    // Each of the 11 pairs becomes 0, 1 or 2, meaning not set, on or off, and never 3 with both
    // bits. Pair 2 is filled as well, although the dialog drops it.
    for (int pair = 0; pair < 11; ++pair)
        s.Flags |= (rng() % 3) << (2 * pair);
    s.OTFlags.ClearFlags();
    for (int slot = 0; slot < 20; ++slot)
        s.OTFlags.SetOTFlag(slot, rng() % 3);
    // -128 leaves the stylistic set out; otherwise it is a number from 0 to 20.
    s.OTFlags.FStyle = coin() ? int8_t(-128) : int8_t(rng() % 21);
    return s;
}

// What OK makes of an untouched record: unshown pairs dropped, the
// character set taken from the font.
TSchrift AfterOK(TSchrift s)
{
    // ShownPairs covers the 22 bits of pairs 0 to 10 without bits 4 and 5, so pair 2 and
    // everything from 0x400000 up are cleared.
    s.Flags &= ShownPairs;
    // Has to happen before CorrectCharset; clearing the character set afterwards would discard
    // what that call worked out.
    if (s.NID > 0)
        s.Charset = 0;
    s.CorrectCharset();
    return s;
}

// Runs each TEST_P once per user locale. Numbers typed with a decimal point go through Local to
// match it.
class TSchriftDlgTest : public TUserLocaleTest {
protected:
    TDialogTest FDialogs;
};
INSTANTIATE_USER_LOCALES(TSchriftDlgTest);

}  // namespace

// Fourteen records under three settings of allowGrayed are opened and accepted without an edit.
// What comes back is compared with AfterOK(record), not with record itself, because OK alters the
// unshown pairs and the character set even when nothing was touched.
TEST_P(TSchriftDlgTest, UntouchedRecordComesBackAsItWent)
{
    std::mt19937 rng(7);
    std::vector<std::pair<std::string, TSchrift>> records = {{"undefined", TSchrift()}, {"defined", SchriftDlgTestDefined()}};
    for (int i = 0; i < 12; ++i)
        records.emplace_back("mixed " + std::to_string(i), SchriftDlgTestMixed(rng));
    // Sets both bits of pair 2 and the first bit above pair 10. The expected result loses them
    // through ShownPairs, so this record shows that OK clears them.
    records[1].second.Flags |= 0x30 | 0x400000;  // pairs the dialog does not show
    for (const int32_t allowGrayed : {0, 1, 2}) {
        for (const auto& [name, record] : records) {
            SCOPED_TRACE(name + " grayed " + std::to_string(allowGrayed));
            TSchrift result = record;
            TSchriftDlg dlg(nullptr, result, allowGrayed, 1);
            dlg.DoOK();
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(result.IsEqual(AfterOK(record)))
                << Dump(result).toStdString() << "\n" << Dump(AfterOK(record)).toStdString();
            // Compares the bits once more on their own, so that a failure prints both flag values.
            EXPECT_EQ(result.Flags, AfterOK(record).Flags);
        }
    }
}

// The lists differ in how they show an unset value: the underline list selects its empty entry 0,
// the language list selects nothing (-1), and the stylistic set shows -1.
TEST_P(TSchriftDlgTest, UndefinedRecordOpensEmpty)
{
    TSchrift record;
    TSchriftDlg dlg(nullptr, record, 1, 1);
    for (QComboBox* box : {dlg.CBFont, dlg.CBSize, dlg.CBPosition, dlg.CBSpacing, dlg.CBUnderlineOffset})
        EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(dlg.CBUnderline->currentIndex(), 0);
    EXPECT_EQ(dlg.CBLang->currentIndex(), -1);
    for (QCheckBox* box : dlg.BAttributes)
        EXPECT_EQ(box->checkState(), Qt::PartiallyChecked) << box->objectName().toStdString();
    for (int i = 0; i < dlg.CLBOpenType->count(); ++i)
        EXPECT_EQ(dlg.CLBOpenType->item(i)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg.SEOTStyle->value(), -1);
}

// Types one text per case into an otherwise valid dialog, so a refusal can come from that box
// alone. Sizes pass at 3 and 160 and fail at 0.5 and 161, spacing passes up to 160 either way,
// position and underline offset up to 420. An empty text is accepted as not set, while 12pt is
// refused although it gives NotSetInt too.
TEST_P(TSchriftDlgTest, NumberBoxRanges)
{
    struct {
        const char* name;
        QComboBox* TSchriftDlg::*box;
        const char* text;
        bool ok;
        int32_t TSchrift::*field;
        // Expected in the working copy whether or not OK accepts: 161 is still read as 1610. A
        // spacing of 0.25 is 2.5 tenths and rounds to the even 2.
        int32_t value;
    } cases[] = {
        {"size 12", &TSchriftDlg::CBSize, "12", true, &TSchrift::Size, 120},
        {"size half a point", &TSchriftDlg::CBSize, "0.5", false, &TSchrift::Size, 5},
        {"size 161", &TSchriftDlg::CBSize, "161", false, &TSchrift::Size, 1610},
        {"size 160", &TSchriftDlg::CBSize, "160", true, &TSchrift::Size, 1600},
        {"size 3", &TSchriftDlg::CBSize, "3", true, &TSchrift::Size, 30},
        {"size no number", &TSchriftDlg::CBSize, "12pt", false, &TSchrift::Size, NotSetInt},
        {"size empty", &TSchriftDlg::CBSize, "", true, &TSchrift::Size, NotSetInt},
        {"position 420", &TSchriftDlg::CBPosition, "420", true, &TSchrift::Pos, 4200},
        {"position -420", &TSchriftDlg::CBPosition, "-420", true, &TSchrift::Pos, -4200},
        {"position 420.1", &TSchriftDlg::CBPosition, "420.1", false, &TSchrift::Pos, 4201},
        {"position -420.1", &TSchriftDlg::CBPosition, "-420.1", false, &TSchrift::Pos, -4201},
        {"spacing 160", &TSchriftDlg::CBSpacing, "160", true, &TSchrift::Wide, 1600},
        {"spacing -160", &TSchriftDlg::CBSpacing, "-160", true, &TSchrift::Wide, -1600},
        {"spacing 160.1", &TSchriftDlg::CBSpacing, "160.1", false, &TSchrift::Wide, 1601},
        {"spacing -160.1", &TSchriftDlg::CBSpacing, "-160.1", false, &TSchrift::Wide, -1601},
        {"spacing 0.25 to even", &TSchriftDlg::CBSpacing, "0.25", true, &TSchrift::Wide, 2},
        {"offset 420", &TSchriftDlg::CBUnderlineOffset, "420", true, &TSchrift::UnderlineOffset, 4200},
        {"offset -420.1", &TSchriftDlg::CBUnderlineOffset, "-420.1", false, &TSchrift::UnderlineOffset, -4201},
        {"offset empty", &TSchriftDlg::CBUnderlineOffset, "", true, &TSchrift::UnderlineOffset, NotSetInt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message list belongs to the fixture and would carry the boxes of earlier cases into
        // this one.
        FDialogs.Test().UI().FBoxes.clear();
        TSchrift record = SchriftDlgTestDefined();
        const TSchrift before = record;
        TSchriftDlg dlg(nullptr, record, 1, 1);
        (dlg.*c.box)->setEditText(Local(c.text));
        dlg.DoOK();
        // Comes before the test of the result, since the working copy holds the typed number even
        // after a refusal.
        EXPECT_EQ(dlg.Working().*c.field, c.value);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.ok);
        if (c.ok) {
            EXPECT_EQ(record.*c.field, c.value);
            EXPECT_TRUE(FDialogs.Test().UI().FBoxes.empty());
            continue;
        }
        EXPECT_TRUE(record.IsEqual(before));  // a refused OK writes nothing back
        // An ASSERT, because the next two lines read the first entry.
        ASSERT_EQ(FDialogs.Test().UI().FBoxes.size(), 1u);
        EXPECT_EQ(FDialogs.Test().UI().FBoxes[0].text, LoadStr(514));
        EXPECT_EQ(FDialogs.Test().UI().FBoxes[0].caption, "Wrong Number");
    }
}

// Two wrong boxes give one message per OK, and the second press gives one more, so the suppression
// lasts for a single DoOK and is not carried over.
TEST_P(TSchriftDlgTest, OneMessagePerOKWithSeveralWrongBoxes)
{
    TSchrift record;
    TSchriftDlg dlg(nullptr, record, 1, 1);
    dlg.CBSize->setEditText(QStringLiteral("2000"));
    dlg.CBSpacing->setEditText(QStringLiteral("x"));
    dlg.CBPosition->setEditText(QStringLiteral("2"));
    dlg.DoOK();
    EXPECT_EQ(FDialogs.Test().UI().FBoxes.size(), 1u);
    EXPECT_EQ(dlg.Working().Pos, 20);  // the other boxes are still read
    dlg.DoOK();
    EXPECT_EQ(FDialogs.Test().UI().FBoxes.size(), 2u);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_P(TSchriftDlgTest, ListsAndStylisticSet)
{
    TSchrift record = SchriftDlgTestDefined();
    {
        TSchriftDlg dlg(nullptr, record, 1, 1);
        // The list index is the stored value plus 2: 4 opens at 6, and -1 for no underline sits at
        // 1. Index 0 is left for not set.
        EXPECT_EQ(dlg.CBUnderline->currentIndex(), 6);
        EXPECT_EQ(dlg.CBLang->currentText(), LanguageArray().GetName(0x407));
        dlg.CBUnderline->setCurrentIndex(1);  // "- None -"
        EXPECT_EQ(dlg.CBUnderline->itemText(1), "- None -");
        dlg.SEOTStyle->setValue(-1);          // leaves the set of 3
        dlg.DoOK();
        EXPECT_EQ(record.Underline, -1);
        EXPECT_EQ(record.OTFlags.FStyle, 3);
    }
    // Three ways to unset the underline. Only the two keys are also sent to the language list, so
    // choosing the empty item leaves the language at 0x407.
    for (const char* how : {"empty item", "Backspace", "period"}) {
        SCOPED_TRACE(how);
        TSchrift r = SchriftDlgTestDefined();
        TSchriftDlg dlg(nullptr, r, 1, 1);
        // Wrapped in std::string to compare the characters; two const char pointers would be
        // compared by address.
        if (std::string(how) == "empty item") {
            dlg.CBUnderline->setCurrentIndex(0);
        } else {
            const Qt::Key key = std::string(how) == "Backspace" ? Qt::Key_Backspace : Qt::Key_Period;
            QTest::keyClick(dlg.CBUnderline, key);
            QTest::keyClick(dlg.CBLang, key);
            EXPECT_EQ(dlg.CBLang->currentIndex(), -1);
        }
        dlg.DoOK();
        EXPECT_EQ(r.Underline, NotSetInt);
        EXPECT_EQ(r.Lang, std::string(how) == "empty item" ? 0x407 : NotSetInt);
    }
}

TEST_P(TSchriftDlgTest, TypedFontNames)
{
    // Reads the font list from a dialog of its own that is gone when the cases run. The names
    // depend on the machine, so none is written down here.
    const QStringList installed = [] {
        TSchrift r;
        TSchriftDlg dlg(nullptr, r, 1, 1);
        QStringList names;
        for (int i = 0; i < dlg.CBFont->count(); ++i)
            names << dlg.CBFont->itemText(i);
        return names;
    }();
    // first() may not be called on an empty list, so the test stops here if the machine offers no
    // fonts.
    ASSERT_FALSE(installed.isEmpty());
    const QString name = installed.first();
    struct {
        const char* what;
        // A typed name matches regardless of case and is stored in the list's spelling. An unknown
        // name keeps the old font, whereas an empty one removes it and leaves a negative NID.
        QString typed;
        QString font;  // empty: not set
    } cases[] = {
        {"installed, other case", name.toUpper(), name},
        {"not installed keeps the font", QStringLiteral("No Such Font 12345"), QStringLiteral("DejaVu Sans")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSchrift record = SchriftDlgTestDefined();
        TSchriftDlg dlg(nullptr, record, 1, 1);
        dlg.CBFont->setEditText(c.typed);
        dlg.DoOK();
        if (c.font.isEmpty()) {
            EXPECT_LT(record.NID, 0);
        } else {
            EXPECT_EQ(record.SchriftFontName(), c.font);
        }
    }
}

// The flags are built anew from the boxes. Italic becomes indeterminate and loses its 0x1, bold
// stays off with 0x8, caps turns off with 0x200 and the diacritics box turns on with 0x100000,
// while the unshown 0x30 disappears.
TEST_P(TSchriftDlgTest, CheckStatesRebuildTheFlags)
{
    TSchrift record = SchriftDlgTestDefined();
    record.Flags = 0x1 | 0x8 | 0x30;  // italic on, bold off, the unshown pair set
    TSchriftDlg dlg(nullptr, record, 2, 1);
    EXPECT_EQ(dlg.AttributeBox(TSchrift::fsItalic)->checkState(), Qt::Checked);
    EXPECT_EQ(dlg.AttributeBox(TSchrift::fsBold)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dlg.AttributeBox(TSchrift::fsCaps)->checkState(), Qt::PartiallyChecked);
    dlg.AttributeBox(TSchrift::fsItalic)->setCheckState(Qt::PartiallyChecked);
    dlg.AttributeBox(TSchrift::fsCaps)->setCheckState(Qt::Unchecked);
    dlg.AttributeBox(TSchrift::fsNoDiacritics)->setCheckState(Qt::Checked);
    dlg.CLBOpenType->item(0)->setCheckState(Qt::Checked);         // slot 3
    // Rows of the list are not slot numbers: row 9 is slot 2, which goes from on back to not set,
    // and row 5 is slot 7, which was off already.
    dlg.CLBOpenType->item(9)->setCheckState(Qt::PartiallyChecked);  // slot 2, was on
    dlg.CLBOpenType->item(5)->setCheckState(Qt::Unchecked);       // slot 7
    dlg.DoOK();
    EXPECT_EQ(record.Flags, 0x8u | 0x200u | 0x100000u);
    EXPECT_EQ(record.OTFlags.GetOTFlag(3), 1u);
    EXPECT_EQ(record.OTFlags.GetOTFlag(2), 0u);
    EXPECT_EQ(record.OTFlags.GetOTFlag(7), 2u);
    // Neither this value nor the stylistic set was touched, so both must survive the rebuilding of
    // the features around them.
    EXPECT_EQ(record.OTFlags.FAlternate, 1024 + 5);
    EXPECT_EQ(record.OTFlags.FStyle, 3);
}

// Tests the translation without a dialog. If both bits of a pair are set, as in 0xC, on wins,
// whereas a feature value of 3 counts as not set.
TEST(FontFields, CheckStatesOfPairsAndFeatures)
{
    struct {
        uint32_t flags;
        Qt::CheckState state;
    } pairs[] = {{0x4, Qt::Checked}, {0x8, Qt::Unchecked}, {0x0, Qt::PartiallyChecked}, {0xC, Qt::Checked}};
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.flags);
        // The added 0x3 fills the neighbouring pair 0, so the function fails here if it reads bits
        // outside the bold pair.
        EXPECT_EQ(FontFields::PairToCheckState(c.flags | 0x3, TSchrift::fsBold), c.state);
    }
    // This style is pair 9, so on is 1 shifted by 18 (0x40000) and off is 2 shifted by 18
    // (0x80000).
    EXPECT_EQ(FontFields::CheckStateToPair(Qt::Checked, TSchrift::fsSubscript), 0x40000u);
    EXPECT_EQ(FontFields::CheckStateToPair(Qt::Unchecked, TSchrift::fsSubscript), 0x80000u);
    EXPECT_EQ(FontFields::CheckStateToPair(Qt::PartiallyChecked, TSchrift::fsSubscript), 0u);
    EXPECT_EQ(FontFields::FeatureToCheckState(3), Qt::PartiallyChecked);
    for (const auto& [slot, state] : {std::pair{1u, Qt::Checked}, {2u, Qt::Unchecked}, {0u, Qt::PartiallyChecked}})
        EXPECT_EQ(FontFields::CheckStateToFeature(FontFields::FeatureToCheckState(slot)), slot);
    // The list shows the table's slots in table order.
    ASSERT_EQ(OpenTypeFeatures.size(), 20u);
    // Slot 3 comes first, so a position in the table must not be used as a slot number.
    EXPECT_EQ(OpenTypeFeatures[0].Flg, 3);
    EXPECT_EQ(OpenTypeFeatures[19].Flg, 19);
}

// A box that is not set opens indeterminate under each setting; allowGrayed decides whether it can
// get back there. With 0 it cannot, with 1 only a box that opened that way can, and with 2 the
// bold box is tristate too, although it opens checked. The OpenType items may turn indeterminate
// from 1 on.
TEST_P(TSchriftDlgTest, AllowGrayedDecidesWhichBoxesMayTurnIndeterminate)
{
    TSchrift record;
    record.Flags = 0x4;  // bold on, the rest not set
    for (const int32_t allowGrayed : {0, 1, 2}) {
        SCOPED_TRACE(allowGrayed);
        TSchriftDlg dlg(nullptr, record, allowGrayed, 1);
        QCheckBox* bold = dlg.AttributeBox(TSchrift::fsBold);
        QCheckBox* italic = dlg.AttributeBox(TSchrift::fsItalic);
        EXPECT_EQ(bold->isTristate(), allowGrayed == 2);
        EXPECT_EQ(italic->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(bool(dlg.CLBOpenType->item(0)->flags() & Qt::ItemIsUserTristate), allowGrayed >= 1);
        std::vector<Qt::CheckState> states;  // clicking through the italic box
        // Three clicks are needed: the first two give checked and unchecked in both branches, and
        // only the third shows whether the indeterminate state comes round again.
        for (int click = 0; click < 3; ++click) {
            italic->click();
            states.push_back(italic->checkState());
        }
        if (allowGrayed == 0) {
            EXPECT_EQ(states, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
        } else {
            EXPECT_EQ(states, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}));
        }
    }
}

// The group appears for openType 1 at level 2. Otherwise the label takes its place, except that -1
// hides both. The text depends on the level alone: below 2 it is string 300, at 2 the menu path,
// and it is set even while the label is hidden.
TEST_P(TSchriftDlgTest, OpenTypeGroupOrLabel)
{
    struct {
        int32_t openType, level;
        bool group, label;
        int32_t text;  // 300 or 0 for the menu path
    } cases[] = {
        {1, 2, true, false, 0}, {0, 2, false, true, 0},  {-1, 2, false, false, 0},
        {1, 1, false, true, 300}, {0, 0, false, true, 300}, {-1, 1, false, false, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.openType) + " at level " + std::to_string(c.level));
        // The level is global, so it must be set before the dialog is built and put back after the
        // loop; otherwise later tests would run at the last level tried.
        UniscribeLevel::Set(c.level);
        TSchrift record;
        TSchriftDlg dlg(nullptr, record, 1, c.openType);
        EXPECT_EQ(dlg.GBOpenType->isVisibleTo(&dlg), c.group);
        EXPECT_EQ(dlg.LOpenType->isVisibleTo(&dlg), c.label);
        // The comparison is exact, including the two spaces before Script.
        const QString text = c.text == 300 ? LoadStr(300)
                                           : QStringLiteral("OpenType features can be enabled at \"Format - "
                                                            "Document -  Script\"");
        EXPECT_EQ(dlg.LOpenType->text(), text);
    }
    UniscribeLevel::Set(UniscribeLevel::Full);
}

// An unset colour is offered to the colour dialog as 0, so NotSetInt never gets there. Comparing
// the whole vector also proves that one click opens the dialog once.
TEST_P(TSchriftDlgTest, ColourComesFromTheColourDialog)
{
    TSchrift record;
    TSchriftDlg dlg(nullptr, record, 1, 1);
    std::vector<int32_t> offered;
    // Returning true counts as OK, and the colour is handed back through the reference.
    dlg.ChooseColor = [&offered](QWidget*, int32_t& color) {
        offered.push_back(color);
        color = 0xFF;
        return true;
    };
    dlg.BColor->click();
    dlg.DoOK();
    EXPECT_EQ(record.Color, 0xFF);
    EXPECT_EQ(offered, std::vector<int32_t>{0});
}

// Both edits are valid and would pass OK, so an unchanged record is due to Cancel and not to a
// refusal.
TEST_P(TSchriftDlgTest, CancelLeavesTheRecord)
{
    TSchrift record = SchriftDlgTestDefined();
    const TSchrift before = record;
    TSchriftDlg dlg(nullptr, record, 1, 1);
    dlg.CBSize->setEditText(QStringLiteral("30"));
    dlg.AttributeBox(TSchrift::fsBold)->setCheckState(Qt::Checked);
    dlg.CancelBtn->click();
    EXPECT_TRUE(record.IsEqual(before));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
