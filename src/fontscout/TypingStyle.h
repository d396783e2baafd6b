// The typing style Fontscout's sample takes from a font name, a size and a colour given as
// three integers of 0–65535: a negative first component keeps the current colour, size 0 keeps
// the current size, an empty name (or one no installed font has) keeps the current family.
#pragma once

#include <QTextCharFormat>
#include <QVariantList>

namespace typingstyle {

// current: the typing format with every font property resolved.
QTextCharFormat applied(const QTextCharFormat &current, const QString &fontName, double size,
                        const QVariantList &color);

} // namespace typingstyle
