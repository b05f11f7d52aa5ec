#pragma once

#include "editor/apparatus/TNotWnd.h"
#include "editor/popups/TFrmAutoComplete.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>

// Names learned from the entries of an XML notes part, each list sorted
// and case-sensitive: tag names, for each the attribute names met with it,
// for each the values met for it.
using TXMLValueNames = std::set<QString>;
using TXMLAttributeNames = std::map<QString, TXMLValueNames>;
using TXMLTagNames = std::map<QString, TXMLAttributeNames>;

// The window of a notes part whose entries each hold an XML element: a
// tag name followed by attributes. It learns the names and values used in
// the part and offers them in a popup at the caret when a new entry is made
// and on Ctrl+Space; the chosen one is written into the entry. Positions
// are byte positions of the part; -1 where a place was not found.
class TNotWndXML : public TNotWnd {
public:
    static constexpr uint32_t SuggestTimeoutMs = 2000;

    using TNotWnd::TNotWnd;
    ~TNotWndXML() override;

    TWindowClass WindowClass() const override { return TWindowClass::NotWndXML; }
    int32_t KeyDown(int32_t CharCode, uint32_t ShiftState) override;
    void NewReference(int32_t W1, int32_t W2, int32_t Flags) override;

    // Tags rebuilt from every entry of the part.
    void CollectTags();
    // Finds what the caret stands in (tag name, attribute name or value)
    // and offers the matching names in the popup.
    void ShowSuggestions();
    // Writes S in place of what was suggested for, as one undo step.
    void ApplySuggestion(const QString& S);

    // The open suggestion popup; null when none is shown.
    TFrmAutoComplete* Popup() const { return FPopup; }

    std::unique_ptr<TXMLTagNames> Tags;
    int32_t AT1 = -1, AT2 = -1;  // the tag name; the end of the space after it
    int32_t AP1 = -1, AP2 = -1;  // the attribute name at the caret
    int32_t AV1 = -1, AV2 = -1;  // its value: the "=", after the closing quote
    int32_t Suggested = 1;       // 1 tag names, 2 attribute names, 3 values

private:
    struct TSuggestionList {
        QStringList Items;
        int32_t Index = -1;  // selected
    };
    // The position after the entry's reference bracket in the caret's
    // paragraph; -1 without one.
    int32_t EntryStart();
    void WalkEntry(int32_t start, int32_t caret);
    TSuggestionList SuggestionList() const;
    void ShowPopup(const TSuggestionList& list);
    int32_t EntryEnd(int32_t from);

    QString FTag, FAttribute, FValue;  // collected by the walk
    int32_t FTagEnd = -1;
    QPointer<TFrmAutoComplete> FPopup;
};
