/*
 * Checks how a document format numbers, adds, removes and copies its parts: the main text, the
 * HdlFile, the apparatuses and the notes. Apart from the one for the static SaveVersion, the tests
 * create a test context, then one or more TFormatOwner objects, and work on the formats these
 * hold. A part is reached by kind and number, by position through DCFile, or through NotesOrder, a
 * string of tags such as "N1A1" that fixes the print order. SetNNot and SetNApp affect several of
 * these at once, so the tests look at files, positions, references and print order after a count
 * has changed.
 */
#include "FormatTestSupport.h"

#include "document/format/TBiblioBasic.h"

#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Everything except Einzug of A[0] stays undefined, so a copied record can be recognised by this
// one value.
TAbsatz Indented(int32_t einzug)
{
    TAbsatz ab;
    ab.Undefine();
    ab.A[0].Einzug = einzug;
    return ab;
}

}  // namespace

TEST(TDateiFormat, NewFormatNumbersItsParts)
{
    // Declared before the owner and therefore destroyed after it, so the format never outlives the
    // context it runs in. The tests below keep this order.
    TTestContext context;
    for (const bool withFiles : {false, true}) {
        SCOPED_TRACE(withFiles);
        TFormatOwner owner(withFiles);
        TDateiFormat& f = *owner.Format;
        // One text, one HdlFile, one apparatus and one set of notes. DCFile counts them in that
        // order from 0 and gives null past the end.
        EXPECT_EQ(f.DCFileCount(), 4);
        EXPECT_EQ(f.DCFile(0), f.TxtFile.get());
        EXPECT_EQ(f.DCFile(1), f.HdlFile());
        EXPECT_EQ(f.TxtFile->HdlFile, f.HdlFile());
        EXPECT_EQ(f.DCFile(2), f.AppFile(1));
        EXPECT_EQ(f.DCFile(3), f.NotFile(1));
        EXPECT_EQ(f.DCFile(4), nullptr);
        // ANotApp counts from 1 and puts notes before apparatuses, the reverse of DCFile. With two
        // such parts, 0 and 3 are out of range.
        EXPECT_EQ(f.ANotApp(1), f.NotFile(1));
        EXPECT_EQ(f.ANotApp(2), f.AppFile(1));
        EXPECT_EQ(f.ANotApp(3), nullptr);
        EXPECT_EQ(f.ANotApp(0), nullptr);
        // A new format has no print order yet, and its empty font table is written as a single
        // bar.
        EXPECT_EQ(f.NotesOrder, QByteArray());
        EXPECT_EQ(f.Fonts(), "|");
        EXPECT_EQ(f.NotFile(1)->IDStr(), "N1");
        EXPECT_EQ(f.AppFile(1)->IDStr(), "A1");
        EXPECT_EQ(f.NotFile(1)->D, &owner);
    }
}

TEST(TDateiFormat, PartFilesGoWithTheFormat)
{
    TTestContext context;
    // The names are collected outside the block because the format that supplies them is gone when
    // they are checked for the last time.
    QStringList files;
    {
        TFormatOwner owner(true);
        owner.Format->SetNApp(3);
        for (int32_t i = 0; i < owner.Format->DCFileCount(); ++i)
            files << owner.Format->DCFile(i)->PathName();
        for (const QString& file : files)
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        owner.Format->SetNApp(1);
        // With three apparatuses the positions run text, HdlFile, A1, A2, A3, N1, so 3 and 4 are
        // the two apparatuses that SetNApp(1) removes.
        EXPECT_FALSE(QFile::exists(files[3]));
        EXPECT_FALSE(QFile::exists(files[4]));
    }
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST(TDateiFormat, CountsOutsideOneToTwentyFourAreIgnored)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // A count out of range is dropped, not clamped: after 25 the count is still 1, not 24.
    f.SetNNot(25);
    f.SetNNot(0);
    f.SetNApp(25);
    EXPECT_EQ(f.nNot(), 1);
    EXPECT_EQ(f.nApp(), 1);
    f.SetNNot(24);
    EXPECT_EQ(f.nNot(), 24);
    // Text, HdlFile and one apparatus plus 24 notes make 27.
    EXPECT_EQ(f.DCFileCount(), 27);
}

TEST(TDateiFormat, NewPartsCopySettingsButNotNamesAndJoinThePrintOrder)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // Version and print order have to be set before SetNApp, because adding a part consults both
    // when it decides whether to append a tag.
    f.Version = 100400;
    f.NotesOrder = "N1A1";
    TAppFile& first = *f.AppFile(1);
    first.Bezeichnung = QStringLiteral("Variants");
    first.Ab = Indented(120);
    first.SpaceVorKlammer = 4;
    // This mark, the name and the open window belong to apparatus 1 alone and must not be repeated
    // in the parts modelled on it.
    first.SetCriticus(1);
    first.WndOpen = true;
    f.SetNApp(3);
    EXPECT_EQ(f.NotesOrder, "N1A1A2A3");
    for (const int32_t i : {2, 3}) {
        SCOPED_TRACE(i);
        TAppFile& added = *f.AppFile(i);
        EXPECT_EQ(added.Nr, i);
        EXPECT_EQ(added.Ab.A[0].Einzug, 120);
        EXPECT_EQ(added.SpaceVorKlammer, 4);
        EXPECT_TRUE(added.Bezeichnung.isEmpty());
        EXPECT_EQ(added.GetCriticus(), 0);
        EXPECT_FALSE(added.WndOpen);
        EXPECT_EQ(added.rectWnd.Left, INT32_MIN);
    }
    // New apparatuses go in before the notes, so N1 moves from position 3 to 5 and the index each
    // part reports has to follow.
    EXPECT_EQ(f.DCFile(4), f.AppFile(3));
    EXPECT_EQ(f.DCFile(5), f.NotFile(1));
    for (int32_t i = 0; i < f.DCFileCount(); ++i)
        EXPECT_EQ(f.DCFile(i)->DCFileIndex(), i);
}

TEST(TDateiFormat, PartsNotPrintedOrOfOldFormatsStayOutOfThePrintOrder)
{
    TTestContext context;
    // A2 is appended only if it is printed, the format is recent enough and the tag is not listed
    // yet. "A21" merely starts with the same characters, so it does not count as A2 and the result
    // is "A21A2".
    struct {
        const char* name;
        uint32_t version;
        uint8_t printAs;
        QByteArray order;
        QByteArray want;
    } cases[] = {
        {"not printed", 100400, 1, "N1A1", "N1A1"},
        {"old format", 80500, 2, "N1A1", "N1A1"},
        {"already listed", 100400, 2, "A2N1A1", "A2N1A1"},
        {"listed as A21 only", 100400, 2, "A21", "A21A2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        f.Version = c.version;
        f.NotesOrder = c.order;
        // The added apparatus copies PrintAs from apparatus 1, so this must be set before SetNApp:
        // 1 keeps A2 out of the order, 2 lets it in.
        f.AppFile(1)->PrintAs = c.printAs;
        f.SetNApp(2);
        EXPECT_EQ(f.NotesOrder, c.want);
    }
}

TEST(TDateiFormat, RemovedPartsLeadReferencesToTheirOwnTemplate)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNNot(3);
    f.NeueParaVorlage(QStringLiteral("Base"), 5, 0, Indented(10), false);
    // Negative IDs stand for parts, and notes n have the ID -1024 - n: -1027 is notes 3 and -1026
    // is notes 2. Positive IDs are paragraph templates.
    f.NeueParaVorlage(QStringLiteral("OnNotes3"), 6, -1027, Indented(20), true);
    f.NotFile(3)->BasedOn = 5;
    f.NotFile(2)->BasedOn = -1027;
    f.TxtFile->BasedOn = -1026;
    // Whatever was based on a removed part takes over that part's own BasedOn. Notes 3 were based
    // on 5, so template 6 moves from -1027 to 5.
    f.SetNNot(1);
    ASSERT_EQ(f.nNot(), 1);
    EXPECT_EQ(f.ParaVorl[1].Name, "OnNotes3");
    EXPECT_EQ(f.ParaVorl[1].BasedOn, 5);
    // Notes 2 was based on a removed part itself, so it leads nowhere.
    EXPECT_EQ(f.TxtFile->BasedOn, 0);
}

TEST(TDateiFormat, PrintOrder)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNNot(2);
    f.NotesOrder = "N1A1N2";
    TAppNotFile* AN = nullptr;
    // Positions in NotesOrder count from 1, and -1 as the last argument accepts parts whatever
    // their PrintAs.
    EXPECT_TRUE(f.Anmerkung(3, AN, -1));
    EXPECT_EQ(AN, f.NotFile(2));
    EXPECT_EQ(f.Anmerkung(1, -1), f.NotFile(1));
    EXPECT_EQ(f.Anmerkung(2, -1), f.AppFile(1));
    EXPECT_EQ(f.NAnmerkung(-1), 3);
    EXPECT_FALSE(f.Anmerkung(4, AN, -1));
    // A failed call leaves AN at its earlier value, so a caller has to go by the return value and
    // not by the pointer.
    EXPECT_EQ(AN, f.NotFile(2));

    f.AppFile(1)->PrintAs = 16;
    // A1 now has 16, so asking for 2 counts N1 and N2, and asking for 16 counts A1 alone.
    EXPECT_EQ(f.NAnmerkung(2), 2);
    EXPECT_EQ(f.NAnmerkung(16), 1);
    EXPECT_TRUE(f.HasEndNotes());

    f.SetNNot(1);
    // Only one entry counts here: there is no apparatus 7, and neither the lower-case n1 nor A-1
    // adds to the number.
    f.NotesOrder = "N1A7n1 A-1";
    EXPECT_EQ(f.NAnmerkung(-1), 1);
}

TEST(TDateiFormat, AppNotIsPrintedNeedsTheWholeTag)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    struct {
        // In "N12A1" the characters N1 are only the beginning of another tag, so notes 1 are not
        // printed.
        QByteArray order;
        bool want;
    } cases[] = {{"N12A1", false}, {"A1N1", true}, {"N1", true}, {"", false}, {"N12N1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.constData());
        f.NotesOrder = c.order;
        EXPECT_EQ(f.AppNotIsPrinted(*f.NotFile(1)), c.want);
    }
}

TEST(TDateiFormat, AppNotFromNr)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNApp(2);
    // The letter is accepted in either case.
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("a2"), false), f.AppFile(2));
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("N1"), false), f.NotFile(1));
    // The flag true allows a missing part to be created, but only for a known letter followed by a
    // number. X1, Nx and the empty text give null and leave the count at 1.
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("X1"), true), nullptr);
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("N2"), false), nullptr);
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("Nx"), true), nullptr);
    EXPECT_EQ(f.AppNotFromNr(QString(), true), nullptr);
    EXPECT_EQ(f.nNot(), 1);
    // Creating N3 raises the count from 1 to 3, so N2 comes into being as well. N25 exceeds the
    // limit of 24 and changes nothing.
    TAppNotFile* forced = f.AppNotFromNr(QStringLiteral("N3"), true);
    EXPECT_EQ(forced, f.NotFile(3));
    EXPECT_EQ(f.AppNotFromNr(QStringLiteral("N25"), true), nullptr);
    EXPECT_EQ(f.nNot(), 3);
}

TEST(TDateiFormat, DefaultCriticalAndWitnessApparatus)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNApp(3);
    // As long as no apparatus is marked as critical, the first one stands in. A mark on a later
    // one takes precedence.
    EXPECT_EQ(f.DefaultCriticalApp(), f.AppFile(1));
    f.AppFile(2)->SetCriticus(1);
    f.AppFile(3)->SetMssListe(1);
    EXPECT_EQ(f.DefaultCriticalApp(), f.AppFile(2));
    EXPECT_EQ(f.DefaultWitnessApp(), f.AppFile(3));
}

TEST(TDateiFormat, VersionSettersIgnoreVersionsBeyondTheCurrentOne)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetSavedVersion(90300);
    f.SetMinVersion(90300);
    // 100401 is just above the current version 100400. Both setters drop such values and keep
    // 90300, while 100400 itself is accepted.
    f.SetSavedVersion(100401);
    f.SetMinVersion(200000);
    EXPECT_EQ(f.SavedVersion(), 90300u);
    EXPECT_EQ(f.MinVersion(), 90300u);
    f.SetSavedVersion(100400);
    EXPECT_EQ(f.SavedVersion(), 100400u);
}

TEST(TDateiFormat, RequestVersion)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetSavedVersion(100400);
    // The saved version already covers the requested one, so the user is not asked.
    EXPECT_TRUE(f.RequestVersion(90300));
    EXPECT_TRUE(context.UI().FBoxes.empty());

    f.SetSavedVersion(90300);
    f.SetMinVersion(90300);
    // The answer has to be queued beforehand, because the question is asked and answered inside
    // RequestVersion.
    context.UI().FAnswers = {MsgBox::IdNo};
    EXPECT_FALSE(f.RequestVersion(100400));
    EXPECT_EQ(f.SavedVersion(), 90300u);
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains(QStringLiteral("10.04")));

    context.UI().FAnswers = {MsgBox::IdYes};
    // Consent raises the minimum version together with the saved one; after a refusal the saved
    // version stays as it was.
    EXPECT_TRUE(f.RequestVersion(100400));
    EXPECT_EQ(f.SavedVersion(), 100400u);
    EXPECT_EQ(f.MinVersion(), 100400u);
}

TEST(TDateiFormat, RenderingIsAlwaysAvailable)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    for (const uint8_t rendering : {0, 1, 2, 3}) {
        SCOPED_TRACE(rendering);
        f.Rendering = rendering;
        // Rendering 3 is reported as 2, and OpenType holds from 2 upwards, so it is true for 3 as
        // well.
        EXPECT_EQ(f.LocalRendering(), std::min<uint8_t>(rendering, 2));
        EXPECT_EQ(f.OpenType(), rendering >= 2);
        f.RenderingMessage();
    }
    EXPECT_TRUE(context.UI().FBoxes.empty());
}

TEST(TDateiFormat, SaveVersionFramesAMinimalFormatPart)
{
    // Extra parameters go between the version and the closing tag and bring one more backslash
    // with them. Empty parameters add neither.
    EXPECT_EQ(TDateiFormat::SaveVersion(QByteArray()), "{Format\\\\Version=100400\\Format}\r\n");
    EXPECT_EQ(TDateiFormat::SaveVersion("WordOffset=3"), "{Format\\\\Version=100400\\WordOffset=3\\Format}\r\n");
}

TEST(TDateiFormat, AssignFromFlags)
{
    TTestContext context;
    // The two bits work independently: 1 leaves out the document's own data, 2 brings the sigla
    // along. So 0 copies the data only and 3 the sigla only, while page layout, parts and
    // templates are copied in all four cases.
    struct {
        uint8_t flags;
        bool documentData;
        bool sigla;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}, {3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        TFormatOwner source;
        TFormatOwner target;
        TDateiFormat& A = *source.Format;
        TDateiFormat& T = *target.Format;
        A.PageTop = 321;
        A.SetNNot(2);
        A.NotFile(2)->Ab = Indented(77);
        A.NeueParaVorlage(QStringLiteral("Quote"), 3, 0, Indented(5), false);
        A.NewBiblio(true)->SetName(QStringLiteral("B1"));
        A.Lesezeichen.Pos = {1, 2, 3, 4};
        A.DocRefFiles << QStringLiteral("/a/b.qrx");
        TSiglum siglum;
        siglum.ID = 7;
        siglum.Font1 = A.FontToID(QStringLiteral("Gentium Plus"));
        A.Sigla.push_back(siglum);
        // This name takes number 1 in the target's font table, so the font of a copied siglum
        // needs a different number here and has to be carried over by name.
        T.FontToID(QStringLiteral("Other"));
        TSiglum own;
        own.ID = 1;
        T.Sigla.push_back(own);
        // The source's WordOffset is never set, so 0 afterwards means it was copied and 9 means
        // the target kept its own.
        T.WordOffset = 9;

        T.AssignFrom(A, c.flags);

        EXPECT_EQ(T.PageTop, 321);
        EXPECT_EQ(T.nNot(), 2);
        EXPECT_EQ(T.NotFile(2)->Ab.A[0].Einzug, 77);
        ASSERT_EQ(T.nParaVorl(), 1);
        EXPECT_EQ(T.ParaVorl[0].Name, "Quote");
        // This must stop the test on a mismatch, since Biblio(0) is read next.
        ASSERT_EQ(T.BiblioCount(), c.documentData ? 1 : 0);
        if (c.documentData)
            EXPECT_EQ(T.Biblio(0)->Name(), "B1");
        EXPECT_EQ(T.Lesezeichen.Pos[3], c.documentData ? 4 : 0);
        EXPECT_EQ(T.DocRefFiles.size(), c.documentData ? 1 : 0);
        EXPECT_EQ(T.WordOffset, c.documentData ? 0 : 9);
        ASSERT_EQ(T.nSigla(), 1);
        EXPECT_EQ(T.Sigla[0].ID, c.sigla ? 7u : 1u);
        if (c.sigla) {
            EXPECT_EQ(T.IDToFontStr(T.Sigla[0].Font1), "Gentium Plus");
        }
        EXPECT_EQ(T.IDToFontStr(1), "Other");
    }
}

TEST(TDateiFormat, AssignFromKeepsTheHigherVersions)
{
    TTestContext context;
    TFormatOwner source;
    TFormatOwner target;
    source.Format->SetMinVersion(90300);
    source.Format->SetSavedVersion(90300);
    target.Format->SetMinVersion(100400);
    target.Format->AssignFrom(*source.Format, 3);
    // The source's 90300 must not pull the target down: the higher version wins.
    EXPECT_EQ(target.Format->MinVersion(), 100400u);
    EXPECT_EQ(target.Format->SavedVersion(), 100400u);
}
