/*
 * Reads a document file through every reading form of its container and gathers what happened in
 * one outcome. Damage shows itself in two ways, as an exception or as an error flag, and both end
 * up in the same field.
 */
#include "ContainerExercise.h"

#include "core/files/FileCompression.h"
#include "document/container/TQRXMainFile.h"
#include "document/text/store/TFile.h"

#include <QFile>

namespace {

const char* const PartNames[] = {"Format", "Description", "Fonts", "Sigla", "Text", "HeaderFooter",
                                 "Notes1", "Apparatus1", "OLE", "PendingChanges"};

void ReadEveryForm(TQRXMainFile& container, const QByteArray& name, TExerciseOutcome& outcome)
{
    try {
        if (!container.ReadPart(name).isEmpty())
            ++outcome.partsFound;
    } catch (const EDamagedData&) {
        outcome.damaged = true;
    }
    // One flag serves the three forms below, which report through it, unlike the one above that
    // raises.
    bool err = false;
    auto marked = TFile::CreateVirtual();
    container.ReadPart(name, TMarkedUpPart{*marked, {}}, false, err);
    auto whole = TFile::CreateVirtual();
    container.ReadPart(name, *whole, true, err);
    if (auto copy = container.ReadPart(name, err))
        copy->Delete();
    outcome.damaged |= err;
}

}  // namespace

TExerciseOutcome ExerciseContainer(const QString& path)
{
    TExerciseOutcome outcome;
    outcome.valid = TQRXMainFile::IsValid(path);
    std::unique_ptr<TQRXMainFile> container;
    try {
        container = TQRXMainFile::GetPhysical(path, true);
    } catch (const EDamagedData&) {
        outcome.damaged = true;
        // Without a container there is nothing to read, so only valid and damaged are filled in.
        return outcome;
    }
    for (const char* name : PartNames)
        ReadEveryForm(*container, name, outcome);
    QString objects;
    try {
        container->GetBinary(objects);
    } catch (const EDamagedData&) {
        outcome.damaged = true;
    }
    // This stands after the try block so that a file already named before the damage was met is
    // removed too.
    if (!objects.isEmpty())
        QFile::remove(objects);
    if (auto converted = container->ToUTF8({}))
        converted->Delete();
    return outcome;
}
