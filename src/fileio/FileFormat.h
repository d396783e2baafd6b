// What a file is besides its text: rich or plain, and for plain text the encoding, line endings
// and byte-order mark it was read in, which a save keeps.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"

#include <optional>

struct FileFormat
{
    bool isRichText = true;
    // The Cocoa number of a plain text's encoding; none for rich text read without one.
    std::optional<platform::StringEncoding> encoding;
    LineEnding lineEndings = LineEnding::None;
    bool byteOrderMark = false; // the file began with its Unicode encoding's mark

    // The encoding as the stored records and settings keep it: NoEncoding when there is none.
    platform::StringEncoding encodingNumber() const
    {
        return encoding.value_or(platform::NoEncoding);
    }
    void setEncodingNumber(platform::StringEncoding number)
    {
        encoding = number == platform::NoEncoding ? std::nullopt : std::optional(number);
    }
};
