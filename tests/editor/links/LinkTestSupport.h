#pragma once

#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TTextField.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TTxtFile;

// A saved document shown in a window, with the editor's fields installed:
// references into it find it open under its path.
class TLinkFixture {
public:
    explicit TLinkFixture(const QByteArray& text, const QString& name = QStringLiteral("target.qrx"));
    ~TLinkFixture();

    // Another saved, shown document.
    TDatei* Open(const QByteArray& text, const QString& name);
    // Position of the n-th s in the main text, from 0.
    int32_t At(const char* s, int n = 0) const;
    // The field whose opening starts with s.
    template <class TField>
    std::unique_ptr<TField> Field(const char* s, int n = 0) const
    {
        std::unique_ptr<TTextField> field = TTextField::Get(*F(), At(s, n));
        return std::unique_ptr<TField>(dynamic_cast<TField*>(field.release()));
    }
    TTxtFile* F() const;
    QByteArray Text() const;
    // The page-break record of the anchor, made on first use.
    TUmbruchTag& Tag(const QByteArray& name)
    {
        TUmbruchTag* tag = D->Umbruch->GetTag(name);
        return tag ? *tag : *D->Umbruch->AddTag(name);
    }

    TDChildFixture fx;
    TDatei* D = nullptr;
};

// Runs xmllint --noout over the text; its messages, empty when well formed.
QString XmlLintErrors(const QByteArray& xml);
