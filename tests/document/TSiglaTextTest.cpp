/*
 * Checks how sigla in a text are generated from the document's list, how they are coloured, and
 * how the refresh walks over sigla and entry references. A siglum area names its siglum by id, as
 * in {V1\old\V}; RefreshSigla looks the id up in Format->Sigla and replaces the content.
 * Siglum2String is also called directly, because the colour depends on its arguments. The last
 * tests step through a notes part with UpdateReferenceAction, which carries its position from call
 * to call.
 */
#include "ReferenceFixture.h"

#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/part/TSystemColors.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A size of 100 percent and position 0 are neutral, so a siglum made here brings no formatting
// unless a case changes it.
TSiglum Siglum(uint32_t id, const QString& text)
{
    TSiglum s;
    s.ID = id;
    s.Txt = text;
    s.Size = 100;
    s.Position = 0;
    return s;
}

QByteArray SiglumArea(TDCFile& part)
{
    const int32_t A = part.Search(0, "{V");
    const int32_t end = part.Search(A, "\\V}");
    // The end position is included, and + 2 takes in all three bytes of the closing \V}.
    return part.GetAnsiString(A, end + 2);
}

// Three different numbers show in the generated text which system colour was chosen.
class TFixedColors : public TSystemColors {
public:
    int32_t EditText() const override { return 11; }
    int32_t DisabledText() const override { return 22; }
    int32_t HighlightedText() const override { return 33; }
};

}  // namespace

TEST(TSiglaText, GeneratedContent)
{
    // The blank in "A 1" divides the siglum: the second part is scaled and raised, at size 120 to
    // 67 percent = 80.4 and by 30 percent = 36.0, and the blank itself is dropped. An area whose
    // id is not in the list, or that has no id, keeps its old content, and the refresh still
    // returns true.
    struct {
        const char* name;
        QByteArray area;  // in the main text, at a place of the given span
        TSiglum siglum;
        QByteArray want;
    } cases[] = {
        {"two parts at 12 points", "{Fs120\\{V1\\old\\V}\\F}",
         [] {
             TSiglum s = Siglum(1, "A 1");
             s.Size = 67;
             s.Position = 30;
             return s;
         }(),
         "{V1\\{Fs120\\A\\F}{Fs80.4|h36.0\\1\\F}\\V}"},
        {"plain at 10 points", "{Fs100\\{V1\\old\\V}\\F}", Siglum(1, "B"), "{V1\\B\\V}"},
        {"letter spacing", "{Fs120\\{V1\\old\\V}\\F}",
         [] {
             TSiglum s = Siglum(1, "B");
             s.Wide = 5;
             return s;
         }(),
         "{V1\\{Fs120|w5\\B\\F}\\V}"},
        {"missing witnesses kept and counted", "{Fs100\\{V1|M2\\old\\V}\\F}", Siglum(1, "B"),
         "{V1|M2\\B{Fv+\\-1\\F}\\V}"},
        {"unknown siglum left alone", "{Fs100\\{V7\\old\\V}\\F}", Siglum(1, "B"), "{V7\\old\\V}"},
        {"empty parameters never regenerated", "{Fs100\\{V\\old\\V}\\F}", Siglum(1, "B"), "{V\\old\\V}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("x " + c.area + " y\r\n", "", "");
        doc.D().Format->Sigla = {c.siglum};
        EXPECT_TRUE(doc.Text().RefreshSigla());
        EXPECT_EQ(SiglumArea(doc.Text()), c.want);
    }
}

TEST(TSiglaText, Colours)
{
    TReferenceDoc doc("x\r\n", "", "");
    TSystemColors::Install(std::make_unique<TFixedColors>());
    TSiglum s = Siglum(3, "C");
    TMs ms;
    ParseMs("4", ms);
    s.Mss = {ms};
    s.Realms = {5};
    TTxtFile& t = doc.Text();
    // The siglum belongs to realm 5, and a realm of -1 sets no limit. Selection and a foreign
    // realm win over the siglum's own colour 255; the system's text colour steps in only when no
    // own colour is set.
    struct {
        const char* name;
        TDCFile::TUseColor use;
        int32_t realm;
        int32_t colour;
        QByteArray want;
    } cases[] = {
        {"in use, system colour", TDCFile::ucUse, -1, FormatAlgebra::NotSetInt, "{V3\\{Fq11\\C\\F}\\V}"},
        {"in use, own colour", TDCFile::ucUse, 5, 255, "{V3\\{Fq255\\C\\F}\\V}"},
        {"outside the realm", TDCFile::ucUse, 6, 255, "{V3\\{Fq22\\C\\F}\\V}"},
        {"selected", TDCFile::ucSelected, -1, 255, "{V3\\{Fq33\\C\\F}\\V}"},
        {"no colour", TDCFile::ucNo, -1, 255, "{V3\\C\\V}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Color = c.colour;
        EXPECT_EQ(t.Siglum2String(s, 0, {}, 0, c.use, c.realm), c.want);
    }
}

TEST(TSiglaText, RefreshStopsOnAbort)
{
    TReferenceDoc doc("x {V1\\old\\V}\r\n", "", "");
    doc.D().Format->Sigla = {Siglum(1, "B")};
    doc.UI().FAbortProgress = true;
    EXPECT_FALSE(doc.Text().RefreshSigla());
}

// The dispatch of the refresh by area letter, and where it stops.
TEST(TSiglaText, RefreshDispatchSkipsWhatItsFlagsSay)
{
    TReferenceDoc doc("one two three\r\n", "",
                      "{W\xC2\x81" "1\\#\\W} {V1\\old\\V} x\r\n{W\xC2\x89" "2\\#\\W} y\r\n");
    doc.D().Format->Sigla = {Siglum(1, "B")};
    TAppFile& app = doc.App();
    int32_t A = 0;
    // A goes in as the place to search from and comes back as the area where the walk stopped. The
    // flags add up: 1 skips dirty entries, 2 leaves entries outside footnotes alone, 4 skips
    // sigla.
    EXPECT_TRUE(app.UpdateReferenceAction(A, -1, nullptr, 0, 2));
    EXPECT_EQ(A, app.Search(0, "{V")) << "with bit 1 only footnote entries are refreshed";
    EXPECT_EQ(ReferenceText(app, EntryTags(app)[0]), "#");
    A = 0;
    EXPECT_TRUE(app.UpdateReferenceAction(A, -1, nullptr, 0, 4));
    EXPECT_EQ(A, EntryTags(app)[0]);
    EXPECT_EQ(ReferenceText(app, A), "two ");
    // A still stands on the first tag, and the walk goes on behind it, so the same call can simply
    // be repeated.
    EXPECT_TRUE(app.UpdateReferenceAction(A, -1, nullptr, 0, 4));
    EXPECT_EQ(A, EntryTags(app)[1]) << "with bit 2 the siglum is skipped";
    A = app.Search(0, "{V");
    // False means that the end of the part was reached without another area to handle.
    EXPECT_FALSE(app.UpdateReferenceAction(A, -1, nullptr, 0, 1)) << "the dirty entry is skipped, the part ends";
    const int32_t inside = EntryTags(app)[1] + 2;
    A = inside;
    // With a bound the walk returns true and leaves A at the bound, so the caller can tell a pause
    // from the end.
    EXPECT_TRUE(app.UpdateReferenceAction(A, inside + 3, nullptr, 0, 0)) << "a bounded search goes on later";
    EXPECT_EQ(A, inside + 3);
}

TEST(TSiglaText, UpdateReferencesOfAReadOnlyPartChangesNothing)
{
    TReferenceDoc doc("one two three\r\n", "", "{W\xC2\x81" "1\\#\\W} x\r\n");
    doc.App().ReadOnly = true;
    // A read-only part counts as finished, and the "#" placeholder stays.
    EXPECT_TRUE(doc.App().UpdateReferences(3, 1, nullptr, nullptr, 0, 0));
    EXPECT_EQ(ReferenceText(doc.App(), EntryTags(doc.App())[0]), "#");
}
