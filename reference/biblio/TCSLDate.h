#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>

// One date variable of a bibliography item: date parts (each inner list is
// year, month, day as far as known; a second one makes a range), season,
// circa, a literal text and the raw text as the source gave it.
struct TCSLDate {
    QList<QList<int32_t>> dateParts;
    QString season;
    bool circa = false;
    QString literal;
    QString raw;

    void Clear() { *this = TCSLDate(); }
    bool IsEmpty() const { return *this == TCSLDate(); }
    // "S" season "|C" circa "|L" literal "|R" raw, then "|D" y,m,d per part.
    QByteArray ToString() const;
    void FromString(QByteArrayView s);
    // The CSL-JSON object, every part that is set.
    QJsonObject CSLDate() const;
    // A date that is no object gives a cleared date.
    static TCSLDate FromCSLDate(const QJsonValue& v);

    bool operator==(const TCSLDate&) const = default;
};
