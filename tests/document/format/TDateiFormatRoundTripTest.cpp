/*
 * Checks that a document format survives being written as text and read back. A seeded generator
 * fills a format with arbitrary values; the first test writes it, reads the text into a fresh
 * object and repeats this until two successive texts can be compared. Another test builds a
 * container by hand to see how its parts are read together at an older version number, and the
 * last feeds cut and altered texts to the reader. Font tables travel separately from the format
 * text, so the tests copy them between objects before reading.
 */
#include "FormatTestSupport.h"
#include "document/format/TBiblioBasic.h"

#include "document/container/TQRXMainFileText.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Characters of free texts; "^" is left out because before a caret-code
// letter it stands for a typed code, not for itself.
const QString TextChars = QString::fromUtf16(u"abcXYZ 019|\\{},:=@.\u00e9\u4e2d\u03a9");
// Template names may hold anything printable.
const QString NameChars = QString::fromUtf16(u"abcXYZ 019|\\{}^,:=@.\u00e9\u4e2d\u03a9");
// Holds no backslash, the character that separates items in the format text, so a raw value cannot
// split an item in two.
const QByteArray RawChars = "abcXYZ019|,:=.-+!";

// Fills a format with values drawn from one engine. The draws form a single sequence, so adding,
// removing or moving one changes all later values for every seed. The same seed can also give
// other values under another standard library, because the standard does not fix the algorithm of
// uniform_int_distribution.
class TRandomFormat {
public:
    explicit TRandomFormat(uint32_t seed) : FRng(seed) {}

    // The numbers of notes and apparatus parts are set before Parts runs, since that loops over
    // nNotApp and fills each part it finds.
    void Fill(TDateiFormat& f)
    {
        f.Version = TDateiFormat::CurrentVersion;
        f.SetSavedVersion(Coin() ? TDateiFormat::CurrentVersion : 0);
        f.SetMinVersion(Coin() ? TDateiFormat::OldestSavableVersion : 0);
        f.SetNNot(uint16_t(Int(1, 4)));
        f.SetNApp(uint16_t(Int(1, 4)));
        Page(f);
        Texts(f);
        Options(f);
        Records(f);
        Templates(f);
        Parts(f);
        DocumentData(f);
    }

private:
    // Both bounds are included, and low must not exceed high: the distribution is undefined for an
    // empty range, so callers check that a list has entries before drawing an index.
    int32_t Int(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(FRng); }
    bool Coin() { return Int(0, 1) == 1; }
    // Drawn as a 32-bit number and then narrowed, because uniform_int_distribution is not defined
    // for 8-bit types.
    uint8_t Byte() { return uint8_t(Int(0, 255)); }

    // Gives 0 to maxLength characters, so an empty text is a regular outcome. Picking single
    // QChars is enough because every character in the sets fits in one UTF-16 unit; one beyond
    // that range would be torn into halves.
    QString Text(const QString& chars, int32_t maxLength)
    {
        QString s;
        for (int32_t n = Int(0, maxLength); n > 0; --n)
            s += chars[Int(0, int32_t(chars.size()) - 1)];
        return s;
    }

    QByteArray Raw(int32_t maxLength)
    {
        QByteArray s;
        for (int32_t n = Int(0, maxLength); n > 0; --n)
            s += RawChars[Int(0, int32_t(RawChars.size()) - 1)];
        return s;
    }

    void Page(TDateiFormat& f)
    {
        f.Rendering = uint8_t(Int(0, 2));
        f.Mirror = uint8_t(Int(0, 2));
        f.Headline = Int(1, 500);
        f.PageTop = Int(1, 5000);
        // Keeps the bottom below the top: a PageTop of 5000 leaves 5001 to 20000, so the range is
        // never empty.
        f.PageBottom = Int(f.PageTop + 1, 20000);
        f.Footline = Int(1, 25000);
        f.Spacing = uint8_t(Int(0, 2));
        f.LastPageSpacing = uint8_t(Int(0, 2));
        f.MaxAddSpacing = Int(0, 900);
        f.Int0 = Int(0, 9999);
        f.Int1 = Int(0, 9999);
        f.Int2 = Int(0, 9999);
        f.maxApparatAbstand = Int(0, 9999);
        // Appends up to four entries, for example "N3A1". Entries may repeat, and their numbers
        // are drawn without regard to the counts set in Fill.
        for (int32_t n = Int(0, 4); n > 0; --n)
            f.NotesOrder += (Coin() ? "N" : "A") + QByteArray::number(Int(1, 4));
        f.Index = Raw(6);
    }

    void Texts(TDateiFormat& f)
    {
        f.InterpunktPlus = Text(TextChars, 6);
        f.InterpunktMinus = Text(TextChars, 6);
        f.MrgTrennung = Text(TextChars, 5);
        f.KapitelBeistrich = Text(TextChars, 3);
        f.SiglumMinus = Text(TextChars, 5);
        f.SiglumMinusFont = Raw(5);
        f.PrevHyphStore = Raw(8);
    }

    void Options(TDateiFormat& f)
    {
        f.UseOldCodes = Coin();
        f.QuotationMarks = Byte();
        f.PunctLang = Int(-5, 500);
        f.PDFBookmarks = Byte();
        f.ShiftMargins = Coin();
        f.NavigationMode = Int(0, 3);
        f.SiglaSecurity = Byte();
        f.SiglumWantPresent = Byte();
        f.SiglaAcceptInNotes = Coin();
        f.HTMLWriteChapter = Coin();
        f.HTMLChapterAndLine = Byte();
        f.CleanFootnotes = Coin();
        f.LineHierarchy = Coin();
        f.minDigits = Int(-2, 3);
        f.OpenCombFiles = Coin();
        f.FloatingHeader = Coin();
        f.FileCombination = Byte();
        f.FileSync = Byte();
        f.FileSyncStrictness = Byte();
        f.FloatDirection = Byte();
        // Any combination of the low twelve bits.
        f.AssocOptions = TAssocOptions(Int(0, 0xFFF));
        f.RestrictedFormatting = Coin();
        f.AdjustToWindow = Byte();
    }

    void Records(TDateiFormat& f)
    {
        f.Guidelines.Top = Int(0, 900);
        f.Guidelines.Use = Int(0, 2);
        f.PageFormat.FOrientation = uint8_t(Int(1, 2));
        f.AppComm.om = Text(TextChars, 4);
        // TextChars contains a space, so a draw such as " a " is stored as "a" and one of spaces
        // alone becomes empty.
        f.AppComm.FSeparator = Text(TextChars, 3).trimmed();
        f.AppComm.FontVorl = Text(TextChars, 4);
        f.Compatibility.F = Int(0, 7);
        f.LineNumbers.NrTyp = Int(0, 5);
        f.LineNumbers.ImApparat = Coin();
        f.LineNumbers.Inner.Art = uint8_t(Int(0, 3));
        f.LineNumbers.Outer.WieOft = QByteArray::number(Int(1, 20));
        f.PageNr.X = Int(0, 2000);
        f.PageNr.Align = Coin() ? 'O' : 'C';
        f.Silbentrennung.Breite = Int(0, 90);
        f.Silbentrennung.MinLettersAfter = Int(1, 4);
    }

    // Each entry starts undefined and gets only a few values, so the text must carry the
    // difference between set and unset fields. The fixed first letter keeps a name from being
    // empty when Text returns nothing.
    void Templates(TDateiFormat& f)
    {
        static const QString Fonts[] = {QStringLiteral("Gentium Plus"), QStringLiteral("Noto Serif"), QString()};
        for (int32_t n = Int(0, 4); n > 0; --n) {
            TAbsatz ab;
            ab.Undefine();
            ab.A[0].Einzug = Int(0, 300);
            const QString font = Fonts[Int(0, 2)];
            if (!font.isEmpty())
                ab.A[0].Schrift.SchriftSetFontName(font);
            // Three outcomes: the first template in the list, -256 or 0. The count is tested
            // before the coin, so ParaVorl[0] is not touched while the list is empty.
            const int32_t parent = f.nParaVorl() > 0 && Coin() ? f.ParaVorl[0].ID : (Coin() ? -256 : 0);
            f.NeueParaVorlage(QStringLiteral("P") + Text(NameChars, 8), Int(1, 40), parent, ab, true);
        }
        for (int32_t n = Int(0, 3); n > 0; --n) {
            TSchrift s;
            s.Undefine();
            s.Size = Int(60, 240);
            const int32_t parent = f.nFontVorl() > 0 && Coin() ? f.FontVorl[0].ID : 0;
            f.NeueFontVorlage(QStringLiteral("F") + Text(NameChars, 8), Int(1, 40), parent, s, false);
        }
        for (int32_t n = Int(0, 2); n > 0; --n) {
            TMargin m;
            m.Undefine();
            f.NeueMargVorlage(QStringLiteral("M") + Text(NameChars, 8), Int(1, 40), 0, m, false);
        }
        // Without a paragraph template the index range would be 0 to -1, so the loop is skipped.
        // ID1 always comes from an existing template, while ID2 is 0 about half the time.
        for (int32_t n = Int(0, 3); n > 0 && f.nParaVorl() > 0; --n) {
            TParaVorlAbst entry;
            entry.ID1 = f.ParaVorl[size_t(Int(0, f.nParaVorl() - 1))].ID;
            entry.ID2 = Coin() ? 0 : f.ParaVorl[size_t(Int(0, f.nParaVorl() - 1))].ID;
            entry.Abst = Int(0, 200);
            f.AddParaVorlAbst(entry);
        }
    }

    void Part(TDCFile& part)
    {
        part.Ab.Undefine();
        part.Ab.A[0].Einzug = Int(0, 200);
        part.Abschnitt.nSpalten = Int(1, 3);
        part.ChapterAndLine = uint8_t(Int(0, 3));
        part.Sequens = Text(TextChars, 3);
        part.rectWnd.Left = Int(0, 100);
        part.WndOpen = Coin();
    }

    void Parts(TDateiFormat& f)
    {
        Part(*f.TxtFile);
        Part(*f.HdlFile());
        f.HdlFile()->BasedOn = -256;
        // Parts are numbered from 1, and nNotApp itself is a valid index.
        for (int32_t i = 1; i <= f.nNotApp(); ++i) {
            TAppNotFile& part = *f.ANotApp(i);
            Part(part);
            part.Bezeichnung = Text(TextChars, 6);
            // Sets exactly one bit, giving 1, 2, 4, 8 or 16.
            part.PrintAs = uint8_t(1 << Int(0, 4));
            if (part.IDChar() == 'A')  // notes parts lose it on reading
                part.SpaceVorKlammer = uint8_t(Int(0, 9));
        }
    }

    void DocumentData(TDateiFormat& f)
    {
        f.WordOffset = Int(0, 5000);
        f.Lesezeichen.Pos = {Int(0, 9), Int(0, 9), 0, Int(0, 9)};
        f.UpdateTextRef = Coin();
        f.SiglaVorhanden = Coin();
        f.maxDropCapLines = Int(0, 8);
        for (int32_t n = Int(0, 2); n > 0; --n) {
            // The list holds each document once.
            const QString path = QStringLiteral("/e/") + Text(TextChars, 5).remove('\\') + QStringLiteral(".qrx");
            if (!f.CombinationFiles.contains(path))
                f.CombinationFiles << path;
        }
        for (int32_t n = Int(0, 2); n > 0; --n)
            f.DocRefFiles << QStringLiteral("/r/") + Text(TextChars, 5).remove('\\') + QStringLiteral(".qrx");
        if (Coin())
            f.NewBiblio(true)->SetName(Text(TextChars, 6));
        if (Coin())
            f.BiblioPool()->SetStyleName(Text(TextChars, 6));
        // Two pieces, each closed by a backslash, for example "Later4\b|9\". Raw cannot add
        // further backslashes, but it may be empty, which leaves two in a row.
        if (Coin())
            f.UnknownFormats = "Later" + QByteArray::number(Int(0, 9)) + "\\" + Raw(5) + "\\";
    }

    std::mt19937 FRng;
};

}  // namespace

TEST(TDateiFormatRoundTrip, RandomFormatsReadBackToTheSameText)
{
    TTestContext context;
    // Each seed gets a new generator, so a failing seed can be run alone with the same values.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TFormatOwner writer;
        TRandomFormat(seed).Fill(*writer.Format);
        const QByteArray first = writer.Format->AsString(7);

        // Paragraph formats are read over the default paragraph format, so
        // those the writer made without it gain its fields on the first
        // reading; from then on the text reads back to itself.
        TFormatOwner reader;
        reader.Format->SetFonts(writer.Format->Fonts());  // the Fonts part travels beside
        reader.Format->FromString(first, 2, false);
        EXPECT_TRUE(reader.Format->ReadWarnings().isEmpty());
        const QByteArray second = reader.Format->AsString(7);
        TFormatOwner again;
        again.Format->SetFonts(reader.Format->Fonts());
        again.Format->FromString(second, 2, false);
        EXPECT_TRUE(again.Format->ReadWarnings().isEmpty());
        const QByteArray third = again.Format->AsString(7);
        // Compares the second and third texts, not the first. ASSERT ends the test at the first
        // seed that differs, whereas the warning checks let it go on.
        ASSERT_EQ(OneItemPerLine(third).toStdString(), OneItemPerLine(second).toStdString());
    }
}

TEST(TDateiFormatRoundTrip, DocumentPartsReadFontsByTheDocumentsOwnVersion)
{
    TTestContext context;
    TFormatOwner writer;
    TAbsatz ab;
    ab.Undefine();
    ab.A[0].Schrift.SchriftSetFontName(QStringLiteral("Times New Roman"));
    writer.Format->TxtFile->Ab = ab;
    const QByteArray text = FormatValue(writer.Format->AsString(7), "Text");
    // The text refers to the font by number. This makes sure the number is 1, the row the
    // handwritten font table below uses for the same font.
    ASSERT_EQ(writer.Format->IDToFontStr(1), "Times New Roman");

    auto container = TQRXMainFileText::CreateVirtual();
    // Combines a Text value from the current writer with version 60000, so the outcome depends on
    // the version stated in the Format part.
    container->WritePart("Format", "\\Version=60000\\Text=" + text);
    // At this version the dots stand for the gaps in the name: the table is expected back with
    // U+0002 in their place, and the font name with spaces.
    container->WritePart("Fonts", "|1|Times.New.Roman|");
    // Two records, the first with the field "R1,x". Both are expected to be kept, with a single
    // warning that names the part.
    container->WritePart("Sigla", "|N|I1|TA|R1,x|N|I2|TB");

    TFormatOwner reader;
    reader.Format->ReadParts(*container, 2, false, nullptr);
    EXPECT_EQ(reader.Format->Version, 60000u);
    EXPECT_EQ(reader.Format->Fonts(), QString::fromUtf16(u"|1|Times\u0002New\u0002Roman|"));
    EXPECT_EQ(reader.Format->TxtFile->Ab.A[0].Schrift.SchriftFontName(), "Times New Roman");
    EXPECT_EQ(reader.Format->nSigla(), 2);
    EXPECT_EQ(reader.Format->ReadWarnings(), QStringList{QStringLiteral("Sigla")});
}

// Truncated and damaged Format parts: reading skips what it cannot use and
// never crashes; a later write still gives a text that reads again.
TEST(TDateiFormatRoundTrip, DamagedFormatPartsReadWithoutHarm)
{
    TTestContext context;
    TFormatOwner writer;
    TRandomFormat(7).Fill(*writer.Format);
    const QByteArray text = writer.Format->AsString(7);
    // A fixed seed, and plain mt19937 output is the same on every platform, so the replacement
    // bytes do not vary between runs.
    std::mt19937 rng(11);
    // Steps through 0, 13, 26 and so on. Even cuts only shorten the text, starting with an empty
    // one; odd cuts such as 13 and 39 also overwrite one byte, which may happen to receive its old
    // value.
    for (qsizetype cut = 0; cut < text.size(); cut += 13) {
        SCOPED_TRACE(cut);
        QByteArray damaged = text.left(cut);
        if (cut % 2 == 1 && !damaged.isEmpty())
            damaged[qsizetype(rng() % uint32_t(damaged.size()))] = char(rng() % 256);
        TFormatOwner reader;
        // No font table is set here, so font numbers in the text are read without one. Warnings
        // are not checked either, as damaged input may well raise them.
        reader.Format->FromString(damaged, 2, false);
        const QByteArray again = reader.Format->AsString(7);
        TFormatOwner second;
        second.Format->SetFonts(reader.Format->Fonts());
        second.Format->FromString(again, 2, false);
        EXPECT_GE(second.Format->nNot(), 1);
    }
}
