#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// The dialogs the markup, reference and location commands ask: the tag,
// index entry, location and cross-reference option dialogs. Until their
// windows exist each says that its command is not available and cancels;
// tests install scripted ones.
class TMarkupDialogs {
public:
    virtual ~TMarkupDialogs() = default;

    // The tag text of kind 0 (HTML) or 1 (TEI); true on OK.
    virtual bool TagDialog(QString& Tag, int32_t Kind);
    // The entry text, its index number and whether it marks a range.
    virtual bool IndexEntryDialog(QString& Text, int32_t& Number, bool& Range);
    // A chapter caption and a line number.
    virtual bool LocationDialog(QString& Caption, int32_t& Line);
    // The cross references' flag word and the mask of the bits it sets.
    virtual bool LineReferenceDialog(uint16_t& Flags, uint16_t& Mask);

    static TMarkupDialogs& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TMarkupDialogs> dialogs);
};
