// Help, the about panel and the update check, as commands of the Help menu.
#include "app/Vx5DocumentController.h"

#include "app/Vx5HelpResources.h"
#include "app/Vx5HelpSearch.h"
#include "app/Vx5UpdateCheck.h"
#include "app/Vx5Version.h"
#include "document/Vx5Document.h"
#include "fileio/RtfReader.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5TextFinder.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QFile>

using platform::localized;

namespace {
void showHelpAlert()
{
    platform::Alert::runModal({localized("Sorry, Help will be ready soon."),
                               localized("Please wait a little."),
                               {localized("OK")}});
}

// Null means that no manual is installed or that it could not be opened.
Vx5Document *manualDocument()
{
    const QString path = Vx5HelpResources::pathOf(Vx5HelpResources::kManual);
    if (path.isEmpty())
        return nullptr;
    // A manual that is already open is used again, so repeated help commands do not open a second
    // one.
    Vx5Document *manual = Vx5Document::documentForPath(path);
    if (!manual)
        manual = Vx5Document::openDocumentWithPath(path, nullptr);
    // The installed manual is the program's: the user's changes go to a file of their own.
    if (manual)
        manual->keepFileUnwritten();
    return manual;
}

// What the RTF reader makes of the credits.
QString creditText()
{
    QFile credits(QStringLiteral(":/Credits.rtf"));
    if (!credits.open(QIODevice::ReadOnly))
        return {};
    // Text that the reader cannot convert becomes an empty string, like a resource that does not
    // open; the about panel then leaves the credits out.
    return RtfReader::plainText(credits.readAll()).value_or(QString()).trimmed();
}
} // namespace

void Vx5DocumentController::showHelp(QAction *)
{
    if (!manualDocument())
        showHelpAlert();
}

// True only when the word was found and the manual has taken the focus.
bool Vx5DocumentController::searchVelloxManual(const QString &word)
{
    if (word.isEmpty())
        return false;
    // Tested ahead of manualDocument() because that returns null both for a missing manual and for
    // a failed open; only the missing one brings up the alert here.
    if (Vx5HelpResources::pathOf(Vx5HelpResources::kManual).isEmpty()) {
        showHelpAlert();
        return false;
    }
    Vx5Document *manual = manualDocument();
    // Remembered before the search, so a word that is not found, or a manual that fails to open,
    // still replaces the last one.
    m_lastHelpSearchedWord = word;
    if (!manual)
        return false;
    const unsigned option = FindOption::IgnoreCase | FindOption::WrapAround;
    // A word that is not there: the finder has beeped.
    if (!Vx5TextFinder::sharedInstance()->find(word, option, true, false, manual))
        return false;
    manual->makeFirstResponder();
    return true;
}

void Vx5DocumentController::searchVelloxManual(QAction *sender)
{
    // A null sender or an action of another class fails the cast, and nothing is searched.
    if (auto *search = qobject_cast<Vx5HelpSearch *>(sender))
        searchVelloxManual(search->searchString());
}

void Vx5DocumentController::orderFrontStandardAboutPanel(QAction *)
{
    // Both values go in with one arg() call, so a percent sign inside the version string is not
    // taken for a placeholder.
    QString message = localized("Version %1 (build %2)")
                          .arg(Vx5Version::shortVersionString(), Vx5Version::buildNumber());
    const QString credits = creditText();
    if (!credits.isEmpty())
        message += QStringLiteral("\n\n") + credits;
    const int answer =
        platform::Alert::runModal({localized("About Vellox X"),
                                   message,
                                   {localized("OK"), localized("Check for Updates...")}});
    // Answers count the buttons from 0, so 1 is the update check and must follow any change in the
    // button order.
    if (answer == 1)
        versionCheckClicked(nullptr);
}

void Vx5DocumentController::versionCheckClicked(QAction *)
{
    Vx5UpdateCheck::checkForUpdates(true);
}
