#pragma once

#include <QByteArray>

// Collects the items of a Format part: "\" + key + "=" + value each.
class TFormatAsString {
public:
    void Add(const QByteArray& AKey, const QByteArray& AValue) { S += '\\' + AKey + '=' + AValue; }

    QByteArray S;
};
