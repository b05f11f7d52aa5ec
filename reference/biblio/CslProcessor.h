#pragma once

#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// A failure of the CSL processor: a style it rejects, an item it cannot
// format, a request that timed out.
class ECslError : public EQrxError {
public:
    explicit ECslError(const std::string& what) : EQrxError(what) {}
};

// The processor or its styles are not installed.
class ECslUnavailable : public ECslError {
public:
    explicit ECslUnavailable(const std::string& what) : ECslError(what) {}
};

// One citation as the processor gives it back: its place among the
// citations it knows, its text in the output format, and its id.
struct TCslCitationText {
    int32_t index = 0;
    QString text;
    QString citationID;
};

// A citation before or after the one being formatted: its id and note number.
struct TCslCitationPlace {
    QString citationID;
    int32_t noteIndex = 0;
};

// What the bibliography engine asks of a CSL processor made for a set of
// items, a style and a locale. Items are CSL-JSON objects; citations are
// CSL citation objects (citationID, citationItems, properties.noteIndex).
// Every call may throw ECslError.
class CslProcessor {
public:
    virtual ~CslProcessor() = default;

    virtual void SetOutputFormat(const QString& format) = 0;
    // Forgets every citation made so far.
    virtual void Reset() = 0;
    // The items the next bibliography lists, in this order unless the style sorts.
    virtual void RegisterCitationItems(const QStringList& ids, bool unsorted) = 0;
    virtual QString MakeBibliography() = 0;
    // A citation after those made before; the citations whose text changed,
    // the new one among them.
    virtual QList<TCslCitationText> MakeCitation(const QJsonObject& citation) = 0;
    // A citation among given neighbours.
    virtual QList<TCslCitationText> MakeCitation(const QJsonObject& citation, const QList<TCslCitationPlace>& before,
                                                 const QList<TCslCitationPlace>& after) = 0;

    // A processor over the installed back-end. Style is the style's XML or
    // the name of an installed style; an empty or rejected locale gives the
    // style's default locale. Throws ECslUnavailable or ECslError.
    static std::unique_ptr<CslProcessor> Create(const QJsonArray& items, const QString& style, const QString& locale);
    // The names of the styles the processor knows, sorted.
    static QStringList GetSupportedStyles();
};

// Where processors come from: by default the JavaScript processor run by
// Node.js (TNodeCslBackend); tests install a recording fake.
class TCslBackend {
public:
    virtual ~TCslBackend() = default;
    // Throws ECslUnavailable when the processor or its styles are missing.
    virtual void CheckAvailable() = 0;
    virtual std::unique_ptr<CslProcessor> Create(const QJsonArray& items, const QString& style,
                                                 const QString& locale) = 0;
    virtual QStringList SupportedStyles() = 0;

    static TCslBackend& Current();
    // None puts the default back.
    static void Install(std::unique_ptr<TCslBackend> backend);
};
