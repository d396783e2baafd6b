/*
 * Answers the script's style questions by passing the current clipboard data to clipboardstyle,
 * fetched afresh on each call.
 */
#include "fontscout/FontscoutPasteboard.h"

#include "fontscout/ClipboardStyle.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The clipboard keeps ownership of the returned data, so it is used at once and neither stored nor
// deleted.
const QMimeData *clipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

} // namespace

FontscoutPasteboard::FontscoutPasteboard(QObject *parent) : QObject(parent) {}

int FontscoutPasteboard::characterSize() const
{
    return clipboardstyle::characterSize(clipboardData());
}

QVariant FontscoutPasteboard::characterColor() const
{
    return clipboardstyle::characterColor(clipboardData());
}

QString FontscoutPasteboard::fontName() const
{
    return clipboardstyle::fontName(clipboardData());
}
