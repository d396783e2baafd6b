#include "platform/Encodings.h"

namespace platform {

const std::vector<EncodingInfo> &Encodings::available()
{
    static const std::vector<EncodingInfo> none;
    return none;
}
const EncodingInfo *Encodings::info(StringEncoding) { return nullptr; }
const EncodingInfo *Encodings::infoForCFEncoding(CFStringEncoding) { return nullptr; }
const EncodingInfo *Encodings::infoForIanaName(QStringView) { return nullptr; }
const EncodingInfo *Encodings::infoForName(QStringView) { return nullptr; }
CFStringEncoding Encodings::cfEncoding(StringEncoding) { return InvalidCFStringEncoding; }
StringEncoding Encodings::stringEncoding(CFStringEncoding) { return InvalidStringEncoding; }
bool Encodings::isAvailable(StringEncoding) { return false; }
QString Encodings::ianaName(StringEncoding) { return {}; }
StringEncoding Encodings::encodingForIanaName(QStringView) { return InvalidStringEncoding; }
QString Encodings::name(StringEncoding) { return {}; }
DecodeResult Encodings::decode(QByteArrayView, StringEncoding) { return {}; }
EncodeResult Encodings::encode(QStringView, StringEncoding, EncodeMode) { return {}; }
bool Encodings::canEncode(QStringView, StringEncoding) { return false; }

} // namespace platform
