/*
 * Supplies fakes with which tests run the bibliography code without a CSL engine, real document
 * fields or a user at the dialogs. Each of the three functions UseRecordingProcessor,
 * UseFakeFields and UseScriptedDialogs installs one fake and returns a reference to it, through
 * which the test sets the answers and reads what was recorded. Processors made by the recording
 * backend write to its one call list, so the calls of several processors stand there in the order
 * they were made.
 */
#include "BiblioTestSupport.h"

#include "reference/biblio/TBiblio.h"

#include <QJsonArray>

namespace {

class TRecordingCslProcessor : public CslProcessor {
public:
    TRecordingCslProcessor(TRecordingCslBackend& backend) : FBackend(backend) {}

    void SetOutputFormat(const QString& format) override { FBackend.FCalls << "format " + format; }
    void Reset() override
    {
        FBackend.FCalls << QStringLiteral("reset");
        // Only the citation index starts again. FRegistered stays, so a bibliography made after
        // Reset still lists the ids registered before.
        FCount = 0;
    }
    void RegisterCitationItems(const QStringList& ids, bool) override
    {
        FBackend.FCalls << "register " + ids.join(QLatin1Char(','));
        // Replaces the earlier ids instead of adding to them: after registering a,b and then c,
        // the bibliography has one entry, c.
        FRegistered = ids;
    }
    QString MakeBibliography() override
    {
        FBackend.FCalls << QStringLiteral("bibliography");
        // The call is recorded before the throw, so a failed attempt also shows in FCalls.
        if (FBackend.FFailBibliography)
            throw ECslError("broken");
        QString html = QStringLiteral("<div class=\"csl-bib-body\">");
        for (const QString& id : FRegistered)
            html += QStringLiteral("<div class=\"csl-entry\">") + id + QStringLiteral("</div>");
        return html + QStringLiteral("</div>");
    }
    QList<TCslCitationText> MakeCitation(const QJsonObject& citation) override
    {
        const QString text = Text(citation);
        FBackend.FCalls << "citation " + citation.value(QLatin1String("citationID")).toString() + " " + text;
        // The first citation after Reset gets index 0, the next 1. The overload with places leaves
        // this counter alone.
        return {{FCount++, text, citation.value(QLatin1String("citationID")).toString()}};
    }
    QList<TCslCitationText> MakeCitation(const QJsonObject& citation, const QList<TCslCitationPlace>& before,
                                         const QList<TCslCitationPlace>& after) override
    {
        const QString text = Text(citation);
        QStringList places;
        for (const TCslCitationPlace& p : before)
            places << p.citationID + ":" + QString::number(p.noteIndex);
        // The bar parts the citations before from those after: one before in note 1 and one after
        // in note 2 give "c10:1 | c20:2". With no neighbours the bar stands alone.
        places << QStringLiteral("|");
        for (const TCslCitationPlace& p : after)
            places << p.citationID + ":" + QString::number(p.noteIndex);
        FBackend.FCalls << "cluster " + citation.value(QLatin1String("citationID")).toString() + " " +
                               places.join(QLatin1Char(' '));
        // The index is the place among the neighbours: with two citations before, it is 2.
        return {{int32_t(before.size()), text, citation.value(QLatin1String("citationID")).toString()}};
    }

private:
    // Items doe2005 and smith1999 give "(doe2005;smith1999)"; locators and labels do not show, and
    // a citation without items gives "()".
    static QString Text(const QJsonObject& citation)
    {
        QStringList keys;
        for (const QJsonValue& item : citation.value(QLatin1String("citationItems")).toArray())
            keys << item.toObject().value(QLatin1String("id")).toString();
        return "(" + keys.join(QLatin1Char(';')) + ")";
    }

    // Not owned: the backend has to outlive the processors it made.
    TRecordingCslBackend& FBackend;
    QStringList FRegistered;
    int32_t FCount = 0;
};

class TFakeListField : public TBiblioListField {
public:
    TFakeListField(int64_t id, QStringList keys, int& updates) : FID(id), FKeys(std::move(keys)), FUpdates(updates) {}
    int64_t BiblioID() const override { return FID; }
    QStringList Keys() const override { return FKeys; }
    void Update() override { ++FUpdates; }

private:
    int64_t FID;
    QStringList FKeys;
    // Counts in the owner's total, so the number of updates remains after this short-lived field
    // is gone.
    int& FUpdates;
};

}  // namespace

QString BiblioData(const QString& name)
{
    return QStringLiteral(TEST_DATA_DIR "/reference/biblio/") + name;
}

void TRecordingCslBackend::CheckAvailable()
{
    if (!FAvailable)
        throw ECslUnavailable("switched off by the test");
}

std::unique_ptr<CslProcessor> TRecordingCslBackend::Create(const QJsonArray& items, const QString& style,
                                                           const QString& locale)
{
    // Comes first so that a backend switched off neither records a "create" line nor raises
    // FCreated.
    CheckAvailable();
    QStringList ids;
    for (const QJsonValue& item : items)
        ids << item.toObject().value(QLatin1String("id")).toString();
    // Twenty characters hold chicago-author-date (19) whole and cut a longer style text short.
    FCalls << "create " + ids.join(QLatin1Char(',')) + " style=" + style.left(20) + " locale=" + locale;
    ++FCreated;
    return std::make_unique<TRecordingCslProcessor>(*this);
}

TRecordingCslBackend& UseRecordingProcessor()
{
    auto backend = std::make_unique<TRecordingCslBackend>();
    // Taken before the move, which leaves the unique_ptr empty; the object itself keeps its
    // address.
    TRecordingCslBackend& ref = *backend;
    TCslBackend::Install(std::move(backend));
    return ref;
}

QJsonObject TFakeCitation::CSLCitation() const
{
    QJsonArray items;
    for (const QString& key : FKeys)
        items.append(QJsonObject{{"id", key}});
    return {{"citationID", QString()}, {"citationItems", items}, {"properties", QJsonObject{{"noteIndex", FNoteIndex}}}};
}

std::vector<TBiblioCitation*> TFakeBiblioFields::Citations(TDCFile& part, int64_t)
{
    // Release counts down again, so FHeld is 0 once each list handed out has been released. The
    // pointers stay owned by FCitations, and the biblio id is not used to filter.
    ++FHeld;
    std::vector<TBiblioCitation*> list;
    for (const auto& c : FCitations[&part])
        list.push_back(c.get());
    return list;
}

std::vector<std::unique_ptr<TBiblioListField>> TFakeBiblioFields::Lists(TDCFile& part, int64_t ID)
{
    std::vector<std::unique_ptr<TBiblioListField>> lists;
    for (const auto& [id, keys] : FLists[&part])
        if (ID < 0 || id == ID)
            lists.push_back(std::make_unique<TFakeListField>(id, keys, FListUpdates));
    return lists;
}

TFakeCitation& TFakeBiblioFields::Cite(TDCFile& part, int32_t position, const QStringList& keys, int32_t noteIndex)
{
    auto& list = FCitations[&part];
    // The id comes from the position, 10 giving "c10", so two citations at one position would
    // share an id. The list keeps the order of the calls, and the returned reference stays valid
    // when more are added because the vector holds pointers.
    list.push_back(std::make_unique<TFakeCitation>(&part, position, keys,
                                                   QStringLiteral("c%1").arg(position), noteIndex));
    return *list.back();
}

void TFakeBiblioFields::AddList(TDCFile& part, int64_t biblioID, const QStringList& keys)
{
    FLists[&part].emplace_back(biblioID, keys);
}

TFakeBiblioFields& UseFakeFields()
{
    auto fields = std::make_unique<TFakeBiblioFields>();
    TFakeBiblioFields& ref = *fields;
    TBiblioFields::Install(std::move(fields));
    return ref;
}

bool TScriptedBiblioDialogs::Settings(TBiblio& B)
{
    ++FSettingsShown;
    // The edit is applied only if the dialog is accepted, but the showing is counted either way.
    if (FAccept && FEdit)
        FEdit(B);
    return FAccept;
}

bool TScriptedBiblioDialogs::Authorize(const QString&, const QString& address, QString& code)
{
    FAddresses << address;
    // The address is recorded even when the answer is Cancel, and code is then left as it was.
    if (FCodes.isEmpty())
        return false;
    code = FCodes.takeFirst();
    return true;
}

TScriptedBiblioDialogs& UseScriptedDialogs()
{
    auto dialogs = std::make_unique<TScriptedBiblioDialogs>();
    TScriptedBiblioDialogs& ref = *dialogs;
    TBiblioDialogs::Install(std::move(dialogs));
    return ref;
}
