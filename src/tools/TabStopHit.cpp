/*
 * Decides from horizontal positions whether a tab stop lies within a character. The explicit stops
 * are tried first, and that pass also reports the last left-aligned stop it saw and whether it
 * reached the line's end, which settles if default stops can still matter.
 */
#include "tools/TabStopHit.h"

#include <cmath>

namespace tools {

namespace {
// With left 20 and next 30, a stop at 20 hits, while one at 30 belongs to the next character.
bool hits(const CharacterSpan &character, double stop)
{
    return character.left <= stop && stop < character.next;
}

bool hitsExplicitStop(const CharacterSpan &character, const QList<platform::TabStop> &stops,
                      double *lastLocation, bool *pastLine)
{
    for (const platform::TabStop &stop : stops) {
        if (stop.alignment != platform::TextAlignment::Left)
            continue;
        *lastLocation = stop.location;
        if (hits(character, stop.location))
            return true;
        // Relies on ascending stops: those that follow lie past the line too.
        if (stop.location >= character.lineRight) {
            *pastLine = true;
            return false;
        }
    }
    return false;
}

bool hitsDefaultStop(const CharacterSpan &character, double lastLocation, double interval)
{
    // The negated test also turns away NaN; an interval of 0 would never advance the loop.
    if (!(interval > 0) || !std::isfinite(interval))
        return false;
    // Starts at the first multiple past lastLocation: with an interval of 28, 50 gives 56 and 56
    // gives 84.
    for (double stop = (std::floor(lastLocation / interval) + 1) * interval;
         stop < character.lineRight; stop += interval) {
        if (hits(character, stop))
            return true;
        if (stop >= character.next)
            return false;
    }
    return false;
}
} // namespace

bool isCharacterInTabStop(const CharacterSpan &character, const QList<platform::TabStop> &stops,
                          double defaultTabInterval)
{
    double lastLocation = 0;
    bool pastLine = false;
    bool hit = hitsExplicitStop(character, stops, &lastLocation, &pastLine);
    // Default stops begin beyond lastLocation, so none can fall inside a character that ends
    // before it.
    if (!hit && (pastLine || lastLocation > character.next))
        return false;
    if (!hit)
        hit = hitsDefaultStop(character, lastLocation, defaultTabInterval);
    return hit && !character.afterTab;
}

} // namespace tools
