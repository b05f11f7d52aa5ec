#pragma once

#include "reference/biblio/TCSLDate.h"
#include "reference/biblio/TCSLName.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// One bibliographic reference with every variable of the citation style
// language item model, as the sources deliver it and as a bibliography
// keeps and stores the items a document cites. Its text form is one line
// (documents and cache files); to the processor it goes as a CSL-JSON
// object, built once and shared by copies of the record. Records are values:
// nothing of a record is changed in place after it is built, so the shared
// object and the cached quote stay true to the fields.
class TBiblioItemData {
public:
    // The CSL 1.0 item types in their order; Typ is an index into it.
    static const QStringList& CslTypes();
    static int32_t TypeIndex(const QString& cslType);  // -1 for a type not listed

    void Clear();
    // Drops the shared processor object and the cached quote.
    void Release();

    QByteArray ToString() const;
    void FromString(QByteArrayView s);  // into a cleared record
    // From a CSL-JSON object; the record is cleared first.
    void FromCSLItemData(const QJsonObject& o);
    // The processor's form: dates without parts and empty name lists left
    // out, a type outside the list as "document".
    const QJsonObject& CSLItemData() const;
    // Every field CSL-JSON can carry (dates with their literal and raw
    // texts, categories), for writing library files.
    QJsonObject ToCslJson() const;

    QString QuoteName() const;
    QString QuoteDate() const;
    QString Quote() const;    // QuoteName " " QuoteDate, cached
    QString Caption() const;  // the quote, ", " and the title when there is one
    // The bibliography's id in letters, "-", the key made an XML name.
    QByteArray XMLID(int64_t biblioID) const;

    bool FUsed = false;  // the bibliography's bookkeeping; not written

    QString Key;
    int32_t Typ = -1;
    QStringList categories;  // not written in the text form
    QString language, journalAbbreviation, shortTitle;
    TCSLNameArr author, collectionEditor, composer, containerAuthor, director, editor, editorialDirector, interviewer,
        illustrator, originalAuthor, recipient, reviewedAuthor, translator;
    TCSLDate accessed, container, eventDate, issued, originalDate, submitted;
    QString abstrct, annote, archive, archiveLocation, archivePlace, authority, callNumber, chapterNumber,
        citationNumber, citationLabel, collectionNumber, collectionTitle, containerTitle, containerTitleShort,
        dimensions, DOI, edition, event, eventPlace, firstReferenceNoteNumber, genre, ISBN, ISSN, issue, jurisdiction,
        keyword, locator, medium, note, number, numberOfPages, numberOfVolumes, originalPublisher,
        originalPublisherPlace, originalTitle, page, pageFirst, PMCID, PMID, publisher, publisherPlace, references,
        reviewedTitle, scale, section, source, status, title, titleShort, URL, version, volume, yearSuffix;

    // Field-by-field equality of everything the text form keeps.
    bool SameFields(const TBiblioItemData& other) const;

    // The name lists, dates and strings with their text keys and CSL names.
    struct TNameField { const char* textKey; const char* cslName; TCSLNameArr TBiblioItemData::*member; };
    struct TDateField { const char* textKey; const char* cslName; TCSLDate TBiblioItemData::*member; };
    struct TStringField { const char* textKey; const char* cslName; QString TBiblioItemData::*member; };
    static const std::vector<TNameField>& NameFields();
    static const std::vector<TDateField>& DateFields();
    static const std::vector<TStringField>& StringFields();

private:
    void ReadOneField(QByteArrayView field);
    QJsonObject BuildCslJson(bool forProcessor) const;

    mutable std::shared_ptr<const QJsonObject> FCSLItemData;  // shared by copies
    mutable QString FQuote;
    mutable bool FHasQuote = false;
};

using PBiblioItemData = TBiblioItemData*;
