/*
 * Loads kImageCount images from kImageCount / kImagesPerStrip strip files, cuts each strip into
 * square tiles and makes white pixels transparent. Pixmap and Icon then only look up lists built
 * once here.
 */
#include "ImageList.h"

#include <QImage>

CImageList::CImageList(const QString& stripPath)
{
    InitCalcResources();
    m_images.reserve(kImageCount);
    const int strips = kImageCount / kImagesPerStrip;
    for (int s = 0; s < strips; ++s) {
        // The strip number fills "%1" as two decimal digits with a leading zero, so strip 3 of the
        // default path is ":/imagelist/strip-03.png".
        QImage strip(stripPath.arg(s, 2, 10, QLatin1Char('0')));
        strip = strip.convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < kImagesPerStrip; ++i) {
            QImage image(kImageSize, kImageSize, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            // A missing strip, or one too small for tile i, leaves that tile transparent, so every
            // strip still adds kImagesPerStrip entries and each index keeps its place.
            if (!strip.isNull() && strip.width() >= (i + 1) * kImageSize && strip.height() >= kImageSize) {
                image = strip.copy(i * kImageSize, 0, kImageSize, kImageSize);
                // Pure white is the transparent colour of the artwork.
                for (int y = 0; y < kImageSize; ++y) {
                    // After the ARGB32 conversion each scan line is an array of QRgb; the white
                    // test ignores alpha.
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < kImageSize; ++x)
                        if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                            line[x] = 0;
                }
            }
            m_images.push_back(QPixmap::fromImage(image));
        }
    }
    m_icons.reserve(m_images.size());
    for (const QPixmap& pixmap : m_images)
        m_icons.emplace_back(pixmap);
}

const QPixmap& CImageList::Pixmap(int index) const
{
    return m_images[index >= 0 && index < Count() ? index : 0];
}

const QIcon& CImageList::Icon(int index) const
{
    return m_icons[index >= 0 && index < Count() ? index : 0];
}

QString CImageList::DefaultStripPath()
{
    return QStringLiteral(":/imagelist/strip-%1.png");
}

void InitCalcResources()
{
#ifdef VELDRAS_HAVE_RESOURCES
    static const bool once = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)once;
#endif
}
