/*
 * Turns a grab of a text view into numbers that tests can compare, by reading its pixels one at a
 * time. shotWithoutCaret makes such a grab, and the other functions scan an image handed to them
 * and keep no state. columnsPastTheLineEnd also reads the live view, so the view must not scroll
 * or resize between the grab and the call.
 */
#include "support/TextViewInk.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextViewBase.h"
#include "views/Vx5TextView.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <cmath>

namespace textviewink {

int columnsPastTheLineEnd(Vx5TextView *view, const QImage &image)
{
    const qreal containerLeft =
        view->geometry().textContainerInset().width() - view->geometry().scrollOffset().x();
    const qreal lineEnd = containerLeft + view->layoutManager()->textContainer()->width() -
                          platform::TextContainer::DefaultLineFragmentPadding;
    // The bottom right pixel stands for the background, so nothing may be drawn there.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int columns = 0;
    // Rounding up skips a column the line end cuts through: an end at 95.5 starts the scan at 96.
    for (int x = int(std::ceil(lineEnd)); x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = image.pixel(x, y) != background;
        columns += ink;
    }
    return columns;
}

QImage shotWithoutCaret(platform::TextViewBase *view)
{
    view->clearFocus();
    // The wait runs the event loop until the caret is hidden, which may come after the focus is
    // lost.
    QTest::qWaitFor([view] { return !view->hasFocus() && !view->isCaretVisible(); });
    return view->viewport()->grab().toImage();
}

int redPixels(const QImage &image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
        }
    }
    return red;
}

QRect inkBox(const QImage &image, int threshold)
{
    // A null rectangle united with another gives the other, so an image without dark pixels
    // returns a null box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < threshold)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

QVector<int> rulerMarkerColumns(const QImage &ruler)
{
    QVector<int> columns;
    for (int x = 0; x < ruler.width(); ++x) {
        const QColor colour = ruler.pixelColor(x, ruler.height() - 2);
        if (colour.blue() > 150 && colour.red() < 80 && colour.green() < 80)
            columns.append(x);
    }
    return columns;
}

} // namespace textviewink
