#pragma once

#include "editor/toolwindows/TWindowHost.h"

// The main window as the document windows' host: every call goes to the
// main window while one exists; preferences come from the preferences object.
class TMainFormHost : public TWindowHost {
public:
    QMdiArea* MdiArea() const override;
    QMdiSubWindow* AddMDIChild(QWidget* child) override;
    void ActivateMDIChild(QWidget* child) override;
    void AccomodateChildPosition(QWidget* child, const QRect& r) override;
    QRect ClientRest() const override;
    TDChild* ActiveDChild() const override;
    QWidget* CommandTarget() const override;
    void SetCommandTarget(QWidget* window) override;
    void SetInputFocus() override;
    void SetStatusLine(const QString& text) override;
    void SetStatusGauge(int32_t percent) override;
    void SetPageLabel(const QString& text) override;
    void ClearStatusClick() override;
    bool Overwrite() const override;
    void SetMarkierungErweitern(bool on) override;
    bool MarkierungErweitern() const override;
    bool SyncWindowsAlways() const override;
    bool SyncDocsAlways() const override;
    // The combined documents follow the word.
    void SynchronizeDocument(TDatei& D, int32_t wort) override;
    bool FindFound() const override;
    bool FormatToolOpen() const override;
    void SetFindFound(bool on) override;
    // The open replace window shows the Found flag (its Replace button).
    void FindWindowUpdate() override;
    int32_t CaretWidth() const override;
    bool ShowInactiveCarets() const override;
    bool ForegroundActiveDocument() const override;
    // The macro seams reach the program's recorder.
    void StoreShiftState(uint32_t shiftState) override;
    void RecordKey(int32_t key, uint32_t shiftState) override;
    bool MacroRecording() const override;
    void RecordCommand(int32_t command, int32_t param) override;
    void RecordChar(int32_t message, uint32_t code, uint32_t shiftState) override;
    void RecordText(int32_t message, const QString& text) override;
    bool MacroPlaying() const override;
    void NotIdle() override;
    void SetAndRecordCommand(int32_t command, int32_t param) override;
    void SetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data) override;
    void RecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data) override;
    bool CanRepeat() const override;
    void DoRepeat() override;
    void MacroSearchFailed() override;
    TQRXMainBasic* MainBasic() const override;
    // The menus, actions and tool bar of the main window follow the windows.
    void UpdateMenuItems() override;
    void UpdateToolbar(TDatei* D, bool forceSigla) override;
    void UpdateToolbarFormat(const QString& paraVorlage, const QString& fontVorlage, const TAbsatz* A,
                             const TSchrift* S, TDChild* child) override;
    void RulerUpdateChild(TDChild& child) override;
    void RulerDetach(TDChild& child) override;
    QMenu* ChildPopupMenu() const override;
    bool PrintPreviewOpen() const override;
    bool ParagraphAreasShown() const override;
};

// The one host of the program.
TMainFormHost& MainFormHost();
