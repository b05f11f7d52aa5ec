// The complex-script question of a document, asked from its own check and
// from the import road.
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each constant is one letter written as its two UTF-8 bytes. The tests expect Hebrew to bring up
// box text 234, the first level, and Syriac box text 233, the second.
const QByteArray Syriac = "\xDC\x90";  // U+0710
const QByteArray Hebrew = "\xD7\x90";  // U+05D0

// The TEI reading puts Syriac into the main text.
class TSyriacTei : public TImportConverters {
public:
    bool ImportVRNA(const QString&, TQRXMainFile&) override { return false; }
    bool ImportRTF(const QString&, TDatei&, TDCFile&, int32_t) override { return false; }
    bool ImportTEI(const QString&, TDatei& D) override
    {
        // The path is ignored and the text goes straight into the document, so the letter comes
        // from here and not from the XML file the test writes.
        D.Format->TxtFile->Insert(0, 1, ("ktb " + Syriac).constData());
        return true;
    }
    QString WordToRtf(const QString&) override { return QString(); }
};

int32_t CountBoxes(TRecordingInteraction& ui, int32_t textId)
{
    int32_t n = 0;
    // Text and caption must both match, so a box raised for another reason does not disturb the
    // count.
    for (const auto& box : ui.FBoxes)
        n += box.text == LoadStr(textId) && box.caption == LoadStr(232) ? 1 : 0;
    return n;
}

}  // namespace

TEST(TDateiComplex, LevelsAreAskedOnceEach)
{
    TDocumentTest t;
    TDatei* D = Dateien().Import(t.Write("plain.txt", "Gallia"), false);
    ASSERT_EQ(D->Format->Rendering, 0);
    // Two answers serve four checks: Hebrew and Syriac use up one No each, and their repeats must
    // not ask.
    t.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    D->CheckComplex(QByteArray("x " + Hebrew));
    D->CheckComplex(QByteArray("y " + Hebrew));
    EXPECT_EQ(CountBoxes(t.UI(), 234), 1) << "after No the same level is not asked again";
    D->CheckComplex(QByteArray("z " + Syriac));
    D->CheckComplex(QByteArray("w " + Syriac));
    EXPECT_EQ(CountBoxes(t.UI(), 233), 1) << "level 2 after level 1 is asked, once";
    EXPECT_FALSE(D->ComplexPending());
    EXPECT_EQ(D->Format->Rendering, 0);
}

TEST(TDateiComplex, YesTurnsComplexRenderingOn)
{
    TDocumentTest t;
    TDatei* D = Dateien().Import(t.Write("plain.txt", "Gallia"), false);
    t.UI().FAnswers = {MsgBox::IdYes};
    D->CheckComplex(QByteArray("x " + Syriac));
    EXPECT_EQ(D->Format->Rendering, 1);
    // The Yes was given for the second level, yet it settles the first as well: Rendering is
    // already 1, so the box count stays at 1.
    D->CheckComplex(QByteArray("x " + Hebrew));
    EXPECT_EQ(t.UI().FBoxes.size(), 1u) << "with complex rendering nothing is asked";
    D->CheckComplex("plain text");
    EXPECT_EQ(t.UI().FBoxes.size(), 1u);
}

TEST(TDateiComplex, ImportRoadAsks)
{
    TDocumentTest t;
    t.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    Dateien().Import(t.Write("plain.txt", "ktb " + Syriac), false);
    EXPECT_EQ(CountBoxes(t.UI(), 233), 1);
    SetImportConverters(std::make_unique<TSyriacTei>());
    // Boxes of both imports collect in the same t.UI(), so the count goes from 1 to 2. The No
    // given for the first document does not silence the second.
    Dateien().Import(t.Write("a.xml", "<?xml version=\"1.0\"?>\n<TEI xmlns=\"t\"/>"), false);
    EXPECT_EQ(CountBoxes(t.UI(), 233), 2);
}
