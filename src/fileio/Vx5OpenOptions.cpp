#include "fileio/Vx5OpenOptions.h"

#include "platform/UserDefaults.h"

Vx5OpenOptions Vx5OpenOptions::initPropertiesFromDefaults(const platform::UserDefaults &defaults)
{
    Vx5OpenOptions options;
    options.sniffOrNot = defaults.boolForKey(QStringLiteral("Vx5SniffEncoding"));
    options.nsEncodingForPlainText =
        quint32(defaults.unsignedIntegerForKey(QStringLiteral("Vx5DefaultEncodingValue")));
    options.ignoreRichTextCommand = defaults.boolForKey(QStringLiteral("Vx5IgnoreRichTextCmd"));
    options.loadHTMLasRichtext = defaults.boolForKey(QStringLiteral("Vx5OpenHTMLAsRichText"));
    options.loadSimpleTextAsPlaintext =
        defaults.boolForKey(QStringLiteral("Vx5OpenSimpleTextAsPlainText"));
    options.loadVx4AsPlainText = defaults.boolForKey(QStringLiteral("Vx5OpenVx4AsPlainText"));
    return options;
}
