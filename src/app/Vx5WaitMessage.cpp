/*
 * Builds a small dialog with a label and a busy bar and shows it from the constructor; the
 * destructor hides it, so the object's scope bounds the message.
 */
#include "app/Vx5WaitMessage.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

Vx5WaitMessage::Vx5WaitMessage(const QString &title, const QString &message)
    : m_title(title), m_message(message), m_panel(std::make_unique<QDialog>())
{
    m_panel->setWindowTitle(title);
    m_panel->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(m_panel.get());
    layout->addWidget(new QLabel(message, m_panel.get()));
    auto *spinner = new QProgressBar(m_panel.get());
    spinner->setRange(0, 0); // an endless busy indicator
    layout->addWidget(spinner);
    show();
}

Vx5WaitMessage::~Vx5WaitMessage()
{
    hide();
}

void Vx5WaitMessage::show()
{
    m_panel->show();
    // Lets the panel paint before the caller's long work blocks the event loop. User input is left
    // queued, so no click or key press is handled in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Vx5WaitMessage::hide()
{
    m_panel->hide();
}

bool Vx5WaitMessage::isVisible() const
{
    return m_panel->isVisible();
}
