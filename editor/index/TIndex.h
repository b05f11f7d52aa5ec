#pragma once

#include "editor/fields/TTextField.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

class TIndexDlg;

// The index field: an editable field ("{E7|I...\...\E}") whose parameter
// "I" holds the index settings (the Index dialog's settings string, fully
// escaped) and whose content is the index, replaced whole on each update.
// The settings dialog is made on first need, so that a field object made
// for a hover or a paint costs no dialog; it lives as long as the object.
class TIndex : public TTextField {
public:
    static constexpr int32_t TypeID = 7;
    static constexpr bool Editable = true;
    static constexpr int32_t RegistryOrder = 8;  // 1-based place in the field registry

    TIndex(TDCFile* AF, int32_t AA);
    ~TIndex() override;

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    bool UpdateWithReferences() const override;
    bool Dialog(QString* Content) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    void OnPaste(TDateiBasic& DOld) override;
    // Rebuilds the content; never while background work runs.
    void Update(::TLocation* HasChanged, bool Quick) override;

    TIndexDlg& Dlg();
    // The settings string as the text holds it.
    const QByteArray& StoredSettings() const { return FSettings; }

private:
    std::unique_ptr<TIndexDlg> FDlg;  // owned; made on first need
    QByteArray FSettings;             // read from the parameters, until the dialog holds them
};
