/*
 * Offers the files of one resource folder as a menu and hands the chosen file's text to a
 * callback. The titles are read from the folder each time the menu opens, and a file's text only
 * when its item is picked.
 */
#include "prefs/Vx6SampleFilesMenu.h"

#include "platform/Localization.h"
#include "prefs/Vx6TextListFilePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {
QString sampleFolderPath(const QString &resourceFolder)
{
    return QStringLiteral(":/") + resourceFolder;
}
} // namespace

Vx6SampleFilesMenu::Vx6SampleFilesMenu(
    const QString &resourceFolder,
    std::function<void(const QString &title, const QString &text)> chosen, QWidget *parent)
    : QToolButton(parent), m_folder(resourceFolder), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("samplePulldownButton"));
    setText(platform::localized("Samples"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, &Vx6SampleFilesMenu::fillMenu);
}

QStringList Vx6SampleFilesMenu::sampleTitles(const QString &resourceFolder)
{
    QStringList titles;
    const QDir folder(sampleFolderPath(resourceFolder));
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        // Only the last extension is cut: "a.b.txt" is listed as "a.b".
        if (!file.fileName().startsWith(u'.'))
            titles.append(file.completeBaseName());
    }
    std::sort(titles.begin(), titles.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return titles;
}

QString Vx6SampleFilesMenu::sampleText(const QString &resourceFolder, const QString &title)
{
    const QDir folder(sampleFolderPath(resourceFolder));
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        // The first match wins, so two files that differ only in their last extension would give
        // the same text.
        if (file.completeBaseName() == title)
            return Vx6TextListFilePanel::readUtf8(file.filePath()).value_or(QString());
    }
    return {};
}

void Vx6SampleFilesMenu::fillMenu()
{
    menu()->clear();
    for (const QString &title : sampleTitles(m_folder)) {
        menu()->addAction(title, this, [this, title] {
            const QString text = sampleText(m_folder, title);
            // An unreadable file and an empty one both arrive as an empty string, and the callback
            // is not called for either.
            if (!text.isEmpty() && m_chosen)
                m_chosen(title, text);
        });
    }
}
