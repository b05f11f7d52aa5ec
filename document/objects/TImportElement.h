#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

// An element of an imported TEI or HTML file as the object classes read
// it: the converters build it from their parsed document. Names and
// attribute keys are as written (HTML ones in lower case).
struct TImportElement {
    QString Name;
    QMap<QString, QString> Attributes;
    QString Text;                          // the character data inside it
    QByteArray Source;                     // the element written out as XML (UTF-8), for "svg"
    std::vector<TImportElement> Children;  // child elements in their order

    QString Attribute(const QString& key) const { return Attributes.value(key); }
};

// How an import treats pictures at remote addresses: it asks the user
// once whether to download them, and without a Yes keeps each address as
// a linked picture. Lives for one import.
struct TRemotePictures {
    bool Asked = false;
    bool Download = false;
};
