// The toolbar's font pop-up: a title entry carrying the collection submenu, the fonts of the
// chosen collection (or all fonts) under their display names, and "Show Font Panel". It shows
// the current font of the selection; choosing a font sets it on the current document.
#pragma once

#include "windows/Vx6ToolbarPopupButton.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QFontDialog;
class Vx5FontNameCache;
class Vx6WindowController;

class Vx5FontPopUpButton : public Vx6ToolbarPopupButton
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 99999;
    static constexpr int kSeparatorTag = 99998;
    static const QString kCollectionKey; // "Vx5FontCollectionType"

    explicit Vx5FontPopUpButton(Vx6WindowController *windowController, QWidget *parent = nullptr);
    ~Vx5FontPopUpButton() override;

    void setupMenuItemsWithCollectionType(qint64 collection);
    void setMenuTitleForCollectionName(const QString &name);
    void fontCollectionChanged(QAction *entry);
    void fontSelectionChanged(QAction *entry);
    void setSelectionWithFontName(const QString &name);
    void invokeFontPanel();
    QString fontDisplayNameFor(const QString &name);

    const QStringList &fontNames() const { return m_fontNames; }
    int indexOfCurrentFont() const { return m_indexOfCurrentFont; }
    int collectionType() const { return m_collection; }
    QMenu *collectionMenu() const { return m_collectionMenu; }
    // The shared font panel (non-modal), made on first use.
    static QFontDialog *fontPanel();
    // The shared list of all fonts is built once; tests that change the font source drop it.
    static void forgetAllFontNames();

private:
    void buildCollectionMenu(const QList<struct Vx5FontCollection> &collections);
    void addFontEntries(const QStringList &names, const QStringList &titles);
    void ensureMenu();

    QPointer<Vx6WindowController> m_windowController;
    std::unique_ptr<Vx5FontNameCache> m_localFontNames;
    QStringList m_fontNames;
    QMenu *m_collectionMenu = nullptr;
    int m_indexOfCurrentFont = 0;
    int m_collection = 0;
    bool m_menuSetuped = false;
};
