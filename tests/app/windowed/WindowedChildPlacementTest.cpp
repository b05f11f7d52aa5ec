#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "support/TestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// The main window as a person sizes it, with documents and imports opened
// through the program's own set-up.
class WindowedChildPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        Form().setWindowState(Qt::WindowNoState);
        Form().resize(1500, 950);
        Form().show();
    }
    TMainForm& Form() const { return FStart.Form(); }
    QString Copy(const QString& from, const QString& name)
    {
        const QString copy = FStart.Context().TempFolder() + u'/' + name;
        EXPECT_TRUE(QFile::copy(from, copy)) << name.toStdString();
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    // Every window of the workspace lies wholly inside it, with room to work in.
    void ExpectAllInsideTheWorkspace(const char* after) const
    {
        SCOPED_TRACE(after);
        const QRect workspace = Form().MdiArea()->viewport()->rect();
        for (const QMdiSubWindow* sub : Form().MdiArea()->subWindowList()) {
            SCOPED_TRACE(sub->windowTitle().toStdString());
            const QRect r = sub->geometry();
            EXPECT_TRUE(workspace.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                                               << " in " << workspace.width() << "x" << workspace.height();
            EXPECT_GE(r.width(), 200);
            EXPECT_GE(r.height(), 150);
        }
    }

    TWindowedStart FStart;
};

}  // namespace

// A new window took Qt's place beside the others at the size it had when
// added, and grew to its working size afterwards: the second document's
// windows and the part windows hung mostly off the workspace's right and
// bottom edges. Each new window now takes the next place of the cascade.
TEST_F(WindowedChildPlacement, TheFirstTenWindowsOpenInsideTheWorkspace)
{
    for (int copy = 1; Form().MdiArea()->subWindowList().size() < 10; ++copy) {
        const std::string name = "copy " + std::to_string(copy);
        TDatei* D = Dateien().Get(Copy(SamplePath(), QStringLiteral("Copy%1.qrx").arg(copy)), true, nullptr);
        ASSERT_NE(D, nullptr);
        ExpectAllInsideTheWorkspace((name + ", text").c_str());
        ASSERT_NE(D->Format->AppFile(1), nullptr);
        D->Format->AppFile(1)->OpenWindow();
        ExpectAllInsideTheWorkspace((name + ", apparatus").c_str());
        ASSERT_NE(D->Format->NotFile(1), nullptr);
        D->Format->NotFile(1)->OpenWindow();
        ExpectAllInsideTheWorkspace((name + ", notes").c_str());
    }
}

TEST_F(WindowedChildPlacement, ImportedDocumentsOpenInsideTheWorkspace)
{
    ASSERT_NE(Dateien().Get(Copy(SamplePath(), QStringLiteral("Sample.qrx")), true, nullptr), nullptr);
    for (const char* name : {"VRNA.CFG", "TXT1.EDT", "TXT1.SIG"})
        Copy(TestData(QStringLiteral("vrna/") + QLatin1String(name)), QLatin1String(name));
    const struct {
        const char* name;
        QString path;
    } imports[] = {
        {"TEI", Copy(TestData(QStringLiteral("tei/import/lb.xml")), QStringLiteral("lb.xml"))},
        {"VRNA", FStart.Context().TempFolder() + QStringLiteral("/VRNA.CFG")},
        {"RTF", Copy(TestData(QStringLiteral("rtf/conventions.rtf")), QStringLiteral("conventions.rtf"))},
    };
    // The import's own questions take their proposed answers.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    for (const auto& import : imports) {
        const int before = int(Form().MdiArea()->subWindowList().size());
        ASSERT_NE(MenuRoutines().Import(import.path), nullptr) << import.name;
        EXPECT_GT(Form().MdiArea()->subWindowList().size(), before) << import.name;
        ExpectAllInsideTheWorkspace(import.name);
    }
}
