#include "platform/PrimarySelection.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>

namespace platform {

namespace {
// No value means switched off; an empty string means switched on but holding no text.
std::optional<QString> &standIn()
{
    static std::optional<QString> text;
    return text;
}

bool windowSystemHasOne()
{
    return QGuiApplication::clipboard()->supportsSelection();
}
} // namespace

bool PrimarySelection::isAvailable()
{
    return windowSystemHasOne() || standIn().has_value();
}

QString PrimarySelection::text()
{
    if (windowSystemHasOne())
        return QGuiApplication::clipboard()->text(QClipboard::Selection);
    return standIn().value_or(QString());
}

void PrimarySelection::setText(const QString &text)
{
    if (windowSystemHasOne())
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
    else if (standIn())
        *standIn() = text;
}

void PrimarySelection::setStandInEnabled(bool on)
{
    standIn() = on ? std::optional<QString>(QString()) : std::nullopt;
}

} // namespace platform
