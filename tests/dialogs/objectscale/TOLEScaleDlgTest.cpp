/*
 * Checks the dialog that scales an object by width, height or per cent, and the two launchers that
 * open it. A typed value becomes a size in fine units, is held within the limits and, with
 * isotropic scaling, carries the other side along; the caller's variables change on OK. The table
 * of typed values runs under several user locales, while the other tests fix the C locale and can
 * spell out their decimals. The launchers block until the dialog closes, so those tests register
 * what to do in it beforehand.
 */
#include "dialogs/objectscale/TOLEScaleDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/text/markup/TQRXObjRef.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 4 x 3 cm in fine units (1/10000 mm); 200 cm in tenths of a millimetre.
constexpr int32_t ScaleTestCX = 400000, ScaleTestCY = 300000;
// A tenth of a millimetre is 1000 fine units, so this limit appears as 20000000 in the expected
// sizes.
constexpr int32_t ScaleTestLimit = 20000;

// Typed as a user types: the box's text replaced key by key.
void TypeInto(QLineEdit* edit, const QString& text)
{
    // Emptying the box is a step of its own, and the digits follow singly, so the dialog passes
    // through "3" and "30" on the way to "300".
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

struct TScaleBoxes {
    QString x, y, px, py;
};

TScaleBoxes ShownScaleBoxes(const TOLEScaleDlg& dlg)
{
    return {dlg.EX->text(), dlg.EY->text(), dlg.EXPercent->text(), dlg.EYPercent->text()};
}

// An object with a fixed natural size in fine units, for the launcher to read its unscaled size
// from.
class TObjectOfSize : public TQRXObjectBasic {
public:
    TObjectOfSize(int32_t cx, int32_t cy) : FCX(cx), FCY(cy) {}
    int32_t CX() const override { return FCX; }
    int32_t CY() const override { return FCY; }
    int32_t BaseLine() const override { return 0; }

private:
    int32_t FCX, FCY;
};

}  // namespace

class TOLEScaleDlgTest : public TUserLocaleTest {};

// An unscaled size of 4 x 3 cm, scaled isotropically, limited to 2 m.
TEST_P(TOLEScaleDlgTest, TypedSizesCarryTheOtherBoxesAlong)
{
    EnsureApplication();
    TTestContext test;
    enum TBox { Width, Height, WidthPercent, HeightPercent, Original };
    // Typing "8" means 80 mm, or 800000 units: twice 400000, so the height doubles to 600000 and
    // both percentages read 200.0. The typed box keeps the text as typed unless the value is cut.
    // A height of 500 cm would need a width of 66666667 units; that is cut to 20000000, a factor
    // of 50, which puts the height at 15000000. Sizes of zero or less become 1, which displays as
    // 0.00.
    struct {
        const char* name;
        TBox box;
        QString typed;
        TScaleBoxes want;
        int32_t sx, sy;
    } cases[] = {
        {"width in cm", Width, "8", {"8", Local("6.00"), Local("200.0"), Local("200.0")}, 800000, 600000},
        {"height in cm", Height, Local("1.5"), {Local("2.00"), Local("1.5"), Local("50.0"), Local("50.0")}, 200000,
         150000},
        {"width in per cent", WidthPercent, "150", {Local("6.00"), Local("4.50"), "150", Local("150.0")}, 600000,
         450000},
        {"height in per cent", HeightPercent, "25", {Local("1.00"), Local("0.75"), Local("25.0"), "25"}, 100000,
         75000},
        {"above the limit: cut, the typed box too",
         Width,
         "300",
         {Local("200.00"), Local("150.00"), Local("5000.0"), Local("5000.0")},
         20000000,
         15000000},
        // the width's limit is applied first, and leaves the height inside its own
        {"a height beyond both limits", Height, "500", {Local("200.00"), Local("150.00"), Local("5000.0"),
         Local("5000.0")}, 20000000, 15000000},
        {"zero becomes the smallest size", Width, "0", {"0", Local("0.00"), Local("0.0"), Local("0.0")}, 1, 1},
        {"a negative size too", Width, "-5", {"-5", Local("0.00"), Local("0.0"), Local("0.0")}, 1, 1},
        {"no number changes nothing", Width, "abc", {"abc", Local("3.00"), Local("100.0"), Local("100.0")}, 400000,
         300000},
        {"original after a change", Original, "", {Local("4.00"), Local("3.00"), Local("100.0"), Local("100.0")},
         400000, 300000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t sx = ScaleTestCX, sy = ScaleTestCY;
        bool isotropic = true;
        TOLEScaleDlg dlg(nullptr, &sx, &sy, &isotropic, ScaleTestCX, ScaleTestCY, ScaleTestLimit, ScaleTestLimit);
        switch (c.box) {
        case Width: TypeInto(dlg.EX, c.typed); break;
        case Height: TypeInto(dlg.EY, c.typed); break;
        case WidthPercent: TypeInto(dlg.EXPercent, c.typed); break;
        case HeightPercent: TypeInto(dlg.EYPercent, c.typed); break;
        case Original:
            // Changes the size first, so the button has something to undo.
            TypeInto(dlg.EX, "9");
            dlg.BOriginal->click();
            break;
        }
        const TScaleBoxes shown = ShownScaleBoxes(dlg);
        EXPECT_EQ(shown.x, c.want.x);
        EXPECT_EQ(shown.y, c.want.y);
        EXPECT_EQ(shown.px, c.want.px);
        EXPECT_EQ(shown.py, c.want.py);
        EXPECT_EQ(dlg.Sizes().SX(), c.sx);
        EXPECT_EQ(dlg.Sizes().SY(), c.sy);
        // nothing reaches the caller before OK
        EXPECT_EQ(sx, ScaleTestCX);
    }
}

INSTANTIATE_USER_LOCALES(TOLEScaleDlgTest);

TEST(TOLEScaleDlg, WithoutIsotropicScalingTheSidesAreFreeUntilItIsSwitchedOn)
{
    EnsureApplication();
    TTestContext test;
    QLocale::setDefault(QLocale::c());
    int32_t sx = ScaleTestCX, sy = ScaleTestCY;
    bool isotropic = false;
    TOLEScaleDlg dlg(nullptr, &sx, &sy, &isotropic, ScaleTestCX, ScaleTestCY, ScaleTestLimit, ScaleTestLimit);
    EXPECT_FALSE(dlg.BIsotropic->isChecked());
    // The height and its percentage must stay as they are, since no ratio is being kept.
    TypeInto(dlg.EX, "8");
    EXPECT_EQ(dlg.EY->text(), "3.00");
    EXPECT_EQ(dlg.EXPercent->text(), "200.0");
    EXPECT_EQ(dlg.EYPercent->text(), "100.0");
    // a height cut keeps the width as it is
    TypeInto(dlg.EY, "900");
    // The width now reads "8.00" instead of the typed "8": typing in another box writes it anew
    // with two decimals.
    EXPECT_EQ(dlg.EX->text(), "8.00");
    EXPECT_EQ(dlg.EY->text(), "200.00");

    // The width leads, so the height of 200.00 is discarded and becomes 8 * 3 / 4 = 6.00.
    dlg.BIsotropic->click();  // as if the width had been typed again
    EXPECT_EQ(dlg.EY->text(), "6.00");
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(sx, 800000);
    EXPECT_EQ(sy, 600000);
    EXPECT_TRUE(isotropic);
}

// Without an unscaled size there is no per cent and no ratio to keep; and
// without a flag to return there is no check box.
TEST(TOLEScaleDlg, NoUnscaledSizeAndNoFlag)
{
    EnsureApplication();
    TTestContext test;
    QLocale::setDefault(QLocale::c());
    int32_t sx = 50000, sy = 70000;
    // The null pointer leaves out the isotropic flag; the zeros mean no unscaled size and no
    // limits.
    TOLEScaleDlg dlg(nullptr, &sx, &sy, nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(dlg.BIsotropic->isHidden());
    EXPECT_EQ(dlg.EXPercent->text(), "");
    TypeInto(dlg.EX, "3000");  // no limit
    EXPECT_EQ(dlg.Sizes().SX(), 300000000);
    EXPECT_EQ(dlg.EY->text(), "0.70");
    // 50 per cent of a zero size is zero, which is raised to the smallest size, 1.
    TypeInto(dlg.EXPercent, "50");  // nothing to take a per cent of
    EXPECT_EQ(dlg.Sizes().SX(), 1);
    // 99999999 cm is about 10^13 units, far beyond what int32_t holds.
    TypeInto(dlg.EX, "99999999");  // held inside 32 bits
    EXPECT_EQ(dlg.Sizes().SX(), INT32_MAX);
    dlg.reject();
    EXPECT_EQ(sx, 50000);
}

TEST(TOLEScaleDlg, ObjectLauncherSetsTheScalesToTheNaturalSize)
{
    EnsureApplication();
    TTestContext test;
    QLocale::setDefault(QLocale::c());
    TObjectOfSize object(ScaleTestCX, ScaleTestCY);
    TQRXObjRef ref;
    ref.O = &object;
    ref.SX = ScaleTestCX;
    ref.SY = ScaleTestCY;
    // Keeps the sides independent, so the width and the height's percentage can be set separately
    // below.
    ref.Isotropic = false;
    // Registered before the launcher is called, because that call returns only after the dialog
    // has closed; the action therefore has to end with a click that closes it.
    WhenOpen<TOLEScaleDlg>([](TOLEScaleDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Scale Object");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5023);
        TypeInto(dlg.EX, "300");  // the object's limit is 2 m
        TypeInto(dlg.EYPercent, "50");
        dlg.OKBtn->click();
    });
    ASSERT_TRUE(ExecuteOLEScaleDlg(nullptr, ref));
    EXPECT_EQ(ref.SX, 20000000);
    EXPECT_EQ(ref.SY, 150000);
    EXPECT_FALSE(ref.Isotropic);
    // The factors are scaled over natural size: 20000000 / 400000 = 50 for the width and 150000 /
    // 300000 = 0.5 for the height.
    EXPECT_DOUBLE_EQ(ref.RX, 50.0);
    EXPECT_DOUBLE_EQ(ref.RY, 0.5);

    WhenOpen<TOLEScaleDlg>([](TOLEScaleDlg& dlg) {
        TypeInto(dlg.EX, "1");
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(ExecuteOLEScaleDlg(nullptr, ref));
    // The values from the first run must survive the cancelled second one.
    EXPECT_EQ(ref.SX, 20000000);

    TQRXObjRef unknown;  // no object behind the reference
    // No action is registered for this call, which is expected to return false without a dialog to
    // close.
    EXPECT_FALSE(ExecuteOLEScaleDlg(nullptr, unknown));
}

TEST(TOLEScaleDlg, PhysicalSizeHasNoLimits)
{
    EnsureApplication();
    TTestContext test;
    QLocale::setDefault(QLocale::c());
    int32_t width = 100000, height = 50000;
    bool isotropic = true;
    WhenOpen<TOLEScaleDlg>([](TOLEScaleDlg& dlg) {
        // 5 m, beyond the 2 m at which the object launcher cuts; the height follows at the ratio
        // of 2 to 1.
        TypeInto(dlg.EX, "500");
        // Return in an edit box has to accept the dialog just as the OK button does.
        QTest::keyClick(dlg.EX, Qt::Key_Return);
    });
    ASSERT_TRUE(ExecutePhysicalSizeDlg(nullptr, width, height, 100000, 50000, isotropic));
    EXPECT_EQ(width, 50000000);
    EXPECT_EQ(height, 25000000);
}
