// The application as Fontscout's script sees it: the font list, the help text and the string
// tables.
#pragma once

#include "fontscout/FontsList.h"

#include <QObject>
#include <QVariant>

class FontscoutApplication : public QObject
{
    Q_OBJECT
public:
    explicit FontscoutApplication(QObject *parent);

    Q_INVOKABLE QStringList sortedAvailableFonts() const;
    // Loads "MyHelp.rtf" (else the package "MyHelp.rtfd") of the help folder into a
    // FontscoutTextView; answers whether it was read, nothing (undefined) when neither exists.
    Q_INVOKABLE QVariant setupHelpTo(QObject *textView) const;
    Q_INVOKABLE QString localizedStringForKey(const QString &key, const QString &table) const;

    // Where the font names come from (the font database's families unless set).
    void setFontSource(FontsList::Source source) { m_fontSource = std::move(source); }
    // The folder holding the help ("<resources>/fontscout" unless set).
    void setHelpFolder(const QString &folder) { m_helpFolder = folder; }

private:
    FontsList::Source m_fontSource = FontsList::installedFamilies;
    QString m_helpFolder;
};
