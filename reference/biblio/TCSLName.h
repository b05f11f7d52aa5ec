#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

// One person or institution of a bibliography item, with every name
// property of the citation style language. CSL-JSON carries all but
// commaPrefix, staticParticles and isInstitution; the text form keeps all.
struct TCSLName {
    QString family;
    QString given;
    QString droppingParticle;
    QString nonDroppingParticle;
    QString suffix;
    bool commaPrefix = false;
    bool commaSuffix = false;
    bool staticOrdering = false;
    bool staticParticles = false;
    QString literal;
    bool parseNames = false;
    bool isInstitution = false;

    // "F" family "|G" given "|D" "|N" "|S", the flags "|P" "|C" "|O" "|T",
    // "|L" literal, "|R" "|I"; strings escaped as fields.
    QByteArray ToString() const;
    // Reads the letters in any order and case; a flag is on above 0.
    void FromString(QByteArrayView s);
    // The CSL-JSON object: empty strings and clear flags are left out.
    QJsonObject CSLName() const;
    static TCSLName FromCSLName(const QJsonObject& o);

    bool operator==(const TCSLName&) const = default;
};

using TCSLNameArr = QList<TCSLName>;
