/*
 * Builds the reading settings from the standard user defaults anew for each call and lends the
 * engine a set of rich text readers that lives as long as the read.
 */
#include "find/marklist/MarkedFileReading.h"

#include "fileio/Vx5RichTextReaders.h"
#include "platform/UserDefaults.h"

ReadResult readMarkedFile(const QString &path)
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const ReadingSettings settings = ReadingSettings::fromUserDefaults(
        defaults, Vx5OpenOptions::initPropertiesFromDefaults(defaults));
    Vx5RichTextReaders readers;
    return Vx5ReadingEngine(settings, nullptr, &readers).readFromPath(path, true, 0);
}
