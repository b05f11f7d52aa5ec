/*
 * Fetches one URL on a worker thread, either into a file or as decoded text. run creates the
 * manager and the reply in its own thread and turns a local event loop until the reply has
 * finished, copying blocks to the file as they arrive. Then the status, the transfer error and the
 * write result are tested in that order, and the first failure leaves its message with FSuccess
 * still false. Only without a file does the body pass through CharsetOf and Decode.
 */
#include "editor/TDownloadThread.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>
#include <unicode/ucnv.h>

namespace {

// "text/html; charset=ISO-8859-1" gives "ISO-8859-1".
QByteArray CharsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        // The name is matched in any case, and quotes around the value are dropped.
        if (item.toLower().startsWith("charset="))
            return item.mid(8).trimmed().replace('"', "");
    }
    return {};
}

// False for a character set nobody knows; undecodable bytes become U+FFFD.
bool Decode(const QByteArray& body, const QByteArray& charset, QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset.isEmpty() ? "UTF-8" : charset.constData(), &status);
    if (U_FAILURE(status))
        return false;
    std::unique_ptr<UConverter, void (*)(UConverter*)> owned(converter, ucnv_close);
    // Room for two UTF-16 units per byte and a closing zero; with bodies up to MaxTextBytes the
    // size still fits an int32_t.
    text.resize(body.size() * 2 + 1);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         body.constData(), int32_t(body.size()), &status);
    if (U_FAILURE(status))
        return false;
    text.resize(length);
    return true;
}

QString StatusFailure(const QNetworkReply& reply, int status)
{
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return QStringLiteral("HTTP status %1 %2").arg(status).arg(reason).trimmed();
}

}  // namespace

TDownloadThread::TDownloadThread(const QUrl& src, const QString& filePath) : FSrc(src), FFilePath(filePath)
{
}

void TDownloadThread::run()
{
    FSuccess = false;
    FErrorText.clear();
    QFile file(FFilePath);
    // Opened before the request, so an unusable path costs no transfer. Blocks are written before
    // the status is tested, so the file's content counts only when Success() is true.
    if (!FFilePath.isEmpty() && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FErrorText = file.errorString();
        return;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(FSrc);
    request.setTransferTimeout(TransferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    bool writeFailed = false;
    // With no file open this does nothing and the body gathers in the reply.
    auto copyAvailable = [&] {
        while (file.isOpen() && !writeFailed && reply->bytesAvailable() > 0) {
            const QByteArray block = reply->read(CopyBufferSize);
            writeFailed = file.write(block) != block.size();
        }
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, copyAvailable);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Takes what is left in the reply after the last readyRead.
    copyAvailable();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before error(), because Qt reports statuses such as 404 as errors too, with its own
    // text.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        FErrorText = StatusFailure(*reply, status.toInt());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        FErrorText = reply->errorString();
        return;
    }
    if (file.isOpen()) {
        // QFile buffers its output, so a failed write may show only at the flush.
        if (writeFailed || !file.flush()) {
            FErrorText = file.errorString();
            return;
        }
        file.close();
        FSuccess = true;
        return;
    }
    if (reply->bytesAvailable() > MaxTextBytes) {
        FErrorText = QStringLiteral("The text is too large.");
        return;
    }
    const QByteArray charset = CharsetOf(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    if (!Decode(reply->readAll(), charset, FText)) {
        FErrorText = QStringLiteral("Unknown character set \"%1\"").arg(QString::fromLatin1(charset));
        return;
    }
    FSuccess = true;
}
