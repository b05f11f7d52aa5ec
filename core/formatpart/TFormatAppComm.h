#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

// The apparatus keywords of a document (om., add. and the like), the
// separator between readings and the name of the font template the
// keywords are set in.
struct TFormatAppComm {
    QString om, add, praem, iter, tr;
    QString FSeparator;
    QString Preceding;  // neither written nor read
    QString FontVorl;   // font template name; empty for none

    // FSeparator, or "; " when it is blank.
    QString Separator() const;
    // Separator as marked-up text, "|" not escaped.
    QByteArray SeparatorQRX() const;

    // "O" om "|A" add "|P" praem "|T" tr "|I" iter "|S" Separator "|F"
    // FontVorl, each an escaped UTF-8 field.
    QByteArray ToString() const;
    // A text of the given format version; fields the text does not name
    // keep their values.
    void FromString(uint32_t version, QByteArrayView text);
    void TransferChanges(const TFormatAppComm& old, const TFormatAppComm& neu);

    // A keyword as marked-up text, in the font template fontVorlID when
    // that is above 0; empty for an empty keyword.
    static QByteArray KeywordMarkup(const QString& keyword, int32_t fontVorlID);

    // The fixed markers of a reading's place ("sl.", "mg.") and of a
    // correction ("ac.", "pc."), read beside the document's own keywords.
    static const QString Above, Margin, BeforeCorrection, AfterCorrection;
    // Every word a reading's text is read for: the keywords, then the
    // fixed markers; blank keywords left out.
    QStringList ReadingKeywords() const;
    // Whether keyword, found at `at` in text, stands as a word of its own
    // there: "lac." holds no "ac.", "aliter." no "iter.".
    static bool StandsAlone(const QString& text, qsizetype at, const QString& keyword);

    bool operator==(const TFormatAppComm&) const = default;
};
