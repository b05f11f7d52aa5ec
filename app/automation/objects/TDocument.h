#pragma once

#include "app/automation/TAutoObject.h"

class TDatei;
class TDCFile;

// An open document as an automation client sees it (IDocument): each
// member runs the document operation of the matching menu command. The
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
    void ServeCommands();
    void ServeWindows();
    void ServeProperties();
    TDatei& Doc() const;
    // Opens or activates the window of part through open, then gives the
    // window's object; none when no window results or the document went
    // meanwhile.
    TAutoObject* PartWindow(const std::function<void(TDatei&)>& open, const std::function<TDCFile*(TDatei&)>& part);
    void SetDescription(const QString& text);
    void Print(const QVariantMap& options);

    TDatei* FDatei;  // not owned; cleared when the document goes
};
