/*
 * Checks how an index build is prepared, run and cleaned up, with a recording builder in place of
 * the real one. The settings are first tested alone: reference format, page break needs,
 * normalisation and template filter. The build test then installs the recorder, calls
 * RunIndexBuild and compares what the builder saw during the call with what is left afterwards.
 * The recorder must be installed before the build and is taken out again by the destructor of its
 * installer.
 */
#include "reference/index/TIndexBuilder.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexOutputText.h"
#include "reference/index/TLemmaTable.h"
#include "tests/reference/index/IndexTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Records what a build found prepared, and fails when told to.
class TRecordingIndexBuilder : public TIndexBuilder {
public:
    // Copies the values while the build is running, since the lemma database is gone once
    // RunIndexBuild returns. Recording comes before the throw, so a failing build leaves its
    // values to be checked too.
    void MakeIndex(TPrintOutsBasic*, TIndexBuildFields& Ind) override
    {
        ++Calls;
        LemmaFile = Ind.Lemmas() ? Ind.Lemmas()->DatabaseFile() : QString();
        ToApparatus = Ind.ToApparatus;
        // -1 stands for a build without documents, so it can't be confused with a position reset
        // to 0.
        ActPos = Ind.Docs.empty() ? -1 : Ind.Docs.front().Txt.ActPos;
        if (Fail)
            throw EQrxError("the build failed");
    }
    int Calls = 0;
    QString LemmaFile;
    QString ToApparatus;
    int32_t ActPos = 0;
    bool Fail = false;
};

class TIndexBuilderInstall {
public:
    TIndexBuilderInstall()
    {
        auto builder = std::make_unique<TRecordingIndexBuilder>();
        // The raw pointer is taken before the move, which leaves the local pointer empty. It is
        // for use only while the builder stays installed.
        Builder = builder.get();
        TIndexBuilder::Install(std::move(builder));
    }
    ~TIndexBuilderInstall() { TIndexBuilder::Install(nullptr); }
    TRecordingIndexBuilder* Builder;
};

class TNullIndexOutput : public TIndexOutput {
public:
    using TIndexOutput::TIndexOutput;
    void Write(const QString&) override {}
};

}  // namespace

// The first # becomes the %s for the reference, and a later # stays as typed: "# and #" gives "%s
// and #". Without a # the placeholder goes in front, so "p." gives "%sp.".
TEST(TIndexBuildFields, ApparatusReferenceText)
{
    struct {
        const char* typed;
        const char* want;
    } cases[] = {
        {"see #", "see %s"}, {"p.", "%sp."}, {"", "%s"}, {"# and #", "%s and #"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TIndexBuildFields::ApparatusFormat(QString::fromUtf8(c.typed)), QString::fromUtf8(c.want));
    }
}

// Chapter numbers (4) with their lines (16), page numbers (8) with theirs (32).
TEST(TIndexBuildFields, PageBreakNeedsFollowCiteByLinesAndCustomReference)
{
    // Line index 1 drops the line bits, while 0 and 2 ask for them. Any custom reference sets all
    // four bits whatever the other choices, so even pages without lines end at 4 | 8 | 16 | 32 =
    // 60.
    struct {
        const char* name;
        bool chapters;
        int32_t lines;
        const char* custom;
        uint32_t want;
    } cases[] = {
        {"pages with lines", false, 0, "", 8 | 32},
        {"pages without lines", false, 1, "", 8},
        {"pages, lines depend", false, 2, "", 8 | 32},
        {"chapters with lines", true, 0, "", 4 | 16},
        {"chapters without lines", true, 1, "", 4},
        {"custom reference needs everything", false, 1, "%c", 4 | 8 | 16 | 32},
        {"custom reference with chapters", true, 0, "%p", 4 | 8 | 16 | 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexBuildFields b;
        b.CBChaptersChecked = c.chapters;
        b.RGLinesItemIndex = c.lines;
        b.CustomReference = QString::fromUtf8(c.custom);
        EXPECT_EQ(b.UmbruchNeed(), c.want);
        EXPECT_EQ(b.NeedChapters(), c.chapters || *c.custom != 0);
    }
}

TEST(RunIndexBuild, PreparesRunsAndCleansUp)
{
    TIndexTest t;
    TIndexBuilderInstall install;
    TDatei* D = t.NewDocument("Gallia est omnis divisa\r\n");
    TIndexBuildFields b;
    b.SetDocuments({D});
    // A position left over from earlier work; the builder must find 0 instead.
    b.Docs.front().Txt.ActPos = 77;
    b.CBChaptersChecked = true;
    b.RGLinesItemIndex = 1;
    b.ToApparatus = QStringLiteral("see #");
    b.LemmaFileAbs = t.Write(QStringLiteral("l.txt"), "ab*\tX\n");

    RunIndexBuild(b);  // no writer: nothing
    EXPECT_EQ(install.Builder->Calls, 0);

    TNullIndexOutput out(b);
    b.OutFile = &out;
    const uint32_t before = D->Umbruch->Need();
    RunIndexBuild(b);
    EXPECT_EQ(install.Builder->Calls, 1);
    EXPECT_EQ(install.Builder->ActPos, 0);
    EXPECT_EQ(install.Builder->ToApparatus, QStringLiteral("see %s"));
    EXPECT_FALSE(install.Builder->LemmaFile.isEmpty());
    EXPECT_FALSE(QFile::exists(install.Builder->LemmaFile));
    // The mask 0x3C covers the four need bits 4, 8, 16 and 32. Chapters without lines add only 4,
    // and the needs the document had before stay set.
    EXPECT_EQ(D->Umbruch->Need() & 0x3C, (before & 0x3C) | 4u);

    install.Builder->Fail = true;
    b.ToApparatus = QStringLiteral("p.");
    // The exception must reach the caller, and the lists must be released on the way out just as
    // after a build that succeeds.
    EXPECT_THROW(RunIndexBuild(b), EQrxError);
    EXPECT_FALSE(QFile::exists(install.Builder->LemmaFile));
    EXPECT_EQ(b.Lemmas(), nullptr);
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

// The normalised text is cut to the room given, never inside a character.
TEST(TIndexBuildFields, RegExResultIsCutOnAWholeCharacter)
{
    TIndexTest t;
    TIndexBuildFields b;
    b.RegExFileAbs = t.Write(QStringLiteral("r.txt"), "\xEF\xBB\xBFx\t\xCE\xB1\xCE\xB2\xCE\xB3\n");
    b.PrepareLists();
    ASSERT_NE(b.RegExNormalization(), nullptr);
    QByteArray pc = "axb";
    b.DoRegEx(pc, 6);  // room for 5 bytes: "a", alpha, beta and half of gamma
    EXPECT_EQ(pc, QByteArray("a\xCE\xB1\xCE\xB2"));
    pc = "axb";
    // The whole result takes 8 bytes: one each for a and b and two for each of the three Greek
    // letters. A room of 100 leaves it uncut.
    b.DoRegEx(pc, 100);
    EXPECT_EQ(pc, QByteArray("a\xCE\xB1\xCE\xB2\xCE\xB3" "b"));
}

TEST(TIndexBuildFields, TemplateFilterAndSources)
{
    TIndexTest t;
    TIndexBuildFields b;
    b.CheckedTemplates = {QStringLiteral("Heading"), QStringLiteral("- Standard -")};
    b.IncludeOnly = false;
    EXPECT_FALSE(b.TemplateAllowed(QStringLiteral("Heading")));
    // An empty name counts as "- Standard -", which is on the list. It is therefore refused here
    // and allowed below, once the list says what to include.
    EXPECT_FALSE(b.TemplateAllowed(QString()));
    EXPECT_TRUE(b.TemplateAllowed(QStringLiteral("Verse")));
    b.IncludeOnly = true;
    EXPECT_TRUE(b.TemplateAllowed(QStringLiteral("Heading")));
    EXPECT_TRUE(b.TemplateAllowed(QString()));
    EXPECT_FALSE(b.TemplateAllowed(QStringLiteral("Absent")));

    TDatei* D = t.NewDocument("Gallia\r\n");
    b.SetDocuments({D});
    // Null is answered with false, and so is the main text of a document that was set without
    // being marked as a source.
    EXPECT_FALSE(b.IsSource(nullptr));
    EXPECT_FALSE(b.IsSource(D->Format->TxtFile.get()));
}
