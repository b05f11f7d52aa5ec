#pragma once

#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/TBiblioDialogs.h"
#include "reference/biblio/TBiblioFields.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TBiblio;
class TDCFile;

// The fixture folder of the bibliography tests.
QString BiblioData(const QString& name);

// A processor that records every call as one line and answers with texts
// made from what it was given: a citation "(key;key)", a bibliography one
// entry per registered key.
class TRecordingCslBackend : public TCslBackend {
public:
    void CheckAvailable() override;
    std::unique_ptr<CslProcessor> Create(const QJsonArray& items, const QString& style,
                                         const QString& locale) override;
    QStringList SupportedStyles() override { return {"apa", "chicago-author-date"}; }

    QStringList FCalls;
    bool FAvailable = true;
    bool FFailBibliography = false;
    int FCreated = 0;
};

// Installs a recording backend for the test; returns it.
TRecordingCslBackend& UseRecordingProcessor();

// A citation field of the fake field lists.
class TFakeCitation : public TBiblioCitation {
public:
    TFakeCitation(TDCFile* part, int32_t position, QStringList keys, QString id, int32_t noteIndex = 0)
        : FPart(part), FPosition(position), FKeys(std::move(keys)), FID(std::move(id)), FNoteIndex(noteIndex)
    {
    }
    TDCFile* Part() const override { return FPart; }
    int32_t Position() const override { return FPosition; }
    QStringList Keys() const override { return FKeys; }
    QString CitationID() const override { return FID; }
    QJsonObject CSLCitation() const override;
    void Update() override
    {
        ++FUpdates;
        if (FOnUpdate)
            FOnUpdate(*this);
    }

    TDCFile* FPart;
    int32_t FPosition;
    QStringList FKeys;
    QString FID;
    int32_t FNoteIndex;
    int FUpdates = 0;
    std::function<void(TFakeCitation&)> FOnUpdate;  // what the field does on Update
};

// Citation and list fields by part, as a test sets them up.
class TFakeBiblioFields : public TBiblioFields {
public:
    std::vector<TBiblioCitation*> Citations(TDCFile& part, int64_t ID) override;
    void Release(TDCFile& part) override { --FHeld; }
    std::vector<std::unique_ptr<TBiblioListField>> Lists(TDCFile& part, int64_t ID) override;

    TFakeCitation& Cite(TDCFile& part, int32_t position, const QStringList& keys, int32_t noteIndex = 0);
    void AddList(TDCFile& part, int64_t biblioID, const QStringList& keys);

    std::map<TDCFile*, std::vector<std::unique_ptr<TFakeCitation>>> FCitations;
    std::map<TDCFile*, std::vector<std::pair<int64_t, QStringList>>> FLists;
    int FHeld = 0;  // lists handed out and not released
    int FListUpdates = 0;
};

TFakeBiblioFields& UseFakeFields();

// Answers the settings dialog with FAccept (after applying FEdit) and the
// authorisation with the codes queued in FCodes (empty queue: Cancel).
class TScriptedBiblioDialogs : public TBiblioDialogs {
public:
    bool Settings(TBiblio& B) override;
    bool Authorize(const QString& caption, const QString& address, QString& code) override;

    bool FAccept = true;
    std::function<void(TBiblio&)> FEdit;
    QStringList FCodes;
    QStringList FAddresses;
    int FSettingsShown = 0;
};

TScriptedBiblioDialogs& UseScriptedDialogs();
