/*
 * Checks the list of bibliographies a TDateiFormat keeps, the index of the active one in
 * FActBiblio, and the pool that takes over the items of deleted ones. Most tests use a bare format
 * in a TFormatOwner; UseDialogBiblios then makes new bibliographies come from a factory whose
 * set-up dialog is answered by a TDialogScript. The last test sends bibliographies through a real
 * document, opening and saving it, and compares the stored bytes.
 */
#include "FormatTestSupport.h"

#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "document/DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TStoredBiblio.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// The set-up dialog answers FAccept and counts how often it was shown.
struct TDialogScript {
    bool FAccept = true;
    int FShown = 0;
};

class TDialogBiblio : public TStoredBiblio {
public:
    TDialogBiblio(TDateiFormatOwner* D, TDialogScript& script) : TStoredBiblio(D), FScript(script) {}
    bool Dialog() override
    {
        ++FScript.FShown;
        return FScript.FAccept;
    }

private:
    TDialogScript& FScript;
};

// The factory and each bibliography it makes keep a reference to script, so it has to outlive
// them. The tests declare it before the owner, which is therefore destroyed first.
void UseDialogBiblios(TDialogScript& script)
{
    TBiblioBasic::Install([&script](TDateiFormatOwner* D, const TBiblioBasic* active) {
        auto biblio = std::make_unique<TDialogBiblio>(D, script);
        // The new ID is set before the settings are copied, so AssignFrom must leave it alone; the
        // NewBiblio test checks that the two IDs differ.
        biblio->SetID(NewUniqueId());
        if (active != nullptr)
            biblio->AssignFrom(*active);
        return biblio;
    });
}

QStringList Names(const TDateiFormat& f)
{
    QStringList names;
    for (int32_t i = 0; i < f.BiblioCount(); ++i)
        names << f.Biblio(i)->Name();
    return names;
}

QStringList Keys(const TBiblioBasic& b)
{
    QStringList keys;
    // The key is what stands before the first bar: "Ksmith|TY5" gives "Ksmith".
    for (int32_t i = 0; i < b.GetUsedItemCount(); ++i)
        keys << QString::fromUtf8(b.GetUsedItem(i).split('|').first());
    return keys;
}

}  // namespace

TEST(TDateiFormatBiblio, NewBiblio)
{
    TTestContext context;
    TDialogScript dialog;
    UseDialogBiblios(dialog);
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;

    // Cancelling the dialog must leave no trace: nothing is added and the index stays at -1.
    dialog.FAccept = false;
    EXPECT_EQ(f.NewBiblio(false), nullptr);
    EXPECT_EQ(dialog.FShown, 1);
    EXPECT_EQ(f.BiblioCount(), 0);
    EXPECT_EQ(f.FActBiblio, -1);

    dialog.FAccept = true;
    TBiblioBasic* first = f.NewBiblio(false);
    ASSERT_NE(first, nullptr);
    first->SetStyleName(QStringLiteral("chicago"));
    EXPECT_EQ(f.FActBiblio, 0);

    TBiblioBasic* forced = f.NewBiblio(true);
    EXPECT_EQ(dialog.FShown, 2);  // no dialog with Force
    EXPECT_EQ(f.BiblioCount(), 2);
    EXPECT_EQ(f.FActBiblio, 1);
    EXPECT_EQ(forced->StyleName(), "chicago");  // the active one's settings
    EXPECT_NE(forced->ID(), first->ID());
    EXPECT_EQ(f.BiblioFromID(forced->ID()), forced);
    EXPECT_EQ(f.BiblioFromID(-5), nullptr);
}

// Items whose key the pool holds already are not added twice; the later
// bibliographies move down one place.
TEST(TDateiFormatBiblio, DeleteBiblioMovesItsItemsIntoThePool)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    for (const char* name : {"A", "B", "C"})
        f.NewBiblio(true)->SetName(QString::fromLatin1(name));
    f.Biblio(1)->AddItem("Ksmith|TY5");
    f.Biblio(1)->AddItem("Kjones|TY1");
    // The differing TY value does not matter, as the key alone decides whether an item is a
    // duplicate.
    f.Biblio(1)->AddItem("Ksmith|TY7");  // a key it has
    f.BiblioPool()->AddItem("Kjones|TY1");
    ASSERT_EQ(Keys(*f.Biblio(1)), QStringList({"Ksmith", "Kjones"}));

    f.DeleteBiblio(1);
    EXPECT_EQ(Names(f), QStringList({"A", "C"}));
    // The pool keeps its own Kjones in first place and gains just Ksmith from the deleted
    // bibliography.
    EXPECT_EQ(Keys(*f.BiblioPool()), QStringList({"Kjones", "Ksmith"}));
    EXPECT_EQ(f.BiblioPool()->SourceType(), -1);
    f.DeleteBiblio(7);  // none there
    EXPECT_EQ(f.BiblioCount(), 2);
}

TEST(TDateiFormatBiblio, ActBiblioRepairsItsIndex)
{
    TTestContext context;
    TDialogScript dialog;
    UseDialogBiblios(dialog);
    // A wrong index falls back to 0 while there are bibliographies. With none, the dialog decides:
    // accepting creates one at index 0, cancelling leaves -1.
    struct {
        const char* name;
        int32_t count;
        int32_t act;
        bool accept;   // the set-up dialog's answer
        int32_t want;  // the index afterwards
        int32_t countAfter;
    } cases[] = {
        {"in range", 2, 1, true, 1, 2},
        {"beyond the last", 2, 5, true, 0, 2},
        {"negative", 2, -1, true, 0, 2},
        {"none, set up", 0, -1, true, 0, 1},
        {"none, cancelled", 0, 3, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        for (int32_t i = 0; i < c.count; ++i)
            f.NewBiblio(true);
        // Set directly, because NewBiblio has already moved the index to the bibliography it made
        // last.
        f.FActBiblio = c.act;
        dialog.FAccept = c.accept;
        TBiblioBasic* act = f.ActBiblio();
        EXPECT_EQ(f.FActBiblio, c.want);
        // When cancelled, want is -1, so ActBiblio has to return the same as Biblio(-1).
        EXPECT_EQ(act, f.Biblio(c.want));
        EXPECT_EQ(f.BiblioCount(), c.countAfter);
    }
}

TEST(TDateiFormatBiblio, BiblioFromName)
{
    TTestContext context;
    TDialogScript dialog;
    UseDialogBiblios(dialog);
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;

    TBiblioBasic* made = f.BiblioFromName(QStringLiteral("Anything"));  // a default, without asking
    EXPECT_EQ(dialog.FShown, 0);
    ASSERT_EQ(f.BiblioCount(), 1);
    EXPECT_EQ(made, f.Biblio(0));

    f.Biblio(0)->SetName(QStringLiteral("Primary"));
    f.NewBiblio(true)->SetName(QStringLiteral("Secondary"));
    EXPECT_EQ(f.BiblioFromName(QStringLiteral("Secondary")), f.Biblio(1));
    // A name that is not found gives the first bibliography, not the one made last, and once the
    // list has an entry no further one is created.
    EXPECT_EQ(f.BiblioFromName(QStringLiteral("secondary")), f.Biblio(0));  // exact names only
    EXPECT_EQ(f.BiblioFromName(QStringLiteral("Unknown")), f.Biblio(0));
    EXPECT_EQ(f.BiblioCount(), 2);
    EXPECT_EQ(dialog.FShown, 0);
}

// The engine's own fields and the cited items are not read by the stand-in;
// they must still come back as they were.
TEST(TDateiFormatBiblio, BibliographiesSurviveOpenAndSave)
{
    TDocumentTest t;
    // Builds one bibliography as it is stored: fields separated by bars, then a U field for each
    // cited item. Items are escaped because they contain bars themselves, which would otherwise
    // split the outer text.
    const auto bibliography = [](int64_t id, const QString& name, const QByteArray& own, const QList<QByteArray>& items) {
        QByteArray text = 'I' + IdToLetters(id) + "|N" + StrField(name) + "|SM3|SP" + StrField("refs/lib bib.json") +
                          "|SN" + StrField("chicago-author-date") + "|SC" + StrField(QString()) + "|SS" +
                          PackStrField(QStringLiteral("<style/>")) + own;
        for (const QByteArray& item : items)
            text += "|U" + EscapeFormatStr(item, true);
        return text;
    };
    const QByteArray first = bibliography(4711, QStringLiteral("Primary sources"), "|FL1031|FX1|FN-1|FI7",
                                          {"Ksmith 2001|TY5|TIA title with | bar", "Kjones|TY1"});
    const QByteArray second = bibliography(4712, QStringLiteral("Zweite"), "|FL-2147483647|FX0|FN3|FI-1", {});
    const QByteArray pool = bibliography(4713, QString(), "|FX1", {"Kold|TY2"});
    // Escaping is nested: each bibliography is escaped so that its bars differ from those
    // separating the list, and the whole is escaped again to fit into the Format part. The pool is
    // a single entry and needs just the outer step.
    const QByteArray biblioValue =
        EscapeFormatStr('|' + EscapeFormatStr(first, true) + '|' + EscapeFormatStr(second, true), false);
    const QByteArray poolValue = EscapeFormatStr(pool, false);

    auto parts = GoldenParts();
    parts[1].second += "\\Bibliography=" + biblioValue + "\\BiblioItems=" + poolValue;
    const QString path = t.Write("Doc.qrx", TextContainer(parts));
    TDatei* D = TDatei::Open(path, nullptr, false);
    ASSERT_EQ(D->Format->BiblioCount(), 2);
    EXPECT_EQ(D->Format->Biblio(1)->Name(), "Zweite");
    // The stored path is relative and is resolved against the document's folder on opening. Saving
    // has to make it relative again, or the byte comparison at the end fails.
    EXPECT_EQ(D->Format->Biblio(0)->SourcePath(), t.Docs() + QStringLiteral("/refs/lib bib.json"));
    EXPECT_EQ(D->Format->Biblio(0)->GetUsedItemCount(), 2);
    // Nothing was edited, so the document is marked as changed by hand before saving.
    D->IsDirty = true;
    ASSERT_TRUE(D->SaveToFile(false));

    QByteArray savedFormat;
    for (const auto& [name, content] : ContainerParts(path))
        if (name == "Format")
            savedFormat = content;
    QByteArray savedBiblio;
    QByteArray savedPool;
    // Splitting at backslashes finds whole items because backslashes inside the values are
    // escaped. 13 and 12 are the lengths of the two keys with their "=".
    for (const QByteArray& item : savedFormat.split('\\')) {
        if (item.startsWith("Bibliography="))
            savedBiblio = item.mid(13);
        else if (item.startsWith("BiblioItems="))
            savedPool = item.mid(12);
    }
    EXPECT_EQ(savedBiblio, biblioValue);
    EXPECT_EQ(savedPool, poolValue);
}
