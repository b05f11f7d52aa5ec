// Random edits to a store and to a std::string, compared after every step.
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int StepsPerSeed = 10000;
constexpr size_t TextLimit = 60000;  // above it the walk deletes more than it adds

// Drives a store and a plain string through the same random operations; FSource and FSourceModel
// are a second such pair, from which text is copied. A step that changes the store's text makes
// the same change to FModel, and the checks only read. The random choices come from FRng, so a
// seed repeats its walk, and one draw more or less changes the steps after it.
class TModelWalk {
public:
    TModelWalk(TTestContext& test, uint32_t seed, bool physical)
        : FTest(test), FRng(seed), FPhysical(physical), FHasCmp(!QStandardPaths::findExecutable("cmp").isEmpty())
    {
        FStore = physical ? TFile::CreatePhysical() : TFile::CreateVirtual();
        // Draws from FRng, which the initialiser list has seeded by now.
        NewSource();
    }

    void Run()
    {
        for (FStep = 0; FStep < StepsPerSeed; ++FStep) {
            DoOneStep();
            CheckReads();
            if (FStep % 100 == 99)
                CheckSearches();
            // The reads of each step only sample the text; this compares all of it, 20 times per
            // seed.
            if (FStep % 500 == 499) {
                ASSERT_EQ(TextOf(*FStore), QByteArray::fromStdString(FModel));
            }
            // An ASSERT in a helper leaves only that helper, so failures are looked for here.
            // Going on would compare a store and a model that have already parted.
            if (::testing::Test::HasFailure())
                FAIL() << "stopped at step " << FStep << " after " << FLastOp;
        }
    }

private:
    // Gives 0 to below - 1; a limit of 0 or less gives 0 and draws nothing.
    int32_t Random(int32_t below) { return below <= 0 ? 0 : int32_t(FRng() % uint32_t(below)); }
    bool Chance(int percent) { return Random(1000) < percent * 10; }
    int32_t Size() const { return int32_t(FModel.size()); }

    // Mostly the bytes of marked-up text, now and then any byte.
    std::string RandomBytes(int32_t length, bool zeroAllowed)
    {
        static const char common[] = "aabbcab ^{}\\|\r\n\x01";
        std::string bytes;
        for (int32_t i = 0; i < length; ++i) {
            char c = Random(8) ? common[Random(sizeof common - 1)] : char(Random(256));
            // A zero byte stays one time in four, and only for callers that pass a length along.
            // The others hand over a zero-terminated string, which it would cut short.
            if (c == 0 && !(zeroAllowed && Random(4) == 0))
                c = 'z';
            bytes += c;
        }
        return bytes;
    }

    int32_t RandomLength()
    {
        // Three calls in a hundred give 500 to 3099 bytes, the rest 0 to 8.
        if (Chance(3))
            return 500 + Random(2600);
        return Random(9);
    }

    void NewSource()
    {
        FSourceModel = RandomBytes(1000 + Random(6000), true);
        FSource = TFile::CreateVirtual(FSourceModel.data(), int32_t(FSourceModel.size()));
    }

    void DoOneStep()
    {
        // The limits below add up, so each step's share is the difference to the one before: 620
        // in 1000 insert, but only 2 rewrite, about 20 times per seed. The last branch moves the
        // clock by up to 1499 ms, which can pass the 1000 ms pause that lets a store with enough
        // pieces flush.
        const int pick = Random(1000);
        if (pick < 620)
            DoInsert();
        else if (pick < 700)
            DoAppend();
        else if (pick < 740)
            DoAppendFrom();
        else if (pick < 770)
            DoAppendFromStream();
        else if (pick < 860)
            DoInsertFrom();
        else if (pick < 865)
            DoFlush();
        else if (pick < 890)
            DoCloseAndReopen();
        else if (pick < 892)
            DoRewrite();
        else if (pick < 895)
            NewSource();
        else
            FTest.Clock().Advance(uint32_t(Random(1500)));
    }

    void DoInsert()
    {
        // An empty text has no valid range for Insert, since N must be at least 0 and M above N
        // but not above the size.
        if (Size() == 0)
            return DoAppend();
        int32_t N = Random(Size());
        // N and M themselves stay; the bytes between them are replaced, so M = N + 1 only inserts.
        // Above TextLimit up to 19999 bytes go and at most 8 come in.
        int32_t M = N + 1 + (FModel.size() > TextLimit ? Random(20000) : RandomLength());
        M = std::min(M, Size());
        std::string bytes;
        // Some edits only delete, and some put back the very bytes they replace.
        if (Chance(15))
            bytes = "";
        else if (Chance(12))
            bytes = FModel.substr(size_t(N) + 1, size_t(M - N - 1));
        else
            bytes = RandomBytes(FModel.size() > TextLimit ? Random(9) : RandomLength(), false);
        // Bytes taken from the model may hold a zero, at which the store would stop reading while
        // the model took them all.
        if (bytes.find('\0') != std::string::npos)
            bytes = "x";
        if (Chance(2)) {  // a bad range changes nothing
            const int kind = Random(3);
            N = kind == 0 ? -1 - Random(3) : N;
            M = kind == 1 ? N - Random(2) : kind == 2 ? Size() + 1 + Random(3) : M;
        }
        FLastOp = "Insert(" + std::to_string(N) + ", " + std::to_string(M) + ", " + std::to_string(bytes.size())
            + " bytes)";
        FStore->Insert(N, M, bytes.c_str());
        // The model skips the same bad ranges. With N = 2 and M = 5, "abcdef" loses the two bytes
        // from position 3, "de", and gets the new ones there.
        if (N >= 0 && M > N && M <= Size())
            FModel.replace(size_t(N) + 1, size_t(M - N - 1), bytes);
    }

    void DoAppend()
    {
        const std::string bytes = RandomBytes(RandomLength() + 1, true);
        FLastOp = "Append(" + std::to_string(bytes.size()) + " bytes)";
        ASSERT_GE(FStore->Append(bytes.data(), int32_t(bytes.size())), 0);
        FModel += bytes;
    }

    void DoAppendFrom()
    {
        // Appending a text to itself can double it, so this is done only below TextLimit.
        const bool self = Chance(20) && Size() > 0 && FModel.size() < TextLimit;
        TFile& source = self ? *FStore : *FSource;
        // A copy, so that a self-append takes its bytes from the text as it was before the call.
        const std::string from = self ? FModel : FSourceModel;
        const int32_t N = Random(int32_t(from.size()) + 2) - 1;
        const int32_t M = Chance(20) ? -1 : N + Random(3000);
        FLastOp = "AppendFrom(" + std::to_string(N) + ", " + std::to_string(M) + (self ? ", self)" : ")");
        ASSERT_GE(FStore->AppendFrom(source, N, M), 0);
        // Unlike in Insert, both ends belong to the range; a negative N counts as 0 and a negative
        // M as the last byte. For 10 source bytes, -1 and -1 copy bytes 0 to 9, while N = 10
        // copies nothing.
        const int64_t first = std::max(N, 0);
        const int64_t last = M < 0 ? int64_t(from.size()) - 1 : std::min<int64_t>(M, int64_t(from.size()) - 1);
        if (last >= first)
            FModel += from.substr(size_t(first), size_t(last - first + 1));
    }

    void DoAppendFromStream()
    {
        const std::string bytes = RandomBytes(RandomLength() + 1, true);
        QBuffer stream;
        stream.setData(bytes.data(), qsizetype(bytes.size()));
        stream.open(QIODevice::ReadOnly);
        // May ask for up to 9 bytes more than the stream holds; the store must then append what
        // there is, as substr does for the model.
        const int32_t count = Random(int32_t(bytes.size()) + 10);
        FLastOp = "AppendFromStream(" + std::to_string(count) + ")";
        ASSERT_GE(FStore->AppendFromStream(stream, count), 0);
        FModel += bytes.substr(0, size_t(count));
    }

    // What InsertFrom stores for the source bytes.
    static std::string Prepared(const std::string& bytes, bool expand)
    {
        std::string out;
        for (const char c : bytes) {
            const auto b = uint8_t(c);
            // Expanding drops control bytes except tab and line ends, and turns each markup
            // character into a pair: "a{b" becomes "a^[b".
            if (expand && b < 32 && b != '\t' && b != '\n' && b != '\r')
                continue;
            // Without expansion a zero is the one byte left out.
            if (b == 0)
                continue;
            if (!expand)
                out += c;
            else if (c == '^')
                out += "^\"";
            else if (c == '\\')
                out += "^/";
            else if (c == '{')
                out += "^[";
            else if (c == '}')
                out += "^]";
            else
                out += c;
        }
        return out;
    }

    void DoInsertFrom()
    {
        if (Size() == 0)
            return DoAppend();
        const bool self = Chance(10);
        const std::string from = self ? FModel : FSourceModel;
        TFile& source = self ? *FStore : *FSource;
        const int32_t srcN = Random(int32_t(from.size()));
        // The source range includes both ends, and srcM may lie one or two below srcN. Such a
        // range is empty, yet the target range is still deleted. A negative srcM means nothing to
        // copy here, not the end of the source as in AppendFrom.
        const int32_t srcM = FModel.size() > TextLimit ? srcN + Random(5) : srcN + Random(Chance(30) ? 5000 : 40) - 2;
        const int32_t N1 = Random(Size());
        const int32_t M1 = std::min(Size(), N1 + 1 + RandomLength());
        const bool expand = Chance(50);
        FLastOp = "InsertFrom(" + std::to_string(srcN) + ", " + std::to_string(srcM) + ", " + std::to_string(N1)
            + ", " + std::to_string(M1) + (expand ? ", expand" : "") + (self ? ", self)" : ")");
        FStore->InsertFrom(source, srcN, srcM, N1, M1, expand);
        const int64_t last = std::min<int64_t>(srcM, int64_t(from.size()) - 1);
        const std::string piece = last >= srcN ? from.substr(size_t(srcN), size_t(last - srcN + 1)) : "";
        FModel.replace(size_t(N1) + 1, size_t(M1 - N1 - 1), Prepared(piece, expand));
    }

    void DoFlush()
    {
        FLastOp = "Flush";
        const QString path = FStore->PathName();
        ASSERT_TRUE(FStore->Flush());
        // For a virtual store only the result is checked here; the reads after the step show
        // whether the text survived.
        if (!FPhysical)
            return;
        ASSERT_EQ(FStore->PieceCount(), 0);
        ASSERT_EQ(FStore->PathName(), path);
        if (!FHasCmp)
            return;
        const QString dumped = QDir(FTest.TempFolder()).filePath("model.dump");
        WriteAll(dumped, QByteArray::fromStdString(FModel));
        // Compares the backing file itself, without going through the store's own reading.
        ASSERT_EQ(QProcess::execute("cmp", {"-s", dumped, path}), 0) << "the file differs from the model";
    }

    void DoCloseAndReopen()
    {
        FLastOp = "Close";
        // Nothing reopens the store explicitly: the checks that follow simply go on using it, and
        // the unchanged model demands that pending changes survive.
        FStore->Close();
    }

    void DoRewrite()
    {
        FLastOp = "Rewrite";
        FStore->Rewrite();
        // With the text empty, the next insert falls back to DoAppend.
        FModel.clear();
    }

    void CheckReads()
    {
        ASSERT_EQ(FStore->PosLast(), Size());
        for (int k = 0; k < 3; ++k) {
            // Runs from -2 to one past the size, so places outside the text are asked for too;
            // they must read as 0.
            const int32_t at = Random(Size() + 4) - 2;
            const uint8_t want = at >= 0 && at < Size() ? uint8_t(FModel[size_t(at)]) : 0;
            ASSERT_EQ(FStore->GetChar(at), want) << "GetChar(" << at << ")";
        }
        for (int k = 0; k < 2; ++k) {
            const int32_t N = Random(Size() + 4) - 2;
            const int32_t M = N - 1 + (Chance(10) ? Random(5000) : Random(40));
            // Room for M - N + 1 bytes and the closing zero, and at least one byte for an empty
            // range, since the store writes a zero even then.
            std::vector<char> buffer(size_t(std::max(M - N + 2, 1)), '#');
            const int32_t got = FStore->GetString(N, M, buffer.data());
            if (N < 0 || N > M || N > Size()) {
                ASSERT_EQ(got, 0);
                ASSERT_EQ(buffer[0], 0);
                continue;
            }
            // N may equal the size: count is then 0 and an empty string is expected.
            const int32_t count = std::min(M, Size() - 1) - N + 1;
            const std::string want = FModel.substr(size_t(N), size_t(count));
            ASSERT_EQ(std::string(buffer.data(), size_t(count)), want) << "GetString(" << N << ", " << M << ")";
            ASSERT_EQ(buffer[size_t(count)], 0);
            // All count bytes are copied, but the result counts only those before the first zero:
            // for "a", zero, "b" it is 1, not 3.
            ASSERT_EQ(got, int32_t(strnlen(want.c_str(), want.size())));
        }
    }

    QByteArray RandomPattern()
    {
        std::string bytes;
        // Two patterns in three come from the text, so that searches have something to find; some
        // are 400 to 699 bytes long.
        if (Size() > 0 && Random(3)) {
            const int32_t length = Chance(15) ? 400 + Random(300) : 1 + Random(12);
            const int32_t at = Random(Size());
            bytes = FModel.substr(size_t(at), size_t(length));
        } else {
            bytes = RandomBytes(1 + Random(3), false);
        }
        // The searches take zero-terminated patterns. Taking zeros out can leave nothing, hence
        // the "a" in its place.
        std::erase(bytes, '\0');
        return bytes.empty() ? QByteArray("a") : QByteArray::fromStdString(bytes);
    }

    void CheckSearches()
    {
        for (int k = 0; k < 4; ++k) {
            const QByteArray pattern = RandomPattern();
            const QList<QByteArray> list = {RandomPattern(), RandomPattern(), pattern};
            // Both ends may lie outside the text, and M may lie before N.
            const int32_t N = Random(Size() + 6) - 2;
            const int32_t M = Random(Size() + 6) - 2;
            SCOPED_TRACE("searching from " + std::to_string(N) + " to " + std::to_string(M));
            const char* p = pattern.constData();
            ASSERT_EQ(FStore->Search(N, p), Naive::SearchUntil(FModel, N, INT32_MAX, {pattern}));
            ASSERT_EQ(FStore->SearchUntil(N, M, p), Naive::SearchUntil(FModel, N, M, {pattern}));
            ASSERT_EQ(FStore->SearchBack(N, p), Naive::SearchBackUntil(FModel, N, 0, {pattern}));
            ASSERT_EQ(FStore->SearchBackUntil(N, M, p), Naive::SearchBackUntil(FModel, N, M, {pattern}));
            // Both start at the same value, so the comparison holds on a miss only if the store
            // and the plain search treat the index alike.
            int32_t index = -2, wantIndex = -2;
            ASSERT_EQ(FStore->Search(N, list, &index), Naive::SearchUntil(FModel, N, INT32_MAX, list, &wantIndex));
            ASSERT_EQ(index, wantIndex);
            const int32_t until = FStore->SearchUntil(N, M, list, &index);
            ASSERT_EQ(until, Naive::SearchUntil(FModel, N, M, list, &wantIndex));
            // For a bounded search the index is compared only after a hit; its value after a miss
            // is left open.
            if (until >= 0) {
                ASSERT_EQ(index, wantIndex);
            }
            ASSERT_EQ(FStore->SearchBack(N, list), Naive::SearchBackUntil(FModel, N, 0, list));
            ASSERT_EQ(FStore->SearchBackUntil(N, M, list), Naive::SearchBackUntil(FModel, N, M, list));
            const std::string set = RandomBytes(1 + Random(3), false);
            ASSERT_EQ(FStore->CountChars(N, M, set.c_str()), Naive::CountChars(FModel, N, M, set.c_str()));
        }
    }

    TTestContext& FTest;
    std::mt19937 FRng;
    bool FPhysical;
    bool FHasCmp;
    std::unique_ptr<TFile> FStore;
    // The text the store must hold; it may contain zero bytes, so its length comes from size().
    std::string FModel;
    std::unique_ptr<TFile> FSource;
    std::string FSourceModel;
    int FStep = 0;
    // Set before the store is called. A new source or a clock step leaves it alone, so a failure
    // after one of those names an earlier operation.
    std::string FLastOp;
};

}  // namespace

TEST(TFileModel, PhysicalStoreFollowsAStringModel)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TTestContext test;
        TModelWalk(test, seed, true).Run();
        // The FAIL in Run ends only Run, so the test itself must stop before the next seed.
        if (HasFailure())
            return;
    }
}

TEST(TFileModel, VirtualStoreFollowsAStringModel)
{
    // Other seeds than the physical test's, so these walks take different steps.
    for (uint32_t seed = 101; seed <= 104; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TTestContext test;
        TModelWalk(test, seed, false).Run();
        if (HasFailure())
            return;
    }
}
