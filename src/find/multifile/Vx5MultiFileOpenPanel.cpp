/*
 * Runs Qt's portable file dialog with a filter between it and the file system model, so that
 * entries refused by the caller's test are not listed. The constructor hands the test to the
 * proxy, which applies it row by row. On accept the selection is kept for chosenPaths() and the
 * dialog closes, with folders accepted as results.
 */
#include "find/multifile/Vx5MultiFileOpenPanel.h"

#include "platform/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace {
class ShownFilesProxy : public QSortFilterProxyModel
{
public:
    ShownFilesProxy(Vx5MultiFileOpenPanel::ShowTest test, QFileDialog *panel)
        : QSortFilterProxyModel(panel), m_test(std::move(test)), m_panel(panel)
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QString path = files->filePath(files->index(row, 0, parent));
        // The folders on the way to the one shown must stay, or nothing below them would show.
        const QString shown = m_panel->directory().absolutePath();
        // With /data/src shown, the rows /, /data and /data/src pass without the test. The added
        // slash keeps a sibling such as /dat from matching as a prefix; the root already ends in
        // one and gets no second.
        if (shown == path ||
            shown.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')))
            return true;
        return m_test(path);
    }

private:
    Vx5MultiFileOpenPanel::ShowTest m_test;
    QFileDialog *m_panel;
};
} // namespace

Vx5MultiFileOpenPanel::Vx5MultiFileOpenPanel(ShowTest shouldShowFilename, QWidget *parent)
    : QFileDialog(parent,
                  platform::localizedString(QStringLiteral("FindPanel"),
                                            QStringLiteral("Add Files and Folders")),
                  QDir::homePath())
{
    setObjectName(QStringLiteral("multiFileOpenPanel"));
    setOption(QFileDialog::DontUseNativeDialog); // the proxy filter needs the portable dialog
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setLabelText(QFileDialog::Accept,
                 platform::localizedString(QStringLiteral("FindPanel"), QStringLiteral("Add")));
    // The panel is the proxy's parent and so deletes it, which lets the proxy keep a raw pointer
    // back to the panel.
    setProxyModel(new ShownFilesProxy(std::move(shouldShowFilename), this));
}

void Vx5MultiFileOpenPanel::accept()
{
    // Folders are chosen like files; double-clicking one still opens it in the panel.
    const QStringList selected = selectedFiles();
    // all_of is true for an empty list, hence the separate test for a selection.
    const bool allExist = !selected.isEmpty() &&
                          std::all_of(selected.begin(), selected.end(),
                                      [](const QString &path) { return QFileInfo::exists(path); });
    if (!allExist) {
        QFileDialog::accept();
        return;
    }
    m_chosen = selected;
    // Skips QFileDialog::accept, which would enter a selected folder instead of returning it.
    QDialog::accept();
}
