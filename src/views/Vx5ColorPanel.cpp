/*
 * Shares one modeless colour dialog among several users. Each colour change goes to the installed
 * action or, if there is none, to the text view that had the focus when the panel was brought
 * forward. Closing announces itself first and then drops all borrowed state, so the next user
 * starts afresh.
 */
#include "views/Vx5ColorPanel.h"

#include "platform/Localization.h"
#include "views/Vx5TextView.h"

#include <QApplication>

Vx5ColorPanel *gColorPanel = nullptr;
bool gDontChangeTextColor = false;

Vx5ColorPanel::Vx5ColorPanel(QWidget *parent) : QColorDialog(parent)
{
    setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    setModal(false);
    setWindowTitle(platform::localized("Color"));
    connect(this, &QColorDialog::currentColorChanged, this, &Vx5ColorPanel::colorPicked);
}

void Vx5ColorPanel::createShared()
{
    if (!gColorPanel)
        gColorPanel = new Vx5ColorPanel;
}

Vx5ColorPanel *Vx5ColorPanel::shared()
{
    createShared();
    return gColorPanel;
}

void Vx5ColorPanel::setBackColorFlag(bool on)
{
    m_backColorFlag = on;
    gDontChangeTextColor = on;
}

void Vx5ColorPanel::setTarget(QObject *target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void Vx5ColorPanel::orderFront()
{
    QWidget *focus = QApplication::focusWidget();
    // Focus inside the panel itself is skipped, so bringing it forward again keeps the text view
    // remembered earlier.
    if (focus && focus->window() != this)
        m_firstResponder = focus;
    show();
    raise();
}

void Vx5ColorPanel::colorPicked(const QColor &color)
{
    if (m_action) {
        // If the target has died, the colour is dropped; it must not fall through to the focused
        // text.
        if (m_target)
            m_action(color);
        return;
    }
    // No one asked for this colour: it goes to the focused text, as a plain colour change.
    if (auto *view = qobject_cast<Vx5TextView *>(m_firstResponder.data()))
        view->changeColor(color);
}

void Vx5ColorPanel::close()
{
    emit willClose();
    setWindowTitle(platform::localized("Color"));
    m_target = nullptr;
    m_action = nullptr;
    setBackColorFlag(false);
    hide();
}

void Vx5ColorPanel::done(int result)
{
    Q_UNUSED(result);
    // Rejecting the dialog, as Escape does, arrives here, so it gets the same reset as close().
    close();
}
