#pragma once

#include "editor/counters/TCounterLevel.h"
#include "editor/fields/TTextField.h"

#include <QString>
#include <cstdint>
#include <vector>

class TCrossDocCounterReference;

// A numbering counter: a computed field ("{T4|...\...\T}") showing a
// hierarchical number such as 2.3. Counters of one name in one part form a
// sequence: what a counter does not give itself (numbers, styles, texts,
// font template) comes from the counters of its name before it. Its
// parameters hold the numbers last computed, so that the next counter
// needs to read only the counters before it, not compute them again.
class TCounter : public TTextReference {
public:
    static constexpr int32_t TypeID = 4;
    static constexpr uint32_t FontGiven = 1;
    static constexpr int32_t FontUndefined = int32_t(0x80000001);
    static constexpr int32_t UndoFormat = 1165;
    // How long the counters after a changed one are updated at once; the
    // rest follow with the next reference update.
    static constexpr uint32_t SubsequentBudgetMs = 1500;

    TCounter(TDCFile* AF, int32_t AA);

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    // The whole field, head included, computed at A.
    void GetUpdate(bool Force, QByteArray& S) override;
    bool UpdateReplacesWhole() const override { return true; }
    bool UpdateInBackground() const override { return true; }
    bool UpdateWithReferences() const override { return true; }
    int32_t UndoID() const override { return UndoFormat; }
    bool Dialog(QString* Content) override;
    // A double click edits; it never selects the number as a word.
    bool DblClick() override
    {
        EditCounter();
        return true;
    }
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    void OnPaste(TDateiBasic& DOld) override;
    bool ToXML(TXMLFile& Export) override { return true; }
    int64_t GetReferenceID() const override { return FNID; }
    void SetReferenceID(int64_t id) override;

    void AddLevel();
    // Puts the counter with a new id in place of PC..PM (PM < 0: at PC) and
    // brings the counters after it up to date.
    void InsertNew(TDCFile& AF, int32_t PC, int32_t PM);
    // Updates the counters of the same name after A, as long as the budget
    // lasts.
    void UpdateSubsequent();
    // The dialog, then this counter and those after it updated; true on OK.
    bool EditCounter();
    // Puts a reference to this counter, showing its current number, on the
    // clipboard; true when it is there.
    bool CopyCounterReference();
    // The content as plain text: the number as it shows.
    QString ShownNumber() const;

    int64_t FNID = -1;
    uint32_t Reset = 0;
    QString Name;
    int32_t FontVorl = FontUndefined;
    std::vector<TCounterLevel> Levels;

private:
    struct TInherited;
    bool HasFontTemplate() const { return (Reset & FontGiven) != 0; }
    // The counter computed at Pos: its values and numbers, then its markup.
    QByteArray Compute(int32_t Pos);
    void ClearInheritedValues();
    int32_t CollectInherited(int32_t Pos, std::vector<TInherited>& inherited);
    void ComputeNumbers(const std::vector<TInherited>& inherited, int32_t b);
    QByteArray Markup() const;
};
