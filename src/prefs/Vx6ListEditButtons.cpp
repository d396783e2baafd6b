/*
 * Lays out four callback-driven push buttons in one row, with the caller's samples widget after
 * the stretch.
 */
#include "prefs/Vx6ListEditButtons.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *makeListEditButtons(QWidget *owner, const Vx6ListEditActions &actions,
                                 QWidget *samples)
{
    const auto button = [owner](const char *title, const char *name,
                                const std::function<void()> &action) {
        auto *pushButton = new QPushButton(platform::localized(title), owner);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setAutoDefault(false);
        // Capturing by value copies the callback, so the actions struct may be gone before the
        // click. An empty callback would throw std::bad_function_call when its button is clicked,
        // so the caller has to fill all four.
        QObject::connect(pushButton, &QPushButton::clicked, owner, [action] { action(); });
        return pushButton;
    };
    auto *row = new QHBoxLayout;
    row->addWidget(button("+", "addButton", actions.add));
    row->addWidget(button("-", "delButton", actions.remove));
    row->addStretch();
    row->addWidget(samples);
    row->addWidget(button("Import...", "importButton", actions.importList));
    row->addWidget(button("Export...", "exportButton", actions.exportList));
    return row;
}
