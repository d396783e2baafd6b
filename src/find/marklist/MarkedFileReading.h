// How the mark list reads a file that is not open (to write its results, to replace in its
// marks): the reading engine's windowless read, as plain text, never asking anything.
#pragma once

#include "fileio/Vx5ReadingEngine.h"

ReadResult readMarkedFile(const QString &path);
