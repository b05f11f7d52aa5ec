#pragma once

#include "app/automation/TAutoObject.h"

// The program as an automation client sees it (IApplication): opens
// documents, closes them all, ends the program, shows or hides the main
// window. It keeps nothing of its own; every member works on the main
// window and the list of documents, so two Application objects see the
// same. Made only by the class object /Application.
class TApplication : public TAutoObject {
public:
    TApplication();

private:
    static TAutoValue OpenFile(const QString& fileName);
    static void Quit();
};
