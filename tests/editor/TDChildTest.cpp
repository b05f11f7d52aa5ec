/*
 * Builds editor windows through TDChildFixture, prints caret, line and view values, and saves
 * screenshots to look at. One window holds generated paragraphs, the other a sample document
 * opened from disk and closed without saving.
 */
#include "DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TTxtFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(TDChild, Smoke)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(20));
    TDChild& w = TDChildFixture::Window(*D);
    std::printf("poslast %d caret %d n %d breite %d\n", w.PosLast(), w.PosAtCaret(), w.nZeilen(), w.GetBreite());
    for (int k = 0; k <= w.nZeilen(); ++k)
        std::printf("  %d: %d y=%d\n", k, w.Zeilen()[k].ActPos, w.Zeilen()[k].YZeile);
    std::printf("text: %s\n", D->Format->TxtFile->GetAnsiString(0, 40).constData());
    w.Screen().save("/tmp/h33/smoke.png");
}

TEST(TDChild, SampleShot)
{
    TDChildFixture fx;
    const QString copy = fx.Context().TempFolder() + "/Sample.qrx";
    // The sample is opened as a copy in the context's temporary folder, so the original in the
    // samples folder is not the file being worked on.
    QFile::copy(TestData("../../samples/Sample.qrx"), copy);
    TDatei* D = TDatei::Open(copy, nullptr, true);
    TDChild& w = TDChildFixture::Window(*D);
    // Read and printed before SetClientSize below, so the values are those the document had after
    // opening.
    const TRect r = D->Format->TxtFile->rectWnd;
    std::printf("rect %d %d %d %d zoom %d mode %d hs %d show %d\n", r.Left, r.Top, r.Right, r.Bottom, D->Format->TxtFile->WndZoom,
                D->Format->TxtFile->AnsichtModus, D->Format->TxtFile->HScroll, D->Format->TxtFile->ShowAbsatzmarken);
    TDChildFixture::SetClientSize(w, QSize(700, 500));
    w.Screen().save("/tmp/h33/sample.png");
    D->CloseWithoutSaving();
}
