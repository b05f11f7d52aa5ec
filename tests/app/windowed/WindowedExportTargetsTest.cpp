// Every road that writes a file under a given name, in the windowed
// program's set-up, against the targets no save may replace: the document
// being exported, another document open in this instance, a file another
// holder locks. The target keeps its bytes and the road fails with the
// reason Save As gives.
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/app/automation/BusTestSupport.h"

#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/batch/TCommandLine.h"
#include "app/batch/TProgramBatchDocuments.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TExportMssChoice.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a road did with a target: whether it failed, and what it told.
struct TExportTargetsOutcome {
    bool failed = false;
    QString told;
};

// The next export save dialog gets file typed and Save pressed; a question
// whether to replace it is answered No. Notes whether the dialog stayed
// open and whether it asked.
struct TExportTargetsDialogRun {
    bool stayed = false;
    bool askedToReplace = false;
};

void ExportTargetsChooseIn(const QString& file, TExportTargetsDialogRun& run)
{
    QTimer::singleShot(0, [file, &run] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_FALSE(dialog.isNull());
        dialog->selectFile(file);
        QTimer::singleShot(0, [dialog, &run] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                run.askedToReplace = true;
                box->reject();
            }
            run.stayed = !dialog.isNull() && dialog->isVisible();
            if (!dialog.isNull())
                dialog->reject();
        });
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QStringList ExportTargetsTempFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("QRX*.TMP")}, QDir::Files);
}

}  // namespace

class WindowedExportTargets : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FBus.IsRunning()) << "dbus-daemon did not start";
        FStart = std::make_unique<TWindowedStart>();
        auto ui = std::make_unique<TRecordingInteraction>();
        FUI = ui.get();
        TAppContext::Current().SetUI(std::move(ui));
        FServer = ProgramAutomationServer(FBus, QStringLiteral("qrx-targets-server"));
                QString reason;
        ASSERT_TRUE(FServer->Start(&reason)) << reason.toStdString();
        ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("docs")));
        for (const char* name : {"Exported.qrx", "Open.qrx", "Held.qrx"}) {
            const QString path = Docs() + u'/' + QLatin1String(name);
            ASSERT_TRUE(QFile::copy(SamplePath(), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        FExported = Docs() + QStringLiteral("/Exported.qrx");
        FOpen = Docs() + QStringLiteral("/Open.qrx");
        FHeld = Docs() + QStringLiteral("/Held.qrx");
        ASSERT_NE(Dateien().Get(FOpen, true, nullptr), nullptr);
        FHolder = TFileLock::Acquire(FHeld);
        ASSERT_NE(FHolder, nullptr);
    }
    void TearDown() override
    {
        FServer.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("qrx-targets-server"));
        FHolder.reset();
        FStart.reset();
    }
    QString Folder() { return FStart->Context().TempFolder(); }
    // The documents' folder, apart from the program's temporary files.
    QString Docs() { return Folder() + QStringLiteral("/docs"); }
    TMainForm& Form() { return FStart->Form(); }

    // The exported document with its windows, as the road that exports it
    // has it open.
    TDatei& OpenExported()
    {
        TDatei* D = Dateien().Get(FExported, true, nullptr);
        EXPECT_NE(D, nullptr);
        return *D;
    }
    void CloseExported()
    {
        if (TDatei* D = Dateien().DateiFromPath(FExported))
            D->CloseWithoutSaving();
    }

    // A batch switch run as the command line runs it; what it told on stderr.
    TExportTargetsOutcome Batch(const QString& letter, const QString& target)
    {
        TProgramBatchDocuments documents(Form());
        testing::internal::CaptureStderr();
        const TCommandLineOutcome outcome = TCommandLine(documents).Run({letter, FExported, target});
        const QString told = QString::fromStdString(testing::internal::GetCapturedStderr());
        CloseExported();
        return {outcome.ExitCode != 0, told};
    }

    // The witness export of witness 1 as Unicode text.
    TExportTargetsOutcome Witness(const QString& target)
    {
        TDatei& D = OpenExported();
        TExportTargetsOutcome outcome;
        try {
            D.ExportMss(TExportMssChoice::UnicodeText, target, TBlockMs{1, 1});
        } catch (const EFileError& e) {
            outcome = {true, QString::fromStdString(e.what())};
        }
        CloseExported();
        return outcome;
    }

    // The save dialog of File > Export > XML/TEI... on the exported document.
    TExportTargetsOutcome Dialog(const QString& target)
    {
        OpenExported();
        const size_t boxes = FUI->FBoxes.size();
        TOpenDialogRequest R;
        R.FileName = FExported;
        R.DefaultExt = QStringLiteral("xml");
        R.Filter = QStringLiteral("XML (*.xml)|*.xml");
        TExportTargetsDialogRun run;
        ExportTargetsChooseIn(target, run);
        const QString chosen = DateiShell().SaveFileDialog(R);
        CloseExported();
        EXPECT_FALSE(run.askedToReplace) << "refused before the question whether to replace it";
        return {chosen.isEmpty() && run.stayed, FUI->FBoxes.size() > boxes ? FUI->FBoxes.back().text : QString()};
    }

    // A client's SaveMacro of a recorded macro, with the exported document
    // open through the client.
    TExportTargetsOutcome Automation(const QString& target)
    {
        auto* window = dynamic_cast<TDChild*>(Dateien().DateiFromPath(FOpen)->Format->TxtFile->Wnd);
        EXPECT_NE(window, nullptr);
        RepeatMsg().StartRecording(nullptr);
        window->InputWideString(QStringLiteral("Zyx"));
        RepeatMsg().StopRecording();
        TExportTargetsOutcome outcome;
        RunClient(FBus, [&](QDBusConnection& c) {
            const QString app =
                PathOf(CallOn(c, QStringLiteral("/Application"), QStringLiteral("QRX.IClassFactory"), QStringLiteral("CreateInstance")));
            const QString app1 = QStringLiteral("QRX.IApplication");
            EXPECT_NE(PathOf(CallOn(c, app, app1, QStringLiteral("OpenFile"), {FExported})), QStringLiteral("/"));
            const QDBusMessage reply = CallOn(c, app, app1, QStringLiteral("SaveMacro"), {target});
            outcome = {reply.type() == QDBusMessage::ErrorMessage, reply.errorMessage()};
        });
        CloseExported();
        return outcome;
    }

    TPrivateBus FBus;
    std::unique_ptr<TWindowedStart> FStart;
    std::unique_ptr<TAutomationServer> FServer;
    TRecordingInteraction* FUI = nullptr;
    QString FExported, FOpen, FHeld;
    std::unique_ptr<TFileLock> FHolder;  // another holder's lock on FHeld
};

// An export onto the edition being exported, or onto another open one,
// replaced it without a word, and the instance holding it was not told.
TEST_F(WindowedExportTargets, NoRoadReplacesAnOpenDocumentOrALockedFile)
{
    const struct {
        const char* name;
        std::function<TExportTargetsOutcome(const QString&)> run;
    } roads[] = {
        {"-T", [this](const QString& target) { return Batch(QStringLiteral("-T"), target); }},
        {"-X", [this](const QString& target) { return Batch(QStringLiteral("-X"), target); }},
        {"-H", [this](const QString& target) { return Batch(QStringLiteral("-H"), target); }},
        {"witness export", [this](const QString& target) { return Witness(target); }},
        {"export save dialog", [this](const QString& target) { return Dialog(target); }},
        {"automation", [this](const QString& target) { return Automation(target); }},
    };
    const struct {
        const char* name;
        QString path;
    } targets[] = {
        {"the exported document", FExported},
        {"another open document", FOpen},
        {"a file another holder locks", FHeld},
    };
    for (const auto& road : roads) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(road.name) + " onto " + target.name);
            const QByteArray before = ReadAll(target.path);
            TExportTargetsOutcome outcome;
            try {
                outcome = road.run(target.path);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the road raised " << e.what();
            }
            EXPECT_TRUE(outcome.failed);
            EXPECT_TRUE(outcome.told.contains(QFileInfo(target.path).fileName()) &&
                        outcome.told.contains(QStringLiteral("it was not replaced")))
                << outcome.told.toStdString();
            EXPECT_EQ(ExportTargetsTempFiles(Docs()), QStringList()) << "nothing left beside the target";
            if (ReadAll(target.path) != before) {
                ADD_FAILURE() << "the target lost its bytes";
                WriteAll(target.path, before);  // for the roads still to come
            }
        }
    }
    TDatei* open = Dateien().DateiFromPath(FOpen);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->PathName(), FOpen) << "the open document is still itself";
}
