/*
 * Turns raw command-line arguments into load requests in one pass, carrying the tab flag forward
 * and marking undecodable names instead of dropping them.
 */
#include "OpenerRequest.h"

#include <QDir>
#include <QStringDecoder>

namespace {
bool isTabSwitch(const QByteArray &argument)
{
    return argument.startsWith("-t");
}

QString absolutePath(const QString &path, const QString &folder)
{
    // An empty path would otherwise resolve to the folder itself.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return path;
    return QDir::cleanPath(QDir(folder).filePath(path));
}
} // namespace

QList<OpenerRequest> openerRequests(const QList<QByteArray> &arguments, const QString &folder)
{
    QList<OpenerRequest> requests;
    bool useTab = false;
    for (const QByteArray &argument : arguments) {
        if (isTabSwitch(argument)) {
            useTab = true;
            continue;
        }
        // Stateless makes a UTF-8 sequence cut off at the end count as an error.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(argument);
        OpenerRequest request;
        request.validText = !decoder.hasError();
        request.path = request.validText ? absolutePath(text, folder) : text;
        request.useTab = useTab;
        requests.append(request);
    }
    return requests;
}
