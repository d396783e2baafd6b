/*
 * Keeps an action's parameters as one JSON object in a file named after its identifier. Both
 * directions report trouble through the error pointer, which must not be null and is left
 * untouched on success, so callers start with an empty string and test it afterwards.
 */
#include "actions/host/ActionParameterStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace actions {

ActionParameterStore::ActionParameterStore(const QString &folder) : m_folder(folder) {}

QString ActionParameterStore::pathOf(const QString &identifier) const
{
    return m_folder + QLatin1Char('/') + identifier + QStringLiteral(".json");
}

QVariantMap ActionParameterStore::load(const QString &identifier, QString *error) const
{
    QFile file(pathOf(identifier));
    // No file yet is the normal state before the first save, so it gives an empty map without an
    // error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(file.fileName(), file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON with another root, such as an array, is refused here as well.
    if (!document.isObject()) {
        *error = QStringLiteral("%1 holds no parameters (%2); the action starts from its "
                                "factory settings.")
                     .arg(file.fileName(), parseError.errorString());
        return {};
    }
    return document.object().toVariantMap();
}

bool ActionParameterStore::save(const QString &identifier, const QVariantMap &parameters,
                                QString *error) const
{
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1 cannot be made.").arg(m_folder);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed save
    // leaves the earlier parameters intact.
    QSaveFile file(pathOf(identifier));
    if (!file.open(QIODevice::WriteOnly)) {
        *error =
            QStringLiteral("%1 cannot be written: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    file.write(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson());
    // An earlier write error also makes commit fail, so this one check covers the write above.
    if (!file.commit()) {
        *error =
            QStringLiteral("%1 cannot be written: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace actions
