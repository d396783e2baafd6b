// Each action's parameters as a JSON object in "<identifier>.json" of the host's config folder.
#pragma once

#include <QString>
#include <QVariantMap>

namespace actions {

class ActionParameterStore
{
public:
    explicit ActionParameterStore(const QString &folder);

    // A missing file is no parameters; an unreadable one says why in error.
    QVariantMap load(const QString &identifier, QString *error) const;
    bool save(const QString &identifier, const QVariantMap &parameters, QString *error) const;

private:
    QString pathOf(const QString &identifier) const;

    QString m_folder;
};

} // namespace actions
