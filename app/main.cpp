#include "app/ProgramInfo.h"
#include "platform/TAppContext.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    TAppContext context;
    std::printf("%s\n", qPrintable(ProgramVersion()));
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--version")))
        return 0;
    std::printf("%s", qPrintable(ProgramCapabilities()));
    for (const QString& file : arguments)
        std::printf("Document given: %s\n", qPrintable(file));
    return 0;
}
