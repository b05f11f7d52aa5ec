// The program installs the real rebuilder at its windowed start: each of
// the three callers runs on it in a process set up as the program sets
// itself up (their own tests run on the recording fake).
#include "RebuilderFixture.h"

#include "app/TProgramSteps.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TPhylipChoices : TExportPhylipDlg {
    bool Execute() override { return true; }
};

// The set-up of a windowed start, without its main window; exported files
// are not handed to other programs.
class TProgramSetUp {
public:
    TProgramSetUp()
    {
        KeepApplication();
        FSteps = std::make_unique<TProgramSteps>(QStringList(), TStartKind::Normal);
        Preferences().OpenExportedFile = false;
    }

private:
    std::unique_ptr<TProgramSteps> FSteps;
};

}  // namespace

TEST(ProgramRebuilder, WitnessExportWritesTheWitnessText)
{
    TRebuildEdition edition("a b c\r\n", Entry("1", "x 1; y 2"), false, false);
    TProgramSetUp program;
    const QString file = edition.Out(QStringLiteral("witness.txt"));
    ASSERT_TRUE(edition.D().ExportMss(3, file, Witness(2)));
    EXPECT_EQ(ReadAll(file), "a y c");
}

TEST(ProgramRebuilder, PutVariantInTextSwitchesTheReading)
{
    TRebuildEdition edition("a b c\r\n", Entry("1", "x 1; y 2"), true, false);
    TProgramSetUp program;
    ASSERT_TRUE(edition.App().ChangeReading(edition.App().Search(0, "x")));
    EXPECT_TRUE(PartContent(*edition.D().Format->TxtFile).startsWith("a x c")) <<
        PartContent(*edition.D().Format->TxtFile).constData();
}

// The punctuation after the lemma stays in the main text once, whatever
// the reading put in the lemma's place.
TEST(ProgramRebuilder, PutVariantInTextKeepsThePunctuationOnce)
{
    struct {
        const char* name;
        QByteArray reading;
        QByteArray want;
    } cases[] = {
        {"a plain reading", "x 1", "a x, c"},
        {"an omission", "om. 1", "a, c"},
        {"an addition", "add. y 1", "a b y, c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition("a b, c\r\n", Entry("1", c.reading + "; z 2"), true, false);
        TProgramSetUp program;
        ASSERT_TRUE(edition.App().ChangeReading(edition.App().Search(0, "} ") + 2));
        const QByteArray text = PartContent(*edition.D().Format->TxtFile);
        EXPECT_TRUE(text.startsWith(c.want + "\r\n")) << text.constData();
    }
}

TEST(ProgramRebuilder, MatrixExportWithAutomaticWeights)
{
    TRebuildEdition edition("a b c d\r\n", Entry("1", "x 1; y 2") + Entry("2", "z 1"), false, false);
    TProgramSetUp program;
    TPhylipChoices dlg;
    dlg.HMss = {Witness(1), Witness(2), Witness(3)};
    dlg.RGLabelAs = TExportPhylipDlg::laNumbers;
    dlg.RGWeights = TExportPhylipDlg::weInclude;
    dlg.BAutoWeights = true;
    dlg.SEMinStates = 0;
    const QString file = edition.Out(QStringLiteral("matrix.phy"));
    ASSERT_TRUE(edition.App().ExportPhylip(dlg, file, QString()));
    EXPECT_FALSE(ReadAll(file).isEmpty());
}
