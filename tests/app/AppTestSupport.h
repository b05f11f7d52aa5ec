#pragma once

#include "editor/window/TCommandTarget.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class TMainForm;

// The widget tests' application, made on first use and kept for the run.
void EnsureApplication();

// Runs the form's menu item as a click does, after the form has updated its
// items; fails the test when the item is missing or greyed.
void TriggerMenuItem(TMainForm& form, const char* item);

// Ends a test's main window: every open document closes unsaved, the form
// goes, and the editor's command operations and window host are taken out.
void TearDownMainForm(std::unique_ptr<TMainForm>& Form);

// A window that records what the command hub asks of it.
class TSpyTarget : public QWidget, public TCommandTarget {
public:
    using QWidget::QWidget;
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override
    {
        FCommands.push_back({id, lParam});
        return 1;
    }
    void TypeText(const QString& text) override { FTyped << text; }
    bool IsDocumentWindow() const override { return FDocumentWindow; }
    void InputWideString(const QString& text) override { FInput << text; }
    TDatei* Document() const override { return FDatei; }
    bool IsToolWindow() const override { return FToolWindow; }

    std::vector<std::pair<int32_t, intptr_t>> FCommands;
    QStringList FTyped;
    QStringList FInput;
    bool FDocumentWindow = false;
    bool FToolWindow = false;
    TDatei* FDatei = nullptr;
};

// A tool window with an edit box, shown and remembered as the command
// target, as a floating tool window makes itself on activation.
struct TToolWindow {
    TSpyTarget window;
    QLineEdit* edit;
    TToolWindow();
};

// Path of the sample edition.
QString SamplePath();

// The bytes of a stored document; an archive is read by the outside unzip.
QByteArray StoredText(const QString& path);
