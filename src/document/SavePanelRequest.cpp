#include "document/SavePanelRequest.h"

#include "fileio/EncodingFitness.h"
#include "platform/Encodings.h"

QList<quint32> encodingsThatCannotHold(const QList<quint32> &items, const QString &text,
                                       const JapaneseFixUpSwitches &fixUps)
{
    QList<quint32> disabled;
    if (qint64(items.size()) * qint64(text.size()) >= kEncodingTestLimit)
        return disabled;
    for (quint32 encoding : items) {
        if (encoding == platform::StringEncodings::Unicode ||
            encoding == platform::StringEncodings::UTF8 ||
            encoding == platform::StringEncodings::NonLossyASCII)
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
