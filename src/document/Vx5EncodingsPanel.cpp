/*
 * Shows the available encodings as a checklist whose true state lives in Vx5EncodingManager. A
 * tick by the user sends the full set of checked rows to the manager; the buttons act on the
 * manager directly, and its checklistNeedsRefresh signal brings the rows up to date. The
 * m_refreshing flag separates the panel's own row changes from the user's. While a modal dialog
 * runs, the panel is made its child, and it is released again when the dialog finishes.
 */
#include "document/Vx5EncodingsPanel.h"

#include "fileio/Vx5EncodingManager.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using platform::localized;

namespace {
// The QPointer turns null if the panel is destroyed, for example together with a modal parent, and
// sharedPanel then makes a new one.
QPointer<Vx5EncodingsPanel> gPanel;
}

Vx5EncodingsPanel *Vx5EncodingsPanel::sharedPanel()
{
    if (!gPanel)
        gPanel = new Vx5EncodingsPanel;
    return gPanel;
}

void Vx5EncodingsPanel::showPanel()
{
    Vx5EncodingsPanel *panel = sharedPanel();
    // Attaching comes before the visibility test because setParent hides a widget. A panel that
    // was open and has just changed parent thus counts as hidden and is placed again beside the
    // dialog.
    panel->attachToModalWindow();
    if (!panel->isVisible())
        panel->placeBesideActiveWindow();
    panel->show();
    panel->raise();
    panel->activateWindow();
    panel->refreshChecklist();
}

Vx5EncodingsPanel::Vx5EncodingsPanel()
    : QWidget(nullptr, Qt::Tool), m_checklist(new QListWidget(this))
{
    setObjectName(QStringLiteral("SelectEncodingsPanel"));
    setWindowTitle(localized("Customize Encodings List"));
    // An open panel does not keep the application running once the last ordinary window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_checklist->setObjectName(QStringLiteral("encodingMatrix"));

    Vx5EncodingManager &manager = Vx5EncodingManager::sharedInstance();
    auto *buttons = new QHBoxLayout;
    // Clicks go to the manager, not to the panel, so the rows change only when the manager signals
    // a refresh.
    const auto addButton = [&](const char *name, const char *title,
                               void (Vx5EncodingManager::*action)()) {
        auto *button = new QPushButton(localized(title), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, &manager, action);
        buttons->addWidget(button);
    };
    addButton("clearAll", "Clear All", &Vx5EncodingManager::clearAll);
    addButton("selectAll", "Select All", &Vx5EncodingManager::selectAll);
    buttons->addStretch(1);
    addButton("revertToDefaultEncodings", "Revert", &Vx5EncodingManager::revertToDefaultEncodings);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_checklist, 1);
    layout->addLayout(buttons);
    resize(360, 480);

    // The rows are filled before itemChanged is connected, so building the list cannot report
    // changes to the manager.
    setupEncodingsList();
    connect(m_checklist, &QListWidget::itemChanged, this, &Vx5EncodingsPanel::rowChanged);
    connect(&manager, &Vx5EncodingManager::checklistNeedsRefresh, this,
            &Vx5EncodingsPanel::refreshChecklist);
}

void Vx5EncodingsPanel::setupEncodingsList()
{
    m_refreshing = true;
    for (platform::StringEncoding encoding : Vx5EncodingManager::allAvailableStringEncodings()) {
        auto *row = new QListWidgetItem(
            platform::localizedString(platform::Encodings::name(encoding)), m_checklist);
        // The encoding's number travels with the row and is read back as quint32, so row order and
        // translated names play no part in identifying it.
        row->setData(Qt::UserRole, QVariant::fromValue(platform::numberOf(encoding)));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so the row needs one even
        // before the refresh sets the real value.
        row->setCheckState(Qt::Unchecked);
    }
    m_refreshing = false;
    refreshChecklist();
}

void Vx5EncodingsPanel::refreshChecklist()
{
    const QList<platform::StringEncoding> enabled =
        Vx5EncodingManager::sharedInstance().enabledEncodings();
    // setCheckState emits itemChanged at once. Without the flag, with rows A, B, C unchecked and A
    // and C enabled, checking A would make rowChanged report A alone and drop C from the manager's
    // list.
    m_refreshing = true;
    for (int i = 0; i < m_checklist->count(); ++i) {
        QListWidgetItem *row = m_checklist->item(i);
        const bool on = enabled.contains(
            platform::stringEncodingFromNumber(row->data(Qt::UserRole).value<quint32>()));
        row->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    m_refreshing = false;
}

void Vx5EncodingsPanel::rowChanged(QListWidgetItem *)
{
    if (m_refreshing)
        return;
    // The manager gets the whole list in row order, not the single change. With no row checked it
    // gets an empty list.
    QList<platform::StringEncoding> checked;
    for (int i = 0; i < m_checklist->count(); ++i) {
        QListWidgetItem *row = m_checklist->item(i);
        if (row->checkState() == Qt::Checked)
            checked.append(
                platform::stringEncodingFromNumber(row->data(Qt::UserRole).value<quint32>()));
    }
    Vx5EncodingManager::sharedInstance().encodingsListChanged(checked);
}

// Beside the window the user works in, inside the screen.
void Vx5EncodingsPanel::placeBesideActiveWindow()
{
    QWidget *anchor = QApplication::activeModalWidget();
    if (!anchor || anchor == this)
        anchor = QApplication::activeWindow();
    if (!anchor || anchor == this)
        return;
    const QRect area = anchor->screen()->availableGeometry();
    QRect frame = frameGeometry();
    // The panel goes 8 pixels right of the anchor, then is pushed back if it leaves the screen.
    // With a screen ending at x 1919, an anchor ending at 1700 and a panel 360 wide, it would span
    // 1708 to 2067 and is moved to 1560 to 1919.
    frame.moveTopLeft(anchor->frameGeometry().topRight() + QPoint(8, 0));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // If the panel is larger than the free area, its top left corner wins and the overflow falls
    // to the right and bottom.
    move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

// A window outside the running modal dialog would be blocked; its child is not.
void Vx5EncodingsPanel::attachToModalWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    // This also covers the plain case where no dialog runs and none was attached, since both
    // pointers are then null.
    if (modal == this || modal == m_modalParent)
        return;
    detachFromModalWindow();
    if (!modal)
        return;
    // setParent can move the window, so its geometry is saved and restored. Passing the window
    // flags keeps the panel a window of its own instead of embedding it in the dialog.
    const QRect frame = geometry();
    setParent(modal, windowFlags());
    setGeometry(frame);
    m_modalParent = modal;
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        connect(dialog, &QDialog::finished, this, [this] {
            // Visibility is read first because detaching hides the panel. Detaching here also
            // keeps it from being deleted along with the finished dialog.
            const bool shown = isVisible();
            detachFromModalWindow();
            setVisible(shown);
        });
    }
}

void Vx5EncodingsPanel::detachFromModalWindow()
{
    if (!m_modalParent)
        return;
    // Drops the finished connection, so attaching to the same dialog again later does not leave
    // two handlers.
    disconnect(m_modalParent, nullptr, this, nullptr);
    const QRect frame = geometry();
    setParent(nullptr, windowFlags());
    setGeometry(frame);
    m_modalParent = nullptr;
}
