/*
 * Holds the constant data from which Encodings builds its list: one array ties each Core
 * Foundation number to its names and its codec, the other maps further spellings of a name to the
 * one used in the first. The accessors hand both out as spans. The encoding rows are copied,
 * sorted and turned into codecs once, when the registry in Encodings.cpp is built, while the
 * aliases are searched in place whenever a name matches no available encoding directly. A change
 * to a row therefore acts through that code, and the two arrays must agree on the IANA names.
 */
#include "platform/EncodingRegistry.h"

namespace platform {

namespace {

// Sort keys for the list, compared as plain numbers: Roman (0) comes before Japanese (1), and
// Romanian (38) before Celtic (39). UnicodeFamily is the exception. As 0x100 it is the largest,
// yet comesBefore tests for exactly that value and moves its rows to the front, so the two must
// change together. Where a row has a Mac encoding of its own, the key equals that encoding's
// number, as with ChineseSimp, 25, and x-mac-simp-chinese, 0x0019.
constexpr quint32 Roman = 0, Japanese = 1, ChineseTrad = 2, Korean = 3, Arabic = 4, Hebrew = 5,
                  Greek = 6, Cyrillic = 7, Thai = 21, ChineseSimp = 25, CentralEurRoman = 29,
                  Vietnamese = 30, Turkish = 35, Romanian = 38, Celtic = 39, UnicodeFamily = 0x100;

// The order of rows here does not set the order of the list; ISO-8859-10 stands last but is sorted
// among the Roman rows by its number 0x020A. Each cfNumber must occur once, since the registry
// finds a codec by the number derived from it and a second row would take over the first one's
// place. Two rows may name the same converter, as cp932 and Shift_JIS do, and remain separate
// encodings. A codec name with "@" needs its branch in makeCodec; other names go to ICU, and a row
// whose converter does not open is left out of the list.
const RegisteredEncoding table[] = {
    {0x0100, UnicodeFamily, "UTF-16", "Unicode (UTF-16)", "@unicode"},
    {0x08000100, UnicodeFamily, "UTF-8", "Unicode (UTF-8)", "@utf-8"},
    {0x10000100, UnicodeFamily, "UTF-16BE", "Unicode (UTF-16BE)", "UTF-16BE"},
    {0x14000100, UnicodeFamily, "UTF-16LE", "Unicode (UTF-16LE)", "UTF-16LE"},
    {0x0C000100, UnicodeFamily, "UTF-32", "Unicode (UTF-32)", "UTF-32"},
    {0x18000100, UnicodeFamily, "UTF-32BE", "Unicode (UTF-32BE)", "UTF-32BE"},
    {0x1C000100, UnicodeFamily, "UTF-32LE", "Unicode (UTF-32LE)", "UTF-32LE"},

    {0x0000, Roman, "macintosh", "Western (Mac OS Roman)", "macos-0_2-10.2"},
    {0x0201, Roman, "ISO-8859-1", "Western (ISO Latin 1)", "ISO-8859-1"},
    {0x0203, Roman, "ISO-8859-3", "Western (ISO Latin 3)", "ISO-8859-3"},
    {0x020F, Roman, "ISO-8859-15", "Western (ISO Latin 9)", "ISO-8859-15"},
    {0x0400, Roman, "cp437", "Latin-US (DOS)", "ibm-437"},
    {0x0410, Roman, "cp850", "Western (DOS Latin 1)", "ibm-850"},
    {0x0500, Roman, "windows-1252", "Western (Windows Latin 1)", "windows-1252"},
    {0x0600, Roman, "US-ASCII", "Western (ASCII)", "US-ASCII"},

    {0x0001, Japanese, "x-mac-japanese", "Japanese (Mac OS)", "@mac-japanese"},
    {0x0420, Japanese, "cp932", "Japanese (Windows, DOS)", "ibm-943_P15A-2003"},
    {0x0820, Japanese, "ISO-2022-JP", "Japanese (ISO 2022-JP)", "@iso-2022-jp"},
    {0x0920, Japanese, "EUC-JP", "Japanese (EUC)", "euc-jp-2007"},
    {0x0A01, Japanese, "Shift_JIS", "Japanese (Shift JIS)", "ibm-943_P15A-2003"},

    {0x0002, ChineseTrad, "x-mac-trad-chinese", "Traditional Chinese (Mac OS)",
     "@mac-chinese-traditional"},
    {0x0423, ChineseTrad, "cp950", "Traditional Chinese (Windows, DOS)", "windows-950-2000"},
    {0x0931, ChineseTrad, "EUC-TW", "Traditional Chinese (EUC)", "ibm-964"},
    {0x0A03, ChineseTrad, "Big5", "Traditional Chinese (Big 5)", "windows-950-2000"},
    {0x0A06, ChineseTrad, "Big5-HKSCS", "Traditional Chinese (Big 5 HKSCS)", "ibm-1375_P100-2008"},

    {0x0003, Korean, "x-mac-korean", "Korean (Mac OS)", "@mac-korean"},
    {0x0422, Korean, "cp949", "Korean (Windows, DOS)", "windows-949-2000"},
    {0x0840, Korean, "ISO-2022-KR", "Korean (ISO 2022-KR)", "ISO_2022,locale=ko,version=0"},
    {0x0940, Korean, "EUC-KR", "Korean (EUC)", "ibm-970"},

    {0x0206, Arabic, "ISO-8859-6", "Arabic (ISO 8859-6)", "ISO-8859-6"},
    {0x0419, Arabic, "cp864", "Arabic (DOS)", "ibm-864"},
    {0x0506, Arabic, "windows-1256", "Arabic (Windows)", "windows-1256"},

    {0x0208, Hebrew, "ISO-8859-8-I", "Hebrew (ISO 8859-8)", "ISO-8859-8"},
    {0x0417, Hebrew, "cp862", "Hebrew (DOS)", "ibm-862"},
    {0x0505, Hebrew, "windows-1255", "Hebrew (Windows)", "windows-1255"},

    {0x0006, Greek, "x-mac-greek", "Greek (Mac OS)", "macos-6_2-10.4"},
    {0x0207, Greek, "ISO-8859-7", "Greek (ISO 8859-7)", "ISO-8859-7"},
    {0x0405, Greek, "cp737", "Greek (DOS)", "ibm-737"},
    {0x041C, Greek, "cp869", "Greek (DOS Greek 2)", "ibm-869"},
    {0x0503, Greek, "windows-1253", "Greek (Windows)", "windows-1253"},

    {0x0007, Cyrillic, "x-mac-cyrillic", "Cyrillic (Mac OS)", "macos-7_3-10.2"},
    {0x0205, Cyrillic, "ISO-8859-5", "Cyrillic (ISO 8859-5)", "ISO-8859-5"},
    {0x0413, Cyrillic, "cp855", "Cyrillic (DOS)", "ibm-855"},
    {0x041B, Cyrillic, "cp866", "Russian (DOS)", "ibm-866"},
    {0x0502, Cyrillic, "windows-1251", "Cyrillic (Windows)", "windows-1251"},
    {0x0A02, Cyrillic, "KOI8-R", "Cyrillic (KOI8-R)", "ibm-878"},
    {0x0A08, Cyrillic, "KOI8-U", "Ukrainian (KOI8-U)", "ibm-1168"},

    {0x020B, Thai, "ISO-8859-11", "Thai (ISO 8859-11)", "ISO-8859-11"},
    {0x041D, Thai, "cp874", "Thai (Windows, DOS)", "windows-874-2000"},

    {0x0019, ChineseSimp, "x-mac-simp-chinese", "Simplified Chinese (Mac OS)",
     "@mac-chinese-simplified"},
    {0x0421, ChineseSimp, "GBK", "Simplified Chinese (Windows, DOS)", "windows-936-2000"},
    {0x0632, ChineseSimp, "GB18030", "Simplified Chinese (GB 18030)", "gb18030"},
    {0x0830, ChineseSimp, "ISO-2022-CN", "Simplified Chinese (ISO 2022-CN)",
     "ISO_2022,locale=zh,version=0"},
    {0x0930, ChineseSimp, "GB2312", "Simplified Chinese (GB 2312)", "ibm-1383"},
    {0x0A05, ChineseSimp, "HZ-GB-2312", "Simplified Chinese (HZ GB 2312)", "HZ"},

    {0x001D, CentralEurRoman, "x-mac-ce", "Central European (Mac OS)", "macos-29-10.2"},
    {0x0202, CentralEurRoman, "ISO-8859-2", "Central European (ISO Latin 2)", "ISO-8859-2"},
    {0x0204, CentralEurRoman, "ISO-8859-4", "Central European (ISO Latin 4)", "ISO-8859-4"},
    {0x020D, CentralEurRoman, "ISO-8859-13", "Baltic (ISO Latin 7)", "ISO-8859-13"},
    {0x0406, CentralEurRoman, "cp775", "Baltic (DOS)", "ibm-775"},
    {0x0412, CentralEurRoman, "cp852", "Central European (DOS Latin 2)", "ibm-852"},
    {0x0501, CentralEurRoman, "windows-1250", "Central European (Windows Latin 2)", "windows-1250"},
    {0x0507, CentralEurRoman, "windows-1257", "Baltic (Windows)", "windows-1257"},

    {0x0508, Vietnamese, "windows-1258", "Vietnamese (Windows)", "windows-1258"},

    {0x0023, Turkish, "x-mac-turkish", "Turkish (Mac OS)", "macos-35-10.2"},
    {0x0209, Turkish, "ISO-8859-9", "Turkish (ISO Latin 5)", "ISO-8859-9"},
    {0x0414, Turkish, "cp857", "Turkish (DOS)", "ibm-857"},
    {0x0504, Turkish, "windows-1254", "Turkish (Windows Latin 5)", "windows-1254"},

    {0x0210, Romanian, "ISO-8859-16", "Romanian (ISO Latin 10)", "iso-8859_16-2001"},
    {0x020E, Celtic, "ISO-8859-14", "Celtic (ISO Latin 8)", "ISO-8859-14"},
    {0x020A, Roman, "ISO-8859-10", "Nordic (ISO Latin 6)", "ISO-8859-10"},
};

// Consulted only after the IANA names of the available encodings, so a name in the table above
// wins over an alias. Letter case does not matter: "CP1250" also serves "cp1250". The right-hand
// name is looked up from the start again, so it must be an ianaName of the table and not itself an
// alias; two aliases that point at each other would recurse without end. With "latin1" the second
// search looks for "ISO-8859-1" and finds its row. If the target's codec did not open, the search
// ends with no result.
const EncodingAlias aliases[] = {
    {"utf8", "UTF-8"},
    {"unicode", "UTF-16"},
    {"ucs-2", "UTF-16"},
    {"sjis", "Shift_JIS"},
    {"x-sjis", "Shift_JIS"},
    {"ms_kanji", "Shift_JIS"},
    {"csshiftjis", "Shift_JIS"},
    {"shift-jis", "Shift_JIS"},
    {"windows-31j", "cp932"},
    {"ms932", "cp932"},
    {"x-ms-cp932", "cp932"},
    {"ibm-943", "cp932"},
    {"x-euc-jp", "EUC-JP"},
    {"eucjp", "EUC-JP"},
    {"cseucpkdfmtjapanese", "EUC-JP"},
    {"jis", "ISO-2022-JP"},
    {"csiso2022jp", "ISO-2022-JP"},
    {"x-mac-roman", "macintosh"},
    {"mac", "macintosh"},
    {"macroman", "macintosh"},
    {"x-mac-centraleurroman", "x-mac-ce"},
    {"ascii", "US-ASCII"},
    {"latin1", "ISO-8859-1"},
    {"iso8859-1", "ISO-8859-1"},
    {"iso_8859-1", "ISO-8859-1"},
    {"cp1252", "windows-1252"},
    {"cp936", "GBK"},
    {"windows-936", "GBK"},
    {"euc-cn", "GB2312"},
    {"windows-949", "cp949"},
    {"ks_c_5601-1987", "cp949"},
    {"windows-950", "cp950"},
    {"big5hkscs", "Big5-HKSCS"},
    {"iso-8859-8", "ISO-8859-8-I"},
    {"koi8r", "KOI8-R"},
    // The names glibc's nl_langinfo(CODESET) gives where they differ from the ones above.
    {"ANSI_X3.4-1968", "US-ASCII"},
    {"ANSI_X3.4-1986", "US-ASCII"},
    {"ISO646-US", "US-ASCII"},
    {"ISO_646.IRV:1991", "US-ASCII"},
    {"CP1250", "windows-1250"},
    {"CP1251", "windows-1251"},
    {"CP1253", "windows-1253"},
    {"CP1254", "windows-1254"},
    {"CP1255", "windows-1255"},
    {"CP1256", "windows-1256"},
    {"CP1257", "windows-1257"},
    {"CP1258", "windows-1258"},
    {"TIS-620", "ISO-8859-11"},
    {"UHC", "cp949"},
};

} // namespace

// The span refers to a static array, so it stays valid for the whole run, and its length follows
// the array when a row is added. The rows are in source order; callers that show them have to
// sort.
std::span<const RegisteredEncoding> registeredEncodings()
{
    return table;
}

// Also a view of static data. Order counts only if an alias is listed twice: the first match is
// taken.
std::span<const EncodingAlias> encodingAliases()
{
    return aliases;
}

} // namespace platform
