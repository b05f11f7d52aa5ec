// Exports whose file cannot be written, in the windowed program's set-up:
// the box says why, as a failed save does.
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include "app/TWindowedShell.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TExportMssChoice.h"
#include "document/seams/TOpenDialogRequest.h"
#include "platform/ErrorText.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The export save dialog answers with Target.
class TReasonsShell : public TWindowedShell {
public:
    QString SaveFileDialog(TOpenDialogRequest&) override { return FTarget; }
    QString FTarget;
};

// The witness export dialog chooses witness 1 as Unicode text into Target.
class TReasonsDialogs : public TDocumentDialogs {
public:
    bool ExecuteExportMssDlg(TDatei&, std::vector<TExportMssChoice>& Choices) override
    {
        TExportMssChoice choice;
        choice.FileFilter = TExportMssChoice::UnicodeText;
        choice.FileName = FTarget;
        choice.Ms = TBlockMs{1, 1};
        Choices.push_back(choice);
        return true;
    }
    QString FTarget;
};

}  // namespace

// The witness export's file error said only "Could not save file", and a
// failed RTF export said nothing or "Cannot save document.": both give the
// system's reason now.
TEST(WindowedExportReasons, ExportsIntoAMissingFolderSayWhy)
{
    TWindowedStart start;
    auto ui = std::make_unique<TRecordingInteraction>();
    TRecordingInteraction& UI = *ui;
    TAppContext::Current().SetUI(std::move(ui));
    auto shell = std::make_unique<TReasonsShell>();
    TReasonsShell& S = *shell;
    SetDateiShell(std::move(shell));
    auto dialogs = std::make_unique<TReasonsDialogs>();
    TReasonsDialogs& Dlg = *dialogs;
    SetDocumentDialogs(std::move(dialogs));
    const QString doc = start.Context().TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), doc));
    QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(doc, true, nullptr);
    ASSERT_NE(D, nullptr);
    const QString missing = start.Context().TempFolder() + QStringLiteral("/missing/");
    const struct { const char* name; std::function<void()> run; QString target; } roads[] = {
        {"witness export", [&] { D->M_ExportMss(); }, missing + QStringLiteral("w.txt")},
        {"RTF export", [&] { D->M_ExportRTF(); }, missing + QStringLiteral("d.rtf")},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        UI.FBoxes.clear();
        S.FTarget = road.target;
        Dlg.FTarget = road.target;
        road.run();
        ASSERT_EQ(UI.FBoxes.size(), 1u);
        EXPECT_TRUE(UI.FBoxes[0].text.contains(SystemErrorText(ENOENT))) << UI.FBoxes[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(road.target));
    }
}
