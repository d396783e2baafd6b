// The key conversions of reading order and width-blind order, from the kana and width tools.
#include "tools/KanaConversion.h"
#include "tools/Vx5LineSorter.h"
#include "tools/WidthTables.h"

namespace sorttools {

KeyConverters standardKeyConverters()
{
    KeyConverters converters;
    converters.reading = [](const QString &key) { return tools::kanjiToHiragana(key); };
    converters.withoutVoicingMarks = [](const QString &key) { return tools::removeDakutens(key); };
    converters.normalizedWidth = [](const QString &key) { return tools::normalizeCharWidth(key); };
    return converters;
}

} // namespace sorttools
