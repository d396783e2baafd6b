/*
 * Each question runs one poppler program and reads what it prints or writes. Page count and size
 * are picked out of pdfinfo's report by regular expressions, text is taken from standard output,
 * and pixels pass through a temporary PNG. A program that fails shows up as an empty answer: -1,
 * an invalid size, an empty string or a null image.
 */
#include "support/PdfPages.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace pdfpages {

namespace {

// Gives standard output only. A program that cannot be started or takes over a minute gives an
// empty string; the exit code is not looked at.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Naming a page range makes pdfinfo print a numbered size line, which pageSize() looks for.
QString info(const QString &pdf, int page)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                           QStringLiteral("-l"), QString::number(page), pdf});
}

} // namespace

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    // The total is printed whichever page is asked for, so page 1 will do.
    const QRegularExpressionMatch match = pages.match(info(pdf, 1));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF pageSize(const QString &pdf, int page)
{
    // A line "Page    1 size: 595.276 x 841.89 pts (A4)" gives 595.276 by 841.89.
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(info(pdf, page));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

QString text(const QString &pdf, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // The dash in place of an output file sends the text to standard output.
    arguments << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QImage image(const QString &pdf, int page, int dpi)
{
    // The folder goes when the function returns; by then QImage has read the file into memory.
    QTemporaryDir folder;
    const QString prefix = QDir(folder.path()).filePath(QStringLiteral("page"));
    // With -singlefile no page number is added, so the file is exactly prefix plus ".png". At 36
    // dpi a page of 595 points comes out about 298 pixels wide.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace pdfpages
