#pragma once

#include "app/automation/TAutoObject.h"

#include <QString>

class TFont;
class TParagraph;
class TSearchData;
struct TAbsatz;
struct TSchrift;

// One half of a find/replace pair as an automation client sees it
// (IReplace): the text, character and paragraph format and the template
// names a search looks for or puts in. The data belongs to the parent's
// range (the program's own find data for a Selection, which the find
// window edits too); the object only points at it. Its Font and Paragraph
// objects are made on first use and linked without being held.
class TReplace : public TAutoObject {
public:
    // The replace half of parent's pair; data outlives the object.
    TReplace(TAutoObject& parent, TSearchData& data);

    // For the Font and Paragraph objects.
    TSchrift GetSchrift() const;
    void SetSchrift(const TSchrift& format);
    const TAbsatz& GetAbsatz() const;
    // Defined fields only, margin parts included.
    void SetAbsatz(const TAbsatz& format);
    QString GetTemplate() const;
    void SetTemplate(const QString& name);

protected:
    TReplace(const char* coClass, TAutoObject& parent, TSearchData& data);
    void ChildGone(TAutoObject* child) override;
    // The program's find data is shown again by an open find window.
    void Changed();

    TSearchData& FData;  // not owned

private:
    void ServeReplace();
    TAutoObject* FontObject();
    TAutoObject* ParagraphObject();

    TFont* FFont = nullptr;            // not owned: a child, cleared when it goes
    TParagraph* FParagraph = nullptr;  // the same
};
