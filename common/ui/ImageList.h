#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

// The shared list of 16x16 images whose indexes are the icon numbers of the data files. It is
// built from strips of images laid side by side (20 to a strip, strip N holding the indexes
// 20*N to 20*N+19), with pure white as the transparent colour.
class CImageList
{
public:
    static constexpr int kImageSize = 16;
    static constexpr int kImageCount = 640;
    static constexpr int kImagesPerStrip = 20;

    // `stripPath` names strip N when its "%1" is replaced by N in two digits; the default is
    // the program's own artwork. A strip that cannot be read leaves its images blank.
    explicit CImageList(const QString& stripPath = DefaultStripPath());

    int Count() const { return static_cast<int>(m_images.size()); }
    // The image at `index`; an index outside the list gives image 0.
    const QPixmap& Pixmap(int index) const;
    const QIcon& Icon(int index) const;

    static QString DefaultStripPath();

private:
    std::vector<QPixmap> m_images;
    std::vector<QIcon> m_icons;
};

// Makes the program's compiled-in artwork available (the resources live in a static library,
// whose initialiser the linker would otherwise drop).
void InitCalcResources();
