/*
 * Gives hyphenation tests a text part in a chosen language, pattern files on disk and a view of
 * the calls a recording plug-in received. The record is kept by the loaded library, not by
 * TRecordingPlugin, which looks the functions up by name at each use.
 */
#include "HyphenationSupport.h"

#include "support/TestSupport.h"

#include <dlfcn.h>
#include <stdexcept>

std::unique_ptr<TDCFile> HyphenationPart(THyphenationDocument& doc, const QByteArray& content, int32_t lang)
{
    auto part = TDCFile::CreateVirtual(&doc, content.constData());
    part->Ab.A[0].Schrift.Lang = lang;
    return part;
}

std::string TRecordedCall::AllowedFlags() const
{
    std::string flags;
    // Length may be larger than the array: a word of 70 gives 64 flags.
    for (uint32_t i = 0; i < Length && i < 64; ++i)
        flags += Allowed[i] != 0 ? '1' : '0';
    return flags;
}

namespace {
using TRecordedCallProc = int (*)(int, TRecordedCall*);
using TResetProc = void (*)();
}  // namespace

TRecordingPlugin::TRecordingPlugin() : FHandle(dlopen(RECORDING_HYPHENATOR_PATH, RTLD_NOW | RTLD_LOCAL))
{
    if (FHandle == nullptr)
        throw std::runtime_error("cannot load the recording plug-in");
    // Loading a library that is already loaded does not reset its data, so earlier calls have to
    // be cleared here.
    reinterpret_cast<TResetProc>(dlsym(FHandle, "ResetRecordedCalls"))();
}

TRecordingPlugin::~TRecordingPlugin()
{
    dlclose(FHandle);
}

int TRecordingPlugin::Calls() const
{
    TRecordedCall unused{};
    // Index -1 asks for the count, which is the return value; the record is only there to fill the
    // parameter.
    return reinterpret_cast<TRecordedCallProc>(dlsym(FHandle, "RecordedCall"))(-1, &unused);
}

TRecordedCall TRecordingPlugin::Call(int k) const
{
    TRecordedCall call{};
    reinterpret_cast<TRecordedCallProc>(dlsym(FHandle, "RecordedCall"))(k, &call);
    return call;
}

QString TRecordingPlugin::Path()
{
    return QStringLiteral(RECORDING_HYPHENATOR_PATH);
}

QString WritePatternFile(const QString& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder + "/" + name;
    WriteAll(path, text);
    return path;
}
