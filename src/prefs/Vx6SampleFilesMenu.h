// A pull-down of the sample files in one folder of our resources ("Completion Dictionaries",
// "Smart Indexes"): one item per file, sorted case-insensitively, titled without the extension.
#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

class Vx6SampleFilesMenu : public QToolButton
{
    Q_OBJECT
public:
    // chosen receives the item's title and the file's text (UTF-8); unreadable files are left out.
    Vx6SampleFilesMenu(const QString &resourceFolder,
                       std::function<void(const QString &title, const QString &text)> chosen,
                       QWidget *parent = nullptr);

    // The titles the menu lists.
    static QStringList sampleTitles(const QString &resourceFolder);
    static QString sampleText(const QString &resourceFolder, const QString &title);

private:
    void fillMenu();

    QString m_folder;
    std::function<void(const QString &, const QString &)> m_chosen;
};
