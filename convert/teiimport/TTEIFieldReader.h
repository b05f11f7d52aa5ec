#pragma once

#include <QByteArray>
#include <memory>

class TDCFile;

// How the TEI import makes a field of an element: the editor's field kinds
// know which elements they take. Until the editor installs its reader no
// element is a field.
class TTEIFieldReader {
public:
    virtual ~TTEIFieldReader() = default;

    // The markup of the field the element (its start tag, "name a=\"v\" ...")
    // makes in part: the opening tag, parameter text and backslash, and the
    // closing tag. False when no field kind takes the element.
    virtual bool FieldMarkup(TDCFile& part, const QByteArray& Element, QByteArray& Opening, QByteArray& Closing)
    {
        return false;
    }

    static TTEIFieldReader& Current();
    static void Install(std::unique_ptr<TTEIFieldReader> reader);
};
