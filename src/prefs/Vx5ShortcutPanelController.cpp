/*
 * Runs a window-modal dialog that edits one shortcut. The constructor splits the given key and
 * modifier mask into a letter field and check boxes; okClicked() puts them together again, looks
 * through the menus for another item with that stroke, and then hands the result to the callback
 * and closes. A duplicate leaves the dialog open, and cancelling closes it without calling back.
 */
#include "prefs/Vx5ShortcutPanelController.h"

#include "keybindings/Vx5KeyDisplayStrings.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "tools/Vx5HTMLBrowserList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

namespace {

// Shift has no mask here because the case of the key carries it. The option bit belongs to the Alt
// box and the control bit to the Meta box.
constexpr quint32 kCommandMask = 0x100000;
constexpr quint32 kOptionMask = 0x80000;
constexpr quint32 kControlMask = 0x40000;

// Searches depth first and stops at the first match. An entry with a submenu is searched, not
// compared itself. Titles are compared after removing "&", so ownTitle must be passed without it
// for the item's own shortcut not to count as a duplicate.
std::optional<QString> findShortcutIn(const QMenu *menu, const QKeySequence &sequence,
                                      const QString &ownTitle)
{
    for (const QAction *item : menu->actions()) {
        if (item->menu()) {
            if (auto found = findShortcutIn(item->menu(), sequence, ownTitle))
                return found;
            continue;
        }
        const QString title = item->text().remove(QLatin1Char('&'));
        if (!item->isSeparator() && item->shortcuts().contains(sequence) && title != ownTitle)
            return title;
    }
    return std::nullopt;
}

} // namespace

Vx5ShortcutPanelController::Vx5ShortcutPanelController(QWidget *parentWindow, const QString &title,
                                                       const QString &shortcutKey, quint32 modifier,
                                                       DidChange caller)
    : QDialog(parentWindow), m_title(title), m_caller(std::move(caller)),
      m_titileField(new QLabel(title)), m_keyField(new QLineEdit),
      m_shiftCheckbox(new QCheckBox(localized("Shift"))),
      m_optionCheckbox(new QCheckBox(localized("Alt"))),
      m_controlCheckbox(new QCheckBox(localized("Meta")))
{
    setObjectName(QStringLiteral("shortcutPanel"));
    setWindowTitle(localized("Shortcut"));
    setWindowModality(Qt::WindowModal);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    m_keyField->setMaxLength(1);
    m_shiftCheckbox->setObjectName(QStringLiteral("shiftCheckbox"));
    m_optionCheckbox->setObjectName(QStringLiteral("optionCheckbox"));
    m_controlCheckbox->setObjectName(QStringLiteral("controlCheckbox"));
    // An upper-case key means Shift: "B" ticks the box, while "b" leaves it clear, though the
    // field shows "B" for both.
    if (!shortcutKey.isEmpty()) {
        const QChar key = shortcutKey.at(0);
        m_keyField->setText(key.toUpper());
        m_shiftCheckbox->setChecked(key.isUpper());
    } else {
        // Without a key, leftover modifiers mean nothing, so the Alt and Meta boxes start clear.
        modifier = 0;
    }
    m_optionCheckbox->setChecked(modifier & kOptionMask);
    m_controlCheckbox->setChecked(modifier & kControlMask);

    auto *form = new QFormLayout;
    form->addRow(localized("Menu:"), m_titileField);
    form->addRow(localized("Ctrl +"), m_keyField);
    auto *modifiers = new QHBoxLayout;
    modifiers->addWidget(m_shiftCheckbox);
    modifiers->addWidget(m_optionCheckbox);
    modifiers->addWidget(m_controlCheckbox);
    form->addRow(QString(), modifiers);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &Vx5ShortcutPanelController::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &Vx5ShortcutPanelController::cancelClicked);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog deletes itself on closing, so it must be created with new, and pointers to it end
    // with accept() or reject().
    setAttribute(Qt::WA_DeleteOnClose);
}

QMenuBar *Vx5ShortcutPanelController::mainMenuBar()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        // The menuWidget() test comes first because QMainWindow::menuBar() creates an empty bar in
        // a window that has none.
        if (window && window->menuWidget() && !window->menuBar()->actions().isEmpty())
            return window->menuBar();
    }
    return nullptr;
}

std::optional<QString>
Vx5ShortcutPanelController::itemWithShortcut(const QString &key, quint32 mask, const QString &title)
{
    QMenuBar *bar = mainMenuBar();
    // No menu bar or no key gives the same answer as no duplicate, so the caller goes ahead.
    if (!bar || key.isEmpty())
        return std::nullopt;
    const QKeySequence sequence = Vx5HTMLBrowserList::shortcutOf(key, mask);
    for (const QAction *top : bar->actions()) {
        if (top->menu()) {
            if (auto found = findShortcutIn(top->menu(), sequence, title))
                return found;
        }
    }
    return std::nullopt;
}

void Vx5ShortcutPanelController::okClicked()
{
    const QString text = m_keyField->text();
    QString key;
    quint32 mask = 0;
    // An empty or non-ASCII text skips this block, leaving the empty key and zero mask that clear
    // the shortcut.
    if (!text.isEmpty() && text.at(0).unicode() <= 0x7F) {
        // Typing "k" with Shift and Alt ticked gives the key "K" and the mask 0x100000 | 0x80000 =
        // 0x180000.
        key = m_shiftCheckbox->isChecked() ? text.left(1).toUpper() : text.left(1).toLower();
        mask = kCommandMask | (m_controlCheckbox->isChecked() ? kControlMask : 0) |
               (m_optionCheckbox->isChecked() ? kOptionMask : 0);
        if (const auto taken = itemWithShortcut(key, mask, m_title)) {
            platform::AlertSpec spec;
            spec.window = this;
            spec.title = localized("Duplicate Shortcut Key");
            // The placeholders are filled in order: first the stroke, then the title of the item
            // that has it.
            spec.message = platform::filledIn(
                localized("%@ is currentry bound to Menu '%@'"),
                {Vx5KeyDisplayStrings::shortcutString(key.at(0).unicode(), mask), *taken});
            spec.buttons = {localized("OK")};
            platform::Alert::runModal(spec);
            return; // the sheet stays for another try
        }
    }
    // Calling an empty std::function would throw, hence the test. The callback runs before
    // accept() starts closing the dialog.
    if (m_caller)
        m_caller(key, mask);
    accept();
}

void Vx5ShortcutPanelController::cancelClicked()
{
    reject();
}
