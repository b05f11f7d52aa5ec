#pragma once

#include "tests/editor/links/LinkTestSupport.h"
#include "tests/reference/biblio/BiblioTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TBiblio;

// A shown, saved document with one bibliography "Main" over the ten-item
// CSL-JSON library, the recording processor and scripted settings dialogs.
class TBiblioFieldScene {
public:
    explicit TBiblioFieldScene(const QByteArray& text);
    ~TBiblioFieldScene();

    // A further bibliography of the document over the same library.
    TBiblio* AddBiblio(const QString& name) const;
    // A citation's markup as the field writes it, content "x".
    static QByteArray Citation(const TBiblio* B, const QStringList& keys);
    static QByteArray List(const TBiblio* B, const QStringList& keys);
    // Puts markup before the n-th s of the main text.
    void Put(const char* s, const QByteArray& markup, int n = 0) const;
    // The texts of the citations the processor made for fields, one per
    // formatting run: the last citation before each reset.
    QStringList OwnCitations() const;

    TLinkFixture t;
    TRecordingCslBackend& Processor;
    TScriptedBiblioDialogs& Dialogs;
    QString Library;
    TBiblio* B = nullptr;
};
