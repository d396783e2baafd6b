// Our own stand-in for a converter sniffer: each candidate encoding decodes the bytes strictly,
// and the text it gives is weighed by how typical its characters are of the candidate's language.
#pragma once

#include <QList>
#include <QtGlobal>

struct TrialCount
{
    quint32 sniffer = 0; // the detection table's sniffer value (a Core Foundation encoding)
    int errors = 0;      // 0 when the bytes decode without a single invalid sequence
    int features = 0;    // weight of the characters typical of the candidate's script
};

// The candidates reordered with the most likely first: no errors before errors, then the higher
// feature count, then the given order.
QList<TrialCount> sniffTextEncoding(const char *bytes, qsizetype length,
                                    const QList<quint32> &sniffers);

// The sniffer values the outside guesser's answer stands for, the narrowest first; empty when it
// names none of ours. Only worth asking on longer text: it guesses wildly on a few bytes.
QList<quint32> guessedSniffersOfLongText(const char *bytes, qsizetype length);
