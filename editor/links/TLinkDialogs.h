#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class TCrossDocLineReference;
class TGraphicLink;
class THyperLink;
class TTableOfContents;
class TDCFile;

// The dialogs that edit the link fields, and the hover preview of a graphic
// link. Each edits the field object it is given and writes it only on OK.
// Until the program installs its own, every dialog is cancelled and no
// preview shows.
class TLinkDialogs {
public:
    virtual ~TLinkDialogs() = default;

    virtual bool CrossDocReference(TCrossDocLineReference& R) { return false; }
    // Content: the link text to edit, or none when an existing link is edited.
    virtual bool Hyperlink(THyperLink& HL, QString* Content) { return false; }
    virtual bool TableOfContents(TTableOfContents& T) { return false; }
    // Shows the preview of the link at the global mouse position; true when it shows.
    virtual bool GraphicsHint(const TGraphicLink& GL, QPoint GlobalPos) { return false; }

    static TLinkDialogs& Current();
    static void Install(std::unique_ptr<TLinkDialogs> dialogs);
};
