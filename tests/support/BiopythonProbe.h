#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The Python that can import Biopython, or empty. The distribution's comes
// first: its package manager installs Biopython there, whatever Python the
// path finds first.
inline QString PythonWithBiopython()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {"-c", "import Bio.AlignIO"});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}
