// Each document's own copy of the settings, and the toggles that change them.
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"

// Checks how a document's settings relate to the user defaults: they are taken over when the
// document opens, and later changes go to the document's own copy. The usual path is to write
// defaults, open an untitled document, change it, then read back the document and sometimes the
// defaults. The defaults are shared by all documents, so a value has to be written before opening
// the document that should pick it up. Two settings reach further: the invisibles toggle reads its
// default again when used, and the control character switch writes through to the defaults.
class DocumentSettings : public EditorFixture
{
protected:
    platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
};

TEST_F(DocumentSettings, NewDocumentCopiesTheDefaultsAndKeepsItsOwnCopy)
{
    defaults().setDouble(QStringLiteral("Vx5TabWidth"), 40.0);
    defaults().setBool(QStringLiteral("Vx5AutoIndent"), false);
    // The value is a set of bits, so 5 means the bits 1 and 4 together; it must come through as
    // the number and not be reduced to a yes or no.
    defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 5);
    defaults().setDouble(QStringLiteral("Vx5_InsertSpacesForTab"), 1.0);
    Vx5Document *a = Vx5Document::openUntitled(false, nullptr);
    EXPECT_EQ(a->tabWidth(), 40.0f);
    EXPECT_FALSE(a->autoIndent());
    EXPECT_EQ(a->showsInvisibles(), 5);
    EXPECT_TRUE(a->spacesForTab());

    // After these two changes the first document differs from the defaults in both settings. A
    // second document opening with 40 and no auto indent shows that neither change leaked into the
    // defaults or into later documents.
    a->setTabWidth(12);
    a->toggleAutoIndent();
    Vx5Document *b = Vx5Document::openUntitled(false, nullptr);
    EXPECT_EQ(b->tabWidth(), 40.0f);
    EXPECT_FALSE(b->autoIndent());
    EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Vx5TabWidth")), 40.0);
}

TEST_F(DocumentSettings, InvisiblesToggles)
{
    // The first row depends on this zero: with nothing to fall back on, switching on from 0 gives
    // 255, the sum of the eight bits. From 6, or another nonzero value, the same toggle would
    // clear everything.
    defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    struct Row
    {
        int before;
        std::function<void(Vx5Document *)> command;
        int after;
    };
    // The single toggles flip one bit and leave the others: spaces is bit 4, so 0 becomes 4 and 4
    // becomes 0, while vertical tabs is bit 128, so 1 becomes 129. The last two rows pass tags
    // that stand for no single bit, and the value stays 9.
    const Row rows[] = {
        {0, [](Vx5Document *d) { d->toggleInvisibles(); }, 255}, // default 0 shows all eight
        {6, [](Vx5Document *d) { d->toggleInvisibles(); }, 0},
        {0, [](Vx5Document *d) { d->toggleShowsInvisible(menutag::view::invisibleSpaces); }, 4},
        {4, [](Vx5Document *d) { d->toggleShowsInvisible(menutag::view::invisibleSpaces); }, 0},
        {1, [](Vx5Document *d) { d->toggleShowsInvisible(menutag::view::invisibleVerticalTabs); },
         129},
        {9, [](Vx5Document *d) { d->toggleShowsInvisible(menutag::view::showInvisibles); },
         9}, // only applied again
        {9, [](Vx5Document *d) { d->toggleShowsInvisible(1); }, 9},
    };
    for (const Row &row : rows) {
        document->setShowsInvisibles(row.before);
        row.command(document);
        EXPECT_EQ(document->showsInvisibles(), row.after) << "from " << row.before;
    }
    // This default changes while the document is already open, yet the toggle from 0 gives 3, so
    // it is read at the moment of toggling.
    defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 3);
    document->setShowsInvisibles(0);
    document->toggleInvisibles();
    EXPECT_EQ(document->showsInvisibles(), 3);
}

TEST_F(DocumentSettings, HyphenationTogglesAndMarksOnlyRichDocumentsEdited)
{
    // This default decides which kind of document openUntitled makes, so it is written again
    // before the rich one is opened.
    defaults().setBool(QStringLiteral("Vx5PlainText"), true);
    Vx5Document *plain = Vx5Document::openUntitled(false, nullptr);
    // Hyphenation starts at 0, and the toggle switches between 0 and 0.9.
    plain->toggleHyphenation();
    EXPECT_FLOAT_EQ(plain->hyphenationFactor(), 0.9f);
    EXPECT_FALSE(plain->isDocumentEdited());
    plain->toggleHyphenation();
    EXPECT_FLOAT_EQ(plain->hyphenationFactor(), 0.0f);

    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *rich = Vx5Document::openUntitled(false, nullptr);
    rich->toggleHyphenation();
    EXPECT_TRUE(rich->isDocumentEdited());
}

TEST_F(DocumentSettings, DecliningPreventEditingKeepsEditableButMarksEdited)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // The answer has to be in place before the toggle, because the alert is raised and answered
    // inside that call.
    answerAlerts({1}); // Cancel
    document->toggleEditable();
    EXPECT_TRUE(alertTitles().contains(QStringLiteral("Prevent Editing")));
    EXPECT_TRUE(document->isEditable());
    EXPECT_TRUE(document->isDocumentEdited());
    answerAlerts({0}); // OK
    document->toggleEditable();
    EXPECT_FALSE(document->isEditable());
}

TEST_F(DocumentSettings, ControlCharacterSwitchIsAlsoThePreference)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    const bool factory = defaults().registeredValue(QStringLiteral("Vx5ShowControlCode")).toBool();
    // Using the opposite of the registered value makes this a real change whichever way the
    // preference is registered. Going back to the registered value then removes the user's entry
    // instead of storing an equal one.
    document->setShowsControlCharacters(!factory);
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5ShowControlCode")));
    EXPECT_EQ(defaults().boolForKey(QStringLiteral("Vx5ShowControlCode")), !factory);
    document->setShowsControlCharacters(factory);
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5ShowControlCode")));
}

TEST_F(DocumentSettings, NonContiguousLayoutOnlyInWindowViewWithParagraphNumbers)
{
    defaults().setInteger(QStringLiteral("Vx5NonContiguousLayout"), 1);
    defaults().setInteger(QStringLiteral("Vx5LineNumberUnit"), 1);
    // A new document is opened for each combination, so that it starts from the defaults just
    // written.
    EXPECT_TRUE(Vx5Document::openUntitled(false, nullptr)->allowsNonContiguousLayout());
    defaults().setInteger(QStringLiteral("Vx5LineNumberUnit"), 0);
    EXPECT_FALSE(Vx5Document::openUntitled(false, nullptr)->allowsNonContiguousLayout());
    // The unit goes back to 1 so that the window type is the one condition left to turn the layout
    // off.
    defaults().setInteger(QStringLiteral("Vx5LineNumberUnit"), 1);
    defaults().setInteger(QStringLiteral("Vx5WindowType"), 1);
    EXPECT_FALSE(Vx5Document::openUntitled(false, nullptr)->allowsNonContiguousLayout());
}

TEST_F(DocumentSettings, RulerUnitNames)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    const QStringList names = {"pt.", "cm", "inch", "char.", "???"};
    // The fifth unit, 7, lies outside the known range 0 to 3 and must give the placeholder name.
    // Both lists are walked by the same index, so they have to stay equally long.
    const int units[] = {0, 1, 2, 3, 7};
    for (int i = 0; i < 5; ++i) {
        document->setRulerUnit(units[i]);
        EXPECT_EQ(document->rulerUnitName(), names[i]);
    }
}
