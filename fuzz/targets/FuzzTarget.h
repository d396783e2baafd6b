// The libFuzzer side of a target: an offscreen Qt application for the code that wants one (the
// rich readers lay out fonts and decode pictures), and the input handed to the shared entry
// function.
#pragma once

#include "entries/FuzzEntries.h"
#include "fileio/rich/DocumentPictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Nothing a target does may touch the real settings.
    const QString home = QDir::temp().filePath(QStringLiteral("vx-fuzz-home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A fuzzed picture header may claim any size: one document's pictures are kept small here.
    rich::DocumentPictures::setBounds({8 << 20, 4 << 20});
    return 0;
}

inline int runFuzzInput(void (*entry)(const QByteArray &), const uint8_t *data, size_t size)
{
    entry(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
