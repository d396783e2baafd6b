// Word completion as a user meets it in a document window: a pause after typing offers the
// words of the dictionary in use, keys accept or leave the list, the key pattern learns the
// document's words and a save keeps them in the dictionary.
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/MessageLog.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QListWidget>
#include <QTest>

namespace {
platform::UserDefaults &completionSettings()
{
    return platform::UserDefaults::standard();
}

// A null popup, or one that is not a QListWidget, gives an empty list, so a comparison with
// expected words fails instead of crashing.
QStringList shownCandidates(QWidget *popup)
{
    QStringList words;
    if (auto *list = qobject_cast<QListWidget *>(popup))
        for (int row = 0; row < list->count(); ++row)
            words.append(list->item(row)->text());
    return words;
}
} // namespace

class WordCompletion : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // These settings are read from the shared defaults, so they are written before a test
        // opens its document. A test that needs other values overrides them afterwards.
        completionSettings().setBool(QStringLiteral("Vx5PlainText"), true);
        completionSettings().setBool(QStringLiteral("Vx6AutoCompletion"), true);
        completionSettings().setDouble(QStringLiteral("Vx6CompletionDelay"), 0.0);
        useCommonDictionary({QStringLiteral("printf"), QStringLiteral("puts")});
    }
    // Writes the whole dictionary anew, so a call in a test replaces the printf and puts that
    // SetUp stored.
    void useCommonDictionary(const QStringList &words, const QVariantMap &options = {})
    {
        QVariantMap common{{"Vx6CompletionSetNameKey", "Common Dictionary"},
                           {"Vx6CompletionUseGeneralDic", true},
                           {"Vx6CompletionSetWordsKey", QVariant(words)}};
        // Options go in last, and insert replaces an existing key. Passing
        // Vx6CompletionUseGeneralDic as false therefore overrides the true set above.
        for (auto it = options.begin(); it != options.end(); ++it)
            common.insert(it.key(), it.value());
        completionSettings().setDictionary(QStringLiteral("Vx6CommonCompletionDict"), common);
    }
    Vx5TextView *open(const QString &name, const QByteArray &contents)
    {
        document = Vx5Document::openDocumentWithPath(makeFile(name, contents), nullptr);
        if (!document || !waitUntilOpened({document}))
            return nullptr;
        Vx5TextView *view = document->splitView()->firstTextView();
        view->setFocus();
        // Puts the caret at the end of the text. The size is counted in bytes, which matches the
        // text index only while the contents are ASCII.
        view->setSelectedRange(platform::Range{contents.size(), 0});
        return view;
    }
    QString text() const { return document->textStorage()->string(); }
    // Chooses the language set as its item of the colouring menu does, unless the file's name
    // chose it already (choosing the set in use turns colouring off).
    void chooseLanguageSet(const QString &name)
    {
        if (document->syntaxColoringName() == name)
            return;
        // The document is handed an action whose text is the set's name, so no menu has to be
        // opened.
        QAction item(name);
        document->setSyntaxColoring(&item);
    }
    // Types the keys and waits for the list the pause brings up.
    QWidget *typeAndWaitForList(Vx5TextView *view, const QString &keys)
    {
        QTest::keyClicks(view, keys);
        // The list appears from a timer after the last key, never inside keyClicks, so events have
        // to run until it shows. Null means that it did not come in time.
        if (!eventually([view] { return view->completionPopup() != nullptr; }))
            return nullptr;
        return view->completionPopup();
    }

    Vx5Document *document = nullptr;
};

TEST_F(WordCompletion, TabAcceptsTheWordAfterAPause)
{
    Vx5TextView *view = open(QStringLiteral("main.c"), "");
    ASSERT_TRUE(view);
    QWidget *list = typeAndWaitForList(view, QStringLiteral("pri"));
    ASSERT_TRUE(list);
    EXPECT_EQ(shownCandidates(list), QStringList({"printf"}));
    EXPECT_EQ(text(), QStringLiteral("pri")); // nothing inline while inline completion is off
    // The key goes to the list and not to the text view, since the list is what handles accepting
    // and leaving.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("printf"));
    // The caret ends behind the accepted word: "printf" has six characters, and nothing stays
    // selected.
    EXPECT_EQ(view->selectedRange(), platform::Range(6, 0));
}

TEST_F(WordCompletion, TheLanguageSetsWordsCompleteAndASaveWithItsSaveFlagKeepsLearnedOnes)
{
    Vx5SyntaxColoringStore &store = Vx5SyntaxColoringStore::sharedInstance();
    store.reload(); // the factory sets: C learns identifiers but does not keep them
    // The common dictionary is empty and switched off, so a printf in the list can only come from
    // the language set.
    useCommonDictionary({}, {{"Vx6CompletionUseGeneralDic", false}});
    Vx5TextView *view = open(QStringLiteral("main.c"), "int counter_total;\n");
    ASSERT_TRUE(view);
    chooseLanguageSet(QStringLiteral("C"));
    QWidget *list = typeAndWaitForList(view, QStringLiteral("pri"));
    ASSERT_TRUE(list);
    EXPECT_EQ(shownCandidates(list), QStringList({"printf"}));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(text().endsWith(QStringLiteral("printf")));

    // This is a copy. Changing it has no effect on the store until it is put back with
    // setCompletionDictionary.
    QVariantMap dictionary = *store.completionDictionary(QStringLiteral("C"));
    const qsizetype before =
        dictionary.value(QStringLiteral("Vx6CompletionSetWordsKey")).toList().size();
    document->saveDocument();
    // The edited flag drops when the save is done; the dictionary may be compared only after that.
    ASSERT_TRUE(eventually([this] { return !document->isDocumentEdited(); }));
    // The text holds counter_total, yet the word count is the same as before, because the set's
    // save flag is off.
    EXPECT_EQ(store.completionDictionary(QStringLiteral("C"))
                  ->value(QStringLiteral("Vx6CompletionSetWordsKey"))
                  .toList()
                  .size(),
              before);

    dictionary.insert(QStringLiteral("Vx6CompletionSaveResults"), true);
    store.setCompletionDictionary(QStringLiteral("C"), dictionary);
    // The previous save left the document unedited. Without new typing the wait below would
    // succeed at once and prove nothing about this save.
    QTest::keyClicks(view, QStringLiteral(" x"));
    document->saveDocument();
    ASSERT_TRUE(eventually([this] { return !document->isDocumentEdited(); }));
    QStringList words;
    for (const QVariant &word : store.completionDictionary(QStringLiteral("C"))
                                    ->value(QStringLiteral("Vx6CompletionSetWordsKey"))
                                    .toList())
        words.append(word.toString());
    EXPECT_TRUE(words.contains(QStringLiteral("counter_total")));
    // The word was in the set already and also stands in the text, so learning it must not add a
    // second entry.
    EXPECT_EQ(words.count(QStringLiteral("printf")), 1);
    // The store is one shared instance; reverting removes the save flag and the learned words
    // before later tests use the C set.
    store.revertToDefault();
}

TEST_F(WordCompletion, KeysThatAcceptAndKeysThatLeave)
{
    struct Case
    {
        Qt::Key key;
        const char *result;
    };
    int file = 0;
    // The arrow keys accept the candidate just as Return does. Only Escape closes the list and
    // leaves the two typed letters as they are.
    for (const Case &c : {Case{Qt::Key_Return, "printf"}, Case{Qt::Key_Right, "printf"},
                          Case{Qt::Key_Left, "printf"}, Case{Qt::Key_Escape, "pr"}}) {
        // The counter gives each key its own file, keys1.txt to keys4.txt, so no text is left over
        // from the key before.
        Vx5TextView *view = open(QStringLiteral("keys%1.txt").arg(++file), "");
        ASSERT_TRUE(view);
        QWidget *list = typeAndWaitForList(view, QStringLiteral("pr"));
        ASSERT_TRUE(list);
        QTest::keyClick(list, c.key);
        EXPECT_EQ(text(), QString::fromLatin1(c.result)) << c.key;
    }
}

TEST_F(WordCompletion, InlineCompletionShowsTheFirstCandidateInTheText)
{
    completionSettings().setBool(QStringLiteral("Vx6InlineCompletion"), true);
    Vx5TextView *view = open(QStringLiteral("inline.txt"), "");
    ASSERT_TRUE(view);
    ASSERT_TRUE(typeAndWaitForList(view, QStringLiteral("pu")));
    EXPECT_EQ(text(), QStringLiteral("puts"));
    // The typed "pu" stays in front of the selection and the offered "ts" is selected: start 2,
    // length 2. Typing on would replace the offer.
    EXPECT_EQ(view->selectedRange(), platform::Range(2, 2));
}

TEST_F(WordCompletion, OneLetterGetsNothingEvenByHand)
{
    Vx5TextView *view = open(QStringLiteral("short.txt"), "");
    ASSERT_TRUE(view);
    QTest::keyClicks(view, QStringLiteral("p"));
    // Asks for completion directly, without the pause, so the missing list is due to the short
    // prefix and not to a timer still running.
    view->complete();
    EXPECT_EQ(view->completionPopup(), nullptr);
    EXPECT_EQ(text(), QStringLiteral("p"));
}

TEST_F(WordCompletion, ACapitalPrefixCapitalisesWordsWithoutCapitals)
{
    useCommonDictionary({QStringLiteral("print"), QStringLiteral("printURL")});
    Vx5TextView *view = open(QStringLiteral("caps.txt"), "");
    ASSERT_TRUE(view);
    QWidget *list = typeAndWaitForList(view, QStringLiteral("Pr"));
    ASSERT_TRUE(list);
    // "print" has no capitals and takes the one of the typed "Pr". "printURL" has its own, so it
    // is offered unchanged although its first letter differs from what was typed.
    EXPECT_EQ(shownCandidates(list), QStringList({"Print", "printURL"}));
}

TEST_F(WordCompletion, TheKeyPatternLearnsEachWordOnceAndASaveKeepsThem)
{
    // The pattern wants at least three letters, so the "al" typed below is not learned as a word
    // itself.
    useCommonDictionary({QStringLiteral("alphabet")}, {{"Vx6CompletionAutoLearn", true},
                                                       {"Vx6CompletionSaveResults", true},
                                                       {"Vx6CompletionKeyPattern", "[a-z]{3,}"}});
    Vx5TextView *view = open(QStringLiteral("learn.txt"), "alpha beta alpha gamma\n");
    ASSERT_TRUE(view);
    QWidget *list = typeAndWaitForList(view, QStringLiteral("al"));
    ASSERT_TRUE(list);
    // "alpha" stands twice in the text but is offered once, next to "alphabet" from the
    // dictionary.
    EXPECT_EQ(shownCandidates(list), QStringList({"alpha", "alphabet"}));
    QTest::keyClick(list, Qt::Key_Escape);

    document->saveDocument();
    ASSERT_TRUE(eventually([this] { return !document->isDocumentEdited(); }));
    const QVariantList saved = completionSettings()
                                   .dictionaryForKey(QStringLiteral("Vx6CommonCompletionDict"))
                                   .value(QStringLiteral("Vx6CompletionSetWordsKey"))
                                   .toList();
    QStringList words;
    for (const QVariant &word : saved)
        words.append(word.toString());
    // Learned and stored words are merged in sorted order without duplicates. The typed "al",
    // still in the text after Escape, is missing because it is too short for the pattern.
    EXPECT_EQ(words, QStringList({"alpha", "alphabet", "beta", "gamma"}));
}

TEST_F(WordCompletion, ABadKeyPatternLearnsNothingAndTheDictionaryStillServes)
{
    // The pattern opens a group and a character class and closes neither, so it is no valid
    // regular expression.
    useCommonDictionary({QStringLiteral("printf")},
                        {{"Vx6CompletionAutoLearn", true}, {"Vx6CompletionKeyPattern", "([a-z"}});
    // Logging starts before the document opens, so the message is caught whether the pattern is
    // compiled on opening or at the first completion.
    vxtest::MessageLog log;
    Vx5TextView *view = open(QStringLiteral("bad.txt"), "primate\n");
    ASSERT_TRUE(view);
    QWidget *list = typeAndWaitForList(view, QStringLiteral("pri"));
    ASSERT_TRUE(list);
    // "primate" in the text also begins with "pri"; its absence from the list shows that nothing
    // was learned.
    EXPECT_EQ(shownCandidates(list), QStringList({"printf"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Completion Keyword Pattern Error: ([a-z")));
}

TEST_F(WordCompletion, WithoutADictionaryInUseASaveWritesNothing)
{
    // Learning and saving are both on and the pattern fits the text typed below, so the only thing
    // holding back a write is that the dictionary is not in use.
    useCommonDictionary({QStringLiteral("printf")}, {{"Vx6CompletionUseGeneralDic", false},
                                                     {"Vx6CompletionAutoLearn", true},
                                                     {"Vx6CompletionSaveResults", true},
                                                     {"Vx6CompletionKeyPattern", "[a-z]+"}});
    const QVariantMap before =
        completionSettings().dictionaryForKey(QStringLiteral("Vx6CommonCompletionDict"));
    Vx5TextView *view = open(QStringLiteral("unused.txt"), "");
    ASSERT_TRUE(view);
    QTest::keyClicks(view, QStringLiteral("words here"));
    document->saveDocument();
    ASSERT_TRUE(eventually([this] { return !document->isDocumentEdited(); }));
    // The whole map is compared, so a changed option would be noticed as well as an added word.
    EXPECT_EQ(completionSettings().dictionaryForKey(QStringLiteral("Vx6CommonCompletionDict")),
              before);
}

TEST_F(WordCompletion, TheSystemWordListJoinsWhenTheDictionarySaysSo)
{
    useCommonDictionary({QStringLiteral("zebrafish")}, {{"Vx6CompletionUseDefaultDic", true}});
    Vx5TextView *view = open(QStringLiteral("system.txt"), "");
    ASSERT_TRUE(view);
    QWidget *list = typeAndWaitForList(view, QStringLiteral("zebr"));
    ASSERT_TRUE(list);
    // Only membership is checked, because the system list may hold other words beginning with
    // "zebr". "zebra" is not in the test's dictionary, so it must come from that list.
    EXPECT_TRUE(shownCandidates(list).contains(QStringLiteral("zebra")));
    EXPECT_TRUE(shownCandidates(list).contains(QStringLiteral("zebrafish")));
}
