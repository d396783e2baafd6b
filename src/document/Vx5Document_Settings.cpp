// The per-document settings that act on the views when they change, and their menu toggles.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentPlugins.h"
#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "views/ScaleFactorTable.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <optional>

namespace {
// The bit of the invisibles mask that each item of the Invisibles menu toggles (-1: none).
int invisiblesBitForTag(int tag)
{
    // The numbers are bit positions, not masks: toggleShowsInvisible shifts 1 by them. The eight
    // positions 0 to 7 fill the low byte, which is why toggleInvisibles tests with 0xFF and uses
    // 255 for everything on.
    switch (tag) {
    case menutag::view::invisibleLineEndings:
        return 0;
    case menutag::view::invisibleTabs:
        return 1;
    case menutag::view::invisibleSpaces:
        return 2;
    case menutag::view::invisibleFullWidthSpaces:
        return 3;
    case menutag::view::invisibleNoBreakSpaces:
        return 4;
    case menutag::view::invisibleLineSeparators:
        return 5;
    case menutag::view::invisibleFormFeeds:
        return 6;
    case menutag::view::invisibleVerticalTabs:
        return 7;
    default:
        return -1;
    }
}
} // namespace

// All four conditions must hold, so a change to any one of these settings can change the answer.
// setLineNumberMode relies on this and asks before it stores the new unit.
bool Vx5Document::allowsNonContiguousLayout() const
{
    return m_settings.docWindowType == 0 && m_settings.lineNumberUnit == 1 &&
           m_settings.allowsNonContiguousLayout && !m_settings.verticalLayoutFlag;
}

QString Vx5Document::rulerUnitName() const
{
    static const char *const names[] = {"pt.", "cm", "inch", "char."};
    if (m_settings.rulerUnit < 0 || m_settings.rulerUnit > 3)
        return QStringLiteral("???");
    return localizedString(QString::fromLatin1(names[m_settings.rulerUnit]), true);
}

void Vx5Document::setNumberVisible(bool visible)
{
    m_settings.lineNumberVisible = visible;
    if (m_splitView)
        m_splitView->setNumberVisible(visible);
    updatePageNumbering();
}

void Vx5Document::setRulerVisible(bool visible)
{
    if (m_splitView)
        m_splitView->setRulerVisible(visible);
    m_settings.rulerVisible = visible;
}

// Choosing a unit also shows the ruler. With a split view the unit goes through the view,
// otherwise through the document's own setter; the visible flag is stored in both cases.
void Vx5Document::rulerToUnit(int unit)
{
    if (m_splitView) {
        m_splitView->setRulerUnit(unit);
        m_splitView->setRulerVisible(true);
    } else {
        setRulerUnit(unit);
    }
    m_settings.rulerVisible = true;
}

void Vx5Document::setEditable(bool editable)
{
    // The change counts as an edit.
    setDocumentEdited(true);
    m_settings.editable = editable;
    if (m_splitView)
        m_splitView->setEditable(editable);
    // Plugins are told last, when the setting and the views already hold the new state.
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->documentDidChangeEditable(this, editable);
}

void Vx5Document::setHyphenationFactor(float factor)
{
    for (platform::LayoutManager *manager : m_textStorage->layoutManagers()) {
        // The storage may hold layout managers of another class; the cast gives null for those and
        // they are skipped.
        if (auto *layoutManager = qobject_cast<Vx5LayoutManager *>(manager))
            layoutManager->setHyphenationFactor(factor);
    }
    m_settings.hyphenationFactor = factor;
}

void Vx5Document::setWordWrappingMode(int mode)
{
    m_settings.wordWrappingMode = mode;
    m_textStorage->setWrappingMode(mode);
}

// The mask has two receivers, the layout managers of the text storage and the split view. Both get
// the whole mask, not the changed bit, so callers must pass every bit that is to stay on.
void Vx5Document::setShowsInvisibles(int mask)
{
    m_settings.showsInvisibles = mask;
    for (platform::LayoutManager *manager : m_textStorage->layoutManagers()) {
        if (auto *layoutManager = qobject_cast<Vx5LayoutManager *>(manager))
            layoutManager->setInvisibles(mask);
    }
    if (m_splitView)
        m_splitView->setInvisibles(mask);
}

void Vx5Document::setShowsControlCharacters(bool show)
{
    // Only a real change reaches the views, but the preference below is written on every call,
    // even when the document already has this value.
    if (show != m_settings.showsControlCharacters) {
        m_settings.showsControlCharacters = show;
        if (m_splitView)
            m_splitView->setShowsControlCharacters(show);
    }
    // The switch is also the preference for new documents; the store rule drops factory values.
    platform::UserDefaults::standard().setBool(settingskey::showControlCharacters, show);
}

// As in the other colour setters, the colour is stored first and so is kept even while there is no
// split view. None of them marks the document as edited itself.
void Vx5Document::setBackColor(const QColor &color)
{
    m_settings.backColor = color;
    if (m_splitView)
        m_splitView->setBackColor(color);
}

void Vx5Document::setMarkColor(const QColor &color)
{
    m_settings.markColor = color;
    if (m_splitView)
        m_splitView->setMarkColor(color);
}

void Vx5Document::setInsertPointColor(const QColor &color)
{
    m_settings.insertPointColor = color;
    if (m_splitView)
        m_splitView->setInsertPointColor(color);
}

void Vx5Document::setSelectionColor(const QColor &color)
{
    m_settings.selectionColor = color;
    if (m_splitView)
        m_splitView->setSelectionColor(color);
}

void Vx5Document::setLineNumberMode(int mode)
{
    // Numbering visual lines needs the whole layout, in every pane.
    const auto &managers = m_textStorage->layoutManagers();
    // Declared outside the block so that the handle lives until the method returns, through the
    // renumbering and the rebuilding of the strips, not just through the layout loop.
    std::shared_ptr<void> wait;
    // This test must come before the new mode is stored, because allowsNonContiguousLayout
    // requires the stored unit to be 1. Going from 1 to 0 passes the test and lays out the text;
    // with 0 already stored it would fail and the layout would be skipped.
    if (mode == 0 && allowsNonContiguousLayout() && !managers.empty()) {
        wait = editorServices().showWaitMessage(
            localizedString(QStringLiteral("Wait for a while"), true),
            localizedString(QStringLiteral("Re-calculating the layout..."), true));
        for (platform::LayoutManager *manager : managers) {
            // Non-contiguous layout is switched off first, then layout is forced up to the text's
            // length, so each manager has covered the whole text before lines are counted.
            manager->setAllowsNonContiguousLayout(false);
            manager->ensureLayoutUpToCharacterIndex(m_textStorage->length());
        }
    }
    m_settings.lineNumberUnit = mode;
    updatePageNumbering();
    if (!m_splitView)
        return;
    m_splitView->setNumberMode(mode);
    // The strips show the new unit now, not after the next edit or idle tick.
    m_splitView->rebuildNumberStrips();
}

namespace {
// Fontconfig answers any name with some font, so a name counts only when it is an installed
// family, the desktop's own font or one of fontconfig's generic names.
bool isInstalledFamily(const QString &family)
{
    if (family.trimmed().isEmpty())
        return false;
    if (QFontDatabase::hasFamily(family))
        return true;
    static const QStringList generic{QStringLiteral("sans-serif"), QStringLiteral("serif"),
                                     QStringLiteral("monospace"),  QStringLiteral("sans"),
                                     QStringLiteral("mono"),       QStringLiteral("Sans Serif")};
    for (const auto kind : {QFontDatabase::GeneralFont, QFontDatabase::FixedFont}) {
        if (QFontDatabase::systemFont(kind).family().compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return generic.contains(family, Qt::CaseInsensitive);
}
} // namespace

// Returns the font the user or the open options name, or nothing when its family is not installed,
// which leaves the choice to defaultTextFont.
std::optional<QFont> Vx5Document::assignedDefaultFont(bool rich) const
{
    const auto &defaults = platform::UserDefaults::standard();
    const QString key = rich ? settingskey::richPrefix : settingskey::plainPrefix;
    QString family = defaults.stringForKey(key + QStringLiteral("FontName"));
    double size = defaults.doubleForKey(key + QStringLiteral("FontSize"));
    // For plain text, a monospaced font given when opening overrides the preference. Its size is
    // optional: with a preference of 12 and no size given, 12 stays. If this family is not
    // installed, the result is empty; the preferred family is not tried again.
    if (!rich && m_openOtherAttribute && m_openOtherAttribute->monoStyleFontName &&
        !m_openOtherAttribute->monoStyleFontName->isEmpty()) {
        family = *m_openOtherAttribute->monoStyleFontName;
        size = m_openOtherAttribute->monoStyleFontSize.value_or(size);
    }
    if (!isInstalledFamily(family))
        return std::nullopt;
    QFont font(family);
    // A size outside the range, such as 0 or 1000, is ignored and the font keeps the default size
    // QFont gave it.
    if (size > 0 && size < 1000)
        font.setPointSizeF(size);
    return font;
}

QFont Vx5Document::defaultTextFont(bool rich) const
{
    if (const std::optional<QFont> assigned = assignedDefaultFont(rich))
        return *assigned;
    // The family the desktop's font resolves to, so the name shown is one that exists.
    const QFont desktop =
        QFontDatabase::systemFont(rich ? QFontDatabase::GeneralFont : QFontDatabase::FixedFont);
    QFont fallback(QFontInfo(desktop).family());
    const double size = platform::UserDefaults::standard().doubleForKey(
        rich ? settingskey::richFontSize : settingskey::plainFontSize);
    // The fallback takes its size from the preference alone, with the same limits as
    // assignedDefaultFont; otherwise Qt's default size stays.
    if (size > 0 && size < 1000)
        fallback.setPointSizeF(size);
    return fallback;
}

// Brings the split view in line with the stored settings; without a view there is nothing to do,
// as the settings already hold the values.
void Vx5Document::applySettingsToEditingView()
{
    if (!m_splitView)
        return;
    m_splitView->setNumberVisible(m_settings.lineNumberVisible);
    m_splitView->setNumberMode(m_settings.lineNumberUnit);
    m_splitView->setRulerUnit(m_settings.rulerUnit);
    m_splitView->setTypingFont(defaultTextFont(isRichText()));
    // Building the default attributes measures the blank and tells of a missing font; new text
    // keeps taking the layout's font and the document's colours as before.
    defaultTextAttributes(isRichText());
}

void Vx5Document::toggleHyphenation()
{
    // Any positive factor counts as on. A factor of 0.5 goes to 0 and the next toggle gives 0.9,
    // so the earlier value is not restored.
    setHyphenationFactor(m_settings.hyphenationFactor > 0 ? 0.0f : 0.9f);
    if (isRichText())
        setDocumentEdited(true);
}

void Vx5Document::toggleEditable()
{
    bool editable = !m_settings.editable;
    // Only locking asks for confirmation; unlocking goes straight through.
    if (!editable) {
        platform::AlertSpec spec;
        spec.title = localizedString(QStringLiteral("Prevent Editing"), true);
        spec.message =
            localizedString(QStringLiteral("Are you sure to set this document uneditable?"), true);
        spec.buttons = {localizedString(QStringLiteral("OK"), true),
                        localizedString(QStringLiteral("Cancel"), true)};
        spec.window = windowWidget();
        // The result is the button's index in the list above, so 1 is Cancel, which turns the
        // value back to editable.
        if (platform::Alert::runModal(spec) == 1)
            editable = true;
    }
    setEditable(editable);
}

void Vx5Document::toggleShowsInvisible(int tag)
{
    int mask = m_settings.showsInvisibles;
    const int bit = invisiblesBitForTag(tag);
    // The exclusive or flips one kind and keeps the rest: a mask of 5 with the tabs item (bit 1)
    // becomes 7, and choosing it again gives 5. An unknown tag leaves the mask as it is.
    if (bit >= 0)
        mask ^= 1 << bit;
    setShowsInvisibles(mask);
}

void Vx5Document::toggleInvisibles()
{
    int mask = 0;
    // If any of the eight kinds is showing, all are turned off. If none is, the saved preference
    // is used, and a saved 0 becomes 255 because the toggle would otherwise change nothing.
    if ((m_settings.showsInvisibles & 0xFF) == 0) {
        mask = int(platform::UserDefaults::standard().integerForKey(settingskey::showInvisibles));
        if (mask == 0)
            mask = 255;
    }
    setShowsInvisibles(mask);
}

void Vx5Document::showNumbersInWide()
{
    // The width is stored before setNumberVisible, so the views and the page numbering are updated
    // with 40 already in the settings.
    m_settings.lineNumberWidth = 40;
    setNumberVisible(true);
}

void Vx5Document::showNumbersInNarrow()
{
    m_settings.lineNumberWidth = 24;
    setNumberVisible(true);
}

void Vx5Document::scaleMenuSelected(float factor)
{
    // Zero, negative and unchanged factors are dropped here; changeScale itself checks nothing and
    // applies what it gets.
    if (factor > 0 && factor != m_settings.scaleFactor)
        changeScale(factor);
}

void Vx5Document::changeScale(float factor)
{
    if (m_splitView)
        m_splitView->changeScale(factor);
    m_settings.scaleFactor = factor;
}

void Vx5Document::selectScaleMenuItemOfScale(float factor)
{
    if (m_splitView)
        m_splitView->selectScaleMenuItemOfScale(factor);
}

void Vx5Document::dispScaleUp()
{
    // The step starts from the stored factor, which changeScale updates, so repeated calls move on
    // through the table. When the table offers no factor, neither the scale nor the menu changes.
    if (const std::optional<float> factor =
            views::ScaleFactorTable::zoomedInFactor(m_settings.scaleFactor)) {
        changeScale(*factor);
        selectScaleMenuItemOfScale(*factor);
    }
}

void Vx5Document::dispScaleDown()
{
    if (const std::optional<float> factor =
            views::ScaleFactorTable::zoomedOutFactor(m_settings.scaleFactor)) {
        changeScale(*factor);
        // changeScale does not select the menu item itself, so the menu is matched to the new
        // factor separately.
        selectScaleMenuItemOfScale(*factor);
    }
}
