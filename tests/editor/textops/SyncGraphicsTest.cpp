#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TGraphicLink.h"
#include "editor/textops/SyncGraphics.h"

#include <gtest/gtest.h>

namespace {

// A viewer that is open or not and keeps the pictures it was given.
class TRecordingViewer : public TFacsimileServices {
public:
    bool HasViewer(TDCFile*) override { return Open; }
    void AssignGraphics(TDCFile*, const QString& FileName, const TPolygonArray& Area) override
    {
        Shown << FileName;
        Areas.push_back(Area);
    }
    bool Open = true;
    QStringList Shown;
    std::vector<TPolygonArray> Areas;
};

class SyncGraphicsTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto viewer = std::make_unique<TRecordingViewer>();
        Viewer = viewer.get();
        TFacsimileServices::Install(std::move(viewer));
    }
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TFacsimileServices::Install(nullptr);
    }
    // "{T" + the link's parameters for picture Name.
    QByteArray Link(TDChild& W, const QString& Name)
    {
        TGraphicLink link(&W.Part(), -1);
        link.SetFileName(Name);
        return "{T" + link.GetParam() + "\\g\\T}";
    }
    int32_t At(const char* s) { return D->Format->TxtFile->Search(1, s); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    TRecordingViewer* Viewer = nullptr;
};

}  // namespace

// The link before the caret in its paragraph wins, else the first one after
// it; links of other paragraphs never count, and without an open viewer
// nothing is shown.
TEST_F(SyncGraphicsTest, NearestLinkOfTheCaretsParagraphShows)
{
    D = Fx.MakeDocument("x\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    const QByteArray text = "alpha " + Link(W, QStringLiteral("/img/p1.png")) + " beta " +
                            Link(W, QStringLiteral("/img/p2.png")) + " gamma\r\ndelta\r\nepsilon " +
                            Link(W, QStringLiteral("/img/p3.png")) + "\r\n";
    D->Format->TxtFile->Insert(0, D->Format->TxtFile->PosLast() - 3, text.constData());

    struct TCase {
        const char* CaretAfter;
        QString Shown;  // empty: nothing
    };
    const TCase cases[] = {
        {"alp", QStringLiteral("/img/p1.png")},    // none before: the first after
        {"bet", QStringLiteral("/img/p1.png")},    // the nearer one before
        {"gam", QStringLiteral("/img/p2.png")},
        {"del", QString()},                        // its paragraph has none
        {"epsi", QStringLiteral("/img/p3.png")},  // the link after it in its own paragraph
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CaretAfter);
        Viewer->Shown.clear();
        W.SetCaretMark(At(c.CaretAfter) + int32_t(strlen(c.CaretAfter)), -1);
        EXPECT_EQ(SyncGraphics::Sync(W), !c.Shown.isEmpty());
        EXPECT_EQ(Viewer->Shown, c.Shown.isEmpty() ? QStringList() : QStringList{c.Shown});
    }

    Viewer->Open = false;
    Viewer->Shown.clear();
    W.SetCaretMark(At("bet"), -1);
    EXPECT_FALSE(SyncGraphics::Sync(W));
    EXPECT_TRUE(Viewer->Shown.isEmpty());
}
