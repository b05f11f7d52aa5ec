/*
 * Builds a small edition from a main text and apparatus entries, so that tests can compare a
 * rebuilt witness with the expected bytes. The constructor writes the parts into one container
 * file, opens it and sets the keywords that readings are matched against. Tag finds an entry,
 * Reading picks one of its variants, and Rebuilt feeds that variant to a string sink, while
 * Exported takes the document's own export route to a file.
 */
#include "RebuilderFixture.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <gtest/gtest.h>

// Words count from 0: in "a b c", Entry("1", "x 1") puts the reading x of witness 1 on b.
QByteArray Entry(const QByteArray& words, const QByteArray& body)
{
    return "{W\xC2\x81" + words + "\\#\\W} " + body + "\r\n";
}

TBlockMs Witness(uint32_t ms)
{
    TBlockMs m;
    m.Ms = ms;
    m.Attr = 1;
    return m;
}

TRebuildEdition::TRebuildEdition(const QByteArray& text, const QByteArray& apparatus, bool critical,
                                 bool installRebuilder, const QByteArray& witnessLists)
{
    // The part count in Format has to agree with the parts in the container, so this flag decides
    // both.
    const bool lists = !witnessLists.isEmpty();
    QList<std::pair<QByteArray, QByteArray>> container{
        {"Format", lists ? "\\Version=100400\\nNotes=1\\nApparatus=2" : "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", apparatus},
    };
    if (lists)
        container.append({"Apparatus2", witnessLists});
    FD = TDatei::Open(FTest.Write("edition.qrx", TextContainer(container)), nullptr, false);
    App().SetCriticus(critical ? 1 : 0);
    if (lists)
        FD->Format->AppFile(2)->SetMssListe(1);
    TFormatAppComm& keywords = FD->Format->AppComm;
    keywords.om = QStringLiteral("om.");
    keywords.add = QStringLiteral("add.");
    keywords.praem = QStringLiteral("praem.");
    keywords.iter = QStringLiteral("iter.");
    keywords.tr = QStringLiteral("tr.");
    if (installRebuilder)
        TVariantManager::Install(RebuilderMakers());
}

TAppFile& TRebuildEdition::App()
{
    return *FD->Format->AppFile(1);
}

int32_t TRebuildEdition::Tag(int32_t k)
{
    int32_t p = App().Search(0, "{W");
    // Searching from p + 2 steps past the "{W" just found; with too few entries the result is
    // negative.
    for (int32_t i = 0; i < k && p >= 0; ++i)
        p = App().Search(p + 2, "{W");
    return p;
}

TVariant TRebuildEdition::Reading(size_t i, int32_t k)
{
    TVariants readings;
    App().GetVariants(Tag(k), readings, true);
    // The expectation does not stop the test, so the index is checked again below and an empty
    // variant returned.
    EXPECT_LT(i, readings.size());
    return i < readings.size() ? readings[i] : TVariant{};
}

int32_t TRebuildEdition::LastWord()
{
    TTxtFile& text = *FD->Format->TxtFile;
    return text.Pos2Wort(text.PosLast() - 6);
}

QByteArray TRebuildEdition::Rebuilt(size_t i, bool* taken)
{
    TAppEintrag e;
    App().ReadEintrag(Tag(), e, nullptr);
    const TVariant v = Reading(i);
    QByteArray out;
    std::unique_ptr<TVariantManager> sink = TVariantManager::CreateString(*FD, out);
    int32_t next = 0;
    // T2 lies one past the reading, hence the - 1; the pair of -1 means no annotation. The call
    // moves next on to where TakeText resumes the main text.
    const bool applied = sink->GetVariant(App(), e.W1, next, Tag(), v.T1, v.T2 - 1, -1, -1, i > 0);
    if (taken)
        *taken = applied;
    if (!applied && !out.isEmpty())
        ADD_FAILURE() << "a refused reading wrote " << out.constData();
    sink->TakeText(next, LastWord(), false);
    return out;
}

QByteArray TRebuildEdition::Exported()
{
    const QString file = Out(QStringLiteral("witness.txt"));
    EXPECT_TRUE(FD->ExportMss(3, file, Witness(1)));
    return ReadAll(file);
}
