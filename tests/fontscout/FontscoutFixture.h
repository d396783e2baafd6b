// Fontscout's window (FontscoutDriver) shown and started as the program starts it, with helpers
// that click its buttons, choose in its font list and type into its sample as a user does.
#pragma once

#include "fontscout/FontscoutWindow.h"

#include <QJSValue>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include <memory>

class QMimeData;

class FontscoutDriver
{
public:
    virtual ~FontscoutDriver() = default;
    // Closes the window and empties the clipboard.
    void closeFontscout();

    // The window shown; started (its script loaded and its start handler run) unless asked not
    // to, so a test can first give the application its fonts or help folder.
    FontscoutWindow &window(bool started = true);

    static void click(QWidget *button);
    // Clicks the font's row in the font list; false when the list has no such row.
    bool chooseFont(const QString &family);
    void chooseSize(double points);
    // Chooses the colour in the colour button's panel, as the user picks it and clicks OK.
    void chooseColor(const QColor &color);
    // Puts the sample's caret after its last character, as a click there does.
    void placeSampleCaretAtEnd();
    // Types at the sample's caret.
    void typeIntoSample(const QString &text);
    // The format of the sample's character at index.
    QTextCharFormat sampleFormatAt(int index);
    // Puts the data on the clipboard, as another program's copy does.
    static void putOnClipboard(QMimeData *data);
    // Two installed families that differ from each other and from the sample's default.
    static QStringList twoOtherFamilies(const QString &besides);

private:
    std::unique_ptr<FontscoutWindow> m_window;
};

class FontscoutFixture : public ::testing::Test, public FontscoutDriver
{
protected:
    void TearDown() override { closeFontscout(); }
};
