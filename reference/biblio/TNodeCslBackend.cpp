/*
 * Serves the CSL processor interface by sending JSON requests to the shared Node.js process. The
 * backend checks that the needed parts are installed and then creates processors, each of which
 * has one engine in the process, known by its handle. Before a call the processor compares the
 * generation its engine was made in with that of the running process and makes the engine again
 * when they differ. Processors only refer to the host, so a weak token tells them whether it still
 * exists.
 */
#include "reference/biblio/TNodeCslBackend.h"

#include "reference/biblio/CslStyles.h"
#include "reference/biblio/TNodeCslHost.h"

namespace {

// Each place becomes an array of two in fixed order, the id and then the note index, as in
// ["c1",3].
QJsonArray NodeCslPlaces(const QList<TCslCitationPlace>& places)
{
    QJsonArray a;
    for (const TCslCitationPlace& p : places)
        a.append(QJsonArray{p.citationID, p.noteIndex});
    return a;
}

QList<TCslCitationText> NodeCslCitations(const QJsonObject& answer)
{
    // An answer without "citations" gives an empty list.
    QList<TCslCitationText> list;
    for (const QJsonValue& v : answer.value(QLatin1String("citations")).toArray()) {
        const QJsonObject o = v.toObject();
        list << TCslCitationText{o.value(QLatin1String("index")).toInt(), o.value(QLatin1String("text")).toString(),
                                 o.value(QLatin1String("citationID")).toString()};
    }
    return list;
}

// One engine in the Node.js process. An engine lost with a process that
// died is made again from the items, style and locale it was made with.
class TNodeCslProcessor : public CslProcessor {
public:
    TNodeCslProcessor(QJsonArray items, QString styleXml, QString locale)
        : FHost(TNodeCslHost::Current()), FHostAlive(FHost.AliveToken()), FItems(std::move(items)),
          FStyleXml(std::move(styleXml)), FLocale(std::move(locale))
    {
        // When this throws, the constructor fails and the destructor does not run, so no drop is
        // sent for an engine that was not made.
        MakeEngine();
    }

    // A processor may outlive the host when documents close after the
    // application context went; then there is nothing to drop.
    ~TNodeCslProcessor() override
    {
        // The token is tested first, because FHost dangles once the host is gone. A handle from an
        // earlier generation belongs to a process that has ended, so it is not sent to the present
        // one.
        if (FHostAlive.expired() || FGeneration != FHost.Generation())
            return;
        try {
            FHost.Request({{"op", "drop"}, {"engine", FHandle}});
        } catch (const ECslError&) {
            // The process is gone; so is the engine.
        }
    }

    void SetOutputFormat(const QString& format) override
    {
        Call({{"op", "format"}, {"format", format}});
        // Kept only after the call went through, so a refused format is not repeated when
        // MakeEngine restores an engine.
        FFormat = format;
    }

    void Reset() override { Call({{"op", "reset"}}); }

    void RegisterCitationItems(const QStringList& ids, bool unsorted) override
    {
        Call({{"op", "register"}, {"ids", QJsonArray::fromStringList(ids)}, {"unsorted", unsorted}});
    }

    QString MakeBibliography() override
    {
        return Call({{"op", "bibliography"}}).value(QLatin1String("text")).toString();
    }

    QList<TCslCitationText> MakeCitation(const QJsonObject& citation) override
    {
        return NodeCslCitations(Call({{"op", "citation"}, {"citation", citation}}));
    }

    QList<TCslCitationText> MakeCitation(const QJsonObject& citation, const QList<TCslCitationPlace>& before,
                                         const QList<TCslCitationPlace>& after) override
    {
        return NodeCslCitations(Call({{"op", "cluster"},
                                      {"citation", citation},
                                      {"before", NodeCslPlaces(before)},
                                      {"after", NodeCslPlaces(after)}}));
    }

private:
    void MakeEngine()
    {
        TNodeCslHost& host = Host();
        host.RunningGeneration();
        const QJsonObject answer =
            host.Request({{"op", "create"}, {"style", FStyleXml}, {"lang", FLocale}, {"items", FItems}});
        FHandle = answer.value(QLatin1String("handle")).toInt();
        // Read after the request, because Request may itself start a process and so raise the
        // generation.
        FGeneration = host.Generation();
        // The create request carries no format, so a remade engine is given the last accepted one
        // here.
        if (!FFormat.isEmpty())
            host.Request({{"op", "format"}, {"engine", FHandle}, {"format", FFormat}});
    }

    TNodeCslHost& Host()
    {
        if (FHostAlive.expired())
            throw ECslError("the CSL processor has ended");
        return FHost;
    }

    QJsonObject Call(QJsonObject request)
    {
        // An engine made in generation 1 is made again when the host reports 2. RunningGeneration
        // starts the process if need be, so the comparison is with a live one.
        if (FGeneration != Host().RunningGeneration())
            MakeEngine();
        // Has to follow MakeEngine, which may have changed FHandle.
        request.insert(QLatin1String("engine"), FHandle);
        return Host().Request(request);
    }

    TNodeCslHost& FHost;  // not owned; valid while FHostAlive holds
    std::weak_ptr<void> FHostAlive;
    QJsonArray FItems;
    QString FStyleXml;
    QString FLocale;
    QString FFormat;
    int32_t FHandle = 0;
    uint64_t FGeneration = 0;
};

}  // namespace

void TNodeCslBackend::CheckAvailable()
{
    // Only success is remembered: after a failure the next call looks again and finds parts
    // installed in the meantime.
    if (FFound)
        return;
    if (const QString missing = TNodeCslHost::MissingPart(); !missing.isEmpty())
        throw ECslUnavailable("missing: " + missing.toStdString());
    FFound = true;
}

std::unique_ptr<CslProcessor> TNodeCslBackend::Create(const QJsonArray& items, const QString& style,
                                                      const QString& locale)
{
    CheckAvailable();
    // The processor gets the style's XML instead of its name, so it can remake its engine without
    // another lookup.
    return std::make_unique<TNodeCslProcessor>(items, CslStyles::StyleXml(style), locale);
}

QStringList TNodeCslBackend::SupportedStyles()
{
    return CslStyles::StyleNames();
}
