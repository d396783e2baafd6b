// Turning the LF line endings of text inside the editor into the ones a file is saved with.
#pragma once

#include "fileio/LineEndings.h"

#include <QString>

// Every paragraph separator (LF, CR, CR LF counted once, U+2029) becomes CR, CR LF, or LF for
// any other line ending. U+2028 is not a separator and stays.
QString ConvertUnicodeLFToOther(const QString &text, LineEnding lineEnding);
