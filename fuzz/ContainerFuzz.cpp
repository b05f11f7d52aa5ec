// Container choice and part reading over arbitrary file contents: every
// input must load or be reported damaged. Crashes found here are kept in
// tests/data/container/corrupt/ as "crash-..." files.
#include "ContainerExercise.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct TFuzzContext {
    TFuzzContext() { context.SetTempFolder(folder.path()); }
    QTemporaryDir folder;
    TAppContext context;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    const QString path = QDir(fuzz.folder.path()).filePath("input.qrx");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        ExerciseContainer(path);
    } catch (const EQrxError&) {
        // a file error or silent abort: reported, not a crash
    }
    QFile::remove(path);
    return 0;
}
