// The libFuzzer side of a target: a Qt core application for the code that wants one, and the
// input handed to the shared entry function.
#pragma once

#include "entries/FuzzEntries.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Nothing a target does may touch the real settings.
    const QString home = QDir::temp().filePath(QStringLiteral("vx-fuzz-home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
    static QCoreApplication app(*argc, *argv);
    return 0;
}

inline int runFuzzInput(void (*entry)(const QByteArray &), const uint8_t *data, size_t size)
{
    entry(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
