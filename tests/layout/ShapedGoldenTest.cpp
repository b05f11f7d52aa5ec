/*
 * Lays out whole texts in five scripts and checks them in two ways: as dumps of lines and caret
 * entries against text files at both levels, and as painted images for two of them at level 2.
 * Both tests take their texts from one table and set up the fixture through Prepare, so a change
 * there moves dumps and images alike. The dumps are compared here, while the images go to
 * CompareWithGolden.
 */
#include "GoldenImages.h"
#include "LineDump.h"

#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "platform/draw/TImageTarget.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

// Whole-part layouts of the shaping engine in several scripts: breaks,
// heights and caret entries of both rendering levels against dumps stored
// under tests/data/layout/shaped, and a few lines painted on an image
// against stored images. LECTIORA_UPDATE_GOLDENS set writes them instead.

namespace {

// Name is the stem of the stored files and also the key by which PaintedLines finds its entries.
struct TScriptPart {
    const char* Name;
    const char* Font;
    bool RTL;
    QByteArray Text;
};

// The entries "latin" and "arabic" must keep their names, because PaintedLines uses the search
// result without a check for the end. Each entry needs a stored dump for level 1 and one for level
// 2.
const TScriptPart Parts[] = {
    {"latin", "Liberation Serif", false,
     "Arma virumque cano, Troiae qui primus ab oris Italiam, fato profugus, Laviniaque venit litora, multum "
     "ille et terris iactatus et alto vi superum saevae memorem Iunonis ob iram;\r\nmulta quoque et bello "
     "passus, dum conderet urbem."},
    {"greek", "DejaVu Serif", false,
     "\xE1\xBC\x88\xCE\xBD\xCE\xB4\xCF\x81\xCE\xB1 \xCE\xBC\xCE\xBF\xCE\xB9 \xE1\xBC\x94\xCE\xBD\xCE\xBD\xCE\xB5"
     "\xCF\x80\xCE\xB5, \xCE\xBC\xCE\xBF\xE1\xBF\xA6\xCF\x83\xCE\xB1, \xCF\x80\xCE\xBF\xCE\xBB\xCF\x8D\xCF\x84"
     "\xCF\x81\xCE\xBF\xCF\x80\xCE\xBF\xCE\xBD, \xE1\xBD\x83\xCF\x82 \xCE\xBC\xCE\xAC\xCE\xBB\xCE\xB1 "
     "\xCF\x80\xCE\xBF\xCE\xBB\xCE\xBB\xE1\xBD\xB0 \xCF\x80\xCE\xBB\xE1\xBD\xB0\xCE\xB3\xCF\x87\xCE\xB8\xCE\xB7"
     ", \xE1\xBC\x90\xCF\x80\xCE\xB5\xE1\xBD\xB6 \xCE\xA4\xCF\x81\xCE\xBF\xCE\xAF\xCE\xB7\xCF\x82 "
     "\xE1\xBC\xB1\xCE\xB5\xCF\x81\xE1\xBD\xB8\xCE\xBD \xCF\x80\xCF\x84\xCE\xBF\xCE\xBB\xCE\xAF\xCE\xB5\xCE\xB8"
     "\xCF\x81\xCE\xBF\xCE\xBD \xE1\xBC\x94\xCF\x80\xCE\xB5\xCF\x81\xCF\x83\xCE\xB5\xCE\xBD."},
    {"hebrew", "DejaVu Sans", true,
     "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
     "\xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90 \xD7\x90\xD6\xB1\xD7\x9C\xD6\xB9\xD7\x94\xD6\xB4\xD7\x99"
     "\xD7\x9D \xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB7\xD7\xA9\xD6\xBC\xD7\x81\xD6\xB8\xD7\x9E\xD6\xB7\xD7\x99"
     "\xD6\xB4\xD7\x9D \xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6"
     "\xD7\xA5 (1:1) \xD7\x95\xD6\xB0\xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6\xD7\xA5 \xD7\x94\xD6\xB8"
     "\xD7\x99\xD6\xB0\xD7\xAA\xD6\xB8\xD7\x94 \xD7\xAA\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC \xD7\x95\xD6\xB8\xD7\x91"
     "\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC."},
    {"arabic", "Amiri", true,
     "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
     "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85\xD8\x8C \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xAF \xD9\x84"
     "\xD9\x84\xD9\x87 \xD8\xB1\xD8\xA8 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85\xD9\x8A\xD9\x86\xD8\x8C "
     "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85\xD8\x8C "
     "\xD9\x85\xD8\xA7\xD9\x84\xD9\x83 \xD9\x8A\xD9\x88\xD9\x85 \xD8\xA7\xD9\x84\xD8\xAF\xD9\x8A\xD9\x86."},
    {"ethiopic", "Noto Sans Ethiopic", false,
     "\xE1\x89\xA0\xE1\x88\xB5\xE1\x88\x9D \xE1\x8A\xA0\xE1\x89\xA5 \xE1\x8B\x88\xE1\x8B\x88\xE1\x88\x8D"
     "\xE1\x8B\xB5 \xE1\x8B\x88\xE1\x88\x98\xE1\x8A\x95\xE1\x8D\x88\xE1\x88\xB5 \xE1\x89\x85\xE1\x8B\xB1"
     "\xE1\x88\xB5\xE1\x8D\xA2 \xE1\x8A\xA0\xE1\x88\x88\xE1\x88\x9D \xE1\x8B\x88\xE1\x8B\xB0\xE1\x8A\x93 "
     "\xE1\x88\x8B\xE1\x8B\xAD \xE1\x8B\xA8\xE1\x8C\x88\xE1\x8B\x9B \xE1\x89\xA0\xE1\x88\xB5\xE1\x88\x9D "
     "\xE1\x8A\xA0\xE1\x89\xA5 \xE1\x8B\x88\xE1\x8B\x88\xE1\x88\x8D\xE1\x8B\xB5\xE1\x8D\xA2"},
};

// Gives every text the same measure and font size, so that only script, font, direction and level
// differ. It sets Zeile to 0, so a test that wants another line spacing has to set it afterwards.
void Prepare(TLayoutFixture& f, const TScriptPart& part, int32_t level)
{
    f.UseEngine(level);
    f.UseFont(part.Font, 120);
    f.Para().Right = 600;
    f.Para().VonRand = 0;
    f.Para().Breite = 600;
    f.Para().Zeile = 0;
    f.Para().Align = 'B';
    f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, part.RTL);
}

}  // namespace

// Ten dumps, five texts at two levels, in files such as "hebrew-1.txt". The fixture is built anew
// for each, so no layout sees the settings of another.
TEST(ShapedGolden, LayoutsOfEachScript)
{
    for (const TScriptPart& part : Parts)
        for (const int32_t level : {1, 2}) {
            const QString name = QStringLiteral("%1-%2.txt").arg(part.Name).arg(level);
            SCOPED_TRACE(name.toStdString());
            TLayoutFixture f(part.Text);
            Prepare(f, part, level);
            TDumpSettings s{Ansicht::Printer, 0, 0};
            s.WithCaret = true;
            const QByteArray dump = f.Dump(s).join('\n').toUtf8() + '\n';
            const QString path = TestData("layout/shaped/" + name);
            // With the variable set, even to nothing, the dump replaces the stored file and the
            // comparison is left out, so such a run says nothing about the layout.
            if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDENS")) {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(dump);
                continue;
            }
            QFile in(path);
            // A missing file stops the whole test, whereas a differing dump lets the remaining
            // texts be checked.
            ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(QString::fromUtf8(dump), QString::fromUtf8(in.readAll()));
        }
}

// Paints the start of two texts, one for each direction, and compares the pixels with a stored
// image. Only level 2 is painted.
TEST(ShapedGolden, PaintedLines)
{
    constexpr int32_t Dpi = 120;
    for (const char* name : {"latin", "arabic"}) {
        SCOPED_TRACE(name);
        const TScriptPart& part = *std::find_if(std::begin(Parts), std::end(Parts),
                                                [&](const TScriptPart& p) { return qstrcmp(p.Name, name) == 0; });
        TLayoutFixture f(part.Text);
        Prepare(f, part, 2);
        // Fixed spacing: Amiri's deep descent leaves it no ascent of its own.
        f.Para().Zeile = -180;
        // The application object has to exist before text is painted on the image.
        StartGui();
        // The image is 65 by 30 mm: at 120 dpi, 65 / 25.4 * 120 = 307.1 and 30 / 25.4 * 120 =
        // 141.7, which round to 307 by 142 pixels. Another size or resolution needs new stored
        // images.
        TImageTarget image(QSize(int(std::lround(65 / 25.4 * Dpi)), int(std::lround(30 / 25.4 * Dpi))), Dpi);
        // Printed, the Arabic: on screen the opaque cells of Amiri's tall
        // lines reach into the line above, which they erase.
        const bool screen = qstrcmp(name, "latin") == 0;
        TDumpSettings s{screen ? Ansicht::MadeUp : Ansicht::Printer, 0, PrintFlags::Position};
        s.Target = &image;
        // The same resolution as the image was sized with; if the two differed, the lines would
        // not fit the measured area.
        s.Dpi = Dpi;
        f.Lines(s);
        CompareWithGolden(image.Image(), QStringLiteral("shaped-%1").arg(name));
    }
}
