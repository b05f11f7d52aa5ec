/*
 * Runs the fontTools script with the given arguments, looking the Python interpreter up only once.
 */
#include "ShapingFixtures.h"

#include "../TestFonts.h"
#include "support/TestSupport.h"

QString OpenTypeFacts(const QStringList& arguments)
{
    static const QString python = PythonWithFontTools();
    if (python.isEmpty())
        return {};
    return RunTool(python, QStringList{TestData("shaping/ot_facts.py")} + arguments);
}
