/*
 * Fills a toolbar pop-up with text colours and passes the choice to the window's current document.
 * The editor services supply both colour and name for a menu tag, so an entry needs to carry only
 * its index. A choice goes from the entry through its tag back to the same lookup that coloured
 * its swatch.
 */
#include "windows/Vx5ColorPopUpButton.h"

#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "platform/Localization.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6ToolbarImages.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>
#include <QPainter>

namespace {
constexpr int kSeparatorTag = 99998;
const QString kColorTable = QStringLiteral("colorNameTable");
} // namespace

Vx5ColorPopUpButton::Vx5ColorPopUpButton(Vx6WindowController *windowController, QWidget *parent)
    : Vx6ToolbarPopupButton(parent), m_windowController(windowController)
{
    setIcon(Vx6ToolbarImages::image(QStringLiteral("ColorMenuImage")));
    setupMenuItems();
}

QColor Vx5ColorPopUpButton::nthColor(int index)
{
    return editorServices().menuColorForTag(menutag::format::firstTextColor + index);
}

QString Vx5ColorPopUpButton::nthColorName(int index)
{
    return editorServices().menuColorNameForTag(menutag::format::firstTextColor + index);
}

QIcon Vx5ColorPopUpButton::swatch(const QColor &color)
{
    QPixmap pixmap(20, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The one-pixel pen makes the outline one pixel larger than the given size, so 19 × 11 reaches
    // the last column and row of the 20 × 12 pixmap.
    painter.drawRect(0, 0, 19, 11);
    return QIcon(pixmap);
}

void Vx5ColorPopUpButton::addColorEntries(Vx6ToolbarPopupButton *button, int count,
                                          QColor (*colorOf)(int), QString (*nameOf)(int),
                                          const std::function<void(QAction *)> &chosen)
{
    for (int i = 0; i < count; ++i) {
        QAction *entry = button->popupMenu()->addAction(
            swatch(colorOf(i)), platform::localizedString(kColorTable, nameOf(i)));
        setTag(entry, i);
        // chosen is captured by value: the caller may pass a temporary, as setupMenuItems does,
        // and the entries outlive this call.
        connect(entry, &QAction::triggered, button, [entry, chosen] { chosen(entry); });
    }
}

void Vx5ColorPopUpButton::setupMenuItems()
{
    // Cleared first, so a second call replaces the entries instead of doubling them.
    popupMenu()->clear();
    addColorEntries(this, kColorCount, nthColor, nthColorName,
                    [this](QAction *entry) { colorMenuSelected(entry); });
    setTag(popupMenu()->addSeparator(), kSeparatorTag);
    QAction *other = popupMenu()->addAction(
        platform::localizedString(kColorTable, QStringLiteral("Other Color")));
    connect(other, &QAction::triggered, this, &Vx5ColorPopUpButton::otherColorSelected);
}

void Vx5ColorPopUpButton::colorMenuSelected(QAction *entry)
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    if (document && entry)
        document->changeCharColorFromToolbar(nthColor(tagOf(entry)));
}

void Vx5ColorPopUpButton::otherColorSelected()
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    // The cast gives null for a first view of another class, and then nothing opens.
    if (auto *view = document ? qobject_cast<Vx5TextView *>(document->firstTextView()) : nullptr)
        view->orderFrontForeColorPanel(nullptr);
}
