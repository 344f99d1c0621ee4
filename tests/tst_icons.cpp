// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The icons that the desktop entry names, as the build makes them from the tank picture.

#include <QImage>
#include <QtTest>

namespace {

// How much of a picture is tank rather than white background, and where its middle is. Both hold
// under smooth scaling, which only spreads the colour of each pixel over its neighbours.
struct Ink {
    qreal share;    // of the whole area, 0 (all white) to 1 (all black)
    QPointF centre; // as a fraction of the width and the height
};

Ink inkOf(const QImage &image, int width, int height, QPoint offset)
{
    qreal amount = 0;
    QPointF moment;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const qreal ink = 1 - (pixel.red() + pixel.green() + pixel.blue()) / 765.0;
            amount += ink;
            moment += ink * (QPointF(x, y) + offset + QPointF(0.5, 0.5));
        }
    }
    const QPointF centre = moment / amount;
    return {amount / (width * height), QPointF(centre.x() / width, centre.y() / height)};
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void showTheWholeTankCentredOnAWhiteSquare_data();
    void showTheWholeTankCentredOnAWhiteSquare();
};

void IconsTest::showTheWholeTankCentredOnAWhiteSquare_data()
{
    QTest::addColumn<int>("size");

    for (const int size : {ICON_SIZES})
        QTest::addRow("%dx%d", size, size) << size;
}

void IconsTest::showTheWholeTankCentredOnAWhiteSquare()
{
    QFETCH(int, size);

    const QImage picture(TANK_PICTURE_PATH);
    QVERIFY(!picture.isNull());
    const QString path = QString("%1/%2x%2/tank-client.png").arg(ICON_DIR).arg(size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));

    // The picture on a white square as wide as its longer side, with the shorter side centred.
    const int side = std::max(picture.width(), picture.height());
    const QPoint offset((side - picture.width()) / 2, (side - picture.height()) / 2);
    const Ink expected = inkOf(picture, side, side, offset);
    const Ink actual = inkOf(icon, size, size, {});
    // Half an icon pixel off centre, or a tenth more or less of tank, is a different picture.
    const qreal halfPixel = 0.5 / size;
    QVERIFY2(qAbs(actual.centre.x() - expected.centre.x()) < halfPixel &&
                 qAbs(actual.centre.y() - expected.centre.y()) < halfPixel &&
                 qAbs(actual.share / expected.share - 1) < 0.1,
             qPrintable(QString("tank covers %1 around %2,%3; expected %4 around %5,%6")
                            .arg(actual.share)
                            .arg(actual.centre.x())
                            .arg(actual.centre.y())
                            .arg(expected.share)
                            .arg(expected.centre.x())
                            .arg(expected.centre.y())));
}

QTEST_GUILESS_MAIN(IconsTest)
#include "tst_icons.moc"
