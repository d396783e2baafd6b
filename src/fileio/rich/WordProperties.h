// Character and paragraph properties of a Word 97 file as its property modifiers (sprms) set
// them, and their mapping to the attributes of the text.
#pragma once

#include "fileio/rich/WordBytes.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <optional>

namespace rich::word {

// The sprm codes read and written here.
enum Sprm : quint16 {
    SprmCFBold = 0x0835,
    SprmCFItalic = 0x0836,
    SprmCFStrike = 0x0837,
    SprmCFDStrike = 0x2A53,
    SprmCKul = 0x2A3E,
    SprmCHps = 0x4A43,
    SprmCRgFtc0 = 0x4A4F,
    SprmCRgFtc1 = 0x4A50,
    SprmCRgFtc2 = 0x4A51,
    SprmCIco = 0x2A42,
    SprmCCv = 0x6870,
    SprmCHighlight = 0x2A0C,
    SprmCIss = 0x2A48,
    SprmCHpsPos = 0x4845,
    SprmCIstd = 0x4A30,
    SprmCFSpec = 0x0855,       // a special character: field mark, picture
    SprmCPicLocation = 0x6A03, // where in the data stream a picture's data begins
    SprmCFData = 0x0806,
    SprmPIstd = 0x4600,
    SprmPJc80 = 0x2403,
    SprmPJc = 0x2461,
    SprmPFBiDi = 0x2441,
    SprmPDxaRight80 = 0x840E,
    SprmPDxaLeft80 = 0x840F,
    SprmPDxaLeft180 = 0x8411,
    SprmPDxaRight = 0x845D,
    SprmPDxaLeft = 0x845E,
    SprmPDxaLeft1 = 0x8460,
    SprmPDyaBefore = 0xA413,
    SprmPDyaAfter = 0xA414,
    SprmPDyaLine = 0x6412,
    SprmPChgTabsPapx = 0xC60D,
    SprmPFInTable = 0x2416,
    SprmPIlvl = 0x260A,
    SprmPIlfo = 0x460B,
};

// Calls visit for each sprm of a property list with its operand; a list that runs past its
// bytes ends there.
void forEachSprm(QByteArrayView grpprl,
                 const std::function<void(quint16 sprm, ByteView operand)> &visit);

struct CharacterProperties
{
    bool bold = false;
    bool italic = false;
    bool strike = false;
    int underline = 0; // Word's kul
    int halfPoints = 20;
    int fontIndex = 0;
    std::optional<QColor> color;
    int highlight = 0; // an ico index, 0: none
    int iss = 0;       // 1 superscript, 2 subscript
    int halfPointsRaised = 0;
    int characterStyle = 10;

    // style: the properties the toggles 0x80 and 0x81 refer to.
    void apply(quint16 sprm, const ByteView &operand, const CharacterProperties &style);
    void applyAll(QByteArrayView grpprl, const CharacterProperties &style);
    platform::Attributes attributes(const QStringList &fontNames) const;
    bool operator==(const CharacterProperties &) const = default;
};

struct WordTabStop
{
    int position = 0;  // twips
    int alignment = 0; // 0 left, 1 centre, 2 right, 3 decimal, 4 bar
    bool operator==(const WordTabStop &) const = default;
};

struct ParagraphProperties
{
    int justification = 0; // 0 left, 1 centre, 2 right, 3 justified
    bool rightToLeft = false;
    int left = 0, right = 0, firstLine = 0; // twips
    int before = 0, after = 0;              // twips
    int line = 240;
    bool lineMultiple = true;
    QList<WordTabStop> tabs;
    bool inTable = false;
    int style = 0;
    int listLevel = 0;
    int listFormat = 0; // 1-based place in the list format table; 0: no list

    void apply(quint16 sprm, const ByteView &operand);
    void applyAll(QByteArrayView grpprl);
    // Empty when the paragraph has the default style.
    std::optional<platform::ParagraphStyle> paragraphStyle() const;

private:
    void changeTabs(const ByteView &operand);
};

// The 16 colours Word's ico numbers name (1–16); invalid for 0 and others.
QColor icoColor(int ico);
int nearestIco(const QColor &color);

} // namespace rich::word
