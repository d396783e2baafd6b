// The codecs by document type. Each format adds its row.
#include "fileio/rich/RichFormatCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/DocxCodec.h"
#include "fileio/rich/HtmlCodec.h"
#include "fileio/rich/OdtCodec.h"
#include "fileio/rich/RtfCodec.h"
#include "fileio/rich/RtfdCodec.h"
#include "fileio/rich/WebArchiveCodec.h"
#include "fileio/rich/WordCodec.h"
#include "fileio/rich/WordXmlCodec.h"

#include <functional>
#include <map>

namespace rich {

namespace {

// Built on the first call, under the language's guarantee that a static local is initialised once
// even with several threads. The table lives until the process ends, so the pointers taken from it
// stay valid.
const std::map<int, std::unique_ptr<RichFormatCodec>> &codecs()
{
    static const std::map<int, std::unique_ptr<RichFormatCodec>> table = [] {
        std::map<int, std::unique_ptr<RichFormatCodec>> rows;
        const auto add = [&rows](std::unique_ptr<RichFormatCodec> codec) {
            const int type = codec->documentType();
            // emplace keeps the first row of a type: a second codec answering the same number
            // would be dropped without notice.
            rows.emplace(type, std::move(codec));
        };
        add(std::make_unique<WordCodec>());
        add(std::make_unique<HtmlCodec>());
        add(std::make_unique<RtfCodec>());
        add(std::make_unique<RtfdCodec>());
        add(std::make_unique<DocxCodec>());
        add(std::make_unique<WordXmlCodec>());
        add(std::make_unique<OdtCodec>());
        add(std::make_unique<WebArchiveCodec>());
        return rows;
    }();
    return table;
}
} // namespace

// The table keeps ownership, so callers must not delete the result, and must test it for null.
const RichFormatCodec *codecForDocumentType(int documentType)
{
    const auto &table = codecs();
    const auto found = table.find(documentType);
    return found == table.end() ? nullptr : found->second.get();
}

} // namespace rich
