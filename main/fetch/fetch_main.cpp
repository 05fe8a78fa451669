// The fetch helper: one GET request, its answer and its progress written as records on standard output.

#include "fetch/fetch_records.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSocketNotifier>
#include <QTranslator>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Qt files some statuses (400, 407, 418) outside its content and server errors, so any error that came
// with a status and not from the connection is a status only.
bool transportFailed(const QNetworkReply& reply)
{
    QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    bool connectionError = error < QNetworkReply::ProxyConnectionRefusedError;
    return connectionError || !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// An answer of 400 or more is the server refusing, whatever page it sends along: its reason and number,
// so the user reads a missing file as missing rather than as a download that failed its checks.
QString refusal(const QNetworkReply& reply)
{
    int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400)
        return {};
    QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    return reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                            : QStringLiteral("%1 (HTTP %2)").arg(reason).arg(status);
}

// Blocking writes: a window that reads slowly holds the transfer back instead of this process buffering
// the whole answer. A window that is gone ends the transfer.
void send(const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::_Exit(1);
        done += written;
    }
}

void sendRecord(char tag, const QByteArray& fields = {})
{
    QByteArray record(1, tag);
    if (!fields.isEmpty())
        record += ' ' + fields;
    send(record + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    // Qt Network's reasons read in the window's language, inside the window's own sentences.
    QTranslator qtTexts;
    QString language = qEnvironmentVariable("KELVANE_WINDOW_LANGUAGE");
    if (!language.isEmpty()
        && qtTexts.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QSocketNotifier window(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&window, &QSocketNotifier::activated, [] {
        char ignored[64];
        if (::read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
            std::_Exit(1);
    });

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl::fromEncoded(argv[2]));
    request.setTransferTimeout(std::atoi(argv[1]));
    QNetworkReply* reply = network.get(request);
    auto sendBody = [reply] {
        QByteArray bytes = reply->readAll();
        if (bytes.isEmpty())
            return;
        sendRecord(kelvane::fetch::bodyRecord, QByteArray::number(bytes.size()));
        send(bytes);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, sendBody);
    QObject::connect(reply, &QNetworkReply::downloadProgress, [](qint64 received, qint64 total) {
        sendRecord(kelvane::fetch::progressRecord, QByteArray::number(received) + ' ' + QByteArray::number(total));
    });
    QObject::connect(reply, &QNetworkReply::finished, [reply, sendBody] {
        if (reply->isOpen())
            sendBody();
        QString refused = refusal(*reply);
        if (transportFailed(*reply) || !refused.isEmpty()) {
            QString reason = refused.isEmpty() ? reply->errorString() : refused;
            sendRecord(kelvane::fetch::failureRecord, reason.simplified().toUtf8());
        } else {
            sendRecord(kelvane::fetch::endRecord);
        }
        QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}
