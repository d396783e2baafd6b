/*
 * Chooses the display text by the type stored in the variant: only a real QUrl gets a localized
 * sentence, while an address held as a string comes back unchanged.
 */
#include "views/LinkDescription.h"

#include "platform/Localization.h"

#include <QUrl>

namespace views {

QString linkDescription(const QVariant &link)
{
    if (link.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = link.toUrl();
        if (url.isLocalFile())
            return platform::localized("Link to File\n%@")
                .replace(QStringLiteral("%@"), url.toLocalFile());
        return platform::localized("Link to URL\n%@").replace(QStringLiteral("%@"), url.toString());
    }
    return link.toString();
}

} // namespace views
