// The application's single controller: the launch, the list of open documents (derived from
// the windows, never kept), the commands that make documents and windows, tiling and quitting.
#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

class Vx5Document;
class Vx6TabbedWindow;
class Vx6WindowController;

// Points per ruler unit: points, centimetres, inches, characters (measured at launch).
extern float gUnitConversionFactor[4];
extern QStringList gHTMLExtensions;
extern QStringList gPlainTextExtensions;
extern QStringList gExcludeExtensionsArray;
extern bool gShowFileDrawerAtRight;
extern unsigned gModifierKeyMask;
extern unsigned gOsVersion;

class Vx5DocumentController : public QObject
{
    Q_OBJECT
public:
    // The reply to a request to quit.
    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };

    static Vx5DocumentController *sharedDocumentController();
    ~Vx5DocumentController() override;

    // --- launch
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Each launch step, in the order it ran (the launch is checked against it).
    const QStringList &launchSteps() const { return m_launchSteps; }
    QString supportFolderPath() const;

    // --- the document list
    QList<Vx5Document *> documents() const;
    QList<Vx6TabbedWindow *> docWindows() const;
    int countDocuments() const { return int(documents().size()); }
    Vx5Document *currentDocument() const;
    Vx5Document *currentDocumentOfNthWindow(int n) const;
    void inValidateAllSpendTimeTimer();

    // --- menu commands
    Vx5Document *createNewWindow();
    Vx5Document *createNewTab();
    void saveAll();
    void closeAll();
    void nextWindowToFront();
    void tileDocWindow(int count, bool vertical);
    bool validateMenuItemTag(int tag) const;
    void openWithEncodingAccessory(bool withAccessory, bool withTab);
    void initPropertiesFromDefaults();

    // --- quitting
    TerminateReply applicationShouldTerminate();
    // The answer of a review that ended after applicationShouldTerminate returned "later".
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminationPending() const { return m_terminationPending; }

    QString tabToolTipMsg1() const { return m_tabToolTipMsg1; }
    QString tabToolTipMsg2() const { return m_tabToolTipMsg2; }

signals:
    // Sent when the application should quit now.
    void terminateNow();

private:
    Vx5DocumentController();
    void noteLaunchStep(const QString &step) { m_launchSteps.append(step); }
    void initDefaults();
    void initCustomRulerUnit();
    void initExcludeFilesArray();
    void closeAllDocumentsWithoutSaving();

    QStringList m_launchSteps;
    QString m_tabToolTipMsg1;
    QString m_tabToolTipMsg2;
    bool m_terminationPending = false;
};

// Whether a character is in the Japanese or the Latin set fixed at launch.
bool isInJapaneseSet(char32_t c);
bool isInEnglishSet(char32_t c);
