/*
 * Sorts a start by its parameters and runs the windowed kinds through TStartSteps in a fixed
 * order. RunStart ends early with exit code 0 when a running instance took the files or an update
 * was taken.
 */
#include "app/startup/StartUp.h"

#include "core/files/PathText.h"

#include <QDir>

namespace {

bool IsKeyword(const QString& param, std::initializer_list<const char*> keywords)
{
    // One leading '-' or '/' is cut off, so "/regserver" matches REGSERVER while "--regserver"
    // does not.
    if (param.size() < 2 || (param[0] != u'-' && param[0] != u'/'))
        return false;
    const QString word = param.mid(1);
    for (const char* keyword : keywords)
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

TStartKind ClassifyStart(const QStringList& params)
{
    // Each kind scans the whole list before the next is tried, so rank beats position: "-Embedding
    // --version" is Batch.
    for (const QString& param : params)
        if (param == QLatin1String("--check") || param == QLatin1String("--resave") || param == QLatin1String("--version"))
            return TStartKind::Batch;
    for (const QString& param : params)
        if (IsKeyword(param, {"REGSERVER", "UNREGSERVER", "REGSERVERPERUSER", "UNREGSERVERPERUSER"}))
            return TStartKind::Registration;
    for (const QString& param : params)
        if (IsKeyword(param, {"AUTOMATION", "EMBEDDING"}))
            return TStartKind::Automation;
    for (const QString& param : params)
        if (IsSwitchText(param))
            return TStartKind::Switches;
    return TStartKind::Normal;
}

QStringList MakeParamsAbsolute(const QStringList& params, const QString& startFolder)
{
    QStringList absolute;
    const QDir folder(startFolder);
    // With "/work/sub" as start folder, "../a.txt" becomes "/work/a.txt". An empty parameter stays
    // empty, as resolving it would yield the folder itself.
    for (const QString& param : params)
        absolute.append(IsSwitchText(param) || param.isEmpty() ? param : QDir::cleanPath(folder.absoluteFilePath(param)));
    return absolute;
}

int RunStart(TStartSteps& steps, TStartKind kind)
{
    if (kind == TStartKind::Automation) {
        steps.InitGlobals();
    } else {
        if (steps.PassParamsToRunningInstance())
            return 0;  // nothing was made, so nothing is freed
        steps.ShowLogoWithInitGlobals();
        if (steps.CheckForUpdateAtStart()) {
            // Returning here skips DeleteRestartParams, so the stored parameters survive for the
            // next start.
            steps.StoreParamsForRestart();
            return 0;
        }
    }
    steps.SetHelpFile();
    steps.CreateMainForm();
    steps.CreateRelativeFontDialog();
    const int result = steps.RunMessageLoop();
    steps.DeleteRestartParams();
    steps.DoneGlobals();
    return result;
}
