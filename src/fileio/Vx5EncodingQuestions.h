// The questions encoding detection may ask the user. The dialogs implement this; detection only
// calls it when its flag word allows. Every answer is a Core Foundation encoding, or -1 when the
// user cancelled (or the dialog could not be shown).
#pragma once

#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Vx5EncodingQuestions
{
public:
    virtual ~Vx5EncodingQuestions() = default;

    // Nothing was detected: the user picks an encoding, previewing the data in it.
    virtual qint64 showFailedToSniff(const QString &fileName, const QByteArray &data) = 0;
    // One encoding was detected and it is not the default one.
    virtual qint64 showSniffConfirm(const QString &fileName, platform::CFStringEncoding cfEncoding,
                                    const QByteArray &data) = 0;
    // Several were detected (Cocoa numbers, in detection-table order). An "other encoding"
    // answer is the implementer's to turn into showFailedToSniff.
    virtual qint64 showSniffSelect(const QString &fileName,
                                   const QList<platform::StringEncoding> &cocoaEncodings,
                                   const QByteArray &data) = 0;
};
