#pragma once

#include "witnesses/sigla/TreeImport.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDatei;
class TDateiFormat;
class TUndoSigla;
struct TSchrift;

// The rows of the sigla list: which are selected and which one is current
// (-1 none). Rows are sigla positions from 0.
struct TSiglaRows {
    std::vector<uint8_t> Selected;
    int32_t Current = -1;

    int32_t SelectedCount() const;
    bool IsSelected(int32_t row) const;
    void SelectOnly(int32_t row);
};

// The text fields of "Edit Sigla" as the user left them.
struct TSiglumFields {
    QString Text;
    QString Want;
    QString Size;
    QString Position;
    QString Realms;
    QString Mss;
    QString Comments;
};

// The work of the "Edit Sigla" dialog on the sigla of one format: every
// change is recorded in the document's undo store, which stays frozen at
// its depth from construction to destruction, so Undo and Redo inside never
// reach further back. A siglum's witness list is protected while the
// document's group sigla are built, unless this editor created the siglum.
// A format without a document changes without undo records.
class TSiglaEditor {
public:
    explicit TSiglaEditor(TDateiFormat& format);
    ~TSiglaEditor();
    TSiglaEditor(const TSiglaEditor&) = delete;
    TSiglaEditor& operator=(const TSiglaEditor&) = delete;

    TDateiFormat& Format() { return FFormat; }
    TDatei* Document() const { return FD; }
    uint32_t NeuID() const { return FNeuID; }
    bool MssEditable(int32_t row) const;
    // Rows gained or lost since rows was filled keep rows' size right.
    void FitRows(TSiglaRows& rows) const;

    enum class TNewKind { New, Duplicate, Clone };
    // A siglum after the current row, alone selected; false (with the
    // warning beep) at the limit of sigla.
    bool Create(TNewKind kind, TSiglaRows& rows);
    // The selected sigla one place up or down, added to the open undo step;
    // nothing while the first (last) row is selected.
    bool MoveUp(TSiglaRows& rows);
    bool MoveDown(TSiglaRows& rows);
    // Asks, removes the selected sigla but those the text still needs and
    // reports those; the number removed.
    int32_t Delete(TSiglaRows& rows);
    // The fields into the selected sigla. False when the text field had to
    // be reverted to the siglum's text.
    bool Apply(const TSiglumFields& fields, TSiglaRows& rows);

    // The character format the font dialog starts from for font 1 (Which
    // 0) or font 2 of the selection.
    TSchrift FontOfSelection(int32_t Which, const TSiglaRows& rows);
    // The font dialog's answer into every selected siglum.
    void ApplyFont(int32_t Which, const TSchrift& chosen, const TSiglaRows& rows, int32_t windowTextColor);

    // Around the rules dialog on the current siglum.
    void BeginRules();
    void EndRules(bool ok);

    // The tree's groups as new sigla, all selected.
    TTreeImportResult ImportTree(const TTreeSource& source, TSiglaRows& rows);
    void RebuildSigla();
    void RefreshSigla();

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo(bool redo);

    // Closing: with a siglum without witnesses it alone is selected and the
    // user is asked; true when the dialog may close.
    bool CanClose(TSiglaRows& rows);

    static constexpr int32_t MaxSigla = 1024;

private:
    void StartUndo();
    void CompleteUndo(bool closeStep);
    void DropUndo();
    void MarkChanged();
    bool ApplyOne(const TSiglumFields& fields, int32_t row, const std::vector<int32_t>& realms);
    void ApplySeveral(const TSiglumFields& fields, const TSiglaRows& rows, const std::vector<int32_t>& realms);
    void WarnSameConfiguration(int32_t row);
    bool Retained(int32_t row);

    TDateiFormat& FFormat;
    TDatei* FD = nullptr;                 // not owned; none for a free-standing format
    uint32_t FNeuID = 0;
    std::unique_ptr<TUndoSigla> FUndo;    // pending: started before a change
};
