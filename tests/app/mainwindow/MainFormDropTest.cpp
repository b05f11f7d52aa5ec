// Files dropped on the main window take the import road: a TEI file opens
// as a new document with its text.
#include "tests/app/AppTestSupport.h"

#include "app/mainwindow/TMainForm.h"
#include "convert/TProgramImportConverters.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/transfer/TImportConverters.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "support/TTestContext.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

TEST(MainFormDrop, ADroppedTeiFileOpensAsANewDocument)
{
    EnsureApplication();
    TTestContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    auto form = std::make_unique<TMainForm>();
    form->show();
    const QString path = context.TempFolder() + QStringLiteral("/dropped.xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/tei/import/lb.xml"), path));
    const int32_t before = Dateien().Count();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As a drag ends over the window: entered, then dropped.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);

    ASSERT_EQ(Dateien().Count(), before + 1);
    TDatei& D = *Dateien().Datei(Dateien().Count() - 1);
    // A new document: saving it never writes over the TEI file.
    EXPECT_FALSE(D.PathName().endsWith(QLatin1String(".xml"))) << D.PathName().toStdString();
    const QByteArray text = D.Format->TxtFile->GetAnsiString(0, D.Format->TxtFile->PosLast());
    EXPECT_NE(text.indexOf("graph and"), -1) << text.constData();
    TearDownMainForm(form);
}
