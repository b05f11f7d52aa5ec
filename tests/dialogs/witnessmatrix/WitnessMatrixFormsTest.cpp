/*
 * Fills in and clicks the two dialogs that export a witness matrix, without a user. The shared
 * cases loop over a table of dialog kinds and build each form on a document opened from a
 * container written for the test. A form reads the stored settings when it is built and writes
 * them on OK, so building another one shows what was remembered. The last case starts from the
 * document's own export command instead, with a scripted file dialog and a timer that operates the
 * form.
 */
#include "dialogs/witnessmatrix/TExportPhylipForm.h"
#include "dialogs/witnessmatrix/TExportSalemansForm.h"
#include "dialogs/witnessmatrix/WitnessMatrixDialogs.h"

#include "core/files/TQRXIniFile.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/DialogTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"
#include "tests/support/BiopythonProbe.h"
#include "tests/document/DocumentTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sigla A (witness 1), B (2), G standing for the group 1, 3 and 7.
TDatei* WitnessMatrixDocument(TDocumentTest& test, const QByteArray& sigla = "N|I1|TA|M1|N|I2|TB|M2|N|I3|TG|M1|M3|M7")
{
    // In Format the doubled backslashes leave a literal backslash and n in the bytes, whereas the
    // other parts end in real line breaks. Its counts of 1 match the single Notes1 and Apparatus1
    // below.
    QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", "a b c{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", "\r\n"},
    };
    // Index 1 puts Sigla directly behind Format. An empty argument leaves the part out altogether
    // instead of writing an empty one.
    if (!sigla.isEmpty())
        parts.insert(1, {"Sigla", sigla});
    return TDatei::Open(test.Write(QStringLiteral("doc.qrx"), TextContainer(parts)), nullptr, false);
}

QString MatrixFormWitnesses(TMatrixExportForm& form)
{
    return BlockMsArrayToText(form.HMss());
}

// Both dialogs, made the same way, for the cases they share.
struct TMatrixFormKind {
    // Shown by SCOPED_TRACE, so that a failure in a shared loop tells which dialog it came from.
    const char* name;
    const char* section;
    int32_t minStates;  // the design value
    // Each call builds a new form owned by the caller, and so reads the settings afresh.
    std::function<std::unique_ptr<TMatrixExportForm>(TDatei&)> make;
};

// The shared cases expect both dialogs to act alike except for the initial minimum of states, 2
// against 1.
const TMatrixFormKind MatrixFormKinds[] = {
    {"genealogical data", "ExpGenData", 2,
     [](TDatei& D) { return std::make_unique<TExportPhylipForm>(nullptr, D); }},
    {"ordered apparatus", "ExpSalemans", 1,
     [](TDatei& D) { return std::make_unique<TExportSalemansForm>(nullptr, D); }},
};

}  // namespace

TEST(WitnessMatrixForms, MemoAndSelectedSiglaGiveTheWitnesses)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = WitnessMatrixDocument(test);
    ASSERT_NE(D, nullptr);
    for (const TMatrixFormKind& kind : MatrixFormKinds) {
        SCOPED_TRACE(kind.name);
        {
            // The inner block destroys this form before the next one of the same kind is built.
            auto all = kind.make(*D);
            EXPECT_EQ(Captions(*all->LBSigla), (QStringList{"A", "B", "G"}));
            EXPECT_EQ(all->LBSigla->selectedItems().size(), 3) << "every siglum is selected at first";
            EXPECT_EQ(all->nMss(), 4) << "the group adds 3 and 7, witness 1 counts once";
            EXPECT_EQ(MatrixFormWitnesses(*all), "1, 2, 3, 7");
        }
        auto typed = kind.make(*D);
        // With no siglum selected, the memo alone decides. The repeated 3 counts once, so "3 5a 3"
        // gives two witnesses, and 5a stays apart as a name of its own.
        typed->LBSigla->clearSelection();
        typed->EMss->setPlainText(QStringLiteral("3 5a 3"));
        EXPECT_EQ(typed->nMss(), 2);
        EXPECT_EQ(MatrixFormWitnesses(*typed), "3, 5a");
        // The first nMss() call has already fixed the choice, so this late 8 has no effect. Memo
        // and selection must be filled in before the form is asked for its witnesses.
        typed->EMss->setPlainText(QStringLiteral("8"));
        EXPECT_EQ(typed->nMss(), 2) << "the choice is worked out once";
    }
}

TEST(WitnessMatrixForms, DocumentWithoutSiglaRestsOnTheMemo)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = WitnessMatrixDocument(test, QByteArray());
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Format->nSigla(), 0);
    TExportPhylipForm form(nullptr, *D);
    EXPECT_EQ(form.LBSigla->count(), 0);
    // Commas separate witnesses here, where the case above used spaces; the memo takes both.
    form.EMss->setPlainText(QStringLiteral("2, 4"));
    EXPECT_EQ(MatrixFormWitnesses(form), "2, 4");
}

TEST(WitnessMatrixForms, StatesAreRememberedOnOkOnly)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = WitnessMatrixDocument(test);
    ASSERT_NE(D, nullptr);
    for (const TMatrixFormKind& kind : MatrixFormKinds) {
        SCOPED_TRACE(kind.name);
        auto first = kind.make(*D);
        // This holds for the second kind too, although the first has stored 50 by then: each
        // dialog remembers its own limit.
        EXPECT_EQ(first->SEMaxStates->value(), 100);
        EXPECT_EQ(first->SEMinStates->value(), kind.minStates);
        first->SEMaxStates->setValue(50);
        first->OKButton->click();
        EXPECT_EQ(first->result(), QDialog::Accepted);

        auto second = kind.make(*D);
        EXPECT_EQ(second->SEMaxStates->value(), 50);
        second->SEMaxStates->setValue(70);
        second->CancelBtn->click();
        EXPECT_EQ(second->result(), QDialog::Rejected);
        // A third form tells the two closings apart: 50 came from OK, while the 70 given up with
        // Cancel left no trace.
        EXPECT_EQ(kind.make(*D)->SEMaxStates->value(), 50);
    }
}

TEST(WitnessMatrixForms, OptionsComeFromAndGoToTheSettings)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = WitnessMatrixDocument(test);
    ASSERT_NE(D, nullptr);
    {
        TExportPhylipForm phylip(nullptr, *D);
        EXPECT_EQ(phylip.LabelAs(), 0);
        EXPECT_EQ(phylip.Weights(), 1);
        phylip.BAutoWeights->setChecked(true);
        phylip.BList->setChecked(true);
        // Takes the place of the program chooser and must be set before BOpenRun is clicked. It
        // receives the text of ERun and its answer goes back there, so "/opt" becomes
        // "/opt/bin/reader".
        phylip.ChooseProgram = [](const QString& current) { return current + QStringLiteral("/bin/reader"); };
        phylip.ERun->setText(QStringLiteral("/opt"));
        QTest::mouseClick(phylip.BOpenRun, Qt::LeftButton);
        phylip.OKButton->click();
    }
    // Compares the key names and their order, not the values. BList was checked before OK, yet has
    // no key here and comes up unchecked in the next form.
    EXPECT_EQ(Settings().ReadSection(QStringLiteral("ExpGenData")),
              (QStringList{"MaxStates", "MinStates", "Label", "Weights", "AutoWeights", "Run"}))
        << "\"Create variants apparatus\" is not stored";
    TExportPhylipForm phylip(nullptr, *D);
    EXPECT_TRUE(phylip.BAutoWeights->isChecked());
    EXPECT_FALSE(phylip.BList->isChecked());
    EXPECT_EQ(phylip.ERun->text(), "/opt/bin/reader");
    EXPECT_EQ(phylip.ERun->cursorPosition(), phylip.ERun->text().size());

    // Written before the form exists, because it takes its options over while being built. The
    // keys differ from the widget names: Counter feeds BCount, and BQuoteText is stored as
    // QuoteLemma.
    Settings().WriteInteger(QStringLiteral("ExpSalemans"), QStringLiteral("Type"), 2);
    Settings().WriteBool(QStringLiteral("ExpSalemans"), QStringLiteral("Counter"), true);
    TExportSalemansForm salemans(nullptr, *D);
    EXPECT_EQ(salemans.Type(), 2);
    EXPECT_TRUE(salemans.BCount->isChecked());
    EXPECT_FALSE(salemans.BOnlyApp->isChecked());
    salemans.BQuoteText->setChecked(true);
    salemans.OKButton->click();
    // The default is false, so only a value really stored by OK can pass.
    EXPECT_TRUE(Settings().ReadBool(QStringLiteral("ExpSalemans"), QStringLiteral("QuoteLemma"), false));
}

TEST(WitnessMatrixForms, EnterInTheMemoIsOk)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = WitnessMatrixDocument(test);
    ASSERT_NE(D, nullptr);
    TExportSalemansForm form(nullptr, *D);
    form.EMss->setPlainText(QStringLiteral("4"));
    // A plain text edit would normally insert a line break on Return. The form takes the key as OK
    // instead, so the memo still reads "4".
    QTest::keyClick(form.EMss, Qt::Key_Return);
    EXPECT_EQ(form.EMss->toPlainText(), "4");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

namespace {

// Answers the export's save dialog with one file.
class TMatrixFileShell : public TDateiShell {
public:
    explicit TMatrixFileShell(QString answer) : FAnswer(std::move(answer)) {}
    // The request is ignored, so every save dialog gets the same path.
    QString SaveFileDialog(TOpenDialogRequest&) override { return FAnswer; }

private:
    QString FAnswer;
};


}  // namespace

// The export reaches the installed dialog and takes its choices after OK.
// The sample's sigla stand for no witness, so no entry names one of the
// chosen witnesses: there is nothing to tell them apart, and no file is
// written (a matrix of made-up states used to be).
TEST(WitnessMatrixForms, InstalledDialogDrivesTheExportOfTheSample)
{
    EnsureApplication();
    TDocumentTest test;
    const QString copy = test.Docs() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx"), copy));
    // QFile::copy carries the permissions over, so a read-only sample would give a read-only copy.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = TDatei::Open(copy, nullptr, false);
    ASSERT_NE(D, nullptr);
    const QString matrix = test.Docs() + QStringLiteral("/Sample_Gen.txt");
    SetDateiShell(std::make_unique<TMatrixFileShell>(matrix));
    InstallWitnessMatrixDialogs();
    QStringList shown;
    // Queued before the export starts, since the command returns only after the dialog is closed.
    // The timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [&shown] {
        TExportPhylipForm* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<TExportPhylipForm*>(widget); shown != nullptr && shown->isVisible())
                form = shown;
        // With no visible form nothing is clicked, and the outer list stays empty and fails the
        // comparison with A and B.
        if (form == nullptr)
            return;
        // This is the captured list again; the pointer of the same name ended with the if in the
        // loop.
        shown = Captions(*form->LBSigla);
        form->EMss->setPlainText(QStringLiteral("1 2"));
        form->OKButton->click();
    });
    D->Format->AppFile(1)->M_ExportPhylip();
    EXPECT_EQ(shown, (QStringList{"A", "B"}));
    EXPECT_FALSE(QFile::exists(matrix));
}
