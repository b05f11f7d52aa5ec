// The "Collate" dialog and the confirmation of one difference: their
// states, settings, keyword checks, zoom and picture layout, and a run
// from the dialog.
#include "dialogs/DialogTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/collation/TCollateConfirmDlg.h"
#include "dialogs/collation/TCollateDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TEscapeCheck.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// An edition with apparatus 1 (critical when asked) and sigla A, B, C.
class TCollateDlgScene {
public:
    // Writes a small edition to disk, opens it and sets the four keywords that mark omissions,
    // additions and the like in the apparatus, so that tests can rely on their spelling.
    explicit TCollateDlgScene(bool critical = true, const QByteArray& text = "Gallia est omnis divisa in partes tres.\r\n")
    {
        EnsureApplication();
        const QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
            {"Text", text},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
            {"Apparatus1", "\r\n"},
        };
        FD = TDatei::Open(FTest.Write("edition.qrx", TextContainer(container)), nullptr, false);
        // Set on the opened document, not in the file's text. With 0 there is no critical
        // apparatus, and the launcher refuses to start.
        FD->Format->AppFile(1)->SetCriticus(critical ? 1 : 0);
        TFormatAppComm& keywords = FD->Format->AppComm;
        keywords.om = QStringLiteral("om.");
        keywords.add = QStringLiteral("add.");
        keywords.praem = QStringLiteral("praem.");
        keywords.iter = QStringLiteral("iter.");
    }
    // Runs before the member FTest is destroyed, so the document is closed while the test
    // surroundings still exist.
    ~TCollateDlgScene() { FD->CloseWithoutSaving(); }

    TDatei& D() { return *FD; }
    TDocumentTest FTest;

private:
    TDatei* FD = nullptr;
};

// Finds a control by its object name. A missing one is reported by that name with EXPECT, since
// ASSERT cannot leave a function that returns a value.
template <class T>
T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace

TEST(TCollateDlg, WithoutCriticalApparatusNoDialog)
{
    TCollateDlgScene scene(false);
    EXPECT_EQ(ExecuteCollateDlg(nullptr, scene.D()), QDialog::Rejected);
    EXPECT_EQ(scene.FTest.Boxes(), "Collation: Please define an apparatus as a critical apparatus first.");
}

TEST(TCollateDlg, OptionBoxesFollowEachOther)
{
    TCollateDlgScene scene;
    // Built directly, the dialog does not pass through the launcher, so the critical parts are
    // worked out and handed in here.
    TCollateDlg dlg(nullptr, scene.D(), CriticalApparatusParts(scene.D()));
    auto* normalised = Child<QCheckBox>(dlg, "BNormalisedEntries");
    auto* casing = Child<QCheckBox>(dlg, "BIgnoreCasing");
    auto* diacritics = Child<QCheckBox>(dlg, "BIgnoreDiacritics");
    auto* whitespace = Child<QCheckBox>(dlg, "BIgnoreWhitespace");
    EXPECT_FALSE(casing->isEnabled());
    normalised->click();
    for (QCheckBox* box : {casing, diacritics, whitespace})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    // Ignoring diacritics includes ignoring case: ticking the first ticks the second, and
    // unticking case below takes diacritics off again.
    diacritics->click();
    EXPECT_TRUE(casing->isChecked());
    casing->click();
    EXPECT_FALSE(casing->isChecked());
    EXPECT_FALSE(diacritics->isChecked());
    normalised->click();
    EXPECT_FALSE(whitespace->isEnabled());

    auto* number = Child<QRadioButton>(dlg, "RBNumber");
    EXPECT_FALSE(Child<QLineEdit>(dlg, "ESrc")->isEnabled());
    number->click();
    EXPECT_TRUE(Child<QLineEdit>(dlg, "ESrc")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(dlg, "CBSrc")->isEnabled());
}

// The settings are written once a file is chosen, and a new dialog reads
// them; "Ignore diacritics" is not kept.
TEST(TCollateDlg, SettingsComeBack)
{
    TCollateDlgScene scene;
    TRecordingDateiShell& shell = UseShell();
    // The file the shell answers with when Collate() is called without a path and has to ask for
    // one.
    shell.FOpenAnswer = scene.FTest.Write("w.txt", "Gallia omnis divisa in partes tres.\r\n");
    const QString rules = scene.FTest.Write("rules.txt", "x\ty\r\n");
    TCollationChoices wanted;
    wanted.Src = TCollationChoices::BySiglum;
    wanted.Witness = 1;
    wanted.RegEx = true;
    wanted.RegExFile = rules;
    wanted.SelectedText = false;
    wanted.NormalizedEntries = true;
    wanted.IgnoreCasing = true;
    // Ticked on purpose, so that finding it off in the next dialog shows that it was dropped and
    // not just never set.
    wanted.IgnoreDiacritics = true;
    wanted.IgnoreWhitespace = true;
    {
        TCollateDlg dlg(nullptr, scene.D(), CriticalApparatusParts(scene.D()));
        dlg.SetChoices(wanted);
        dlg.Collate();
        // The witness lacks only "est", hence one variant.
        EXPECT_EQ(dlg.Status(), "Found and added 1 variants.");
    }
    TCollateDlg again(nullptr, scene.D(), CriticalApparatusParts(scene.D()));
    const TCollationChoices read = again.Choices();
    EXPECT_EQ(read.Src, TCollationChoices::BySiglum);
    EXPECT_TRUE(read.RegEx);
    EXPECT_EQ(read.RegExFile, rules);
    EXPECT_TRUE(read.NormalizedEntries);
    EXPECT_TRUE(read.IgnoreCasing);
    EXPECT_FALSE(read.IgnoreDiacritics);
    EXPECT_TRUE(read.IgnoreWhitespace);
    EXPECT_FALSE(read.Confirm);
}

// Closing the dialog while the run asks only stops the run; the dialog
// goes once the run has returned, with what was accepted written.
TEST(TCollateDlg, CloseDuringARunStopsItFirst)
{
    TCollateDlgScene scene;
    // Two differences from the edition: "est" is missing and "duo" stands for "tres". That gives
    // the two questions counted at the end.
    const QString file = scene.FTest.Write("w.txt", "Gallia omnis divisa in partes duo.\r\n");
    TCollateDlg dlg(nullptr, scene.D(), CriticalApparatusParts(scene.D()));
    TCollationChoices c = dlg.Choices();
    // Without confirmation the run would not ask, and the callback that closes the dialog would
    // not be called.
    c.Confirm = true;
    dlg.SetChoices(c);
    dlg.show();
    int32_t asked = 0;
    // Called from inside Collate(), so the dialog is still in use further up the call stack.
    // close() must therefore leave it visible and running, and at the second question as well.
    dlg.SetConfirm([&](TCollationQuestion&) {
        ++asked;
        dlg.close();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.Running());
        return TCollationAnswer::Accept;
    });
    dlg.Collate(file);
    EXPECT_FALSE(dlg.Running());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(asked, 2);  // the run's one window is finished
}

// Esc is down at every look.
class TEscapeHeld : public TEscapeCheck {
public:
    bool PeekEscape(int32_t) override { return true; }
};

// The status of a stopped run is a long sentence: on one line it widened
// the dialog past the screen, cutting the count off and hiding Close; the
// wrapped lines must then find room below, not squeeze the controls.
TEST(TCollateDlg, AStoppedRunsStatusWrapsInsideTheDialog)
{
    // The words are numbered so that each is different, and there are enough of them for the run
    // to be stopped before its end.
    QByteArray words;
    for (int32_t i = 0; i < 1500; ++i)
        words += "verbum" + QByteArray::number(i) + ' ';
    TCollateDlgScene scene(true, words + "\r\n");
    // The space in "verbum7 " keeps the replacement from touching verbum70 or verbum700. It works
    // on a copy, because replace changes the array in place.
    const QString file = scene.FTest.Write("w.txt", QByteArray(words).replace("verbum7 ", "") + "\r\n");
    TCollateDlg dlg(nullptr, scene.D(), CriticalApparatusParts(scene.D()));
    dlg.show();
    // Taken after show(), once the layout has settled, so that a later difference can only come
    // from the run and its status.
    const int32_t width = dlg.width();
    SetCurrentEscapeCheck(std::make_unique<TEscapeHeld>());
    dlg.Collate(file);
    // Put back before the first ASSERT: a failure there leaves the test, and the held Esc would
    // otherwise stop runs in later tests.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    ASSERT_TRUE(dlg.Status().startsWith("Collation stopped at word")) << dlg.Status().toStdString();
    EXPECT_EQ(dlg.width(), width);
    // The height needed depends on the width, as the status wraps. A dialog that kept its old
    // height would be lower than this.
    EXPECT_GE(dlg.height(), dlg.layout()->totalHeightForWidth(dlg.width()));
    auto* source = dlg.findChild<QGroupBox*>();
    ASSERT_NE(source, nullptr);
    // Catches the other way of making room, in which the layout presses the group box below its
    // minimum height.
    EXPECT_GE(source->height(), source->minimumSizeHint().height());
}

TEST(TCollateConfirmDlg, Zoom)
{
    TCollateDlgScene scene;
    {
        TCollateConfirmDlg dlg(nullptr, scene.D());
        EXPECT_DOUBLE_EQ(dlg.Zoom(), 2.0);
        for (int i = 0; i < 5; ++i)
            dlg.ZoomIn();
        // Each step multiplies by 1.1: 2.0 times 1.1 to the fifth power is 3.22102. The next 40
        // steps would go far past 8.0 and stop there; from 8.0 it takes about 39 steps down to
        // reach 0.2, so 80 are ample.
        EXPECT_NEAR(dlg.Zoom(), 3.22102, 1e-5);
        for (int i = 0; i < 40; ++i)
            dlg.ZoomIn();
        EXPECT_DOUBLE_EQ(dlg.Zoom(), 8.0);
        for (int i = 0; i < 80; ++i)
            dlg.ZoomOut();
        EXPECT_DOUBLE_EQ(dlg.Zoom(), 0.2);
        dlg.SetZoom(2.5);
        dlg.Answer(TCollationAnswer::Skip);
    }
    // The fallback of 0 lies outside the zoom range, so a missing setting could not pass for a
    // stored one.
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(QStringLiteral("Collate"), QStringLiteral("ImageZoom"), 0), 2.5);
    TCollateConfirmDlg next(nullptr, scene.D());
    EXPECT_DOUBLE_EQ(next.Zoom(), 2.5);
}

TEST(TCollateConfirmDlg, KeywordsMustStay)
{
    TCollateDlgScene scene;
    // The expected markup is built from the document's own form of the keyword, so the table does
    // not depend on how that is written.
    const QByteArray keyword = scene.D().Format->FormatAppComm(QStringLiteral("add."));
    struct {
        const char* name;
        QString edited;
        // The keyword has to remain as a word of its own: "add. prima" is accepted, but
        // "add.prima" is refused although it begins with the same letters.
        bool kept;
        QByteArray markup;
    } cases[] = {
        {"the keyword removed", "nova", false, ""},
        {"the keyword and another word", "add. prima", true, keyword + " prima"},
        {"the keyword glued to a word", "add.prima", false, ""},
        {"the reading unchanged", "add. nova", true, keyword + " nova"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray markup = "kept";
        TCollateConfirmDlg dlg(nullptr, scene.D());
        dlg.SetVariant(QStringLiteral("add. nova"));
        // The dialog keeps this pointer and writes through it on acceptance, so the array is
        // declared before the dialog and outlives it. Without an entry the field could not be
        // edited.
        dlg.SetVariantEntry(&markup);
        dlg.show();
        EXPECT_TRUE(dlg.VariantEnabled());
        dlg.SetVariantText(c.edited);
        const int beeps = scene.FTest.UI().FBeeps;
        EXPECT_EQ(dlg.Answer(TCollationAnswer::Accept), c.kept);
        if (c.kept) {
            EXPECT_EQ(markup, c.markup);
        } else {
            EXPECT_EQ(markup, "kept");
            EXPECT_EQ(scene.FTest.UI().FBeeps, beeps + 1);
            // After a refusal the old reading is back in the field and the dialog stays open for
            // another try.
            EXPECT_EQ(dlg.VariantText(), "add. nova");
            EXPECT_TRUE(dlg.isVisible());
        }
    }
}

TEST(TCollateConfirmDlg, OmissionsAreNotEdited)
{
    TCollateDlgScene scene;
    QByteArray markup;
    TCollateConfirmDlg dlg(nullptr, scene.D());
    // An entry is given here, so it is the omission alone that locks the field; below, an ordinary
    // reading is locked because it has no entry.
    dlg.SetVariant(QStringLiteral("om."));
    dlg.SetVariantEntry(&markup);
    dlg.show();
    EXPECT_FALSE(dlg.VariantEnabled());
    TCollateConfirmDlg plain(nullptr, scene.D());
    plain.SetVariant(QStringLiteral("tota"));
    plain.show();
    EXPECT_FALSE(plain.VariantEnabled());  // no entry to write back to
}

TEST(TCollateConfirmDlg, PictureLayout)
{
    const TPolygonArray leftEdge{{{0, 5}, {20, 5}, {20, 30}, {0, 30}}};
    const TConfirmImageLayout zoomed = LayOutConfirmImage(QSize(100, 50), leftEdge, 2.0);
    EXPECT_EQ(zoomed.ImageSize, QSize(200, 100));
    // The polygon starts at x 0 and y 5. Moving it to 10 pixels from the panel's left and to its
    // top gives (10 - 0) * 2 = 20 and (0 - 5) * 2 = -10.
    EXPECT_EQ(zoomed.ImagePos, QPoint(20, -10));  // 10 pixels times the zoom to the right
    // The width fits 20 pixels of polygon with 10 on either side, 40 * 2 + 1 = 81; the height has
    // no margin, 25 * 2 + 1 = 51.
    EXPECT_EQ(zoomed.PanelSize, QSize(81, 51));
    // Without a polygon the whole picture is laid out with no margin: 100 * 1.5 + 1 = 151 and 50 *
    // 1.5 + 1 = 76.
    const TConfirmImageLayout whole = LayOutConfirmImage(QSize(100, 50), {}, 1.5);
    EXPECT_EQ(whole.ImagePos, QPoint(0, 0));
    EXPECT_EQ(whole.PanelSize, QSize(151, 76));
}

TEST(TCollateConfirmDlg, PictureThatCannotBeLoadedStaysHidden)
{
    TCollateDlgScene scene;
    TCollateConfirmDlg dlg(nullptr, scene.D());
    dlg.show();
    dlg.SetImageFile(scene.FTest.Docs() + QStringLiteral("/missing.png"));
    EXPECT_FALSE(dlg.ImageShown());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString file = scene.FTest.Docs() + QStringLiteral("/page.png");
    ASSERT_TRUE(picture.save(file));
    // The same dialog is used again, so an earlier failure must not keep a good picture hidden.
    dlg.SetImageFile(file);
    EXPECT_TRUE(dlg.ImageShown());
    EXPECT_EQ(dlg.ImageFile(), file);
}
