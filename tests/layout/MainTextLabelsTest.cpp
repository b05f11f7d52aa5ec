/*
 * Checks that the chapter-and-line labels of the main text do not depend on the device resolution.
 * A two-chapter text is laid out through the installed line layout at 96 dpi, 192 dpi and the
 * layout's own resolution. Each run gives a list of line starts with their labels, and the lists
 * must be equal.
 */
#include "LineDump.h"
#include "app/TPrintLineLayout.h"
#include "core/format/TFontList.h"
#include "core/markup/TTextStatus.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray TwoChapters()
{
    QByteArray text = "{C\\1\\C}";
    for (int i = 0; i < 60; ++i)
        text += "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae. ";
    text += "\r\n{C\\2\\C}";
    for (int i = 0; i < 40; ++i)
        text += "Hi omnes lingua, institutis, legibus inter se differunt. ";
    return text;
}

// The chapter-and-line label of every line start, laid out by the real
// engine on a device of the given resolution.
QList<QByteArray> LabelsOfLineStarts(int32_t dpi)
{
    // Has to be in place before GetLinePositions, which breaks the lines with it.
    TLineLayout::Install(std::make_unique<TPrintLineLayout>(dpi));
    std::unique_ptr<TTxtFile> part = TTxtFile::CreateVirtual(nullptr, TwoChapters().constData());
    TAbsatzTeil& p = part->Ab.A[0];
    p.Schrift = DefaultSchrift;
    p.Schrift.NID = int16_t(FontList().GetID(QStringLiteral("Liberation Serif")));
    p.Schrift.Size = 110;
    p.Left = 0;
    p.Right = 1200;  // tenths of a millimetre
    p.Einzug = 0;
    p.Zeile = -130;
    p.AbstVor = 0;
    p.AbstNach = 0;
    p.Align = 'J';
    p.AutoHyph = 0;
    part->GetLinePositions(part->PosLast());
    QList<QByteArray> labels;
    int32_t start = 1;
    for (const TTxtFile::TLinePosition& line : part->LinePositions()) {
        QByteArray label;
        part->Pos2ChapterZeilenNr(start + 1, label, 0, true);
        labels.append(QByteArray::number(start) + " " + label);
        // A is where the following line starts, so the list begins with position 1 and each label
        // is paired with its own start. Different breaks therefore fail the comparison even if the
        // labels agree.
        start = line.A;
    }
    return labels;
}

TEST(MainTextLabels, SameOnEveryDeviceResolution)
{
    // Fontconfig reads this variable when it initialises, so it is set before the application
    // object exists.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    StartGui();
    TTestContext context;
    const QList<QByteArray> at96 = LabelsOfLineStarts(96);
    const QList<QByteArray> at192 = LabelsOfLineStarts(192);
    const QList<QByteArray> fixed = LabelsOfLineStarts(TPrintLineLayout::LayoutDpi);
    ASSERT_GT(at96.size(), 20);
    EXPECT_EQ(at96, at192);
    EXPECT_EQ(at96, fixed);
    EXPECT_TRUE(at96.contains(at96.back()));
    // The last line belongs to the second chapter, so its label must have counted past the chapter
    // tag.
    EXPECT_TRUE(fixed.back().contains(" 2,")) << fixed.back().constData();
}

}  // namespace
