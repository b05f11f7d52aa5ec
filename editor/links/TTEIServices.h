#pragma once

#include "core/numbers/Geometry.h"

#include <QByteArray>
#include <QString>
#include <memory>

// What the fields' TEI forms need of the running TEI export or import: the
// id under which the export lists a facsimile image (and an area of it), its
// character form of texts, and the document the import reads. The XML writer escapes attribute values itself, so the
// character form only chooses references for characters; the default
// hands the text through as UTF-8.
class TTEIServices {
public:
    virtual ~TTEIServices() = default;

    // The "xml:id" of the surface of FN, or of its zone when Zone is given.
    virtual QString AddSurface(const QString& FN, const TPolygonArray* Zone) { return QString(); }
    virtual QByteArray WideToSgml(const QString& S) { return S.toUtf8(); }
    // The file being written; empty when none.
    virtual QString ExportFileName() { return QString(); }
    // The TEI document being imported and its address; empty when none.
    virtual QByteArray ImportDocument() { return QByteArray(); }
    virtual QString ImportAddress() { return QString(); }

    static TTEIServices& Current();
    static void Install(std::unique_ptr<TTEIServices> services);
};
