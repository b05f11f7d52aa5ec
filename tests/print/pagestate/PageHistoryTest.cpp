/*
 * Tests the stored page history apart from the layout that fills it: states are written by hand
 * with known positions, then searched, loaded and cut. WriteHistory appends a serialised
 * TDocumentLayoutState to the file of a TPageHistory, and the other functions read such records
 * back into the same state object, so several tests check that a query leaves that object
 * unchanged. Replaceable file operations count reads or make writes fail, to show how much is read
 * and what is left after an error.
 */
#include "print/pagestate/PageHistory.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TPageHistory.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "TRecordingFileOps.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/PrintTestSupport.h"
#include "print/TCatFile.h"
#include "print/TEFLine.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <random>

namespace {

// Counts reads, so that a test sees how many records an operation reads.
class TCountingFileOps : public TFileOps {
public:
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override
    {
        ++Reads;
        return TFileOps::PRead(fd, buffer, count, offset);
    }
    int Reads = 0;
};

// The disk fills up in the middle of the first write it is asked to fail.
class TDiskFullFileOps : public TFileOps {
public:
    // With FullAt 0 writes pass through uncounted. With FullAt 1 the next write stores half its
    // bytes and returns that short count, as a nearly full disk may; the call after it, meant for
    // the rest, fails with ENOSPC. Later writes succeed again.
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override
    {
        if (FullAt != 0 && ++FWrites == FullAt)
            return TFileOps::PWrite(fd, buffer, count / 2, offset);
        if (FullAt != 0 && FWrites == FullAt + 1) {
            ++FWrites;
            errno = ENOSPC;
            return -1;
        }
        return TFileOps::PWrite(fd, buffer, count, offset);
    }
    int FullAt = 0;

private:
    int FWrites = 0;
};

// A document with one notes and one apparatus part, its layout state and
// a history whose page p ends at main-text position Ends[p - 1] and whose
// parts stand at 30 p (notes) and 20 p (apparatus) in their texts.
struct THistoryFixture {
    // The parts are created after the formats are registered. A test may hand in its own file
    // operations, which then serve the history alone; otherwise those of the test's context are
    // used.
    explicit THistoryFixture(TFileOps* ops = nullptr)
        : D(TEditionFixture(12).Open()), S(D, static_cast<TTxtFile*>(D->TxtFile())),
          History(ops != nullptr ? *ops : Test.Test().Context().Files())
    {
        RegisterPrintExtraFormats();
        S.CreateParts();
    }
    TTeil& NotesPart() { return *S.TlNot[0]; }
    TTeil& AppPart() { return *S.TlApp[0]; }
    void SetPage(int32_t p, int32_t end)
    {
        S.L0.StB.ActPos = end;
        S.nZeile = p;
        NotesPart().ZPos = 30 * p;
        AppPart().ZPos = 20 * p;
        // Each page adds one character to the notes, so every page has a text length of its own
        // and a cut can be checked by the length it goes back to.
        NotesPart().Fl->Insert(NotesPart().PageTextLength() - 1, NotesPart().PageTextLength(), "n");
    }
    void WritePages(const std::vector<int32_t>& ends)
    {
        Ends = ends;
        for (int32_t p = 1; p <= int32_t(ends.size()); ++p) {
            SetPage(p, ends[size_t(p) - 1]);
            WriteHistory(History, S, p);
        }
    }
    QByteArray Serialised() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        S.WriteRecord(buffer);
        return buffer.data();
    }
    static std::vector<int32_t> EveryHundred(int32_t pages)
    {
        std::vector<int32_t> ends;
        for (int32_t p = 1; p <= pages; ++p)
            ends.push_back(100 * p);
        return ends;
    }

    // Test comes first because D is opened, and the default file operations are fetched, while the
    // members after it are being built. S needs D in turn.
    TDocumentTest Test;
    TDatei* D;
    TDocumentLayoutState S;
    TPageHistory History;
    std::vector<int32_t> Ends;
};

TDocumentDCFile& MainText(TDatei& D)
{
    return *static_cast<TDocumentDCFile*>(D.TxtFile());
}

}  // namespace

TEST(PageHistory, ValidPagesAfterAnEdit)
{
    // PrintInvalid is the first changed position, or -1 for none. A page stays valid while its end
    // is not beyond it: an edit at 250 leaves page 2, which ends at 200, and an edit at 300 still
    // leaves page 3. In the notes, 75 lies between 60 and 90, so two pages remain; in the
    // apparatus, 70 lies between 60 and 80, so three do.
    struct {
        const char* name;
        int32_t pages;
        int32_t mainInvalid, notesInvalid, appInvalid;
        int32_t appSPosA;
        uint8_t notesPrintAs;
        int32_t want;
    } cases[] = {
        {"no edit", 10, -1, -1, -1, 0, 2, 10},
        {"main text before the end of page 3", 10, 250, -1, -1, 0, 2, 2},
        {"main text in page 1", 10, 50, -1, -1, 0, 2, 0},
        {"main text right at the end of page 3", 10, 300, -1, -1, 0, 2, 3},
        {"main text after the last page", 10, 1000, -1, -1, 0, 2, 10},
        {"notes before their place on page 3", 10, -1, 75, -1, 0, 2, 2},
        {"notes part not printed", 10, -1, 75, -1, 0, 1, 10},
        {"apparatus before its place on page 4", 10, -1, -1, 70, 0, 2, 3},
        {"apparatus before the first entry of the page", 10, -1, -1, 70, 500, 2, 0},
        {"one page, still valid", 1, 150, -1, -1, 0, 2, 1},
        {"one page, edited", 1, 50, -1, -1, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THistoryFixture f;
        f.WritePages(THistoryFixture::EveryHundred(c.pages));
        MainText(*f.D).PrintInvalid = c.mainInvalid;
        f.NotesPart().AN()->PrintInvalid = c.notesInvalid;
        f.NotesPart().AN()->PrintAs = c.notesPrintAs;
        f.AppPart().AN()->PrintInvalid = c.appInvalid;
        f.AppPart().SPosA = c.appSPosA;
        // The search loads stored pages to look at their positions. The state as it stood before
        // the call has to be back when it returns.
        const QByteArray before = f.Serialised();
        EXPECT_EQ(ValidHistoryPages(&f.History, f.S), c.want);
        EXPECT_EQ(f.Serialised(), before);
    }
}

TEST(PageHistory, EmptyHistoryHasNoPages)
{
    THistoryFixture f;
    EXPECT_EQ(ValidHistoryPages(&f.History, f.S), 0);
    // A missing history is treated like an empty one: no valid pages, and no page for a position.
    EXPECT_EQ(ValidHistoryPages(nullptr, f.S), 0);
    EXPECT_FALSE(GetPageFromHistory(&f.History, 1, f.S));
    EXPECT_EQ(PositionToPage(&f.History, 5, f.S), -1);
}

// Validity is found by binary search: about log2 n records are read.
TEST(PageHistory, ValidityReadsLogarithmicallyManyRecords)
{
    TCountingFileOps ops;
    THistoryFixture f(&ops);
    f.WritePages(THistoryFixture::EveryHundred(300));
    MainText(*f.D).PrintInvalid = 100 * 150 - 50;  // in page 150
    // Reads made while the pages were written don't count towards the limit.
    ops.Reads = 0;
    EXPECT_EQ(ValidHistoryPages(&f.History, f.S), 149);
    // The lower limit shows that the search really went to the file. The upper one allows nine
    // halvings, as 299 lies between 256 and 512.
    EXPECT_GE(ops.Reads, 8);
    EXPECT_LE(ops.Reads, 2 + 9);  // first, last, then ceil(log2(299))
}

TEST(PageHistory, CutKeepsPagesAndCutsTheTextsBack)
{
    THistoryFixture f;
    auto cat = TCatFile::Create(f.D);
    TTxtFile* main = static_cast<TTxtFile*>(f.D->TxtFile());
    cat->Clear();
    // The concatenated text starts as one link to the whole main text, so before the insertion
    // both give the same string. That string is what the cut has to bring back.
    cat->InsertLink(-1, 0, main, 0, main->PosLast() - 1, false);
    f.S.CatTxtFile = cat.get();
    ASSERT_NE(f.D->Umbruch, nullptr);
    f.D->Umbruch->GetPages(10);
    f.D->Umbruch->SetNeed(TUmbruch::NeedComplete);
    std::vector<int32_t> notesLengths;
    for (int32_t p = 1; p <= 10; ++p) {
        f.SetPage(p, 10 * p);
        notesLengths.push_back(f.NotesPart().PageTextLength());
        WriteHistory(f.History, f.S, p);
    }
    const QByteArray mainText = main->GetAnsiString(0, main->PosLast() - 1);
    // Position 25 lies behind the end of page 2, at 20, so the inserted text belongs to a page
    // that the cut removes.
    cat->InsertText(25, 26, QByteArray("Notes at the section end\r\n"), false);
    ASSERT_NE(cat->GetAnsiString(0, cat->PosLast() - 1), mainText);
    MainText(*f.D).PrintInvalid = 25;

    CutHistory(&f.History, 2, f.S);
    EXPECT_EQ(f.History.Count(), 2);
    // The file itself is shortened to the end of the last kept record, so no bytes of the removed
    // pages stay behind it.
    EXPECT_EQ(QFileInfo(f.History.Path()).size(), f.History.FileEnd());
    EXPECT_GT(f.History.FileEnd(), f.History.Offset(1));
    // The cut also loads the last page kept, so that layout can go on from page 2. The notes go
    // back to the length they had then, and the mark of the edit is cleared.
    EXPECT_EQ(f.S.nSeite, 2);
    EXPECT_EQ(f.S.L0.StB.ActPos, 20);
    EXPECT_EQ(f.NotesPart().PageTextLength(), notesLengths[1]);
    EXPECT_EQ(cat->GetAnsiString(0, cat->PosLast() - 1), mainText);
    EXPECT_EQ(MainText(*f.D).PrintInvalid, -1);
    EXPECT_EQ(f.D->Umbruch->Need() & TUmbruch::NeedComplete, 0u);

    CutHistory(&f.History, 0, f.S);
    EXPECT_EQ(f.History.Count(), 0);
    EXPECT_EQ(QFileInfo(f.History.Path()).size(), 0);
}

TEST(PageHistory, PositionToPage)
{
    THistoryFixture f;
    std::mt19937 rng(3);
    std::vector<int32_t> ends;
    for (int32_t end = 0, p = 0; p < 40; ++p)
        ends.push_back(end += 1 + int32_t(rng() % 90));
    f.WritePages(ends);
    struct {
        const char* name;
        int32_t A;
        int32_t want;
    } cases[] = {
        {"start of the text", 0, 1},
        {"just before the end of page 1", ends[0] - 1, 1},
        {"the end of page 1", ends[0], 2},
        {"the end of the last page", ends.back(), -1},
        {"beyond the last page", ends.back() + 10, -1},
    };
    const QByteArray before = f.Serialised();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PositionToPage(&f.History, c.A, f.S), c.want);
    }
    for (int i = 0; i < 100; ++i) {
        const int32_t A = int32_t(rng() % uint32_t(ends.back()));
        // upper_bound finds the first end beyond A, and adding 1 turns the index into a page
        // number. For A equal to ends[0] it gives index 1, hence page 2, because an end is
        // exclusive.
        const int32_t linear = int32_t(std::upper_bound(ends.begin(), ends.end(), A) - ends.begin()) + 1;
        ASSERT_EQ(PositionToPage(&f.History, A, f.S), linear) << A;
    }
    EXPECT_EQ(f.Serialised(), before);
    EXPECT_EQ(PositionToPage(nullptr, 0, f.S), -1);
}

TEST(PageHistory, GetPageRestoresTheStoredState)
{
    TCountingFileOps ops;
    THistoryFixture f(&ops);
    auto* app = static_cast<TAppFile*>(f.AppPart().AN());
    // The list has to be switched on before the parts are created anew, or the apparatus part
    // would not have one.
    app->SetMssListe(1);
    f.S.CreateParts();
    f.WritePages(THistoryFixture::EveryHundred(5));
    ASSERT_TRUE(f.AppPart().HasMssList());

    ops.Reads = 0;
    // Page 5 was written last and is still in the state, so asking for it succeeds without
    // touching the file.
    EXPECT_TRUE(GetPageFromHistory(&f.History, 5, f.S));  // the current page
    EXPECT_EQ(ops.Reads, 0);
    for (int32_t Nr : {0, -1, 6})
        EXPECT_FALSE(GetPageFromHistory(&f.History, Nr, f.S)) << Nr;
    EXPECT_FALSE(GetPageFromHistory(nullptr, 3, f.S));

    // Three entries that don't belong to page 3 are put in, so a list merely left as it was would
    // be noticed.
    f.AppPart().HMssListe.resize(3);
    f.AppPart().nMssListe = 3;
    EXPECT_TRUE(GetPageFromHistory(&f.History, 3, f.S));
    EXPECT_EQ(f.S.nSeite, 3);
    EXPECT_EQ(f.S.L0.StB.ActPos, 300);
    EXPECT_EQ(f.NotesPart().ZPos, 90);
    std::vector<TBlockMs> want;
    int32_t nWant = 0;
    // The expected list is worked out afresh from the SPos that came back with page 3, so list and
    // position have to agree after loading.
    app->UpdateMssList(0, f.AppPart().L0[0].SPos, want, nWant, false);
    EXPECT_EQ(f.AppPart().nMssListe, nWant);
    EXPECT_EQ(f.AppPart().HMssListe.size(), want.size());
}

// A write that fails at any step is reported, and nothing read later is a
// record cut short: listed records read back as written, others not at all.
TEST(PageHistory, FailedWritesNeverLeaveAShortRecord)
{
    // Each round lets a later file operation fail. The loop ends with the first round that
    // finishes without the failure having been reached.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TRecordingFileOps ops(failAt);
        // The fixture keeps its own history on ordinary file operations, so the failure can hit
        // just the separate history under test.
        THistoryFixture f(nullptr);
        std::unique_ptr<TPageHistory> history;
        try {
            history = std::make_unique<TPageHistory>(ops);
        } catch (const EPageHistoryError&) {
            // If creating the history already fails, there are no records to compare, and the next
            // round moves the failure one step on.
            continue;
        }
        std::vector<QByteArray> records;
        int failures = 0;
        for (int32_t p = 1; p <= 3; ++p) {
            f.SetPage(p, 100 * p);
            // The page number is part of the record, so it has to be set before the expected bytes
            // are taken.
            f.S.nSeite = p;
            records.push_back(f.Serialised());
            try {
                WriteHistory(*history, f.S, p);
            } catch (const EPageHistoryError&) {
                ++failures;
            }
        }
        EXPECT_EQ(failures, ops.Fired() ? 1 : 0);
        for (int32_t i = 0; i < history->Count(); ++i) {
            // A negative offset marks a page whose record could not be written. Its place in the
            // list remains, so the pages after it keep their index, and reading it throws.
            if (history->Offset(i) < 0) {
                EXPECT_THROW(history->Read(i), EPageHistoryError);
                continue;
            }
            EXPECT_EQ(history->Read(i), records[size_t(i)]) << i;
        }
        if (!ops.Fired())
            break;
    }
}

TEST(PageHistory, DiskFullInARecordIsReportedAndWrittenOver)
{
    TDiskFullFileOps ops;
    THistoryFixture f(&ops);
    f.WritePages(THistoryFixture::EveryHundred(2));
    ops.FullAt = 1;
    f.SetPage(3, 300);
    EXPECT_THROW(WriteHistory(f.History, f.S, 3), EPageHistoryError);
    // The failed page is not listed, and the state still names page 2 as current.
    EXPECT_EQ(f.History.Count(), 2);
    EXPECT_EQ(f.S.nSeite, 2);
    f.S.nSeite = 3;
    const QByteArray third = f.Serialised();
    // Writing page 3 again starts where the half-written record began, so the full record replaces
    // the remains and page 1 still reads correctly.
    WriteHistory(f.History, f.S, 3);
    EXPECT_EQ(f.History.Read(2), third);
    EXPECT_TRUE(GetPageFromHistory(&f.History, 1, f.S));
    EXPECT_EQ(f.S.L0.StB.ActPos, 100);
}

// Bytes changed on disk are found when the record is read, and the state
// keeps what it held.
TEST(PageHistory, DamagedRecordsAreReportedAndChangeNothing)
{
    struct {
        const char* name;
        std::function<void(QFile&, const TPageHistory&)> damage;
    } cases[] = {
        {"length changed",
         [](QFile& file, const TPageHistory& h) {
             // A record begins with its length in four bytes, and index 1 is page 2. The explicit
             // size 4 is needed because the literal contains zero bytes, at which QByteArray would
             // otherwise stop.
             file.seek(h.Offset(1));
             file.write(QByteArray("\x05\x00\x00\x00", 4));
         }},
        {"file cut short", [](QFile& file, const TPageHistory& h) { file.resize(h.FileEnd() - 3); }},
        {"count inside the record changed",
         [](QFile& file, const TPageHistory& h) {
             // The sum leads to a count 258 bytes into the record, the first 4 being the record's
             // length. The bytes written there are the largest 32-bit count, far more than the
             // record can hold, while the length in front still fits.
             file.seek(h.Offset(1) + 4 + 4 * 3 + 1 + 4 + 1 + 96 + 4 + 96 + 40);
             file.write(QByteArray("\xff\xff\xff\x7f", 4));  // lKapitelS2's length
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THistoryFixture f;
        f.WritePages(THistoryFixture::EveryHundred(2));
        // Page 2 was written last and would count as current, and a current page is returned
        // without reading. With -1 the damaged record is really read.
        f.S.nSeite = -1;  // laying out: no page is current
        const QByteArray before = f.Serialised();
        {
            // The inner block closes the file before the page is fetched, so that the changed
            // bytes have left QFile's buffer by then.
            QFile file(f.History.Path());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            c.damage(file, f.History);
        }
        EXPECT_THROW(GetPageFromHistory(&f.History, 2, f.S), EPageHistoryError);
        // The error has to be found before fields are taken over, or the state would be a mixture
        // of two pages.
        EXPECT_EQ(f.Serialised(), before);
    }
}
