/*
 * Checks what both hyphenation plug-ins must have in common, whatever their language rules. Two
 * tests inspect the built files with nm and readelf and are skipped where the tool is not
 * installed. The others load each library through TPluginLibrary and look at memory access: words
 * that end at an inaccessible page, and a length of zero that must leave the flags as they were.
 * Results are not compared with fixed strings here but with a second call on ordinary buffers.
 */
#include "TPluginLibrary.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::vector<std::string> PluginPaths()
{
    return {GeezHyphenatorPath(), TranslitHyphenatorPath()};
}

// Returns the tool's standard output, or a text starting with "failed" when it does not start,
// takes over 30 seconds or exits with an error. Callers that only look for the absence of a word
// must test for that prefix first.
QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "failed: " + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Two pages, the second without access: a buffer that ends where the
// second begins faults on the first access beyond its end.
class TGuardedPage {
public:
    TGuardedPage()
    {
        FPageSize = size_t(sysconf(_SC_PAGESIZE));
        FBase = static_cast<char*>(mmap(nullptr, 2 * FPageSize, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // The order matters: mprotect may only be tried once mmap has given a valid address.
        if (FBase == MAP_FAILED || mprotect(FBase + FPageSize, FPageSize, PROT_NONE) != 0)
            throw std::runtime_error("no guard page");
    }
    ~TGuardedPage() { munmap(FBase, 2 * FPageSize); }
    // Returns room for count elements whose last byte is the last accessible one. With 4096-byte
    // pages and three char16_t it is FBase + 4090. Because the page size is a multiple of the
    // element size, the pointer stays aligned. The elements must fit in one page; with count 0 the
    // pointer is the guard page itself, so any access faults.
    template <class T>
    T* EndingAtGuard(size_t count) const
    {
        return reinterpret_cast<T*>(FBase + FPageSize) - count;
    }

private:
    char* FBase;
    size_t FPageSize;
};

// The character beyond U+FFFF takes two units in UTF-16, and the draw is by unit, so lone
// surrogates occur in the words too.
std::u16string RandomWord(std::mt19937& rng, size_t length)
{
    // Units from every class the plug-ins tell apart.
    static const std::u16string units =
        u"akiu\u0101\u1E25\u1E43AxR\u0915\u0938\u094D\u0D7F\u1200\u1230\u1361\u1368\u2D80\uE807"
        u"\U0001D11E";
    std::u16string word;
    for (size_t i = 0; i < length; ++i)
        word += units[rng() % units.size()];
    return word;
}

}  // namespace

TEST(HyphenatePlugins, ExportExactlyHyphenate)
{
    const QString nm = QStandardPaths::findExecutable("nm");
    if (nm.isEmpty())
        GTEST_SKIP() << "nm is not installed";
    for (const std::string& path : PluginPaths()) {
        SCOPED_TRACE(path);
        // Each nm line ends with the symbol's name, after address and type, so the last field is
        // enough. Comparing whole lists makes an additional export fail as well as a missing one.
        QStringList names;
        for (const QString& line : ToolOutput(nm, {"-D", "--defined-only", QString::fromStdString(path)})
                                       .split('\n', Qt::SkipEmptyParts))
            names += line.section(' ', -1);
        EXPECT_EQ(names, QStringList{"Hyphenate"});
    }
}

TEST(HyphenatePlugins, NeedNothingOfOurs)
{
    const QString readelf = QStandardPaths::findExecutable("readelf");
    if (readelf.isEmpty())
        GTEST_SKIP() << "readelf is not installed";
    for (const std::string& path : PluginPaths()) {
        SCOPED_TRACE(path);
        const QString dynamic = ToolOutput(readelf, {"-d", QString::fromStdString(path)});
        // Without this check an error text from readelf would pass both searches below, as it need
        // not contain either word.
        ASSERT_FALSE(dynamic.startsWith("failed")) << dynamic.toStdString();
        // The search covers the whole dynamic section, so a matching run path or library name
        // fails the test just as a needed library does.
        EXPECT_FALSE(dynamic.contains("Qt", Qt::CaseInsensitive)) << dynamic.toStdString();
        EXPECT_FALSE(dynamic.contains("qrx", Qt::CaseInsensitive)) << dynamic.toStdString();
    }
}

// Words that end exactly at an inaccessible page: a read beyond S[lS-1] or
// a write beyond PH[lS-1] kills the test. The results must equal those of
// the same words in ordinary buffers.
TEST(HyphenatePlugins, TouchNothingBeyondTheWord)
{
    TGuardedPage wordPage, flagPage;
    // A fixed seed gives the same words in each run, so a failure can be repeated. The generator
    // runs on from one library to the next, which therefore gets other words.
    std::mt19937 rng(12102);
    for (const std::string& path : PluginPaths()) {
        SCOPED_TRACE(path);
        TPluginLibrary plugin(path);
        ASSERT_TRUE(plugin.IsLoaded()) << plugin.Error();
        // Both pointers are the start of the guard page here, so reading or writing even one
        // element would fault.
        plugin.Call(0, wordPage.EndingAtGuard<char16_t>(0), 0, flagPage.EndingAtGuard<uint8_t>(0));
        for (uint32_t length = 1; length <= 40; ++length) {
            for (int round = 0; round < 20; ++round) {
                const std::u16string word = RandomWord(rng, length);
                std::string entry;
                for (uint32_t i = 0; i < length; ++i)
                    entry += rng() % 2 ? '1' : '0';
                char16_t* S = wordPage.EndingAtGuard<char16_t>(length);
                uint8_t* PH = flagPage.EndingAtGuard<uint8_t>(length);
                std::copy(word.begin(), word.end(), S);
                std::string got;
                // The flags must be set anew for each word, since the call before overwrote them
                // and the plug-ins take them as input.
                for (uint32_t i = 0; i < length; ++i)
                    PH[i] = entry[i] == '1';
                plugin.Call(0, S, length, PH);
                for (uint32_t i = 0; i < length; ++i)
                    got += PH[i] ? '1' : '0';
                // The expected side writes '?' for a flag other than 0 or 1, while got has '1' for
                // any nonzero one, so such a value fails here too.
                ASSERT_EQ(got, plugin.Hyphenate(word, entry)) << "length " << length;
            }
        }
    }
}

TEST(HyphenatePlugins, LengthZeroLeavesTheFlagsAlone)
{
    for (const std::string& path : PluginPaths()) {
        SCOPED_TRACE(path);
        TPluginLibrary plugin(path);
        ASSERT_TRUE(plugin.IsLoaded()) << plugin.Error();
        const char16_t word[] = u"ab";
        // The value 7 is no flag value, so writing either 0 or 1 would show.
        uint8_t flags[] = {7, 7};
        plugin.Call(0, word, 0, flags);
        EXPECT_EQ(flags[0], 7);
        EXPECT_EQ(flags[1], 7);
    }
}
