#pragma once

#include "app/automation/TAutoObject.h"

#include <functional>

// The program as an automation client sees it (IApplication): opens,
// imports and makes documents, closes them all, ends the program, shows
// or hides the main window, records and plays macros, reads and sets four
// modes of the main window. It keeps nothing of its own; every member
// works on the main window, the list of documents and the macro recorder,
// so two Application objects see the same. Made only by the class object
// /Application.
class TApplication : public TAutoObject {
public:
    TApplication();

    // How Quit ends the program once every document has closed: the
    // message loop ends after the reply is out. Tests put a recorder here.
    static std::function<void()>& QuitAction();

private:
    void ServeDocuments();
    void ServeMacros();
    void ServeModes();
    static TAutoValue OpenFile(const QString& fileName);
    static TAutoValue NewFile();
    static void Quit();
};
