// The save road of a document on real files: what the save panel proposes and writes, Save As
// and Save To, the rich-text questions, the undo rule and the completion called once per save.
#include "SaveRoadFixture.h"

#include "document/Vx5SavePanel.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QTest>

using filetest::readBytes;
using filetest::UnwritableGuard;

namespace {
using namespace platform::StringEncodings;
} // namespace

// Follows single saves from the request to the bytes on disk. saveDocument() takes three flags, to
// ask for a name, to remember it and to close afterwards, and reports through a completion. Each
// test sets preferences and document state first, since these decide whether a question, a panel
// or neither comes up, then queues answers and saves. Many tests run a table of cases in one
// fixture, so the recorders, files and documents of one row have to be cleared away before the
// next.
class SaveRoad : public SaveRoadFixture
{
};

// --- what the panel proposes

TEST_F(SaveRoad, UntitledDocumentProposesItsNameOrItsHeadLine)
{
    struct Case
    {
        const char *text;
        bool appendTxt;
        QString expected; // empty: the display name
    };
    // The head line counts only if it has visible text: "Shopping list" becomes "Shopping
    // list.txt", while an empty text or a line of blanks falls back to the display name.
    const Case cases[] = {
        {"", true, QString()},
        {"Shopping list\nmilk\n", true, QStringLiteral("Shopping list.txt")},
        {"  \n", true, QString()},
        {"Shopping list\nmilk\n", false, QString()}, // no ".txt": the name stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), c.appendTxt);
        // Keeps panels[0] the panel of this row.
        panels.clear();
        Vx5Document *document = untitled(QString::fromUtf8(c.text));
        Done done;
        // No panel answer is queued, so the responder returns its default result, which counts as
        // a cancel.
        save(document, done);
        ASSERT_EQ(panels.size(), 1u);
        const QString expected = c.expected.isEmpty() ? document->displayName() : c.expected;
        EXPECT_EQ(panels[0].fileName, expected);
        // The display name follows the preference as well: the empty text in the first row still
        // proposes a name ending in ".txt".
        EXPECT_EQ(panels[0].fileName.endsWith(QLatin1String(".txt")), c.appendTxt);
        EXPECT_EQ(panels[0].title, QStringLiteral("Save Plain Text"));
        EXPECT_EQ(panels[0].directory, Vx5Document::openSavePanelDirectory());
        EXPECT_EQ(done.calls, 1); // the panel was cancelled
        EXPECT_FALSE(done.saved);
    }
}

TEST_F(SaveRoad, NamedDocumentWithoutExtensionProposesTxtAndStartsInItsFolder)
{
    Vx5Document *document = open(QStringLiteral("README"), "read me\n");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->displayNameWithExtension(), QStringLiteral("README.txt"));
    Done done;
    // The first flag forces the panel. The document has a name, so a plain save would write
    // without asking.
    document->saveDocument(true, true, false, track(done));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].fileName, QStringLiteral("README.txt"));
    // A named document starts in the folder of its own file and not in the general panel folder.
    EXPECT_EQ(panels[0].directory, temporaryFolder());
    EXPECT_EQ(panels[0].requiredExtension, QStringLiteral("txt"));

    defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), false);
    // The preference is read at every call, so the open document changes its proposed name at
    // once.
    EXPECT_EQ(document->displayNameWithExtension(), QStringLiteral("README"));
}

TEST_F(SaveRoad, RichTextProposesTheExtensionOfItsFormat)
{
    // Must come before the document is created, because a new document takes its kind from this
    // preference.
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = untitled(QString());
    ASSERT_TRUE(document->isRichText());
    EXPECT_TRUE(document->displayNameWithExtension().endsWith(QLatin1String(".rtf")));
    // U+FFFC is the object replacement character, which marks the place of an attachment in the
    // text. Plain RTF cannot carry the attachment, hence the change to ".rtfd".
    append(document, QString(QChar(0xFFFC))); // an attachment makes it a package
    EXPECT_TRUE(document->displayNameWithExtension().endsWith(QLatin1String(".rtfd")));
}

// --- encodings without a question

TEST_F(SaveRoad, UnknownEncodingIsSavedInTheDefaultEncodingWithoutAQuestion)
{
    struct Case
    {
        platform::StringEncoding defaultEncoding;
        const char *text;
        QByteArray bytes;
    };
    // The expected bytes show which encoding was used: the accented e is C3 A9 in UTF-8 but the
    // single byte 8E in Mac Roman.
    const Case cases[] = {
        {UTF8, "caf\u00e9", QByteArray("caf\xc3\xa9")},
        {ShiftJIS, "\u65e5\u672c", QByteArray("\x93\xfa\x96\x7b")},
        // The default cannot hold it: the first offered encoding other than the Unicode ones.
        {ShiftJIS, "caf\u00e9", QByteArray("caf\x8e")}, // Mac Roman
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        defaults().setInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                              platform::numberOf(c.defaultEncoding));
        Vx5Document *document = open(QStringLiteral("unknown.txt"), "");
        ASSERT_TRUE(document);
        // Set after opening, which would otherwise have given the document an encoding of its own.
        document->setOpenNSEncoding(platform::NoEncoding);
        append(document, QString::fromUtf8(c.text));
        Done done;
        save(document, done);
        EXPECT_TRUE(alerts.empty());
        EXPECT_TRUE(panels.empty());
        EXPECT_TRUE(done.saved);
        EXPECT_EQ(readBytes(path(QStringLiteral("unknown.txt"))), c.bytes);
        // The next row opens the same path again and needs a fresh document, not this one with its
        // settings.
        document->close();
        settle();
    }
}

TEST_F(SaveRoad, PanelChoiceOfEncodingAndLineEndingsIsWritten)
{
    struct Case
    {
        platform::StringEncoding encoding;
        int lineEndings;
        QByteArray bytes;
    };
    // Line-ending number 1 writes CR, 2 writes CR LF and 3 writes LF. The UTF-16 row gives its
    // length because the bytes contain zeros, which would end a C string: 4 characters of 2 bytes
    // make 8, with no byte order mark.
    const Case cases[] = {
        {UTF8, 1, QByteArray("\xe6\x97\xa5\r\xe6\x9c\xac\r")},
        {ShiftJIS, 2, QByteArray("\x93\xfa\r\n\x96\x7b\r\n")},
        {UTF16LittleEndian, 3, QByteArray("\xe5\x65\n\x00\x2c\x67\n\x00", 8)},
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(row);
        const QString target = path(QStringLiteral("out%1.txt").arg(row++));
        // The text uses LF in every row, so CR and CR LF in the files come from the conversion at
        // saving.
        Vx5Document *document = untitled(QString::fromUtf8("\u65e5\n\u672c\n"));
        panelAnswers.push_back({true, target, c.encoding, lineEndingFromNumber(c.lineEndings)});
        Done done;
        save(document, done);
        EXPECT_TRUE(done.saved);
        EXPECT_EQ(readBytes(target), c.bytes);
        // The choice becomes the document's own, so later saves and reverts use the same encoding
        // and line endings.
        EXPECT_EQ(document->revertEncoding(), c.encoding);
        EXPECT_EQ(numberOf(document->openLineEndings()), c.lineEndings);
    }
}

// --- Save As and Save To

TEST_F(SaveRoad, SaveAsTakesTheNewName)
{
    Vx5Document *document = open(QStringLiteral("a.txt"), "a\n");
    append(document, QStringLiteral("b\n"));
    // A different folder lets the test see that the remembered panel folder moves with the save.
    QDir(temporaryFolder()).mkdir(QStringLiteral("elsewhere"));
    const QString target = path(QStringLiteral("elsewhere/b.txt"));
    panelAnswers.push_back({true, target});
    Done done;
    document->saveDocument(true, true, false, track(done));
    EXPECT_TRUE(done.saved);
    // Both sides go through cleanedUpPath(), since the temporary folder may be reached by more
    // than one spelling of its path.
    EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(target));
    EXPECT_EQ(document->revertFileName(), Vx5Document::cleanedUpPath(target));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(readBytes(target), "a\nb\n");
    // The old file keeps its last saved contents. The edit goes only to the new one.
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), "a\n");
    // The folder is remembered twice, in the preferences and as the folder where the next panel
    // starts.
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Vx5LastSavePanelFolder")),
              path(QStringLiteral("elsewhere")));
    EXPECT_EQ(Vx5Document::openSavePanelDirectory(), path(QStringLiteral("elsewhere")));
}

TEST_F(SaveRoad, SaveToWritesACopyAndKeepsTheDocumentsIdentity)
{
    Vx5Document *document = open(QStringLiteral("a.txt"), "a\n");
    append(document, QStringLiteral("b\n"));
    const QString copy = path(QStringLiteral("copy.txt"));
    panelAnswers.push_back({true, copy});
    Done done;
    // The second flag is false here, which is the whole difference from Save As: the file is
    // written but its name is not adopted.
    document->saveDocument(true, false, false, track(done));
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(copy), "a\nb\n");
    EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path(QStringLiteral("a.txt"))));
    // Still edited, because the document's own file lacks the new line until the save below.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), "a\n");

    // Its own file is still saved with plain Save, without a panel or a question.
    Done again;
    save(document, again);
    EXPECT_TRUE(again.saved);
    // Still the one panel of the first save, so the second went straight to a.txt.
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), "a\nb\n");
}

TEST_F(SaveRoad, MenuCommandsPassTheirFlags)
{
    Vx5Document *document = open(QStringLiteral("a.txt"), "a\n");
    append(document, QStringLiteral("b\n"));
    document->saveDocument();
    EXPECT_TRUE(panels.empty());
    EXPECT_FALSE(document->isDocumentEdited());

    append(document, QStringLiteral("c\n"));
    panelAnswers.push_back({true, path(QStringLiteral("to.txt"))});
    document->saveDocumentTo();
    EXPECT_EQ(panels.size(), 1u);
    // Save To leaves the flag set, whereas the plain save above cleared it.
    EXPECT_TRUE(document->isDocumentEdited());

    panelAnswers.push_back({true, path(QStringLiteral("as.txt"))});
    document->saveDocumentAs();
    EXPECT_EQ(panels.size(), 2u);
    EXPECT_EQ(document->displayName(), QStringLiteral("as.txt"));
}

// --- a folder as the target

TEST_F(SaveRoad, AnExistingFolderIsRefusedAsTheTarget)
{
    QDir(temporaryFolder()).mkdir(QStringLiteral("folder.txt"));
    // A file inside the folder shows whether a refused save damaged or replaced the folder.
    filetest::writeBytes(path(QStringLiteral("folder.txt/inside")), "keep");
    Vx5Document *document = untitled(QStringLiteral("text"));
    // The first answer is refused by the name check, which makes the responder answer again. The
    // second one cancels and ends the save.
    panelAnswers = {{true, path(QStringLiteral("folder.txt"))}, {false, QString()}};
    Done done;
    save(document, done);
    EXPECT_EQ(alertTitles(),
              QStringList{QStringLiteral("A folder with the same name already exists.")});
    EXPECT_EQ(panels.size(), 2u); // the panel stayed up for another name
    // Two panels, yet one completion: a refused name does not count as the end of the save.
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("folder.txt/inside"))), "keep");

    panelAnswers = {{true, path(QStringLiteral("folder.txt"))},
                    {true, path(QStringLiteral("file.txt"))}};
    Done second;
    save(document, second);
    EXPECT_TRUE(second.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("file.txt"))), "text");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.txt"))).isDir());
    EXPECT_FALSE(document->panelIsValidFilename(path(QStringLiteral("folder.txt"))));
    // file.txt exists by now, so an ordinary file under the chosen name is accepted and only a
    // folder is refused.
    EXPECT_TRUE(document->panelIsValidFilename(path(QStringLiteral("file.txt"))));
}

// --- whenDone

TEST_F(SaveRoad, WhenDoneIsCalledExactlyOncePerSave)
{
    struct Case
    {
        const char *name;
        // Runs after the document is opened and edited and just before the save, so each row
        // changes only what it needs.
        std::function<void(SaveRoad &, Vx5Document *)> arrange;
        int calls;
        bool saved;
    };
    const Case cases[] = {
        {"saved at once", [](SaveRoad &, Vx5Document *) {}, 1, true},
        {"panel cancelled",
         [](SaveRoad &, Vx5Document *document) { document->changeToUntitledDocument(); }, 1, false},
        {"panel answered",
         [](SaveRoad &t, Vx5Document *document) {
             // The same start as the cancelled row, but the queued answer lets the save finish.
             document->changeToUntitledDocument();
             t.panelAnswers.push_back({true, t.path(QStringLiteral("answered.txt"))});
         },
         1, true},
        {"error alert declined",
         [](SaveRoad &t, Vx5Document *) {
             // Happens after opening, so the file on disk is newer than the one the document knows
             // and the save has to ask.
             touchLater(t.path(QStringLiteral("doc.txt")), "other\n");
             t.alertAnswers = {0};
         },
         1, false},
        {"error alert retried",
         [](SaveRoad &t, Vx5Document *) {
             touchLater(t.path(QStringLiteral("doc.txt")), "other\n");
             t.alertAnswers = {1};
         },
         1, true},
        {"refused while a sheet is up",
         [](SaveRoad &t, Vx5Document *document) {
             // An alert of another save of this document is up when this save is asked for:
             // it does not start, and its caller hears NO at once.
             document->changeToUntitledDocument();
             // The folder does not exist, so the write fails and raises the alert from which the
             // second save is attempted.
             t.panelAnswers.push_back({true, t.path(QStringLiteral("missing/x.txt"))});
             // The callback outlives this function, so it captures its own copy of the pointer.
             Vx5Document *watched = document;
             t.onAlert = [watched](const platform::AlertSpec &) {
                 // Capturing a local by reference works only because the refusal arrives before
                 // saveDocument returns. A later call would reach a dead variable.
                 int refused = 0;
                 watched->saveDocument(false, true, false, [&refused](bool saved) {
                     EXPECT_FALSE(saved);
                     ++refused;
                 });
                 EXPECT_EQ(refused, 1);
             };
         },
         1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scripts and records belong to one row. A leftover answer would be taken by the first
        // question of the next row.
        alerts.clear();
        alertAnswers.clear();
        panelAnswers.clear();
        onAlert = nullptr;
        Vx5Document *document = open(QStringLiteral("doc.txt"), "doc\n");
        ASSERT_TRUE(document);
        append(document, QStringLiteral("edit\n"));
        c.arrange(*this, document);
        Done done;
        save(document, done);
        settle();
        EXPECT_EQ(done.calls, c.calls);
        EXPECT_EQ(done.saved, c.saved);
        EXPECT_FALSE(document->hasSheet());
        // The callback holds a pointer to this row's document, so it is dropped before the
        // document goes away.
        onAlert = nullptr;
        // Clears the edit that a declined save leaves behind, so that closing has no reason to
        // ask.
        document->setDocumentEdited(false);
        document->close();
        settle();
    }
}

TEST_F(SaveRoad, SavingFromTheCloseQuestionClosesAfterTheCompletion)
{
    Vx5Document *document = open(QStringLiteral("doc.txt"), "doc\n");
    append(document, QStringLiteral("edit\n"));
    // A QPointer turns null when the document is destroyed, which makes the moment of closing
    // observable.
    QPointer<Vx5Document> watched = document;
    // Starts as true so that the check below also fails if the completion is never called.
    bool closedBeforeCompletion = true;
    Done done;
    // The third flag asks for the document to be closed once the save has succeeded.
    document->saveDocument(false, true, true, [&](bool saved) {
        closedBeforeCompletion = watched.isNull();
        ++done.calls;
        done.saved = saved;
    });
    settle();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.saved);
    EXPECT_FALSE(closedBeforeCompletion);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(readBytes(path(QStringLiteral("doc.txt"))), "doc\nedit\n");
}

// --- undo after a save

TEST_F(SaveRoad, UndoIsKeptOrClearedByThePreference)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        defaults().setBool(QStringLiteral("Vx5DontClearUndoWhenSaving"), keep);
        Vx5Document *document = open(QStringLiteral("undo.txt"), "");
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        // Real key events, because the test needs the undo action that typing registers in the
        // view.
        QTest::keyClicks(view, QStringLiteral("typed"));
        // The undo action may be registered with a delay. Saving before it exists would leave
        // nothing to keep or clear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->undoManager()->canUndo(); }, 2000));
        document->saveDocument();
        // The outcome equals the preference: true keeps the typing undoable, false empties the
        // undo stack.
        EXPECT_EQ(document->undoManager()->canUndo(), keep);
        EXPECT_EQ(readBytes(path(QStringLiteral("undo.txt"))), "typed");
        document->close();
        settle();
    }
}

// --- the folder the panels start in

TEST_F(SaveRoad, PanelsStartInTheFolderTheRulesChoose)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("lastRun"));
    QDir(temporaryFolder()).mkpath(QStringLiteral("lastSaved"));
    QDir(temporaryFolder()).mkpath(QStringLiteral("mainDoc"));
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    enum Main { NoDocument, UntitledDocument, NamedDocument };
    struct Case
    {
        bool follows;
        Main main;
        const char *lastRun;
        const char *lastSaved;
        const char *expected; // "" for ~/Documents
    };
    // Without following, the folder of this run wins, then the saved one, then Documents. A folder
    // that is set but gone goes straight to Documents and does not fall back to the saved one.
    // With following, a named document's folder wins, an untitled document leads back to the usual
    // order, and with no document the saved folder is used even though this run has one.
    const Case cases[] = {
        {false, NamedDocument, "lastRun", "lastSaved", "lastRun"},
        {false, NoDocument, "", "lastSaved", "lastSaved"},
        {false, NoDocument, "", "", ""},
        {false, NoDocument, "gone", "lastSaved", ""}, // a folder that is gone: Documents
        {true, NamedDocument, "lastRun", "lastSaved", "mainDoc"},
        {true, UntitledDocument, "lastRun", "lastSaved", "lastRun"},
        {true, UntitledDocument, "", "lastSaved", "lastSaved"},
        {true, NoDocument, "lastRun", "lastSaved", "lastSaved"},
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(row++);
        auto inTemp = [this](const char *name) {
            // An empty name stands for a value that is not set, not for the temporary folder
            // itself.
            return *name ? path(QString::fromUtf8(name)) : QString();
        };
        defaults().setBool(QStringLiteral("Vx5OpenPanelFollowsMainWindow"), c.follows);
        defaults().setString(QStringLiteral("Vx5LastSavePanelFolder"), inTemp(c.lastSaved));
        Vx5Document::setLastOpenSavePanelDirectory(inTemp(c.lastRun));
        Vx5Document *document = nullptr;
        if (c.main == NamedDocument)
            document = open(QStringLiteral("mainDoc/doc.txt"), "doc");
        else if (c.main == UntitledDocument)
            document = untitled(QString());
        const QString expected = *c.expected ? inTemp(c.expected) : documents;
        EXPECT_EQ(Vx5Document::openSavePanelDirectory(), expected);
        if (document) {
            // The next row may expect no document at all, so this window must not remain as the
            // main one.
            delete document->window();
            settle();
        }
    }
}

// --- saving without any sheet

TEST_F(SaveRoad, CanSaveWithoutSheetOnlyWhenNothingNeedsAsking)
{
    struct Case
    {
        const char *name;
        std::function<void(SaveRoad &, Vx5Document *)> arrange;
        bool expected;
    };
    // Lives outside the table because a row's arrange function fills it and the lock has to last
    // until the question is asked.
    std::optional<UnwritableGuard> guard;
    const Case cases[] = {
        {"named plain text", [](SaveRoad &, Vx5Document *) {}, true},
        {"untitled", [](SaveRoad &, Vx5Document *d) { d->changeToUntitledDocument(); }, false},
        {"no write permission",
         [](SaveRoad &t, Vx5Document *) {
             ::chmod(QFile::encodeName(t.path(QStringLiteral("n3.txt"))).constData(), 0444);
         },
         false},
        {"unwritable (immutable for root)",
         [&guard](SaveRoad &t, Vx5Document *) { guard.emplace(t.path(QStringLiteral("n3.txt"))); },
         false},
        {"encoding cannot hold the text",
         [](SaveRoad &, Vx5Document *d) {
             // Mac Roman has no kanji, so the character added next cannot be written without
             // asking for another encoding.
             d->setOpenNSEncoding(MacOSRoman);
             SaveRoadFixture::append(d, QString::fromUtf8("\u65e5"));
         },
         false},
        {"encoding unknown",
         [](SaveRoad &, Vx5Document *d) { d->setOpenNSEncoding(platform::NoEncoding); }, false},
        {"text clipping",
         [](SaveRoad &, Vx5Document *d) { d->setOpenFileDocumentType(DocumentTypeTextClipping); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vx5Document *document = open(QStringLiteral("n3.txt"), "text");
        ASSERT_TRUE(document);
        c.arrange(*this, document);
        EXPECT_EQ(document->canSaveWithoutSheet(), c.expected);
        // Released before the mode is restored, because an immutable file refuses chmod too. Both
        // must be undone before the next row writes n3.txt again.
        guard.reset();
        ::chmod(QFile::encodeName(path(QStringLiteral("n3.txt"))).constData(), 0644);
        document->setDocumentEdited(false);
        document->close();
        settle();
    }
}

TEST_F(SaveRoad, CanSaveRichTextWithoutSheetUnlessItMustAsk)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    struct Case
    {
        const char *name;
        std::function<void(Vx5Document *)> arrange;
        bool expected;
    };
    const Case cases[] = {
        {"named RTF", [](Vx5Document *) {}, true},
        {"lossy", [](Vx5Document *d) { d->setLossy(true); }, false},
        {"converted", [](Vx5Document *d) { d->setConvertedDocument(true); }, false},
        {"older own format",
         [](Vx5Document *d) { d->setOpenFileDocumentType(DocumentTypeOldOwnFormat); }, false},
        {"attachment in an RTF file",
         [](Vx5Document *d) { SaveRoadFixture::append(d, QString(QChar(0xFFFC))); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vx5Document *document = untitled(QString());
        // Gives a new rich document the name of an existing RTF file, which makes it count as
        // named without going through opening.
        document->setDocumentName(makeFile(QStringLiteral("doc.rtf"), "{\\rtf1 x}"));
        c.arrange(document);
        EXPECT_EQ(document->canSaveWithoutSheet(), c.expected);
    }
}

// --- the rich-text questions

TEST_F(SaveRoad, RichTextQuestionsLeadToThePanelOrEndTheSave)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    struct Case
    {
        const char *name;
        std::function<void(SaveRoad &, Vx5Document *)> arrange;
        const char *title;
        QStringList buttons;
        // The index into the buttons of the row: in {new name, Cancel, Save} the answer 2 saves at
        // once, 1 ends the save and 0 would lead to the panel.
        int answer;
        int panels;      // panels shown after the answer
        int writeAlerts; // alerts after the question
        bool saved = false;
    };
    const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Cancel");
    const QString newName = QStringLiteral("Save with new name");
    const QString saveButton = QStringLiteral("Save");
    const Case cases[] = {
        {"older own format, OK",
         [](SaveRoad &, Vx5Document *d) { d->setOpenFileDocumentType(DocumentTypeOldOwnFormat); },
         "Please supply a new name.",
         {ok, cancel},
         0,
         1,
         0},
        {"SimpleText, Cancel",
         [](SaveRoad &, Vx5Document *d) { d->setOpenFileDocumentType(DocumentTypeSimpleText); },
         "Please supply a new name.",
         {ok, cancel},
         1,
         0,
         0},
        {"converted, OK",
         [](SaveRoad &, Vx5Document *d) { d->setConvertedDocument(true); },
         "Please supply a new name.",
         {ok, cancel},
         0,
         1,
         0},
        {"picture in RTF, Cancel",
         [](SaveRoad &, Vx5Document *d) { SaveRoadFixture::append(d, QString(QChar(0xFFFC))); },
         "Are you sure you want to save using RTFD format?",
         {newName, cancel, saveButton},
         1,
         0,
         0},
        {"picture in RTF, RTFD name taken",
         [](SaveRoad &t, Vx5Document *d) {
             // With doc.rtfd taken the document cannot simply change its format in place, so the
             // offered "Save" leads to the panel and the separate button for a new name is gone.
             QDir().mkdir(t.path(QStringLiteral("doc.rtfd")));
             SaveRoadFixture::append(d, QString(QChar(0xFFFC)));
         },
         "Are you sure you want to save using RTFD format?",
         {saveButton, cancel},
         0,
         1,
         0},
        {"picture in RTF, Save",
         [](SaveRoad &, Vx5Document *d) { SaveRoadFixture::append(d, QString(QChar(0xFFFC))); },
         "Are you sure you want to save using RTFD format?",
         {newName, cancel, saveButton},
         2,
         0,
         0,
         true},
        {"lossy, Overwrite",
         [](SaveRoad &, Vx5Document *d) { d->setLossy(true); },
         "Are you sure you want to overwrite the document?",
         {newName, cancel, QStringLiteral("Overwrite")},
         2,
         0,
         0,
         true},
        {"lossy, Cancel",
         [](SaveRoad &, Vx5Document *d) { d->setLossy(true); },
         "Are you sure you want to overwrite the document?",
         {newName, cancel, QStringLiteral("Overwrite")},
         1,
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        panels.clear();
        Vx5Document *document = untitled(QStringLiteral("rich"));
        document->setDocumentName(makeFile(QStringLiteral("doc.rtf"), "{\\rtf1 rich}"));
        c.arrange(*this, document);
        alertAnswers = {c.answer, 0};
        Done done;
        save(document, done);
        // A fatal check, since a row without its question would make the next lines read past the
        // end.
        ASSERT_GE(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(alerts[0].buttons, c.buttons);
        // These panels find no queued answer and are cancelled, which is why the rows that reach a
        // panel expect nothing saved.
        EXPECT_EQ(int(panels.size()), c.panels);
        EXPECT_EQ(int(alerts.size()) - 1, c.writeAlerts);
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.saved, c.saved);
        // The original bytes remain exactly when nothing was saved. After the RTFD save, too,
        // doc.rtf no longer reads as before.
        EXPECT_EQ(readBytes(path(QStringLiteral("doc.rtf"))) == "{\\rtf1 rich}", !c.saved);
        // A package left by this row would make the RTFD name look taken in the next one.
        QDir(path(QStringLiteral("doc.rtfd"))).removeRecursively();
    }
}

TEST_F(SaveRoad, RichTextPanelRequiresTheExtensionOfTheFormat)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = untitled(QStringLiteral("rich"));
    Done done;
    save(document, done);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].title, QStringLiteral("Save RTF"));
    EXPECT_EQ(panels[0].requiredExtension, QStringLiteral("rtf"));
    // A name with another extension would misstate the format, so the rich-text panel insists on
    // its own.
    EXPECT_FALSE(panels[0].allowsOtherExtensions);
    EXPECT_EQ(panels[0].fileName, QStringLiteral("rich.rtf"));
}

// --- plain-text formats

TEST_F(SaveRoad, HtmlSourceIsSavedAsPlainTextAndKeepsItsType)
{
    Vx5Document *document = open(QStringLiteral("page.html"), "<p>a</p>\n");
    ASSERT_TRUE(document);
    ASSERT_FALSE(document->isRichText());
    // The fixture prefers plain text, so the page is opened as its source and the tags are
    // ordinary characters.
    ASSERT_EQ(document->revertDocumentType(), DocumentTypeHTMLSource);
    append(document, QStringLiteral("<p>b</p>\n"));
    Done done;
    save(document, done);
    EXPECT_TRUE(done.saved);
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(readBytes(path(QStringLiteral("page.html"))), "<p>a</p>\n<p>b</p>\n");
    // Written like plain text but not turned into that type: the document still knows it holds
    // HTML source.
    EXPECT_EQ(document->revertDocumentType(), DocumentTypeHTMLSource);
}

TEST_F(SaveRoad, TextClippingIsSavedAsPlainTextUnderANewName)
{
    Vx5Document *document = open(QStringLiteral("clip.txt"), "clipped\n");
    // Changes only the recorded type, which is enough to make the save ask for a new name.
    document->setOpenFileDocumentType(DocumentTypeTextClipping);
    panelAnswers.push_back({true, path(QStringLiteral("clip saved.txt"))});
    Done done;
    // No alert answer is queued, so the question receives 0, its first button, and the save goes
    // on to the panel.
    save(document, done);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Please supply a new name."));
    EXPECT_TRUE(alerts[0].message.endsWith(QLatin1String("saved as plain text instead, with a new "
                                                         "name.")))
        << alerts[0].message.toStdString();
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("clip saved.txt"))), "clipped\n");
    EXPECT_EQ(document->openFileDocumentType(), DocumentTypePlainText); // asks no more
    EXPECT_TRUE(document->canSaveWithoutSheet());
}

// --- the real panel

TEST_F(SaveRoad, RealPanelIsAWindowModalSheetOfTheDocumentWindow)
{
    // Without a responder the document shows its own panel, so the test has to operate that widget
    // itself.
    Vx5Document::setSavePanelResponder(nullptr);
    QDir::home().mkpath(QStringLiteral("Documents")); // where the panel starts
    Vx5Document *document = untitled(QStringLiteral("real panel"));
    Done done;
    save(document, done);
    // saveDocument() has returned while the panel is still open, so it can be found as a child of
    // the document window.
    auto *panel = document->window()->findChild<Vx5SavePanel *>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(document->hasSheet());
    EXPECT_EQ(panel->selectedFiles().value(0), QDir(Vx5Document::openSavePanelDirectory())
                                                   .filePath(QStringLiteral("real "
                                                                            "panel.txt")));
    // Moves the target from Documents to the temporary folder, which keeps the test's output out
    // of the home folder.
    panel->selectFile(path(QStringLiteral("real.txt")));
    panel->accept();
    settle();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.saved);
    EXPECT_FALSE(document->hasSheet());
    EXPECT_EQ(readBytes(path(QStringLiteral("real.txt"))), "real panel");
}

// --- typing after a save

TEST_F(SaveRoad, KeysTypedRightAfterASaveMarkTheDocumentEdited)
{
    // Both settings of the undo preference, since a kept undo stack could merge the new typing
    // with the saved typing.
    for (const bool keepUndo : {false, true}) {
        SCOPED_TRACE(keepUndo);
        defaults().setBool(QStringLiteral("Vx5DontClearUndoWhenSaving"), keepUndo);
        Vx5Document *document = open(QStringLiteral("typed.txt"), "");
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("ab"));
        // The edited state follows the keys with a delay. Saving too early would let the first
        // typing mark the document after the save.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
        document->saveDocument();
        ASSERT_FALSE(document->isDocumentEdited());
        QTest::keyClicks(view, QStringLiteral("cd")); // the same run of typing, to the user
        EXPECT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
        ASSERT_TRUE(document->undoManager()->canUndo());
        // One undo must take back "cd" alone. If the save did not end the run of typing, "ab"
        // would vanish as well.
        document->undoManager()->undo();
        EXPECT_EQ(document->string(), QStringLiteral("ab")); // what was saved
        // Undoing back to the saved text also clears the edited mark, so closing below has nothing
        // to ask.
        EXPECT_FALSE(document->isDocumentEdited());
        document->close();
        settle();
    }
}
