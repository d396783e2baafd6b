// Readings of Japanese text from morpheme analysis (MeCab with the IPA dictionary). One tagger
// is made on first use and kept for the rest of the run.
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

class MorphemeReadings
{
public:
    // The text with every morpheme replaced by its reading in katakana; a morpheme without one
    // (digits, unknown words) and the text between morphemes stay as they are. Without a
    // tagger the text comes back unchanged (logged once).
    static QString katakanaReadings(QStringView text);
    // Whether the tagger could be made.
    static bool isAvailable();
    // Lets the tagger go (at the end of the run).
    static void finalize();
};

} // namespace platform
