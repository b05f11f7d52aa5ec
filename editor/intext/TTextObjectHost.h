#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

class QMenu;
class TDCFile;
class TDChild;

// What in-text objects ask of the windows and the program: hints, the
// yes/no question, the recorder, the location history, moving the main
// text, and the window commands their menus hand on. The program installs
// the one that reaches its windows; tests install a recording fake.
class TTextObjectHost {
public:
    virtual ~TTextObjectHost() = default;

    // Shows Hint at the mouse for F's window.
    virtual void ShowHint(TDCFile& F, const QString& Hint);
    virtual bool Confirm(const QString& Caption, const QString& Text);
    // Records a command (273) as the repeatable one, or only records it.
    virtual void SetAndRecord(int32_t Command, int32_t Param);
    virtual void RecordCommand(int32_t Command, int32_t Param);
    // The location history keeps where F's window stands.
    virtual void StoreLocation(TDCFile& F) {}
    // The main text's window opens and shows the words W1..W2.
    virtual void ShowMainTextWords(TDCFile& F, int32_t W1, int32_t W2);
    // A part's window opens and shows the main-text word W.
    virtual void ShowPartWord(TDCFile& Part, int32_t W);
    // A window command on the area at A (B: its end or -1) of F's window,
    // such as finding or formatting a reference; false when F has no window
    // that performs it.
    virtual bool WindowCommand(TDCFile& F, int32_t Command, int32_t A, int32_t B);
    // The reference shift question: a word count; false on Cancel.
    virtual bool AskWordShift(int32_t& Count);
    // The background pagination is at work: fields wait with their updates.
    virtual bool BackgroundActivity() { return false; }
    // Pops Menu up at the screen point P.
    virtual void PopupMenu(QMenu& Menu, QPoint P);
    // Hands a menu command that the menu's object did not take to F's window.
    virtual void PassCommand(TDCFile& F, int32_t Command);

    static TTextObjectHost& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TTextObjectHost> host);
};
