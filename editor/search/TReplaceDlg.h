#pragma once

#include "editor/search/TFindReplaceWnd.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QEvent;
class QLabel;
class QPushButton;
class QWidget;
class TQRXUnicodeEdit;

// The replace window: the find window with a second pattern, the
// replacement (text, character and paragraph format, templates), kept in
// the find data's Repl, with its own history. Find Next, Replace and
// Replace All each check the replacement (not Find Next), record for the
// macro, hand the command to the active document window and then put both
// patterns at the front of their histories, found or not. A text sent with
// command 41072 (a group reference from the groups window) goes in at the
// selection of the replacement edit. It keeps nothing of its own.
class TReplaceDlg : public TFindReplaceWnd {
    Q_OBJECT
public:
    explicit TReplaceDlg(QWidget* AOwner);

    void FindDataToControls() override;
    void ControlsToFindData() override;
    void SetEditFontSize(int32_t size) override;
    void MyUpdate() override;
    void MyUpdateFindText() override;
    // Replace is enabled while the last search found something.
    void UpdateFound();

    void BFindNextClick();
    void BReplaceClick();
    void BReplaceAllClick();
    // The replacement formats and templates go; its text stays.
    void ReplacePlainClick();
    void ReplaceParagraphClick();
    void ReplaceFontClick();

    // True when every character below 32 is TAB, LF, CR or the word
    // separator 29; the others would break the markup of the text.
    static bool IsValidReplacement(const QString& Str);

    TQRXUnicodeEdit* EReplaceWith = nullptr;
    QComboBox* CBReplaceWith = nullptr;
    QLabel* ReplaceFormatShow = nullptr;
    QLabel* ReplaceFontShow = nullptr;
    QPushButton* ReplacePlain = nullptr;
    QPushButton* ReplaceParagraph = nullptr;
    QPushButton* ReplaceFont = nullptr;
    QPushButton* BReplace = nullptr;
    QPushButton* BReplaceAll = nullptr;

protected:
    intptr_t WindowCommand(int32_t id, intptr_t lParam) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildReplaceControls();
    void ConnectReplaceControls();
    void PlaceReplaceEditOverList();
    TReplaceHistory& ReplaceHistory();
    void FillReplaceHistory();
    void CBReplaceWithClick(int index);
    void EFindReplaceExit();
    // Message 653 for a replacement that IsValidReplacement refuses.
    bool CheckReplacement();
    void SendToDocument(int32_t command);
    void AddToHistories();
    void UpdateReplaceEdit();
    void CorrectReplaceCharsets();
    void InsertAtReplaceCaret(const QString& text);

    QWidget* FReplaceBox = nullptr;  // holds the history list with the edit over it
};

// Shows the replace window, made when there is none (an open find window
// of another kind closes first), and brings it forward.
TFindReplaceWnd& ShowReplaceWindow(QWidget* owner);
