/*
 * Translates a Qt character format into text attributes other than the font. It first decides
 * whether the run merely wears the look Qt gives links, then leaves that colour and underline out
 * so they are not stored as the text's own formatting.
 */
#include "fileio/rich/HtmlCharacterMapping.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextCharFormat>
#include <QUrl>

namespace rich {

namespace {

bool hasLinkLook(const QTextCharFormat &format, LinkLook linkLook)
{
    if (linkLook == LinkLook::AnyAnchor)
        return format.isAnchor();
    return format.isAnchor() && !format.anchorHref().isEmpty();
}

} // namespace

void addCharacterDecorations(const QTextCharFormat &format, LinkLook linkLook,
                             platform::Attributes &attributes)
{
    const bool link = hasLinkLook(format, linkLook);
    // With PaletteColor a link loses its colour only if it equals the palette's link colour, so a
    // link set in another colour keeps it. With AnyAnchor the colour is dropped for every anchor.
    const bool linkColor =
        link && (linkLook == LinkLook::AnyAnchor ||
                 format.foreground().color() == QGuiApplication::palette().link().color());
    if (format.foreground().style() != Qt::NoBrush && !linkColor)
        attributes.insert(platform::ForegroundColorAttributeName, format.foreground().color());
    if (format.background().style() != Qt::NoBrush)
        attributes.insert(platform::BackgroundColorAttributeName, format.background().color());
    if (format.fontUnderline() && !link)
        attributes.insert(platform::UnderlineStyleAttributeName,
                          int(platform::UnderlineStyleSingle));
    if (format.fontStrikeOut())
        attributes.insert(platform::StrikethroughStyleAttributeName,
                          int(platform::UnderlineStyleSingle));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        attributes.insert(platform::SuperscriptAttributeName, 1);
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        attributes.insert(platform::SuperscriptAttributeName, -1);
    // An anchor without a target only marks a place, so it gets no link attribute.
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        attributes.insert(platform::LinkAttributeName, QUrl(format.anchorHref()));
}

} // namespace rich
