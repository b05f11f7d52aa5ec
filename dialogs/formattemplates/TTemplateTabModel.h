#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;
class TAbschnitt;
class TDatei;
class TDateiFormat;
class TDCFile;
class TFormatDlgModel;

// The kind of the entry the "Templates" tab edits.
enum TTemplateEntryType : int32_t {
    at_None, at_Text, at_Header, at_Notes, at_App, at_Form, at_Font, at_Marg
};

// What the "Templates" tab edits on the format dialog's working copy: the
// entries (the parts' own paragraph formats, then the paragraph, font and
// margin templates), the chosen entry and every change made to it. A
// change reaches at once everything based on the entry. The entry is held
// by its kind and id, never by a pointer: adding, deleting and importing
// templates move the stores.
class TTemplateTabModel {
public:
    // Which buttons the chosen entry allows.
    struct TButtons {
        bool Paragraph = true, Font = true, Tabs = true, Section = false, Settings = true, Delete = false,
             Rename = false;
    };
    // A format in words: what to describe and how.
    struct TFormatView {
        bool HasAbs = false;
        TAbsatz Abs;
        TSchrift Sch;
        bool WithMargins = true;
        QString Text() const;
    };

    TTemplateTabModel(TFormatDlgModel& dlg, QWidget* owner);

    // CBTemplate's items, and the kind mark of each (1 paragraph, 2 font,
    // 3 margin).
    QStringList Items() const;
    std::vector<int32_t> ItemKinds() const;
    // CBBasedOn is an empty item, then the items of CBTemplate.
    int32_t IndexToTemplateID(int32_t basedOnIndex) const;
    // The CBBasedOn position of the chosen entry's parent.
    int32_t BasedOnIndex() const;

    // Chooses the entry at a CBTemplate position.
    void CBTemplateChange(int32_t index);
    int32_t Index() const { return FIndex; }
    // Keeps the position (the last entry when it no longer exists).
    void Refresh();
    const TButtons& Buttons() const { return FButtons; }

    // The chosen entry's format in words: the whole format, or only what
    // it sets over its parent's.
    TFormatView ShowTemplateFormat(bool showAll) const;

    // Re-bases the chosen entry; false (message 87, parent kept) when the
    // new parent is the entry or based on it. Without keepFormats the entry
    // keeps what it set itself and takes every other field from the new
    // parent.
    bool CBBasedOnChange(int32_t basedOnIndex, bool keepFormats);

    // The dialogs on the chosen entry; each change is carried on at once.
    void BParagraphClick();
    void BFontClick();
    void BTabsClick();
    void BAbschnittClick();
    void BSettingsClick();
    void BCopyFromClick();

    // "&New": asks for the kind and name, adds or redefines the template
    // and opens its editor.
    void BAddClick();
    // The same with the kind and name given.
    void AddTemplate(int32_t kind, const QString& name);
    void BDeleteClick();
    void BDeleteUnusedClick();
    void BRenameClick();
    void MIImportTemplatesClick();
    // Imports from a document file's format; nothing for a file that is no
    // document.
    void ImportTemplatesFrom(const QString& fileName);
    void MITemplateSpacingClick();
    void MIReplaceFontClick();
    void MIParaVrlHierarchyClick();

    // The chosen entry.
    TTemplateEntryType ActTyp = at_None;
    int32_t ActAbsID = 0;
    TAbsatz* ActAbs() const;
    TSchrift* ActSch() const;
    TMargin* ActMrg() const;
    int32_t* ActBasedOn() const;
    TAbschnitt* ActAbschnitt() const;
    TDCFile* ActDCF() const;
    // Taken before each edit: the old side of the change carried on.
    TAbsatz AltAbs;
    TSchrift AltSch;
    TMargin AltMrg;

    bool ShowAll = false;  // "Show Inherited Formats": the dialogs get full formats

private:
    TDateiFormat& Frm() const;
    int32_t PartCount() const;
    int32_t ListStart(TTemplateEntryType type) const;
    bool HasParent() const;
    void RememberOldFormats();
    void ApplyTemplateChange();
    QByteArray OwnFieldsText() const;
    void TakeParentFormat(int32_t id);
    void ParseOwnFields(const QByteArray& text);
    bool ParentWouldLoop(int32_t id) const;
    int32_t OpenTypeMode() const;
    void DeleteUnusedOf(TTemplateEntryType type);
    void SelectTemplate(TTemplateEntryType type, int32_t id);
    void EditNewTemplate(int32_t kind);

    TFormatDlgModel& FDlg;
    QWidget* FOwner;
    int32_t FIndex = 0;
    TButtons FButtons;
};
