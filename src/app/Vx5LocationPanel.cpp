/*
 * Shows a dialog for typing or picking a URL and passes it to the document controller.
 * orderFront() prepares the field and the history each time the panel is brought up. Opening
 * reports back through a callback, which alone decides whether the panel closes, beeps or just
 * becomes usable again.
 */
#include "app/Vx5LocationPanel.h"

#include "app/Vx5DocumentController.h"
#include "fileio/TextHelpers.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using platform::localized;

Vx5LocationPanel::Vx5LocationPanel(QWidget *parent)
    : QDialog(parent), m_openURLField(new QLineEdit(this)),
      m_openURLHistoryButton(new QToolButton(this)), m_historyMenu(new QMenu(this)),
      m_openButton(new QPushButton(localized("Open"), this)),
      m_cancelButton(new QPushButton(localized("Cancel"), this)),
      m_clearButton(new QPushButton(localized("Clear"), this))
{
    setObjectName(QStringLiteral("locationPanel"));
    setWindowTitle(localized("Open Location"));
    m_openURLField->setObjectName(QStringLiteral("openURLField"));
    m_openURLField->setMinimumWidth(420);
    m_openURLHistoryButton->setObjectName(QStringLiteral("openURLHistoryButton"));
    m_openURLHistoryButton->setMenu(m_historyMenu);
    // The button has no action of its own, so a click opens the history at once.
    m_openURLHistoryButton->setPopupMode(QToolButton::InstantPopup);
    m_openURLHistoryButton->setArrowType(Qt::DownArrow);
    m_openURLHistoryButton->setToolTip(localized("Recent Locations"));
    m_openButton->setDefault(true);

    auto *field = new QHBoxLayout;
    field->addWidget(m_openURLField, 1);
    field->addWidget(m_openURLHistoryButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_openButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized("Enter the URL to open:"), this));
    layout->addLayout(field);
    layout->addLayout(buttons);

    connect(m_openButton, &QPushButton::clicked, this, &Vx5LocationPanel::locationPanelOpenClicked);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &Vx5LocationPanel::locationPanelCancelClicked);
    connect(m_clearButton, &QPushButton::clicked, this,
            &Vx5LocationPanel::locationPanelClearClicked);
    connect(m_historyMenu, &QMenu::triggered, this, &Vx5LocationPanel::locationPanelHistoryClicked);
}

void Vx5LocationPanel::orderFront(const QList<QUrl> &recentRemoteUrls)
{
    // Only an empty field gets the prefix, selected so that typing or pasting a whole URL replaces
    // it. Text left from an earlier use stays.
    if (m_openURLField->text().isEmpty()) {
        m_openURLField->setText(QStringLiteral("https://"));
        m_openURLField->selectAll();
    }
    m_historyMenu->clear();
    // The most recent URL ends up last, nearest to where the pointer leaves the field.
    for (auto it = recentRemoteUrls.rbegin(); it != recentRemoteUrls.rend(); ++it)
        m_historyMenu->addAction(it->toString());
    // Without recent URLs the menu would open empty.
    m_openURLHistoryButton->setEnabled(!recentRemoteUrls.isEmpty());
    show();
    raise();
    activateWindow();
    m_openURLField->setFocus();
}

void Vx5LocationPanel::locationPanelOpenClicked()
{
    const QString completed = complementURLString(m_openURLField->text().trimmed());
    // The completed text is put back, so the user sees the URL that is really opened and can
    // correct it after a failure.
    m_openURLField->setText(completed);
    // Stays off until the result arrives, so the button cannot start a second open meanwhile.
    m_openButton->setEnabled(false);
    // The result may come after the panel has been destroyed; the guarded pointer is then null and
    // the callback does nothing.
    QPointer<Vx5LocationPanel> self = this;
    Vx5DocumentController::sharedDocumentController()->openURL(
        completed, nullptr, [self](Vx5Document *, Vx5DocumentController::RemoteOpenResult result) {
            if (!self)
                return;
            // Comes before the result is looked at, so the button works again after every outcome.
            // A result other than Opened or Failed leaves the panel up without a sound.
            self->m_openButton->setEnabled(true);
            if (result == Vx5DocumentController::RemoteOpenResult::Opened)
                self->close();
            else if (result == Vx5DocumentController::RemoteOpenResult::Failed)
                platform::Alert::beep();
        });
}

void Vx5LocationPanel::locationPanelCancelClicked()
{
    // The field keeps its text for the next orderFront().
    close();
}

void Vx5LocationPanel::locationPanelClearClicked()
{
    m_openURLField->clear();
}

// Only fills the field; opening still takes a click on Open or Return.
void Vx5LocationPanel::locationPanelHistoryClicked(QAction *item)
{
    if (item)
        m_openURLField->setText(item->text());
}
