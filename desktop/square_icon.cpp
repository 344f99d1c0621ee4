// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Makes one square icon from a picture: the picture is centred on a white square as wide as its
// longer side, then scaled to the icon size, so that every size comes out the same on each build.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "Usage: square-icon PICTURE SIZE ICON\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    bool sizeIsNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeIsNumber);
    if (picture.isNull() || !sizeIsNumber || size <= 0) {
        std::fprintf(stderr, "square-icon: cannot read %s or size %s\n", argv[1], argv[2]);
        return 1;
    }

    const int side = std::max(picture.width(), picture.height());
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(Qt::white);
    {
        QPainter painter(&square);
        painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }
    const QImage icon = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "square-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
