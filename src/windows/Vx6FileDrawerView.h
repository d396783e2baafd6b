// The file drawer's content: a root pop-up (the folder, its ancestors, the folder dialog and
// recent places), up, reload and sort controls, and the outline of the root's files. The root
// is listed off the event loop, so a large folder keeps the window responsive.
#pragma once

#include "names/Vx5SettingsKeys.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>

class FDDataSource;
class FDFileSystemItem;
class FDFilterPanel;
class FDOutlineView;
class QComboBox;
class QMenu;
class QModelIndex;
class QProgressBar;
class QToolButton;
class Vx6FileDrawer;

class Vx6FileDrawerView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString sortTypeKey = settingskey::fileDrawerSortType;
    static inline const QString lastPathKey = settingskey::lastFileDrawerPath;
    static inline const QString openWithTabKey = settingskey::openWithTabFromDrawer;

    explicit Vx6FileDrawerView(Vx6FileDrawer *drawer);
    ~Vx6FileDrawerView() override;

    void setRootDirectory(const QString &folder);
    void openFileDrawerFor(const QString &folder);
    void toggleDrawer();
    void openDrawer();
    void closeDrawer();

    Vx6FileDrawer *drawer() const { return m_drawer; }
    FDFileSystemItem *rootItem() const { return m_rootItem.get(); }
    QString rootPath() const;
    int sortType() const { return m_sortType; }
    bool isListing() const { return m_listing; }
    const QStringList &targeExtensionsArray() const { return m_targetExtensions; }
    const QStringList &excludeExtensionsArray() const { return m_excludeExtensions; }
    FDOutlineView *outlineView() const { return m_outlineView; }
    FDDataSource *dataSource() const { return m_dataSource; }
    QComboBox *rootPopUpButton() const { return m_rootPopUp; }
    QComboBox *sortPopUpButton() const { return m_sortPopUp; }
    QToolButton *toUpperButton() const { return m_toUpperButton; }
    QToolButton *reloadButton() const { return m_reloadButton; }
    QProgressBar *loadingIndicator() const { return m_loadingIndicator; }
    FDFilterPanel *filterPanel(bool create = true);

    // --- actions of the controls
    void rootPopUpSelected(int index);
    void changeRootByDirectoryDialog();
    void toUpperButtonClicked();
    void reloadButtonClicked();
    void sortPopupSelected(int index);
    void closeFilterPanel();
    void selectSortPopupButton(int sortType);
    // --- the outline's double-click, context menu and drops
    void doubleClicked(const QModelIndex &index);
    void openWithTab();
    void openWithWindow();
    void openWithFinder();
    void showInFinder();
    void showFinderInfo();
    QMenu *makeContextMenu(QWidget *parent);
    void validateContextMenu(QMenu *menu) const;
    bool acceptDroppedFiles(const QStringList &paths);

signals:
    // The root's listing has come in (or the root could not be listed).
    void rootListed();

private:
    void buildControls();
    void rebuildRootPopUp(const QString &folder);
    void addFolderItem(const QString &path);
    void finishListing();
    QString selectedPath() const;
    QStringList selectedPathsInRowOrder() const;

    Vx6FileDrawer *m_drawer = nullptr;
    FDOutlineView *m_outlineView = nullptr;
    FDDataSource *m_dataSource = nullptr;
    QComboBox *m_rootPopUp = nullptr;
    QComboBox *m_sortPopUp = nullptr;
    QToolButton *m_toUpperButton = nullptr;
    QToolButton *m_reloadButton = nullptr;
    QProgressBar *m_loadingIndicator = nullptr;
    QPointer<FDFilterPanel> m_filterPanel;
    std::unique_ptr<FDFileSystemItem> m_rootItem;
    std::shared_ptr<std::atomic_bool> m_cancelListing;
    int m_sortType = 1;
    int m_listingGeneration = 0;
    bool m_listing = false;
    QStringList m_targetExtensions;
    QStringList m_excludeExtensions;
};
