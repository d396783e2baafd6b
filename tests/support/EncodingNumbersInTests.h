// Encodings as the tests write them: lists from stored numbers, and numbers in failure messages.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QList>

#include <initializer_list>
#include <ostream>

namespace platform {

inline std::ostream &operator<<(std::ostream &out, StringEncoding encoding)
{
    return out << numberOf(encoding);
}

} // namespace platform

inline QList<platform::StringEncoding> encodingList(std::initializer_list<quint32> numbers)
{
    QList<platform::StringEncoding> list;
    for (quint32 number : numbers)
        list.append(platform::stringEncodingFromNumber(number));
    return list;
}
