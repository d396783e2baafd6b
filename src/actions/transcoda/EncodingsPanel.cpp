/*
 * Shows the manager's list as check boxes and reports clicks back to it. A click sends the
 * complete checked list, not the single change, and the three list buttons call the manager
 * directly. The boxes are set from outside through updateCheckBoxes, which does not report back.
 */
#include "actions/transcoda/EncodingsPanel.h"

#include "actions/transcoda/EncodingManager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace transcoda {

EncodingsPanel::EncodingsPanel(EncodingManager &manager, QWidget *parent)
    : QDialog(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("SelectEncodingsPanel"));
    setWindowTitle(QStringLiteral("Customize Encodings List"));
    // It works beside a modal window, as the settings view may sit in one.
    setWindowModality(Qt::NonModal);
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea;
    auto *matrix = new QWidget;
    matrix->setObjectName(QStringLiteral("encodingMatrix"));
    new QVBoxLayout(matrix);
    scroll->setWidget(matrix);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox;
    // The action role keeps the panel open after a click. Without auto-default, Enter does not
    // trigger one of these buttons, such as Clear All.
    const auto addButton = [&](const QString &title, const QString &name, auto action) {
        QPushButton *button = buttons->addButton(title, QDialogButtonBox::ActionRole);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(QStringLiteral("Clear All"), QStringLiteral("clearAll"),
              [this] { m_manager.clearAll(); });
    addButton(QStringLiteral("Select All"), QStringLiteral("selectAll"),
              [this] { m_manager.selectAll(); });
    addButton(QStringLiteral("Revert to Default"), QStringLiteral("revertToDefault"),
              [this] { m_manager.revertToDefault(); });
    buttons->addButton(QDialogButtonBox::Close);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(360, 480);
    // This comes last because it finds the matrix by name among the dialog's children, and the
    // matrix becomes one only once the scroll area is in the layout.
    setupEncodingsList();
}

// Appends to m_boxes without clearing it, so it is meant to run once per panel.
void EncodingsPanel::setupEncodingsList()
{
    QWidget *matrix = findChild<QWidget *>(QStringLiteral("encodingMatrix"));
    for (platform::StringEncoding encoding : EncodingManager::allAvailableStringEncodings()) {
        auto *box = new QCheckBox(EncodingManager::englishNameOfEncoding(encoding), matrix);
        box->setProperty("tag", QVariant::fromValue(platform::numberOf(encoding)));
        // clicked is emitted for the user's action but not for setChecked. With toggled,
        // updateCheckBoxes would send half-updated lists to the manager.
        connect(box, &QCheckBox::clicked, this, &EncodingsPanel::checkBoxClicked);
        matrix->layout()->addWidget(box);
        m_boxes.append(box);
    }
    updateCheckBoxes(m_manager.enabledEncodings());
}

// An encoding in the list that has no box is passed over.
void EncodingsPanel::updateCheckBoxes(const QList<platform::StringEncoding> &encodings)
{
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(
            encodings.contains(platform::stringEncodingFromNumber(box->property("tag").toUInt())));
}

void EncodingsPanel::checkBoxClicked()
{
    // Walking the boxes in creation order keeps the list in the platform's order, whatever order
    // the user clicked in: ticking the third box and then the first still gives first, third. With
    // no box ticked the list is empty.
    QList<platform::StringEncoding> checked;
    for (QCheckBox *box : std::as_const(m_boxes)) {
        if (box->isChecked())
            checked.append(platform::stringEncodingFromNumber(box->property("tag").toUInt()));
    }
    m_manager.encodingListChanged(checked);
}

} // namespace transcoda
