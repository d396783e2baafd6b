// The paper new documents are laid out for, and the wait panel of the first printer question.
#include "pageview/Vx5SharedPrintInfo.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

TEST(SharedPrintInfo, WithoutAPrinterThePaperFollowsTheLocale)
{
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        QSizeF paper;
    } rows[] = {
        {QLocale::English, QLocale::UnitedStates, QSizeF(612, 792)},
        {QLocale::German, QLocale::Germany, QSizeF(595, 842)},
        {QLocale::Japanese, QLocale::Japan, QSizeF(595, 842)},
    };
    for (const auto &row : rows) {
        const QSizeF paper = Vx5SharedPrintInfo::defaultPaperSize(
            QPrinterInfo(), QLocale(row.language, row.territory));
        EXPECT_NEAR(paper.width(), row.paper.width(), 1) << int(row.territory);
        EXPECT_NEAR(paper.height(), row.paper.height(), 1) << int(row.territory);
    }
}

TEST(SharedPrintInfo, PrintableAreaIsThePaperLessTheMargins)
{
    Vx5SharedPrintInfo &info = Vx5SharedPrintInfo::shared();
    const QMarginsF kept = info.margins();
    info.setMargins(QMarginsF(10, 20, 30, 40));
    const QSizeF paper = info.paperSize();
    EXPECT_FALSE(gShowWaitMessageForPrintInfo);
    EXPECT_EQ(info.printableArea(), QSizeF(paper.width() - 40, paper.height() - 60));
    info.setMargins(kept); // the next test's documents take the factory margins
}
