#include "document/SavePanelRequest.h"

#include "fileio/EncodingFitness.h"

namespace {
constexpr quint32 kUnicode = 10;
constexpr quint32 kUTF8 = 4;
constexpr quint32 kNonLossyASCII = 7;
} // namespace

QList<quint32> encodingsThatCannotHold(const QList<quint32> &items, const QString &text,
                                       const JapaneseFixUpSwitches &fixUps)
{
    QList<quint32> disabled;
    if (qint64(items.size()) * qint64(text.size()) >= kEncodingTestLimit)
        return disabled;
    for (quint32 encoding : items) {
        if (encoding == kUnicode || encoding == kUTF8 || encoding == kNonLossyASCII)
            continue;
        if (!canBeConvertedToEncoding2(text, encoding, fixUps))
            disabled.append(encoding);
    }
    return disabled;
}

QList<quint32> encodingPopUpItems(const QList<quint32> &offered, quint32 selected)
{
    QList<quint32> items = offered;
    if (!items.contains(selected))
        items.append(selected);
    return items;
}
