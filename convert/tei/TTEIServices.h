#pragma once

#include "core/numbers/Geometry.h"
#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <QString>
#include <memory>

// What the fields' TEI forms need of the running TEI export or import: the
// id under which the export lists a facsimile image (and an area of it), new
// element ids, the witness ids, its character form of texts, and the
// document the import reads. The XML writer escapes attribute values
// itself, so the character form only keeps out what XML cannot hold; the
// default hands the text through as UTF-8.
class TTEIServices {
public:
    virtual ~TTEIServices() = default;

    // The "xml:id" of the surface of FN, or of its zone when Zone is given.
    virtual QString AddSurface(const QString& FN, const TPolygonArray* Zone) { return QString(); }
    virtual QByteArray WideToSgml(const QString& S) { return S.toUtf8(); }
    // A new "ID" + n, unique within the file being written.
    virtual QByteArray GetUniqueID() { return QByteArray(); }
    // The id of a witness: "M" + number + the qualifiers of its attributes.
    virtual QByteArray MsToWit(const TMs& Ms);
    // The file being written; empty when none.
    virtual QString ExportFileName() { return QString(); }
    // The TEI document being imported and its address; empty when none.
    virtual QByteArray ImportDocument() { return QByteArray(); }
    virtual QString ImportAddress() { return QString(); }
    // The import met a facsimile zone of this id whose coordinates it could
    // not read (wholly or in part).
    virtual void UnreadableZone(const QString& id) {}

    static TTEIServices& Current();
    // Gives back the services installed before (never null).
    static std::unique_ptr<TTEIServices> Install(std::unique_ptr<TTEIServices> services);
};

// "M" + witness number + "vl.", "ac.", "pc.", "ic.", "sl.", "mg." for the
// attribute bits 1 to 6 that are set; bit 0 (the witness itself) adds nothing.
QByteArray TeiWitnessId(const TMs& Ms);

// Text for an attribute value the XML writer escapes: characters XML 1.0
// cannot hold (C0 controls but TAB, LF, CR; lone surrogates; U+FFFE, U+FFFF)
// are left out, everything else passes as UTF-8.
QByteArray TeiAttributeText(const QString& S);

// The program's services outside an export: ids and text forms as the
// export writes them, so that a field asked for its TEI on its own writes
// valid XML.
class TProgramTEIServices : public TTEIServices {
public:
    QByteArray WideToSgml(const QString& S) override { return TeiAttributeText(S); }
    QByteArray GetUniqueID() override { return "ID" + QByteArray::number(++FLastID); }

private:
    int32_t FLastID = 0;
};
