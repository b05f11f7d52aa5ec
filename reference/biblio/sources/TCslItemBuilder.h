#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Builds a CSL-JSON item from the fields of the tagged library formats
// (RIS, EndNote, BibTeX): names from their text forms, dates read into
// date parts, texts set or appended.
class TCslItemBuilder {
public:
    // "Family, Given", "Family, Suffix, Given" or "Given Family"; a text
    // in braces or without a space stays one literal name.
    void AddName(const char* role, const QString& text);
    void SetNames(const char* role, const QJsonArray& names);
    // The date's parts when the text has a year, else its raw text.
    void SetDate(const char* variable, const QString& text);
    // Only when the variable is not set yet.
    void SetText(const char* variable, const QString& text);
    void AppendText(const char* variable, const QString& text, const QString& separator);
    void Remove(const char* variable) { FItem.remove(QLatin1String(variable)); }
    void SetType(const QString& cslType);
    void SetId(const QString& id);
    bool Has(const char* variable) const;
    QString Text(const char* variable) const;
    bool IsEmpty() const { return FItem.isEmpty(); }
    // The item; one without an id gets the first author's family name and
    // the year, one without a type "document".
    QJsonObject Take();

    static QJsonObject NameFromText(const QString& text);

private:
    QJsonObject FItem;
};
