// Fontscout's window: the installed fonts, a size field, a colour button, a sample text and
// the buttons "Get Style from Clipboard", "Apply Font to All" and "Help". What each does is
// the script's (resources/fontscout/Fontscout.js); the window shows what the script sets.
#pragma once

#include <QMainWindow>
#include <QVariantList>

class FontscoutApplication;
class FontscoutScript;
class FontscoutTextView;
class QColorDialog;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

class FontscoutWindow : public QMainWindow
{
    Q_OBJECT
    // The chosen font's family: the font list's selection, or a name no installed font has.
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    // Points; 0 keeps the sample's size.
    Q_PROPERTY(double size READ size WRITE setSize)
    // (red, green, blue) of 0–65535; a negative red keeps the sample's colour.
    Q_PROPERTY(QVariantList color READ color WRITE setColor)
public:
    explicit FontscoutWindow(QWidget *parent = nullptr);

    // Loads the script (the one among the resources unless given) and runs its start handler.
    bool start(const QString &scriptPath = QStringLiteral(":/fontscout/Fontscout.js"));

    FontscoutApplication *application() const { return m_application; }
    FontscoutScript *script() const { return m_script; }
    QListWidget *fontList() const { return m_fontList; }
    QDoubleSpinBox *sizeField() const { return m_sizeField; }
    QPushButton *colorButton() const { return m_colorButton; }
    QTextEdit *sample() const { return m_sample; }
    QPushButton *clipboardButton() const { return m_clipboardButton; }
    QPushButton *applyButton() const { return m_applyButton; }
    QPushButton *helpButton() const { return m_helpButton; }
    QLabel *report() const { return m_report; }
    QWidget *helpWindow() const { return m_helpWindow; }
    QTextEdit *helpText() const { return m_helpText; }
    // The colour panel while the colour button has it open; null otherwise.
    QColorDialog *colorPanel() const { return m_colorPanel; }

    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name);
    double size() const;
    void setSize(double size);
    QVariantList color() const { return m_color; }
    void setColor(const QVariantList &color);

    Q_INVOKABLE void setFontNames(const QStringList &names);
    Q_INVOKABLE void showReport(const QString &text);
    Q_INVOKABLE void showHelpWindow();

private:
    QWidget *makeStyleControls();
    QWidget *makeButtons();
    void makeMenus();
    void makeHelpWindow();
    void exposeToScript();
    void openColorPanel();
    void runHandler(const QString &handler);
    static QString localized(const char *key);

    FontscoutApplication *m_application;
    FontscoutScript *m_script;
    FontscoutTextView *m_sampleView = nullptr;
    FontscoutTextView *m_helpView = nullptr;
    QListWidget *m_fontList = nullptr;
    QDoubleSpinBox *m_sizeField = nullptr;
    QPushButton *m_colorButton = nullptr;
    QTextEdit *m_sample = nullptr;
    QPushButton *m_clipboardButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QLabel *m_report = nullptr;
    QWidget *m_helpWindow = nullptr;
    QTextEdit *m_helpText = nullptr;
    QColorDialog *m_colorPanel = nullptr;
    QString m_fontName;
    QVariantList m_color{-1, 0, 0};
    bool m_started = false;       // the script is loaded
    bool m_settingFields = false; // the script is setting a field: no handler runs for it
};
