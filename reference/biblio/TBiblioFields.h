#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TDCFile;

// What the engine uses of a citation field: where it stands, the keys it
// cites and its citation object for the processor.
class TBiblioCitation {
public:
    virtual ~TBiblioCitation() = default;

    virtual TDCFile* Part() const = 0;
    virtual int32_t Position() const = 0;  // in the part's text
    virtual QStringList Keys() const = 0;
    // Unique among the document's citations for the run.
    virtual QString CitationID() const = 0;
    // The CSL citation: citationID, citationItems, properties.noteIndex.
    virtual QJsonObject CSLCitation() const = 0;
    // Recomputes the field's text.
    virtual void Update() = 0;
};

// What the engine uses of a bibliography-list field.
class TBiblioListField {
public:
    virtual ~TBiblioListField() = default;

    virtual int64_t BiblioID() const = 0;
    virtual QStringList Keys() const = 0;  // the keys the list names itself
    virtual void Update() = 0;
};

// The citation and list fields of a part. The default finds them among the
// part's field objects (TDCFile::GetBiblioReferences and the "{E" areas)
// that implement the two interfaces above; tests install their own lists.
class TBiblioFields {
public:
    virtual ~TBiblioFields() = default;

    // The part's citations of bibliography ID in text order, held until
    // the matching Release.
    virtual std::vector<TBiblioCitation*> Citations(TDCFile& part, int64_t ID);
    virtual void Release(TDCFile& part);
    // The part's list fields; of every bibliography when ID is negative.
    virtual std::vector<std::unique_ptr<TBiblioListField>> Lists(TDCFile& part, int64_t ID);

    static TBiblioFields& Current();
    // None puts the default back.
    static void Install(std::unique_ptr<TBiblioFields> fields);
};
