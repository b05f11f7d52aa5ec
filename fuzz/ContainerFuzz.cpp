// Container choice and part reading over arbitrary file contents: every
// input must load or be reported damaged. Crashes found here are kept in
// tests/data/container/corrupt/ as "crash-..." files.
#include "ContainerExercise.h"

#include "FuzzSupport.h"
#include "platform/Errors.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    const QString path = fuzz.Write(QStringLiteral("input.qrx"), data, size);
    try {
        ExerciseContainer(path);
    } catch (const EQrxError&) {
        // a file error or silent abort: reported, not a crash
    }
    QFile::remove(path);
    return 0;
}
