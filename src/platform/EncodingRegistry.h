// The fixed table behind Encodings: every encoding the editor can offer, with its codec.
#pragma once

#include "platform/Encodings.h"

#include <span>

namespace platform {

struct RegisteredEncoding
{
    quint32 cfNumber;  // Core Foundation number
    quint32 macNumber; // of the most compatible Mac encoding, which orders the list
    const char *ianaName;
    const char *name;
    const char *codecName; // an ICU converter, or one of ours (starting with "@")
};

std::span<const RegisteredEncoding> registeredEncodings();

struct EncodingAlias
{
    const char *alias;
    const char *ianaName;
};

std::span<const EncodingAlias> encodingAliases();

} // namespace platform
