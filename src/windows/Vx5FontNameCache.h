// Display names of fonts for the user's language, kept between runs in
// "FontNames/<language>.plist" of the support folder (font name → display name).
#pragma once

#include <QMap>
#include <QString>

class Vx5FontNameCache
{
public:
    // folder: the support folder; the language is the first of the user's UI languages.
    explicit Vx5FontNameCache(const QString &supportFolder, const QString &language = {});

    // A language usable as a file name: no folder separators, no dots leading out.
    static QString sanitizedLanguage(const QString &language);
    static QString currentLocalization();
    QString filePath() const { return m_path; }

    void loadLocalFontNames();
    // Writes when there are unsaved names; false (logged) when the write failed.
    bool saveLocalFontNames();
    // The cached display name, else the looked-up one (cached), else the name itself.
    QString fontDisplayNameFor(const QString &name);
    bool needToSaveLocalNames() const { return m_needToSave; }
    int count() const { return int(m_names.size()); }

private:
    QString m_path;
    QMap<QString, QString> m_names;
    bool m_loaded = false;
    bool m_needToSave = false;
};
