#include "app/automation/objects/TDocument.h"

#include "document/TDatei.h"

TDocument::TDocument(TDatei& D) : TAutoObject("Document", nullptr), FDatei(&D)
{
    Serve("Close", [this](const TAutoArgs&) { Doc().M_Close(false); return TAutoValue(); });
    Serve("Save", [this](const TAutoArgs&) { Doc().M_Save(); return TAutoValue(); });
    Serve("Dirty", [this](const TAutoArgs&) { return TAutoValue(Doc().IsDirty); });
    Serve("FileName", [this](const TAutoArgs&) { return TAutoValue(Doc().PathName()); });
}

// The next request for the document's object makes a new one.
TDocument::~TDocument()
{
    if (FDatei != nullptr)
        FDatei->CoClass.Clear();
}
