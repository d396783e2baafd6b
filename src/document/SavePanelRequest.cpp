/*
 * Works out which encodings the save panel's pop-up lists and which of them it greys out for a
 * given text.
 */
#include "document/SavePanelRequest.h"

#include "fileio/EncodingFitness.h"
#include "platform/Encodings.h"

QList<platform::StringEncoding>
encodingsThatCannotHold(const QList<platform::StringEncoding> &items, const QString &text,
                        const JapaneseFixUpSwitches &fixUps)
{
    QList<platform::StringEncoding> disabled;
    // Multiplied as 64-bit so the product cannot wrap. 50 items and 100000 characters make exactly
    // 5000000, which already skips the tests and returns an empty list.
    if (qint64(items.size()) * qint64(text.size()) >= kEncodingTestLimit)
        return disabled;
    for (platform::StringEncoding encoding : items) {
        if (encoding == platform::StringEncodings::Unicode ||
            encoding == platform::StringEncodings::UTF8 ||
            encoding == platform::StringEncodings::NonLossyASCII)
            continue;
        // The costly step: each call examines the text for one encoding, hence the limit above and
        // the early skips.
        if (!canBeConvertedToEncoding2(text, encoding, fixUps))
            disabled.append(encoding);
    }
    return disabled;
}

QList<platform::StringEncoding> encodingPopUpItems(const QList<platform::StringEncoding> &offered,
                                                   platform::StringEncoding selected)
{
    QList<platform::StringEncoding> items = offered;
    if (!items.contains(selected))
        items.append(selected);
    return items;
}
