/*
 * Checks TransferChanges, which carries the difference between an old and a new format over to a
 * third one, the receiver. The receiver takes a new value only where it still holds the old one,
 * so its own changes survive. Parts are paired by kind and number, templates by name, and spacing
 * entries by their two templates. A merged part or template then passes its change on to the
 * receiver's templates based on it. The last test stands apart and checks the markup of apparatus
 * keywords.
 */
#include "FormatTestSupport.h"

#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Only the font size of A[0] is defined, so nothing else in the record can influence a merge.
TAbsatz Para(int32_t size)
{
    TAbsatz ab;
    ab.Undefine();
    ab.A[0].Schrift.Size = size;
    return ab;
}

// Three formats of one shape: the receiver, and another document's format
// before (DOld) and after (DNew) its change.
struct TThree {
    // The owners must stay ahead of the references, because members are initialised in order of
    // declaration and the references bind to formats the owners hold.
    TFormatOwner receiverOwner, oldOwner, newOwner;
    TDateiFormat& R = *receiverOwner.Format;
    TDateiFormat& O = *oldOwner.Format;
    TDateiFormat& N = *newOwner.Format;
};

}  // namespace

TEST(TDateiFormatTransfer, FieldsChangedHereStay)
{
    TTestContext context;
    // In the second row the receiver still has the old 300 and follows to 400. In the first, its
    // own 500 differs from 300 and stays. In the third, old and new agree, so there is nothing to
    // carry over.
    struct {
        const char* name;
        int32_t here, old, neu, want;
    } cases[] = {
        {"changed here", 500, 300, 400, 500},
        {"still the old value", 300, 300, 400, 400},
        {"no change there", 500, 300, 300, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TThree t;
        t.R.PageTop = c.here;
        t.O.PageTop = c.old;
        t.N.PageTop = c.neu;
        t.R.TransferChanges(t.O, t.N);
        EXPECT_EQ(t.R.PageTop, c.want);
    }
}

TEST(TDateiFormatTransfer, MasterAndPropagationStayWithTheDocument)
{
    TTestContext context;
    TThree t;
    t.R.SetAssocOption(aoMaster, true);
    t.O.SetAssocOption(aoMaster, true);
    // By the general rule aoMaster would be cleared, since receiver and old format agree and the
    // new one lacks it, and aoPropagateChanges would be set. Both are exempt, while aoLines is
    // merged as usual, so the options are treated one by one.
    t.N.SetAssocOption(aoLines, true);
    t.N.SetAssocOption(aoPropagateChanges, true);
    t.R.TransferChanges(t.O, t.N);
    EXPECT_TRUE(t.R.HasAssocOption(aoMaster));
    EXPECT_TRUE(t.R.HasAssocOption(aoLines));
    EXPECT_FALSE(t.R.HasAssocOption(aoPropagateChanges));
}

TEST(TDateiFormatTransfer, PartsOnlyTheReceiverHasAreLeftAlone)
{
    TTestContext context;
    TThree t;
    // Notes 2 and 3 have no counterpart in the other two formats, so there is nothing to compare
    // them with. Notes 1 exist in all three and go from 90 to 80.
    t.R.SetNNot(3);
    t.R.NotFile(3)->Ab = Para(90);
    t.R.NotFile(1)->Ab = Para(90);
    t.O.NotFile(1)->Ab = Para(90);
    t.N.NotFile(1)->Ab = Para(80);
    t.R.TransferChanges(t.O, t.N);
    EXPECT_EQ(t.R.NotFile(1)->Ab.A[0].Schrift.Size, 80);
    EXPECT_EQ(t.R.NotFile(3)->Ab.A[0].Schrift.Size, 90);
}

// The merged standard format of a part passes on to templates based on it.
TEST(TDateiFormatTransfer, PartChangeReachesTemplatesBasedOnIt)
{
    TTestContext context;
    TThree t;
    for (TDateiFormat* f : {&t.R, &t.O})
        f->TxtFile->Ab = Para(100);
    t.N.TxtFile->Ab = Para(120);
    // -256 is the ID of TxtFile. Quote agrees with the old size 100 and follows to 120; Own has
    // the same parent but its own size 90, which it keeps.
    t.R.NeueParaVorlage("Quote", 3, -256, Para(100), false);
    t.R.NeueParaVorlage("Own", 4, -256, Para(90), false);
    t.R.TransferChanges(t.O, t.N);
    EXPECT_EQ(t.R.TxtFile->Ab.A[0].Schrift.Size, 120);
    EXPECT_EQ(t.R.GetParagraphTemplate(3).A[0].Schrift.Size, 120);
    EXPECT_EQ(t.R.GetParagraphTemplate(4).A[0].Schrift.Size, 90);
}

TEST(TDateiFormatTransfer, TemplatesAreMatchedByName)
{
    TTestContext context;
    TThree t;
    // The template has the IDs 1, 7 and 8 in the three formats, so only its name can pair them.
    t.R.NeueParaVorlage("Both", 1, 0, Para(100), false);
    t.O.NeueParaVorlage("Both", 7, 0, Para(100), false);
    t.N.NeueParaVorlage("Both", 8, 0, Para(110), false);
    // Derived exists only in the receiver and is reached through its parent there, ID 1: it agreed
    // with the old 100 and becomes 110.
    t.R.NeueParaVorlage("Derived", 2, 1, Para(100), false);
    // The old format lacks this name, so nothing shows that the receiver's 100 is unchanged, and
    // the 130 is not taken.
    t.R.NeueParaVorlage("NewThere", 3, 0, Para(100), false);
    t.N.NeueParaVorlage("NewThere", 9, 0, Para(130), false);
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = 50;
    t.R.NeueFontVorlage("F", 1, 0, s, false);
    t.O.NeueFontVorlage("F", 2, 0, s, false);
    s.Size = 60;
    t.N.NeueFontVorlage("F", 3, 0, s, false);
    t.R.TransferChanges(t.O, t.N);
    EXPECT_EQ(t.R.GetParagraphTemplate(1).A[0].Schrift.Size, 110);
    EXPECT_EQ(t.R.GetParagraphTemplate(2).A[0].Schrift.Size, 110);
    EXPECT_EQ(t.R.GetParagraphTemplate(3).A[0].Schrift.Size, 100);
    EXPECT_EQ(t.R.GetFontTemplate(1).Size, 60);
}

TEST(TDateiFormatTransfer, SpacingEntriesFollowDeletionsAndAdditions)
{
    TTestContext context;
    TThree t;
    // Giving the templates the same IDs everywhere lets a pair of IDs mean the same two templates
    // in all three formats.
    for (TDateiFormat* f : {&t.R, &t.O, &t.N}) {
        f->NeueParaVorlage("a", 1, 0, Para(100), false);
        f->NeueParaVorlage("b", 2, 0, Para(100), false);
        f->NeueParaVorlage("c", 3, 0, Para(100), false);
    }
    // The order within a pair matters: (3, 1) and (1, 3) are separate entries.
    t.R.AddParaVorlAbst(1, 2, 10, 0);   // deleted there
    t.O.AddParaVorlAbst(1, 2, 10, 0);
    t.R.AddParaVorlAbst(2, 3, 25, 0);   // changed here and there
    t.O.AddParaVorlAbst(2, 3, 20, 0);
    t.N.AddParaVorlAbst(2, 3, 30, 0);
    t.R.AddParaVorlAbst(3, 1, 40, 0);   // merged
    t.O.AddParaVorlAbst(3, 1, 40, 0);
    t.N.AddParaVorlAbst(3, 1, 45, 0);
    t.N.AddParaVorlAbst(1, 3, 50, 5);   // added there
    t.R.TransferChanges(t.O, t.N);
    int32_t abst = 0, maxAdd = 0;
    // The receiver still had the old 10 for this pair, so the deletion is followed. For (2, 3) its
    // own 25 differs from the old 20 and wins over 30.
    EXPECT_FALSE(t.R.GetParaVorlAbst(1, 2, abst, maxAdd));
    ASSERT_TRUE(t.R.GetParaVorlAbst(2, 3, abst, maxAdd));
    EXPECT_EQ(abst, 25);
    ASSERT_TRUE(t.R.GetParaVorlAbst(3, 1, abst, maxAdd));
    EXPECT_EQ(abst, 45);
    ASSERT_TRUE(t.R.GetParaVorlAbst(1, 3, abst, maxAdd));
    EXPECT_EQ(abst, 50);
    EXPECT_EQ(maxAdd, 5);
}

// Every plain field: it takes DNew's value exactly when it equals DOld's
// and DNew's differs.
TEST(TDateiFormatTransfer, PlainFieldsFollowTheRule)
{
    // Access goes through int32_t, so that flags, numbers, texts and versions fit into one table
    // and one loop.
    struct TIntField {
        const char* name;
        std::function<int32_t(TDateiFormat&)> get;
        std::function<void(TDateiFormat&, int32_t)> set;
    };
// The cast through decltype turns the number back into the field's own type.
#define QRX_FIELD(f) \
    TIntField{#f, [](TDateiFormat& d) { return int32_t(d.f); }, [](TDateiFormat& d, int32_t v) { d.f = decltype(d.f)(v); }}
// A text is represented by its length: 0 gives an empty text and 1 gives "x".
#define QRX_TEXT(f)                                                                  \
    TIntField{#f, [](TDateiFormat& d) { return d.f.isEmpty() ? 0 : int32_t(d.f.size()); }, \
              [](TDateiFormat& d, int32_t v) { d.f.fill('x', v); }}
    // The two versions have setters that ignore values above the current version, so 0 and 1 are
    // mapped to 90300 and 90400, which both accept.
    const TIntField fields[] = {
        QRX_FIELD(Rendering), QRX_FIELD(Mirror), QRX_FIELD(Spacing), QRX_FIELD(LastPageSpacing),
        QRX_FIELD(PageTop), QRX_FIELD(PageBottom), QRX_FIELD(Headline), QRX_FIELD(Footline),
        QRX_FIELD(Int0), QRX_FIELD(Int1), QRX_FIELD(Int2), QRX_FIELD(maxApparatAbstand),
        QRX_FIELD(MaxAddSpacing), QRX_FIELD(ShiftMargins), QRX_FIELD(SiglumWantPresent),
        QRX_FIELD(HTMLChapterAndLine), QRX_FIELD(HTMLWriteChapter), QRX_FIELD(UseOldCodes),
        QRX_FIELD(FileSync), QRX_FIELD(FileSyncStrictness), QRX_FIELD(FloatDirection),
        QRX_FIELD(FloatingHeader), QRX_FIELD(LineHierarchy), QRX_FIELD(CleanFootnotes),
        QRX_FIELD(RestrictedFormatting), QRX_FIELD(minDigits), QRX_FIELD(QuotationMarks),
        QRX_FIELD(PDFBookmarks), QRX_FIELD(PunctLang),
        QRX_TEXT(MrgTrennung), QRX_TEXT(KapitelBeistrich), QRX_TEXT(SiglumMinus), QRX_TEXT(SiglumMinusFont),
        QRX_TEXT(InterpunktPlus), QRX_TEXT(InterpunktMinus),
        TIntField{"SavedVersion", [](TDateiFormat& d) { return int32_t(d.SavedVersion()); },
                  [](TDateiFormat& d, int32_t v) { d.SetSavedVersion(uint32_t(90300 + v * 100)); }},
        TIntField{"MinVersion", [](TDateiFormat& d) { return int32_t(d.MinVersion()); },
                  [](TDateiFormat& d, int32_t v) { d.SetMinVersion(uint32_t(90300 + v * 100)); }},
    };
#undef QRX_FIELD
#undef QRX_TEXT
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // The seed is the loop counter, so a failing run can be repeated from the number in the
        // trace.
        std::mt19937 rng(seed);
        TTestContext context;
        TThree t;
        std::vector<int32_t> here, old, neu;
        for (const TIntField& field : fields) {
            // Only 0 and 1 are used, which flags can hold too and which coincide often. New and
            // old value agree in three of four draws, as do receiver and old, so about 3 in 16
            // fields are taken over.
            const int32_t o = int32_t(rng() % 2);
            const int32_t n = rng() % 2 == 0 ? o : int32_t(rng() % 2);
            const int32_t h = rng() % 2 == 0 ? o : int32_t(rng() % 2);
            field.set(t.R, h);
            field.set(t.O, o);
            field.set(t.N, n);
            // Values are read back and not reused from the draws, since a setter may store
            // something else, such as 90400 for 1. The receiver has to be read before
            // TransferChanges alters it.
            here.push_back(field.get(t.R));
            old.push_back(field.get(t.O));
            neu.push_back(field.get(t.N));
        }
        t.R.TransferChanges(t.O, t.N);
        for (size_t i = 0; i < std::size(fields); ++i) {
            SCOPED_TRACE(fields[i].name);
            const bool takes = here[i] == old[i] && neu[i] != old[i];
            EXPECT_EQ(fields[i].get(t.R), takes ? neu[i] : here[i]);
        }
    }
}

TEST(TDateiFormatTransfer, ApparatusKeywordsInTheirFontTemplate)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.AppComm.FontVorl = QStringLiteral("Keywords");
    // No template has this name yet, so the keyword gets the markup for template number 0.
    EXPECT_EQ(f.FormatAppComm(QStringLiteral("om.")), TFormatAppComm::KeywordMarkup("om.", 0));
    EXPECT_EQ(f.FormatAppComm(QString()), QByteArray());
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = 90;
    f.NeueFontVorlage("Keywords", 6, 0, s, false);
    // The name is resolved at the time of the call: now that template 6 exists, the same keyword
    // becomes a span that refers to it.
    EXPECT_EQ(f.FormatAppComm(QStringLiteral("om.")), "{FP6\\om.\\F}");
}
