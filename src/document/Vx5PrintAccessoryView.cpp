/*
 * Presents the print options as controls tied directly to the user defaults. addSwitch() and
 * addPopup() bind a control to its settings key, and a user's choice goes through optionChanged(),
 * which stores it and posts kVx5NeedsUpdatePrintPref. In the other direction,
 * kVx5NeedsUpdatePrintSheet makes setDefaultState() read the options again. Choices are stored at
 * once, so they remain even when the print dialog is cancelled.
 */
#include "document/Vx5PrintAccessoryView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

using platform::localized;

namespace {

platform::UserDefaults &printOptions()
{
    return platform::UserDefaults::standard();
}

} // namespace

// The position of a title is the number that gets stored, so reordering them would change the
// meaning of saved settings. Vx5PrintJob fills the paper's background for number 0 alone.
QStringList Vx5PrintAccessoryView::colorModeTitles()
{
    return {localized("Colors as on Screen"), localized("No Background Color"),
            localized("Black Text")};
}

QStringList Vx5PrintAccessoryView::numberModeTitles()
{
    return {localized("Line Numbers as in the Window"), localized("No Line Numbers"),
            localized("Always Line Numbers")};
}

Vx5PrintAccessoryView::Vx5PrintAccessoryView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintAccessoryView"));
    setWindowTitle(localized("Text Options"));
    auto *form = new QFormLayout(this);
    m_invisibles = addSwitch("Print Invisible Characters", settingskey::printInvisibles);
    m_header = addSwitch("Print Header", settingskey::printHeader);
    m_footer = addSwitch("Print Footer", settingskey::printFooter);
    form->addRow(m_invisibles);
    form->addRow(m_header);
    form->addRow(m_footer);
    m_colors = addPopup(colorModeTitles(), settingskey::printColorMode);
    m_numbers = addPopup(numberModeTitles(), settingskey::printNumberMode);
    form->addRow(localized("Colors:"), m_colors);
    form->addRow(localized("Line Numbers:"), m_numbers);
    platform::NotificationCenter::defaultCenter().addObserver(
        kVx5NeedsUpdatePrintSheet, this,
        [this](const platform::Notification &) { setDefaultState(); });
    setDefaultState();
}

Vx5PrintAccessoryView::~Vx5PrintAccessoryView()
{
    // The observer's closure holds this view, so it must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QCheckBox *Vx5PrintAccessoryView::addSwitch(const char *title, const char *key)
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromLatin1(key));
    // clicked reports user actions and not setChecked(), so showing stored values writes nothing
    // back. The closure keeps the key's pointer, not a copy, so the key must live as long as the
    // view.
    connect(box, &QCheckBox::clicked, this,
            [this, key](bool on) { optionChanged(key, QVariant(on)); });
    return box;
}

QComboBox *Vx5PrintAccessoryView::addPopup(const QStringList &titles, const char *key)
{
    auto *popup = new QComboBox(this);
    popup->setObjectName(QString::fromLatin1(key));
    popup->addItems(titles);
    // activated, too, comes from the user's choice alone, not from setCurrentIndex().
    connect(popup, &QComboBox::activated, this,
            [this, key](int index) { optionChanged(key, QVariant(qint64(index))); });
    return popup;
}

void Vx5PrintAccessoryView::setDefaultState()
{
    // Keeps other listeners from taking a refresh for a change made by the user.
    const QSignalBlocker blockInvisibles(m_invisibles), blockHeader(m_header),
        blockFooter(m_footer), blockColors(m_colors), blockNumbers(m_numbers);
    m_invisibles->setChecked(printOptions().boolForKey(settingskey::printInvisibles));
    m_header->setChecked(printOptions().boolForKey(settingskey::printHeader));
    m_footer->setChecked(printOptions().boolForKey(settingskey::printFooter));
    m_colors->setCurrentIndex(int(printOptions().integerForKey(settingskey::printColorMode)));
    m_numbers->setCurrentIndex(int(printOptions().integerForKey(settingskey::printNumberMode)));
}

void Vx5PrintAccessoryView::optionChanged(const char *key, const QVariant &value)
{
    // Stored before the notification goes out, because its receivers read the defaults again.
    printOptions().setObject(QString::fromLatin1(key), value);
    platform::NotificationCenter::defaultCenter().post(kVx5NeedsUpdatePrintPref);
}
