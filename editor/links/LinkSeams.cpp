/*
 * Gives the link code replaceable services for layout, facsimiles and dialogs, held in the
 * application context. Current hands out the installed object and Install swaps it, both going
 * through one holder type per service. The base class of each service doubles as its default, so
 * Current works before any Install. The default facsimile service loads local pictures but only
 * says "not available" when asked for a viewer.
 */
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TLinkDialogs.h"
#include "editor/links/TLinkLayoutServices.h"

#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"

#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace {

template <class TService>
struct TInstalled {
    std::unique_ptr<TService> FService = std::make_unique<TService>();
};

template <class TService>
TService& CurrentOf()
{
    return *TAppContext::Current().Global<TInstalled<TService>>().FService;
}

template <class TService>
void InstallOf(std::unique_ptr<TService> service)
{
    // A null service brings back the base default, so FService is not left empty. The assignment
    // destroys the earlier service, so a reference taken from Current must not be kept across an
    // Install.
    TAppContext::Current().Global<TInstalled<TService>>().FService =
        service ? std::move(service) : std::make_unique<TService>();
}

}  // namespace

TLinkLayoutServices& TLinkLayoutServices::Current() { return CurrentOf<TLinkLayoutServices>(); }
void TLinkLayoutServices::Install(std::unique_ptr<TLinkLayoutServices> s) { InstallOf(std::move(s)); }
TFacsimileServices& TFacsimileServices::Current() { return CurrentOf<TFacsimileServices>(); }
void TFacsimileServices::Install(std::unique_ptr<TFacsimileServices> s) { InstallOf(std::move(s)); }
TLinkDialogs& TLinkDialogs::Current() { return CurrentOf<TLinkDialogs>(); }
void TLinkDialogs::Install(std::unique_ptr<TLinkDialogs> s) { InstallOf(std::move(s)); }

bool IsLocalPictureName(const QString& FN)
{
    if (FN.isEmpty())
        return false;
    // "C:/x" reads as scheme "c": one letter is a drive, not a scheme.
    const QUrl url(FN);
    return url.scheme().size() <= 1 || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

QString TFacsimileServices::LoadPicture(const QString& FN, QImage& Image)
{
    if (!IsLocalPictureName(FN))
        return QString();
    // Only a "file:" name is decoded as a URL; a plain path keeps characters such as "%" as they
    // are.
    const QString path = FN.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(FN).toLocalFile() : FN;
    return QFileInfo::exists(path) && Image.load(path) ? path : QString();
}

bool TFacsimileServices::ShowInViewer(TDCFile*, const QString&, const TPolygonArray&)
{
    SayNotAvailable();
    return false;
}
