/*
 * Shows the print settings in a preference pane and writes each user change to the defaults at
 * once. Changes run from a control through store, which posts kVx5NeedsUpdatePrintSheet when a
 * value really changed. In the other direction, kVx5NeedsUpdatePrintPref makes the pane reload its
 * controls through dispCurrentStates. Because the two notifications differ, the pane's own changes
 * do not make it reload.
 */
#include "prefs/Vx5PrintPrefView.h"

#include "document/Vx5PrintAccessoryView.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using platform::localized;

namespace {

platform::UserDefaults &paneDefaults()
{
    return platform::UserDefaults::standard();
}

// The auto-scale items: the smallest scale in percent; 0 is no limit.
constexpr int kAutoScaleTags[] = {100, 90, 80, 70, 60, 50, 0};

} // namespace

Vx6PrefPaneView *makePrintPrefView(Vx6PrefController *prefController)
{
    return new Vx5PrintPrefView(prefController);
}

Vx5PrintPrefView::Vx5PrintPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("Print"));
    auto *main = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    main->addLayout(form);
    m_colors = addModePopup(Vx5PrintAccessoryView::colorModeTitles(), settingskey::printColorMode);
    m_numbers =
        addModePopup(Vx5PrintAccessoryView::numberModeTitles(), settingskey::printNumberMode);
    m_autoScale = new QComboBox(this);
    m_autoScale->setObjectName(QStringLiteral("popPrintAutoScale"));
    // Each item carries its percentage as data, so storing and finding a limit do not depend on
    // the item order.
    for (int tag : kAutoScaleTags)
        m_autoScale->addItem(tag ? QStringLiteral("%1 %").arg(tag) : localized("No Limit"), tag);
    connect(m_autoScale, &QComboBox::activated, this, [this](int index) {
        // The limit is stored as a fraction: 70 becomes 0.7, and No Limit becomes 0.
        store(settingskey::printAutoScaleLimit, m_autoScale->itemData(index).toInt() / 100.0);
    });
    form->addRow(localized("Colors:"), m_colors);
    form->addRow(localized("Line Numbers:"), m_numbers);
    form->addRow(localized("Smallest Scale of Window Lines:"), m_autoScale);
    m_invisibles = addSwitch("Print Invisible Characters", settingskey::printInvisibles);
    m_header = addSwitch("Print Header", settingskey::printHeader);
    m_footer = addSwitch("Print Footer", settingskey::printFooter);
    m_wrapLines = addSwitch("Wrap Lines to the Paper", settingskey::printWrapsLines);
    for (QCheckBox *box : {m_invisibles, m_header, m_footer, m_wrapLines})
        form->addRow(box);
    auto *revert = new QPushButton(localized("Revert to Defaults"), this);
    revert->setObjectName(QStringLiteral("revertToDefaultSettings"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    main->addStretch(1);
    main->addWidget(revert, 0, Qt::AlignRight);
    platform::NotificationCenter::defaultCenter().addObserver(
        kVx5NeedsUpdatePrintPref, this,
        [this](const platform::Notification &) { dispCurrentStates(); });
    dispCurrentStates();
}

// The observer's callback captures this, so it must be removed before the pane is gone.
Vx5PrintPrefView::~Vx5PrintPrefView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The key names the object and is captured as a bare pointer, so the string must outlive the check
// box. Using clicked means that setChecked in dispCurrentStates stores nothing.
QCheckBox *Vx5PrintPrefView::addSwitch(const char *title, const char *key)
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromLatin1(key));
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) { store(key, on); });
    return box;
}

// The item index itself is the stored mode, so the titles must stay in the order of the mode
// numbers.
QComboBox *Vx5PrintPrefView::addModePopup(const QStringList &titles, const char *key)
{
    auto *popup = new QComboBox(this);
    popup->setObjectName(QString::fromLatin1(key));
    popup->addItems(titles);
    // The cast to qint64 gives the variant the LongLong type by which store recognises an integer
    // setting.
    connect(popup, &QComboBox::activated, this,
            [this, key](int index) { store(key, qint64(index)); });
    return popup;
}

// Sends integers to storeIntegerSetting and other values, here bool and double, to storeSetting.
// Both report whether the value changed, and picking the same item again posts nothing.
void Vx5PrintPrefView::store(const QString &key, const QVariant &value)
{
    const bool changed = value.typeId() == QMetaType::LongLong
                             ? storeIntegerSetting(key, value.toLongLong())
                             : storeSetting(key, value);
    if (changed)
        platform::NotificationCenter::defaultCenter().post(kVx5NeedsUpdatePrintSheet);
}

void Vx5PrintPrefView::dispCurrentStates()
{
    const QSignalBlocker blockColors(m_colors), blockNumbers(m_numbers), blockScale(m_autoScale);
    m_colors->setCurrentIndex(int(paneDefaults().integerForKey(settingskey::printColorMode)));
    m_numbers->setCurrentIndex(int(paneDefaults().integerForKey(settingskey::printNumberMode)));
    const double limit = paneDefaults().doubleForKey(settingskey::printAutoScaleLimit);
    // Turns the fraction back into a percentage. The small addition keeps a product that lands a
    // rounding error below 70 from being cut to 69. A limit that is not in the list, such as 0.75,
    // finds no item and leaves the pop-up without a selection.
    m_autoScale->setCurrentIndex(m_autoScale->findData(int(std::trunc(limit * 100 + 1e-9))));
    m_invisibles->setChecked(paneDefaults().boolForKey(settingskey::printInvisibles));
    m_header->setChecked(paneDefaults().boolForKey(settingskey::printHeader));
    m_footer->setChecked(paneDefaults().boolForKey(settingskey::printFooter));
    m_wrapLines->setChecked(paneDefaults().boolForKey(settingskey::printWrapsLines));
}

// These are the same seven settings that dispCurrentStates shows; one added there belongs here as
// well.
QStringList Vx5PrintPrefView::revertKeys() const
{
    return {settingskey::printColorMode,      settingskey::printNumberMode,
            settingskey::printAutoScaleLimit, settingskey::printInvisibles,
            settingskey::printHeader,         settingskey::printFooter,
            settingskey::printWrapsLines};
}

// The print sheet is notified after the base class has done its part, and, unlike in store,
// without checking whether anything changed.
void Vx5PrintPrefView::reverToDefaultSetting(QObject *sender)
{
    Vx6PrefPaneView::reverToDefaultSetting(sender);
    platform::NotificationCenter::defaultCenter().post(kVx5NeedsUpdatePrintSheet);
}
