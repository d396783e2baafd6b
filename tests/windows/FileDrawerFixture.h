// Windows with a file drawer over folders made for the test, and the drawer read the way the
// user sees it: the names in the outline, in order.
#pragma once

#include "support/EditorFixture.h"

#include <QStringList>

class QComboBox;
class Vx5Document;
class Vx6FileDrawerView;
class Vx6WindowController;

class FileDrawerFixture : public EditorFixture
{
protected:
    void TearDown() override;

    // A folder under the test's folder holding empty files (names ending in "/" are folders).
    QString makeFolder(const QString &name, const QStringList &entries);
    // A window with an untitled document; its drawer made, rooted in folder and listed.
    Vx6WindowController *windowWithDrawerOn(const QString &folder);
    static bool waitListed(Vx6FileDrawerView *view);
    static QStringList shownNames(Vx6FileDrawerView *view);
    static QStringList childNames(Vx6FileDrawerView *view, int row);
    // Chooses the pop-up entry with the title, as the user does.
    static void choose(QComboBox *popUp, const QString &title);
    static void chooseMenuItem(Vx6WindowController *controller, int tag);
};
