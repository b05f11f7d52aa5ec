#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The Python that can import the module, or empty. The distribution's
// comes first: its package manager installs such modules there, whatever
// Python the path finds first.
inline QString PythonWithModule(const QString& module)
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {"-c", "import " + module});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

inline QString PythonWithBiopython()
{
    return PythonWithModule(QStringLiteral("Bio.AlignIO"));
}
