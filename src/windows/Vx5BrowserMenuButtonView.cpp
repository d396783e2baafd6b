/*
 * Joins a browse button and a pull-down into one toolbar widget. The window's current document is
 * looked up at each use, so nothing here holds on to one. A choice in the pull-down is first
 * stored in the shared browser list and then takes the same path as a click on the button. Changes
 * in the user defaults come back through one handler, which rebuilds the menu or redraws the
 * button. The menu is also rebuilt just before it opens, and that rebuild refreshes the button's
 * enabled state.
 */
#include "windows/Vx5BrowserMenuButtonView.h"

#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/BrowserLaunch.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5HTMLBrowserList.h"
#include "windows/Vx6ToolbarPopupButton.h"
#include "windows/Vx6WindowController.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

Vx5BrowserMenuButtonView::Vx5BrowserMenuButtonView(Vx6WindowController *windowController,
                                                   QWidget *parent)
    : QWidget(parent), m_windowController(windowController), m_browserButton(new QToolButton),
      m_browserMenu(new Vx6ToolbarPopupButton)
{
    setObjectName(QStringLiteral("browserMenuButtonView"));
    m_browserButton->setObjectName(QStringLiteral("browserButton"));
    m_browserButton->setAutoRaise(true);
    m_browserMenu->setObjectName(QStringLiteral("browserMenu"));
    m_browserMenu->setText(QStringLiteral("▾"));
    m_browserMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browserButton);
    layout->addWidget(m_browserMenu);
    connect(m_browserButton, &QToolButton::clicked, this, &Vx5BrowserMenuButtonView::buttonClicked);
    connect(m_browserMenu->popupMenu(), &QMenu::triggered, this,
            &Vx5BrowserMenuButtonView::menuSelected);
    connect(m_browserMenu->popupMenu(), &QMenu::aboutToShow, this,
            &Vx5BrowserMenuButtonView::updateBrowserMenu);
    // The defaults object is shared by the application; with this view as the context, the
    // connection ends when the view is destroyed.
    connect(&platform::UserDefaults::standard(), &platform::UserDefaults::changed, this,
            [this](const QString &key) {
                if (key == QLatin1String(settingskey::htmlBrowsers))
                    updateBrowserMenu();
                else if (key == QLatin1String(settingskey::currentBrowser))
                    updateBrowserButton();
            });
    updateBrowserButton();
    updateBrowserMenu();
}

bool Vx5BrowserMenuButtonView::showsHTMLSource() const
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    return document && document->isHTMLSource();
}

void Vx5BrowserMenuButtonView::buttonClicked()
{
    // The menu leads here too and can be used while the button is disabled, so the HTML test
    // cannot be left to the button's state.
    if (!showsHTMLSource())
        return;
    m_windowController->currentDocument()->previewWithBrowser(Vx5HTMLBrowserList::currentBrowser());
}

void Vx5BrowserMenuButtonView::menuSelected(QAction *entry)
{
    const int tag = Vx6ToolbarPopupButton::tagOf(entry);
    if (tag == allBrowsersTag) {
        if (showsHTMLSource())
            m_windowController->currentDocument()->previewWithAllBrowsers();
        return;
    }
    // The tag carries the position in the full list, not in the menu. The list is read anew here
    // and may have become shorter since the menu was built, hence the range test.
    const int row = tag - menutag::view::firstBrowser;
    const QVector<Vx5HTMLBrowserRow> rows = Vx5HTMLBrowserList::rows();
    if (row < 0 || row >= rows.size())
        return;
    // Every window's button follows the stored value.
    Vx5HTMLBrowserList::setCurrentBrowser(rows.at(row).applicationPath);
    buttonClicked();
}

void Vx5BrowserMenuButtonView::updateBrowserButton()
{
    const QString current = Vx5HTMLBrowserList::currentBrowser();
    m_browserButton->setIcon(platform::BrowserLaunch::icon(current));
    m_browserButton->setToolTip(platform::BrowserLaunch::displayName(current));
    setSizeMode(m_sizeMode);
}

void Vx5BrowserMenuButtonView::setSizeMode(int mode)
{
    // Kept so that updateBrowserButton can apply the size again after changing the icon. Mode 2
    // gives 24 × 24; other values, the initial 0 included, give 32 × 32.
    m_sizeMode = mode;
    m_browserButton->setIconSize(mode == 2 ? QSize(24, 24) : QSize(32, 32));
}

void Vx5BrowserMenuButtonView::setButtonEnabled(bool enabled)
{
    m_browserButton->setEnabled(enabled);
}

void Vx5BrowserMenuButtonView::updateBrowserMenu()
{
    setButtonEnabled(showsHTMLSource());
    QMenu *menu = m_browserMenu->popupMenu();
    menu->clear();
    const QVector<Vx5HTMLBrowserRow> rows = Vx5HTMLBrowserList::rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (!QFileInfo::exists(rows.at(i).applicationPath))
            continue;
        QAction *entry = menu->addAction(platform::BrowserLaunch::icon(rows.at(i).applicationPath),
                                         rows.at(i).name);
        // Skipped rows still use up a number: with three rows and the second one's application
        // absent, the two entries get firstBrowser + 0 and firstBrowser + 2, which menuSelected
        // turns back into rows 0 and 2.
        Vx6ToolbarPopupButton::setTag(entry, menutag::view::firstBrowser + i);
    }
    menu->addSeparator();
    QAction *all = menu->addAction(platform::localized("Browse with All Browsers"));
    Vx6ToolbarPopupButton::setTag(all, allBrowsersTag);
}
