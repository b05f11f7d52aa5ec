#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class TDatei;
class TDateiFormat;

// What the document format dialog works on: a working copy of the
// document's format that every tab and sub-dialog edits, and the steps of
// OK that bring it back. Nothing reaches the document before Commit;
// dropping the model throws every edit away.
class TFormatDlgModel {
public:
    // Template renames in the order made: (old name, new name).
    using TRenames = std::vector<std::pair<QString, QString>>;

    TFormatDlgModel(TDateiFormat& AFormat, QString& ABeschreibung);
    ~TFormatDlgModel();

    TDateiFormat& Frm() { return *FFrm; }
    TDateiFormat& OFrm() { return FOFrm; }
    // The document's description; written only after Commit.
    QString& Beschr() { return FBeschr; }
    // The document owning the format; none for a free-standing format.
    TDatei* Document() const;

    // The working copy replaces the format, as one undo record added to the
    // document (the caller closes its step); an open associated document
    // takes the change over when the format propagates changes. Deleted
    // templates are then cleaned out of the parts.
    void Commit();
    // After question 517 answered Yes: the working copy becomes the default
    // format of new documents. True when it was written.
    bool MakeDefault(QWidget* owner);
    // Associated documents added in the dialog open with their windows
    // when the format opens them always and the document shows a window.
    void OpenNewAssociates();
    // Template renames reach the open associated documents, each as a
    // format step of its own, when the format propagates changes.
    void CarryRenames();

    // The tab shown when the dialog was last closed in this run; 0 at first.
    static int32_t LastTab();
    static void SetLastTab(int32_t index);

    bool TempDel = false;         // a template was deleted
    bool AssocAdded = false;      // an associated document was added
    bool InternalChange = false;  // the part counts are being filled
    TRenames ParaRen;
    TRenames FontRen;
    TRenames MargRen;

private:
    bool ApplyRenames(TDateiFormat& format) const;

    TDateiFormat& FOFrm;
    QString& FBeschr;
    std::unique_ptr<TDateiFormat> FFrm;  // owned working copy
};
