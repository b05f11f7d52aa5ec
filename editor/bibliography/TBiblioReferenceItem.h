#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

class TBiblioReference;

// One cited item of a citation: the key, the locator with its label, the
// texts before and after, and the author mode. Its parameter text is "K"
// key, then "|LT" label index, "|LL" locator, "|EP" prefix, "|ES" suffix,
// "|AS" and "|AO" the author flags (0 or 1).
class TBiblioReferenceItem {
public:
    static constexpr uint8_t PageLocator = 9;
    // The sixteen locator labels by index, as the citation dialog lists them.
    static const QStringList& LocatorLabels();
    // The processor's label of an index; a page for one out of range.
    static QString CSLLabel(uint8_t index);

    QByteArray ToString() const;
    // Reads the fields into this item; unknown fields are skipped.
    void FromString(QByteArrayView s);
    // Key, locator, texts and author flags; not the owner.
    void AssignFrom(const TBiblioReferenceItem& other);

    TBiblioReference* Ref = nullptr;  // the owning citation; not owned
    QString Key;
    uint8_t LocType = PageLocator;    // index into LocatorLabels
    QString Loc;
    QString Prefix;
    QString Suffix;
    bool suppressAuthor = false;
    bool authorOnly = false;
    // The processor's bookkeeping; they stay 0, False and 0.
    int32_t Position = 0;
    bool NearNote = false;
    int32_t FirstReferenceNoteNumber = 0;

private:
    void ReadOneField(QByteArrayView field);
};
