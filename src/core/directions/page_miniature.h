#pragma once

#include <QImage>

// A small copy of the page picture for the direction list's thumbnails.
// Scaling a page of many megapixels costs far more than painting every item,
// so the copy is made once per picture and size and handed out again while
// both stay the same.
class PageMiniature {
public:
    // `picture` scaled into a square of `side` pixels, aspect kept (the size
    // of the thumbnail frame); null for a null picture.
    [[nodiscard]] const QImage& of(const QImage& picture, int side);

private:
    qint64 pictureKey_ = 0;
    int side_ = 0;
    QImage miniature_;
};
