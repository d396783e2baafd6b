/*
 * Walks the widgets below a given one, depth first, switching controls on or off and recolouring
 * labels. The widget passed in is not changed itself.
 */
#include "platform/SetEnabledSubviews.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

// A label is no control: it stays enabled and only changes its colour.
void tintLabel(QLabel *label, bool flag)
{
    // Taken from the application palette, not the label's own, because an earlier call may have
    // left the grey there. A label that stays enabled draws with the Active and Inactive groups,
    // so with flag false both receive the Disabled text colour.
    QPalette palette = label->palette();
    const QPalette::ColorGroup group = flag ? QPalette::Active : QPalette::Disabled;
    const QColor color = QPalette().color(group, QPalette::WindowText);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        palette.setColor(g, QPalette::WindowText, color);
    label->setPalette(palette);
}
} // namespace

void SetEnabledSubviews(QWidget *view, bool flag)
{
    if (!view)
        return;
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (isControl(child))
            child->setEnabled(flag);
        else if (auto *label = qobject_cast<QLabel *>(child))
            tintLabel(label, flag);
        // Goes down into every child, so plain containers, which are neither control nor label,
        // still pass the flag on.
        SetEnabledSubviews(child, flag);
    }
}

void setBoxEnabled(QWidget *box, bool flag)
{
    SetEnabledSubviews(box, flag);
}

} // namespace platform
