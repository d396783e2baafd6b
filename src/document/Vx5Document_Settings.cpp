// The per-document settings that act on the views when they change, and their menu toggles.
#include "document/Vx5Document.h"

#include "platform/Alert.h"
#include "platform/UserDefaults.h"

namespace {
// The bit of the invisibles mask that each item of the Invisibles menu toggles (-1: none).
int invisiblesBitForTag(int tag)
{
    switch (tag) {
    case 131001: return 0;
    case 131002: return 1;
    case 131003: return 2;
    case 131004: return 3;
    case 131006: return 4;
    case 131007: return 5;
    case 131008: return 6;
    case 131009: return 7;
    default: return -1;
    }
}
} // namespace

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
}

void Vx5Document::setRulerVisible(bool visible)
{
    m_settings.rulerVisible = visible;
}

void Vx5Document::setEditable(bool editable)
{
    // The flag itself is kept by the editing view; the change counts as an edit.
    setDocumentEdited(true);
    m_settings.editable = editable;
}

void Vx5Document::setHyphenationFactor(float factor)
{
    m_settings.hyphenationFactor = factor;
}

void Vx5Document::setWordWrappingMode(int mode)
{
    m_settings.wordWrappingMode = mode;
}

void Vx5Document::setShowsInvisibles(int mask)
{
    m_settings.showsInvisibles = mask;
    if (m_editingView)
        m_editingView->update();
}

void Vx5Document::setShowsControlCharacters(bool show)
{
    m_settings.showsControlCharacters = show;
    // The switch is also the preference for new documents; the store rule drops factory values.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5ShowControlCode"), show);
}

void Vx5Document::toggleHyphenation()
{
    setHyphenationFactor(m_settings.hyphenationFactor > 0 ? 0.0f : 0.9f);
    if (isRichText())
        setDocumentEdited(true);
}

void Vx5Document::toggleEditable()
{
    bool editable = !m_settings.editable;
    if (!editable) {
        platform::AlertSpec spec;
        spec.title = localizedString(QStringLiteral("Prevent Editing"), true);
        spec.message = localizedString(QStringLiteral("Are you sure to set this document uneditable?"),
                                       true);
        spec.buttons = {localizedString(QStringLiteral("OK"), true),
                        localizedString(QStringLiteral("Cancel"), true)};
        spec.window = window();
        if (platform::Alert::runModal(spec) == 1)
            editable = true;
    }
    setEditable(editable);
}

void Vx5Document::toggleShowsInvisible(int tag)
{
    int mask = m_settings.showsInvisibles;
    const int bit = invisiblesBitForTag(tag);
    if (bit >= 0)
        mask ^= 1 << bit;
    setShowsInvisibles(mask);
}

void Vx5Document::toggleInvisibles()
{
    int mask = 0;
    if ((m_settings.showsInvisibles & 0xFF) == 0) {
        mask = int(platform::UserDefaults::standard().integerForKey(
            QStringLiteral("Vx5ShowInvisibles")));
        if (mask == 0)
            mask = 255;
    }
    setShowsInvisibles(mask);
}

void Vx5Document::showNumbersInWide()
{
    m_settings.lineNumberWidth = 40;
    setNumberVisible(true);
}

void Vx5Document::showNumbersInNarrow()
{
    m_settings.lineNumberWidth = 24;
    setNumberVisible(true);
}
