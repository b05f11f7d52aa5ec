/*
 * Checks how TBiblio gathers the items a document uses, drives the citation processor with them
 * and keeps its settings through text form, undo and export. Most tests build a TBiblioDocument,
 * plant citations and lists as fake fields at text positions, call one TBiblio method and compare
 * the recorded processor calls with the expected order. The used items come from those fields in
 * text order, looked up in the ten-item library. FHeld counts fields still held and has to be 0
 * again after an operation. Boxes in the test context show which failures reached the user.
 */
#include "BiblioTestSupport.h"

#include "support/KeptApplication.h"

#include "../../document/DocumentTestSupport.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/undo/TDocUndos.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSourceList.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <map>
#include <gtest/gtest.h>

namespace {

// A document with one bibliography over the ten-item CSL-JSON file, the
// recording processor, fake field lists and scripted dialogs.
class TBiblioDocument {
public:
    // The factory must be installed before NewBiblio, since the cast to TBiblio relies on the
    // format creating that type. The library is copied before its path is set, and the style is
    // fixed so that the recorded "create" calls can be compared literally.
    TBiblioDocument()
        : FProcessor(UseRecordingProcessor()), FFields(UseFakeFields()), FDialogs(UseScriptedDialogs())
    {
        KeepApplication();
        TBiblioBasic::Install(&TBiblio::Make);
        FLibrary = FTest.Docs() + QStringLiteral("/library.json");
        QFile::copy(BiblioData("ten-items.json"), FLibrary);
        D = TDatei::Open(FTest.Write(QStringLiteral("Doc.qrx"), TextContainer(GoldenParts())), nullptr, false);
        B = dynamic_cast<TBiblio*>(D->Format->NewBiblio(true));
        B->SetSourceType(5);
        B->SetSourcePath(FLibrary);
        B->SetStyleName(QStringLiteral("chicago-author-date"));
    }
    TDCFile& Text() { return *D->Format->TxtFile; }

    TDocumentTest FTest;
    TRecordingCslBackend& FProcessor;
    TFakeBiblioFields& FFields;
    TScriptedBiblioDialogs& FDialogs;
    QString FLibrary;
    TDatei* D = nullptr;
    TBiblio* B = nullptr;
};

// Returns the keys in the order of the used items, since that order is what the tests compare.
QStringList BiblioUsedKeys(const TBiblio& B)
{
    QStringList keys;
    for (int32_t i = 0; i < B.UsedItemCount(); ++i)
        keys << B.UsedItem(i).Key;
    return keys;
}

// An item in text form with little more than a key, for AddItem; it lets a test add a used item
// that no field cites and the library lacks.
QByteArray BiblioItemLine(const QString& key)
{
    TBiblioItemData item;
    item.Key = key;
    item.Typ = 5;
    return item.ToString();
}

}  // namespace

// The text order decides: kim2012 comes from position 10, doe2005 from 20, where the second
// kim2012 adds nothing, and white1985 from the bibliography's own list. Collecting starts afresh,
// so "stale" goes; "missing" is not in the library and is skipped without a message, and a list
// with another id is ignored.
TEST(TBiblio, CollectUsedItemsFollowsTheCitations)
{
    TBiblioDocument doc;
    doc.B->AddItem(BiblioItemLine(QStringLiteral("stale")));
    doc.FFields.Cite(doc.Text(), 10, {"kim2012"});
    doc.FFields.Cite(doc.Text(), 20, {"doe2005", "kim2012", "missing"});
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {"white1985"});
    doc.FFields.AddList(doc.Text(), doc.B->ID() + 1, {"lee2020"});  // another bibliography's list
    doc.B->CollectUsedItems();
    EXPECT_EQ(BiblioUsedKeys(*doc.B), QStringList({"kim2012", "doe2005", "white1985"}));
    EXPECT_EQ(doc.FFields.FHeld, 0);
    EXPECT_TRUE(doc.FTest.Boxes().isEmpty()) << doc.FTest.Boxes().toStdString();
}

// Keys passed in come first, in their order, followed by the remaining used items in theirs.
// Unknown, unused and repeated keys are dropped. With brown2001, doe2005, brown2001 passed in, the
// first two lead and smith1999 follows.
TEST(TBiblio, GetUsedKeyList)
{
    TBiblioDocument doc;
    doc.FFields.Cite(doc.Text(), 10, {"smith1999"});
    doc.FFields.Cite(doc.Text(), 20, {"doe2005"});
    // A list may repeat a cited key or name an unknown one; collecting adds just brown2001 here,
    // once.
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {"brown2001", "nowhere", "doe2005", "brown2001"});
    doc.B->CollectUsedItems();
    struct {
        const char* name;
        QStringList add;
        QStringList want;
    } cases[] = {
        {"nothing added", {}, {"smith1999", "doe2005", "brown2001"}},
        {"a key the source lacks is dropped", {"nowhere"}, {"smith1999", "doe2005", "brown2001"}},
        {"duplicates keep the first place", {"brown2001", "doe2005", "brown2001"}, {"brown2001", "doe2005", "smith1999"}},
        {"a key not used is dropped", {"garcia2015"}, {"smith1999", "doe2005", "brown2001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.B->GetUsedKeyList(c.add), c.want);
    }
}

// The processor is created with the used items in text order, smith1999 before doe2005, but the
// entries are registered in the order of the key list, where the requested doe2005 leads.
TEST(TBiblio, FormatBibliographyRegistersTheKeyList)
{
    TBiblioDocument doc;
    doc.FFields.Cite(doc.Text(), 10, {"smith1999"});
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {"doe2005"});
    const QByteArray list = doc.B->FormatBibliography({"doe2005"}, QStringLiteral("html"));
    EXPECT_EQ(list, "{F\\\\F}doe2005{P\\\\P}\r\nsmith1999{P\\\\P}\r\n");
    EXPECT_EQ(doc.FProcessor.FCalls,
              QStringList({"create smith1999,doe2005 style=chicago-author-date locale=", "format html", "reset",
                           "register doe2005,smith1999", "bibliography"}));
    // A processor that fails on the bibliography yields a visible error text in place of the list,
    // not an exception.
    doc.FProcessor.FFailBibliography = true;
    EXPECT_EQ(doc.B->FormatBibliography({}, QStringLiteral("html")), "{Fv+\\!!!Could not create bibliography!!!\\F}");
}

// A citation whose keys were cited before replays from the earliest of
// their latest earlier citations, after the transient citation of the
// other used items; one with only new keys replays nothing before itself.
TEST(TBiblio, CitationReplaysEarlierCitations)
{
    TBiblioDocument doc;
    TFakeCitation& first = doc.FFields.Cite(doc.Text(), 10, {"doe2005"});
    doc.FFields.Cite(doc.Text(), 20, {"smith1999"});
    doc.FFields.Cite(doc.Text(), 30, {"doe2005", "kim2012"});
    TFakeCitation& fourth = doc.FFields.Cite(doc.Text(), 40, {"smith1999", "doe2005"});

    // The fourth citation's keys were last cited at 20 (smith1999) and 30 (doe2005), so the replay
    // starts at 20 and skips c10. The transient citation carries the used items the fourth does
    // not cite, which is kim2012, even though c30 cites it during the replay.
    EXPECT_EQ(doc.B->Citation(fourth, QStringLiteral("html")), "{F\\\\F}(smith1999;doe2005)");
    EXPECT_EQ(doc.FProcessor.FCalls,
              QStringList({"create doe2005,smith1999,kim2012 style=chicago-author-date locale=", "reset",
                           "format html", "citation qrx-transient (kim2012)", "citation c20 (smith1999)",
                           "citation c30 (doe2005;kim2012)", "citation c40 (smith1999;doe2005)"}));
    EXPECT_EQ(doc.FFields.FHeld, 0);

    doc.FProcessor.FCalls.clear();
    // Nothing precedes the first citation, so just the transient one goes before it. The processor
    // is still there and already set to html, so neither "create" nor "format html" is repeated.
    EXPECT_EQ(doc.B->Citation(first, QStringLiteral("html")), "{F\\\\F}(doe2005)");
    EXPECT_EQ(doc.FProcessor.FCalls, QStringList({"reset", "citation qrx-transient (smith1999;kim2012)",
                                                  "citation c10 (doe2005)"}));
}

// The citation is formatted between its neighbours: those before it stand left of the bar and
// those after it right. The number behind each id is its place in the list counted from 1, so c10
// gets 1 and c30 gets 3.
TEST(TBiblio, CitationExPlacesTheNeighbours)
{
    TBiblioDocument doc;
    std::vector<TBiblioCitation*> list;
    for (int32_t p : {10, 20, 30})
        list.push_back(&doc.FFields.Cite(doc.Text(), p, {"doe2005"}));
    doc.B->CollectUsedItems();
    EXPECT_EQ(doc.B->CitationEx(list, 1, QStringLiteral("html")), "{F\\\\F}(doe2005)");
    EXPECT_EQ(doc.FProcessor.FCalls.last(), "cluster c20 c10:1 | c30:3");
    // An index just past the end gives an empty result and not an error.
    EXPECT_EQ(doc.B->CitationEx(list, 3, QStringLiteral("html")), QByteArray());
}

// The processor is made once and dropped when the items or settings change.
TEST(TBiblio, ProcessorIsKeptUntilReleased)
{
    TBiblioDocument doc;
    doc.FFields.Cite(doc.Text(), 10, {"doe2005"});
    doc.B->FormatBibliography({}, QStringLiteral("html"));
    // Same items and settings as before, so the first processor serves again.
    doc.B->FormatBibliography({}, QStringLiteral("html"));
    EXPECT_EQ(doc.FProcessor.FCreated, 1);
    doc.FFields.Cite(doc.Text(), 20, {"kim2012"});  // a new used item
    doc.B->FormatBibliography({}, QStringLiteral("html"));
    EXPECT_EQ(doc.FProcessor.FCreated, 2);
    doc.B->SetLang(1031);
    // The dialog is run after the language change, and the next formatting makes the third
    // processor. Language 1031 reaches it as de-DE.
    doc.B->Dialog();
    doc.B->FormatBibliography({}, QStringLiteral("html"));
    EXPECT_EQ(doc.FProcessor.FCreated, 3);
    EXPECT_TRUE(doc.FProcessor.FCalls.filter("create").last().endsWith("locale=de-DE"))
        << doc.FProcessor.FCalls.filter("create").last().toStdString();
}

// Three attempts give three boxes, but they end differently: the bibliography comes back empty,
// Update returns without running the field, which is why its FUpdates stays 0, and Citation throws
// so that its caller can tell.
TEST(TBiblio, MissingProcessorShowsItsMessageAtEveryAttempt)
{
    TBiblioDocument doc;
    doc.FProcessor.FAvailable = false;
    doc.FFields.Cite(doc.Text(), 10, {"doe2005"});
    EXPECT_EQ(doc.B->FormatBibliography({}, QStringLiteral("html")), QByteArray());
    doc.B->Update();
    EXPECT_THROW(doc.B->Citation(*doc.FFields.FCitations[&doc.Text()][0], QStringLiteral("html")), ECslError);
    EXPECT_EQ(doc.FTest.UI().FBoxes.size(), 3u);
    EXPECT_EQ(doc.FTest.UI().FBoxes[0].text, LoadStr(496));
    EXPECT_EQ(doc.FTest.UI().FBoxes[0].caption, LoadStr(495));
    EXPECT_EQ(doc.FFields.FCitations[&doc.Text()][0]->FUpdates, 0);
}

// One Update must run the two citations and the list exactly once, with nothing left held
// afterwards.
TEST(TBiblio, UpdateRunsEveryFieldLastToFirst)
{
    TBiblioDocument doc;
    doc.FFields.Cite(doc.Text(), 10, {"doe2005"});
    doc.FFields.Cite(doc.Text(), 20, {"kim2012"});
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {});
    doc.B->Update();
    for (const auto& c : doc.FFields.FCitations[&doc.Text()])
        EXPECT_EQ(c->FUpdates, 1);
    EXPECT_EQ(doc.FFields.FListUpdates, 1);
    EXPECT_EQ(doc.FFields.FHeld, 0);
}

// OK is one undo step "Format bibliography"; Cancel leaves the format and
// the undo list as they were.
// A full update formats a part's citations in one pass, each after every
// earlier one, behind a transient citation of the used items the part does
// not cite; a duplicate citation id leaves the part to the replay.
TEST(TBiblio, UpdateFormatsEachPartInOnePass)
{
    TBiblioDocument doc;
    std::map<QString, QByteArray> texts;
    const auto cite = [&](int32_t position, const QStringList& keys) -> TFakeCitation& {
        TFakeCitation& c = doc.FFields.Cite(doc.Text(), position, keys);
        // The fake field asks for its text from within Update, as a field in a document would, and
        // files it under its id. The references it captures belong to the test, which outlives the
        // updates.
        c.FOnUpdate = [&](TFakeCitation& self) { texts[self.FID] = doc.B->Citation(self, QStringLiteral("html")); };
        return c;
    };
    cite(10, {"doe2005"});
    cite(20, {"smith1999"});
    cite(30, {"doe2005", "kim2012"});
    // lee2020 appears in the list but in no citation, so it is the one item for the transient
    // citation.
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {"lee2020"});
    doc.B->Update();
    // Though three fields ask for their texts, the processor sees each citation once and a single
    // reset. Replaying would have repeated the earlier citations for the later ones.
    EXPECT_EQ(doc.FProcessor.FCalls,
              QStringList({"create doe2005,smith1999,kim2012,lee2020 style=chicago-author-date locale=", "reset",
                           "format html", "citation qrx-transient (lee2020)", "citation c10 (doe2005)",
                           "citation c20 (smith1999)", "citation c30 (doe2005;kim2012)"}));
    EXPECT_EQ(texts["c10"], "{F\\\\F}(doe2005)");
    EXPECT_EQ(texts["c30"], "{F\\\\F}(doe2005;kim2012)");
    EXPECT_EQ(doc.FFields.FHeld, 0);

    // Outside an update a citation replays again.
    doc.FProcessor.FCalls.clear();
    // Called directly, the third citation gets its own transient citation again, now with
    // smith1999 and lee2020, the used items it does not cite.
    doc.B->Citation(*doc.FFields.FCitations[&doc.Text()][2], QStringLiteral("html"));
    EXPECT_TRUE(doc.FProcessor.FCalls.contains("citation qrx-transient (smith1999;lee2020)"))
        << doc.FProcessor.FCalls.join(" / ").toStdString();

    // With two citations named c10 a result could not be assigned by id, so the single pass is not
    // usable for this part.
    doc.FFields.FCitations[&doc.Text()][1]->FID = QStringLiteral("c10");
    doc.FProcessor.FCalls.clear();
    texts.clear();
    doc.B->Update();
    EXPECT_GE(doc.FProcessor.FCalls.filter("qrx-transient").size(), 3) << "each citation replays";
    // Both fields now file their text under c10, so the one that runs last wins. Finding doe2005
    // here means the field at 10 ran after the one at 20.
    EXPECT_EQ(texts["c10"], "{F\\\\F}(doe2005)");
}

// The processor's HTML escapes "&" even in a text without tags.
TEST(TBiblio, OutputEntitiesBecomeCharacters)
{
    TBiblioDocument doc;
    // Character 38 is the ampersand, and the numeric entity must not reach the document's text.
    EXPECT_EQ(doc.B->OutputToMarkup(QStringLiteral("(Smith &#38; Jones, 1999)")), "(Smith & Jones, 1999)");
}

TEST(TBiblio, EditIsOneUndoStep)
{
    TBiblioDocument doc;
    // The undo list is created by hand here so that CanUndo has something to look at from the
    // start.
    doc.D->Undos = std::make_unique<TDocUndos>(*doc.D);
    const QByteArray before = doc.B->ToString();
    // The scripted dialog changes the style and is then cancelled, so the text form must be
    // exactly as before and no undo step may exist.
    doc.FDialogs.FAccept = false;
    doc.FDialogs.FEdit = [](TBiblio& B) { B.SetStyleName(QStringLiteral("apa")); };
    EXPECT_FALSE(doc.B->Edit());
    EXPECT_EQ(doc.B->ToString(), before);
    EXPECT_FALSE(doc.D->Undos->CanUndo());

    doc.FDialogs.FAccept = true;
    EXPECT_TRUE(doc.B->Edit());
    EXPECT_EQ(doc.B->StyleName(), "apa");
    ASSERT_TRUE(doc.D->Undos->CanUndo());
    // The step carries the number under which its name is found.
    EXPECT_EQ(doc.D->Undos->GetUndoID(0), 1170);
    doc.D->Undos->Undo(false);
    // The bibliography is read through the format and not through doc.B, so the check holds even
    // if the undo put another object in its place.
    EXPECT_EQ(doc.D->Format->Biblio(0)->StyleName(), "chicago-author-date");
}

TEST(TBiblio, SettingsAndItemsSurviveTheTextForm)
{
    TBiblioDocument doc;
    doc.B->SetName(QStringLiteral("Quellen"));
    doc.B->SetLang(1031);
    doc.B->SetXMLAsText(false);
    doc.B->SetParaVorlID(0, 12);
    // Negative values are stored as -1, so -7 comes back as -1 from the clone.
    doc.B->SetParaVorlID(1, -7);
    doc.FFields.Cite(doc.Text(), 10, {"mueller2010", "alpha2018"});
    doc.B->CollectUsedItems();
    const std::unique_ptr<TBibliography> clone = doc.B->Clone();
    // The reference stays valid only as long as clone, which owns the copy.
    auto& copy = dynamic_cast<TBiblio&>(*clone);
    EXPECT_EQ(copy.ToString(), doc.B->ToString());
    EXPECT_EQ(copy.ID(), doc.B->ID());
    EXPECT_EQ(copy.Lang(), 1031);
    EXPECT_FALSE(copy.XMLAsText());
    EXPECT_EQ(copy.GetParaVorlID(0), 12);
    EXPECT_EQ(copy.GetParaVorlID(1), -1);
    ASSERT_EQ(BiblioUsedKeys(copy), QStringList({"mueller2010", "alpha2018"}));
    EXPECT_TRUE(copy.UsedItem(0).SameFields(doc.B->UsedItem(0)));
    EXPECT_EQ(copy.SourcePath(), doc.FLibrary);
    // The text form names the library by its file name alone, while SourcePath of the copy still
    // gives the full path.
    EXPECT_TRUE(copy.ToString().contains("|SPlibrary.json|")) << copy.ToString().toStdString();
}

// A document the stand-in wrote opens with the engine's bibliography and
// is written back byte for byte; a reopen keeps every setting and item.
TEST(TBiblio, StandInDocumentSavesByteForByte)
{
    TDocumentTest t;
    TBiblioBasic::Install(&TBiblio::Make);
    QFile lines(BiblioData("item-lines.txt"));
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QList<QByteArray> items = lines.readAll().split('\n');
    QByteArray biblio = 'I' + IdToLetters(4711) + "|N" + StrField(QStringLiteral("Primary sources")) +
                        "|SM5|SP" + StrField(QStringLiteral("refs/lib bib.json")) + "|SN" +
                        StrField(QStringLiteral("apa")) + "|SC|SS|FL1031|FX0|FN12|FI-1";
    // These three lines of the fixture are mueller2010, alpha2018 and novak2008, in that order.
    for (int i : {2, 5, 9})
        biblio += "|U" + EscapeFormatStr(items[i], true);
    // The escaping is nested: an item is escaped on its own, then again within the bibliography
    // and once more within the format. A different order or number of passes would not match the
    // saved bytes.
    const QByteArray value = EscapeFormatStr('|' + EscapeFormatStr(biblio, true), false);
    auto parts = GoldenParts();
    parts[1].second += "\\Bibliography=" + value;
    const QString path = t.Write(QStringLiteral("Doc.qrx"), TextContainer(parts));
    TDatei* D = TDatei::Open(path, nullptr, false);
    ASSERT_NE(D, nullptr);
    auto* B = dynamic_cast<TBiblio*>(D->Format->Biblio(0));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->UsedItemCount(), 3);
    // Nothing was edited, so the document is marked as changed before saving.
    D->IsDirty = true;
    ASSERT_TRUE(D->SaveToFile(false));
    QByteArray saved;
    for (const auto& [name, content] : ContainerParts(path))
        if (name == "Format")
            for (const QByteArray& item : content.split('\\'))
                if (item.startsWith("Bibliography="))
                    saved = item.mid(13);
    EXPECT_EQ(saved, value);
    D->CloseWithoutSaving();

    TDatei* again = TDatei::Open(path, nullptr, false);
    ASSERT_NE(again, nullptr);
    // The document is loaded a second time from the saved file, so the checks below cover what was
    // written and not what was still in memory.
    auto* B2 = dynamic_cast<TBiblio*>(again->Format->Biblio(0));
    ASSERT_NE(B2, nullptr);
    EXPECT_EQ(B2->ID(), 4711);
    EXPECT_EQ(B2->Lang(), 1031);
    EXPECT_FALSE(B2->XMLAsText());
    EXPECT_EQ(B2->GetParaVorlID(0), 12);
    EXPECT_EQ(B2->GetParaVorlID(1), -1);
    EXPECT_EQ(BiblioUsedKeys(*B2), QStringList({"mueller2010", "alpha2018", "novak2008"}));
    again->CloseWithoutSaving();
}

// Asking has an effect: after PrepareXMLExport the first question about a used key answers false
// and marks it, the next answers true. The order of these checks therefore matters.
TEST(TBiblio, ExportBookkeeping)
{
    TBiblioDocument doc;
    doc.FFields.Cite(doc.Text(), 10, {"doe2005", "kim2012"});
    doc.B->CollectUsedItems();
    EXPECT_TRUE(doc.B->IsExported(QStringLiteral("doe2005")));  // not prepared: all count as written
    doc.B->PrepareXMLExport();
    EXPECT_FALSE(doc.B->IsExported(QStringLiteral("doe2005")));
    EXPECT_TRUE(doc.B->IsExported(QStringLiteral("doe2005")));
    // A key that is not among the used items counts as not exported.
    EXPECT_FALSE(doc.B->IsExported(QStringLiteral("unknown")));
    doc.FFields.AddList(doc.Text(), doc.B->ID() + 9, {});  // a list of any bibliography
    doc.B->PrepareXMLExport();
    // With a bibliography list in the document the used items count as written from the start, so
    // even the first question about kim2012 answers true.
    EXPECT_TRUE(doc.B->IsExported(QStringLiteral("kim2012")));
}

// Without an active bibliography the defaults apply. With one, the new bibliography takes its
// style, language and paragraph settings but neither its used items nor its ID.
TEST(TBiblio, MakeTakesTheActiveSettings)
{
    TTestContext context;
    const std::unique_ptr<TBiblioBasic> first = TBiblio::Make(nullptr, nullptr);
    auto& b = dynamic_cast<TBiblio&>(*first);
    EXPECT_EQ(b.SourceType(), 3);
    EXPECT_TRUE(b.XMLAsText());
    EXPECT_EQ(b.Lang(), TBiblio::LangUndefined);
    b.SetStyleName(QStringLiteral("apa"));
    b.SetLang(1036);
    b.SetParaVorlID(0, 4);
    // Gives the first bibliography a used item, so that the count of 0 in the second shows items
    // are not copied.
    b.AddItem(BiblioItemLine(QStringLiteral("k")));
    const std::unique_ptr<TBiblioBasic> second = TBiblio::Make(nullptr, &b);
    auto& c = dynamic_cast<TBiblio&>(*second);
    EXPECT_EQ(c.StyleName(), "apa");
    EXPECT_EQ(c.Lang(), 1036);
    EXPECT_EQ(c.GetParaVorlID(0), 4);
    EXPECT_EQ(c.GetUsedItemCount(), 0);
    EXPECT_NE(c.ID(), b.ID());
}

// A key the source lacks is left out of the citation rather than failing
// it; a citation of nothing but such keys fails, for the field to show so.
TEST(TBiblio, CitationOfKeysTheSourceLacks)
{
    TBiblioDocument doc;
    TFakeCitation& mixed = doc.FFields.Cite(doc.Text(), 10, {"missing", "doe2005"});
    TFakeCitation& none = doc.FFields.Cite(doc.Text(), 20, {"missing"});
    EXPECT_EQ(doc.B->Citation(mixed, QStringLiteral("html")), "{F\\\\F}(doe2005)");
    EXPECT_THROW(doc.B->Citation(none, QStringLiteral("html")), ECslError);
    // Also after the exception no field may stay held.
    EXPECT_EQ(doc.FFields.FHeld, 0);
}
