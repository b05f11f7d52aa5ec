#pragma once

#include "editor/links/TExternalLink.h"

#include <QString>

// A link to a web address (Typ 0) or an e-mail address (Typ 1, Ref
// without "mailto:"); its content is the visible text the user wrote.
class THyperLink : public TExternalLink {
public:
    THyperLink(TDCFile* AF, int32_t AA) : TExternalLink(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    QString Hint() override { return Description.isEmpty() ? Ref : Description; }
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    bool Dialog(QString* Content) override;
    // Hands the address to the desktop; raises the error text 70 when it
    // cannot be opened or is no address that may be opened.
    bool FindTarget() override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray ToRTF1() const override;
    QByteArray ToRTF2() const override { return QByteArrayLiteral("}}"); }
    QByteArray XMLTag() const override { return QByteArrayLiteral("ref"); }

    QString Address() const;

    // A link for a text from an import: "mailto:" + address, or a whole web
    // address; null for anything else.
    static std::unique_ptr<THyperLink> Get(TDCFile* F, const QString& S);

    int32_t Typ = 0;
    QString Ref;
    QString Description;
};
