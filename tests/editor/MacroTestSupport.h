#pragma once

#include "editor/window/TCommandTarget.h"
#include "editor/macros/TMacroState.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TEventPump.h"

#include <QMdiArea>
#include <QStringList>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <memory>

// A window that logs the messages it receives by their captions, and can
// make a search (command 41052) fail.
class TFakeMacroWindow : public QWidget, public TCommandTarget {
public:
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override;
    intptr_t PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    QStringList Log;
    // Asked at each search with the number of searches so far (1 for the
    // first); true makes the search fail.
    std::function<bool(int32_t search)> SearchFails = [](int32_t) { return false; };
    // Called after each message is logged.
    std::function<void(uint32_t msg, uintptr_t wParam)> AfterMessage;
    int32_t Searches = 0;

protected:
    // A key that reaches the window is logged: during a play none may.
    void keyPressEvent(QKeyEvent* e) override;
};

// A host whose MDI area holds one fake window, active.
class TFakeMacroHost : public TWindowHost {
public:
    TFakeMacroHost();
    ~TFakeMacroHost() override;
    QMdiArea* MdiArea() const override { return FArea.get(); }
    TFakeMacroWindow* Window() const { return FWindow; }
    // Closes the window; later messages find no target.
    void CloseWindow();

private:
    std::unique_ptr<QMdiArea> FArea;
    TFakeMacroWindow* FWindow = nullptr;  // owned by its sub-window
};

// An event pump that runs a step before each call; the player calls it when
// a pass begins.
class TScriptedPump : public TEventPump {
public:
    explicit TScriptedPump(std::function<void(int32_t call)> step) : FStep(std::move(step)) {}
    void ProcessEvents() override { FStep(++FCalls); }
    int32_t Calls() const { return FCalls; }

private:
    std::function<void(int32_t)> FStep;
    int32_t FCalls = 0;
};

// Sends a key press as the user would make it, through the application's
// event filters.
void PressKey(QWidget& target, int key);

// Answers the macro file dialogs from a queue; an empty queue is Cancel.
class TFakeMacroFileDialogs : public TMacroFileDialogs {
public:
    QString OpenMacroFile(const QString& folder) override;
    QString SaveMacroFile(const QString& folder) override;
    QStringList Answers;
    QStringList Asked;  // "open <folder>" or "save <folder>"
};

// Installs a fake file dialog in the current context; returns it.
TFakeMacroFileDialogs& UseFakeMacroDialogs();

// The bytes of a file.
QByteArray FileBytes(const QString& path);
