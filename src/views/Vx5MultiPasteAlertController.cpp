/*
 * Asks the user to choose between two ways of pasting and hands the answer to a callback. The
 * constructor builds the panel, and beginSheet stores the callback before it opens the panel and
 * calls the shared responder, which may therefore answer at once. Both buttons and a rejected
 * dialog lead to end, which saves the choice, hides the panel, runs the callback and schedules
 * deletion. A controller thus serves one sheet and has to be created on the heap.
 */
#include "views/Vx5MultiPasteAlertController.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
Vx5MultiPasteAlertController::Responder &multiPasteResponder()
{
    static Vx5MultiPasteAlertController::Responder shared;
    return shared;
}
const char *const boxPasteKey = settingskey::boxPasteType;
} // namespace

Vx5MultiPasteAlertController::Vx5MultiPasteAlertController(QObject *parent) : QObject(parent)
{
    m_panel = new QDialog;
    m_panel->setWindowTitle(platform::localized("Paste"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->addWidget(new QLabel(platform::localized("The clipboard holds several pieces.")));
    auto *row = new QHBoxLayout;
    m_methods = new QButtonGroup(m_panel);
    const char *titles[] = {"Paste as One Text", "Paste Each Piece on a Line"};
    for (int column = 0; column < 2; ++column) {
        auto *button = new QRadioButton(platform::localized(titles[column]));
        // The button ids equal the Method values, so checkedId can be read directly as the method.
        m_methods->addButton(button, column);
        row->addWidget(button);
    }
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancelButton = new QPushButton(platform::localized("Cancel"));
    auto *pasteButton = new QPushButton(platform::localized("Paste"));
    pasteButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(pasteButton);
    layout->addLayout(buttons);
    connect(pasteButton, &QPushButton::clicked, this, &Vx5MultiPasteAlertController::doPaste);
    connect(cancelButton, &QPushButton::clicked, this, &Vx5MultiPasteAlertController::cancel);
    // Escape rejects the dialog without a click on Cancel, so it needs its own route to cancel.
    connect(m_panel, &QDialog::rejected, this, &Vx5MultiPasteAlertController::cancel);
    setMethod(int(platform::UserDefaults::standard().integerForKey(boxPasteKey)));
}

Vx5MultiPasteAlertController::~Vx5MultiPasteAlertController()
{
    delete m_panel;
}

int Vx5MultiPasteAlertController::method() const
{
    // checkedId is -1 while no button is checked; that becomes 0, PasteAsOneText.
    return std::max(0, m_methods->checkedId());
}

void Vx5MultiPasteAlertController::setMethod(int column)
{
    // A value other than BoxPaste, say 7 from the settings, selects PasteAsOneText.
    if (QAbstractButton *button = m_methods->button(column == BoxPaste ? BoxPaste : PasteAsOneText))
        button->setChecked(true);
}

void Vx5MultiPasteAlertController::beginSheet(QWidget *window, DidEnd didEnd)
{
    m_didEnd = std::move(didEnd);
    if (window) {
        m_panel->setParent(window, Qt::Dialog);
        m_panel->setWindowModality(Qt::WindowModal);
    }
    m_panel->open();
    if (multiPasteResponder())
        multiPasteResponder()(this);
}

void Vx5MultiPasteAlertController::doPaste()
{
    end(DoPasteReturn);
}

void Vx5MultiPasteAlertController::cancel()
{
    end(CancelReturn);
}

void Vx5MultiPasteAlertController::end(int returnCode)
{
    // A second answer, for instance from inside the callback, stops here, so the callback runs
    // once.
    if (m_ended)
        return;
    m_ended = true;
    platform::UserDefaults::standard().setInteger(boxPasteKey, method());
    m_panel->hide();
    if (m_didEnd)
        m_didEnd(this, returnCode);
    // Deletion waits for the event loop because a button of the panel may still be emitting
    // clicked.
    deleteLater();
}

void Vx5MultiPasteAlertController::setResponder(Responder responder_)
{
    multiPasteResponder() = std::move(responder_);
}
