// The questions detection asks while a plain-text file opens: confirming an encoding that is
// not the default one, picking one when none was detected, and choosing among several.
#include "EncodingDialogFixture.h"

#include "app/Vx5SniffSelectAlert.h"
#include "fileio/Vx5EncodingQuestions.h"
#include "find/Vx5PreferencesLink.h"
#include "platform/Encodings.h"
#include "support/EventLoopWaits.h"

#include <QComboBox>
#include <QFile>

namespace E = platform::StringEncodings;

namespace {
const QString kJapanese = QString::fromUtf8("日本語のテキストです。漢字とかなを含みます。\n");

// About 5 MB of C with eleven characters beyond ASCII in its comments.
QString largeCSource()
{
    const QStringList accents = QString::fromUtf8("é ü → ° … — ñ ç ß å ø").split(QLatin1Char(' '));
    QString text;
    // A little more than the loop's limit, because the last lines added can go past it.
    text.reserve(5'300'000);
    for (int line = 0; text.size() < 5'000'000; ++line) {
        text += QStringLiteral("static int value%1 = %1; /* plain ASCII line */\n").arg(line);
        if (line % 9000 == 4500 && line / 9000 < accents.size())
            text += QStringLiteral("/* note %1 */\n").arg(accents.at(line / 9000));
    }
    return text;
}

// Gives an empty string when the resource can't be opened.
QString newMacroTemplate()
{
    QFile file(QStringLiteral(":/newscript.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text is a function and not a string, so that the large source is built when the test runs
// and not when the program starts.
struct StrictUtf8File
{
    const char *name;
    std::function<QString()> text;
};

// The samples differ in how much they tell a detector: a few characters in a mass of ASCII, a real
// script, two short lines, and finally two characters, six bytes in UTF-8, without a line end.
const StrictUtf8File kStrictUtf8Files[] = {
    {"large.c", largeCSource},
    {"macro.js", newMacroTemplate},
    {"kanji.txt", [] { return QString::fromUtf8("一二三四五六七八九十\n百千万\n"); }},
    {"kanji-one-line.txt", [] { return QString::fromUtf8("漢字"); }},
};
} // namespace

// A question comes up while open() or showSniffSelect() is still running, so a test queues its
// callbacks in answers beforehand, one for each dialog and in the order they appear. shown then
// tells which dialogs came up, and a test that queues nothing expects either no question or a
// failed open.
class DetectionDialogs : public EncodingDialogFixture
{
};

TEST_F(DetectionDialogs, AShiftJisFileIsConfirmedWithAJapanesePreview)
{
    const QString path = makeFile(QStringLiteral("sjis.txt"), encoded(kJapanese, E::ShiftJIS));
    QString preview, name;
    platform::StringEncoding selected{};
    // The dialog is read inside the callback, while it is still up. The values are copied out and
    // checked after the open has finished.
    answers.push_back([&](Vx5EncodingPreviewDialog *dialog) {
        preview = dialog->previewText();
        name = dialog->docName();
        selected = popUpOf(dialog)->selectedNSStringEncoding();
        click(dialog, "continueButton");
    });
    Vx5Document *document = open(path);

    EXPECT_EQ(shown, QStringList{QStringLiteral("SniffConfirmAlert")});
    EXPECT_EQ(name, QStringLiteral("sjis.txt"));
    EXPECT_EQ(selected, E::ShiftJIS);
    EXPECT_EQ(preview, kJapanese);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), kJapanese);
    EXPECT_EQ(document->openNSEncoding(), E::ShiftJIS);
}

TEST_F(DetectionDialogs, ThePreviewFollowsThePopUpAndIsCut)
{
    QString japanese;
    // Whole copies of the 23-character sample are added until there are at least 5000 characters,
    // which makes 218 copies and 5014 characters. The encoded file therefore never ends in the
    // middle of a character.
    while (japanese.size() < 5000)
        japanese += kJapanese;
    const QString path = makeFile(QStringLiteral("long.txt"), encoded(japanese, E::ShiftJIS));
    QStringList previews;
    answers.push_back([&](Vx5EncodingPreviewDialog *dialog) {
        previews << dialog->previewText();
        EncodingPopUpButton *popUp = popUpOf(dialog);
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::UTF8)); // the bytes are not UTF-8
        previews << dialog->previewText();
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::ShiftJIS));
        // Going back must give the first preview again, which shows that it is decoded from the
        // file's bytes each time and not from the failed result.
        previews << dialog->previewText();
        click(dialog, "continueButton");
    });
    ASSERT_TRUE(open(path));
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(previews[0], japanese.left(Vx5EncodingPreviewDialog::PreviewLength));
    // Stands in for the text when the bytes can't be decoded in the chosen encoding.
    EXPECT_EQ(previews[1], QStringLiteral("???"));
    EXPECT_EQ(previews[2], previews[0]);
}

TEST_F(DetectionDialogs, CancelFailsTheOpenWithoutAReport)
{
    const QString path = makeFile(QStringLiteral("sjis.txt"), encoded(kJapanese, E::ShiftJIS));
    answers.push_back([](Vx5EncodingPreviewDialog *dialog) { click(dialog, "cancelButton"); });
    EXPECT_FALSE(open(path));
    // A report might be queued and not shown at once, so pending events run before the alerts are
    // counted.
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(DetectionDialogs, DontAlertOpensAndTurnsTheQuestionOff)
{
    QStringList refreshed;
    Vx5PreferencesLink::install(
        {nullptr, nullptr, [&](const QString &label) { refreshed.append(label); }});
    const QByteArray bytes = encoded(kJapanese, E::ShiftJIS);
    answers.push_back([](Vx5EncodingPreviewDialog *dialog) {
        EncodingPopUpButton *popUp = popUpOf(dialog);
        // Deliberately not the detected Shift JIS, so that the document shows whether the button
        // also accepts the encoding picked in the pop-up.
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::MacJapanese));
        click(dialog, "dontAlertButton");
    });
    Vx5Document *first = open(makeFile(QStringLiteral("one.txt"), bytes));
    // Removed before the first ASSERT, which could leave the test early while the link still
    // refers to the local list.
    Vx5PreferencesLink::install({});

    ASSERT_TRUE(first);
    EXPECT_EQ(first->openNSEncoding(), E::MacJapanese);
    const QString key = QStringLiteral("Vx5AlertNonDefaultEncoding");
    // A value must really have been stored, since a missing key could also read as false.
    EXPECT_TRUE(defaults().hasUserValue(key));
    EXPECT_FALSE(defaults().boolForKey(key));
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("General")});

    Vx5Document *second = open(makeFile(QStringLiteral("two.txt"), bytes));
    ASSERT_TRUE(second);
    // The second file gets the detected encoding and not the Mac Japanese picked for the first:
    // the button turns off the question but does not store the answer. The count of dialogs stays
    // at one.
    EXPECT_EQ(second->openNSEncoding(), E::ShiftJIS);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DetectionDialogs, NothingDetectedAsksForAnyOfferedEncoding)
{
    // With UTF-8 as the only enabled sniffer, the bytes below match nothing. In UTF-8, 0xE9 starts
    // a three-byte sequence, but a space follows it. In Windows-1252 the same byte is é.
    defaults().setArray(QStringLiteral("Vx5EnabledSniffers"),
                        {QVariant::fromValue<qulonglong>(platform::numberOf(E::UTF8))});
    const QString path = makeFile(QStringLiteral("latin.txt"), QByteArray("caf\xe9 cr\xe8me\n"));
    QString before;
    answers.push_back([&](Vx5EncodingPreviewDialog *dialog) {
        EncodingPopUpButton *popUp = popUpOf(dialog);
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::UTF8));
        before = dialog->previewText();
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::WindowsCP1252));
        click(dialog, "continueButton");
    });
    Vx5Document *document = open(path);

    EXPECT_EQ(shown, QStringList{QStringLiteral("FailedToSniffAlert")});
    EXPECT_EQ(before, QStringLiteral("???"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QString::fromUtf8("café crème\n"));
    EXPECT_EQ(document->openNSEncoding(), E::WindowsCP1252);
}

TEST_F(DetectionDialogs, TheSelectionListsTheFoundEncodingsThenTheOtherItem)
{
    const QByteArray bytes = encoded(kJapanese, E::JapaneseEUC);
    QStringList items;
    QList<qint64> tags;
    QString preview;
    answers.push_back([&](Vx5EncodingPreviewDialog *dialog) {
        // Looked up as a plain combo box, because this dialog lists only the encodings found plus
        // the extra item.
        auto *popUp = dialog->findChild<QComboBox *>(QStringLiteral("encodingPopupButton"));
        for (int i = 0; i < popUp->count(); ++i) {
            items << popUp->itemText(i);
            tags << popUp->itemData(i).value<qint64>();
        }
        // Index 1 is Japanese EUC, the encoding the bytes were made with, so the preview must show
        // the sample text.
        popUp->setCurrentIndex(1);
        preview = dialog->previewText();
        // Choosing the last item closes this dialog without a button and brings up the one that
        // offers every encoding, which the second queued answer handles.
        popUp->setCurrentIndex(popUp->count() - 1); // ends the dialog at once
    });
    answers.push_back([](Vx5EncodingPreviewDialog *dialog) {
        EncodingPopUpButton *popUp = popUpOf(dialog);
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::MacJapanese));
        click(dialog, "continueButton");
    });
    // Called directly and not through a file, so that the encodings found are fixed by the test
    // and don't depend on what detection makes of the bytes.
    const qint64 answer =
        Vx5DocumentController::sharedDocumentController()->encodingQuestions()->showSniffSelect(
            QStringLiteral("x.txt"), {E::ShiftJIS, E::JapaneseEUC}, bytes);

    EXPECT_EQ(shown, (QStringList{QStringLiteral("SniffSelectionAlert"),
                                  QStringLiteral("FailedToSniffAlert")}));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], platform::Encodings::name(E::ShiftJIS));
    EXPECT_EQ(items[1], platform::Encodings::name(E::JapaneseEUC));
    EXPECT_EQ(items[3], QStringLiteral("Encoding other than above items"));
    EXPECT_EQ(tags[3], Vx5SniffSelectAlert::OtherEncodingCode);
    EXPECT_EQ(preview, kJapanese);
    // The answer is a CFString encoding number, although the candidates go in as NSString
    // encodings, so the expected value has to be converted.
    EXPECT_EQ(answer, qint64(numberOf(platform::Encodings::cfEncoding(E::MacJapanese))));
}

TEST_F(DetectionDialogs, ContinueInTheSelectionAnswersItsEncoding)
{
    answers.push_back([](Vx5EncodingPreviewDialog *dialog) {
        dialog->findChild<QComboBox *>()->setCurrentIndex(1);
        click(dialog, "continueButton");
    });
    // The bytes are plain ASCII and read the same in both candidates, so only the choice in the
    // pop-up can decide the answer.
    const qint64 answer =
        Vx5DocumentController::sharedDocumentController()->encodingQuestions()->showSniffSelect(
            QStringLiteral("x.txt"), {E::ShiftJIS, E::JapaneseEUC}, QByteArray("abc"));
    EXPECT_EQ(answer, qint64(numberOf(platform::Encodings::cfEncoding(E::JapaneseEUC))));
    EXPECT_EQ(shown.size(), 1);
}

// With UTF-8 the default encoding, a file that is strictly UTF-8 (and beyond ASCII) opens as
// UTF-8 at once, however well another encoding also fits it.
TEST_F(DetectionDialogs, StrictlyValidUtf8OpensWithoutAQuestion)
{
    // The rule tested here applies only with this default, so a changed default stops the test at
    // once instead of giving misleading failures.
    ASSERT_EQ(defaults().unsignedIntegerForKey(QStringLiteral("Vx5DefaultEncodingValue")),
              platform::numberOf(E::UTF8));
    for (const StrictUtf8File &file : kStrictUtf8Files) {
        const QString text = file.text();
        Vx5Document *document = open(makeFile(QString::fromLatin1(file.name), text.toUtf8()));
        EXPECT_TRUE(shown.isEmpty()) << file.name << ": " << shown.join(' ').toStdString();
        ASSERT_TRUE(document) << file.name;
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure,
        // about 5 MB each for the large source.
        EXPECT_TRUE(document->string() == text) << file.name;
        EXPECT_EQ(document->openNSEncoding(), E::UTF8) << file.name;
        // Emptied after each file, so that an unexpected question is blamed on the file that
        // caused it and not on those after it.
        shown.clear();
    }
}

// With another default, detection asks as before (here: confirming UTF-8, the one fit).
TEST_F(DetectionDialogs, WithAnotherDefaultStrictUtf8StillAsks)
{
    defaults().setUnsignedInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                                  platform::numberOf(E::ShiftJIS));
    const QString text = QString::fromUtf8("一二三四五六七八九十\n百千万\n");
    // The same kanji text opens without a question when UTF-8 is the default. Here the question
    // does come up, no answer is queued for it, and the open fails.
    EXPECT_FALSE(open(makeFile(QStringLiteral("kanji.txt"), text.toUtf8())));
    EXPECT_EQ(shown, QStringList{QStringLiteral("SniffConfirmAlert")});
}
