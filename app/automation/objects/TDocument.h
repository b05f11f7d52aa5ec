#pragma once

#include "app/automation/TAutoObject.h"

class TDatei;

// An open document as an automation client sees it (IDocument). The
// document keeps the object in its CoClass link without holding it; when
// the document closes first, the object stays for its clients and every
// member does nothing.
class TDocument : public TAutoObject {
public:
    explicit TDocument(TDatei& D);
    ~TDocument() override;

    TDatei* Datei() const { return FDatei; }

protected:
    void Detach() override { FDatei = nullptr; }

private:
    TDatei& Doc() const { return *FDatei; }

    TDatei* FDatei;  // not owned; cleared when the document goes
};
