// pixel_diff: the number of pixels in which two images differ, compared as 32-bit colour
// whatever their formats (an 8-bit grey PNG against a 32-bit one, a PPM of pdftoppm), so that a
// cheaper way to write a page shows that it keeps every pixel.
//   pixel_diff A B   prints "N differing pixels of W x H"; exit status 0 when N is 0, 1 when
//                    not, 2 when an image cannot be read or the sizes differ
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixel_diff A B\n");
        return 2;
    }
    // The pages of a 1200-dpi sheet are larger than Qt's default limit for one image.
    QImageReader::setAllocationLimit(0);
    QImage images[2];
    for (int k = 0; k < 2; ++k) {
        if (!images[k].load(QString::fromLocal8Bit(argv[k + 1]))) {
            std::fprintf(stderr, "pixel_diff: %s cannot be read\n", argv[k + 1]);
            return 2;
        }
        images[k] = images[k].convertToFormat(QImage::Format_RGB32);
    }
    if (images[0].size() != images[1].size()) {
        std::fprintf(stderr, "pixel_diff: the sizes differ\n");
        return 2;
    }
    long long differ = 0;
    for (int y = 0; y < images[0].height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(images[0].constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(images[1].constScanLine(y));
        for (int x = 0; x < images[0].width(); ++x)
            differ += a[x] != b[x] ? 1 : 0;
    }
    std::printf("%lld differing pixels of %d x %d\n", differ, images[0].width(),
                images[0].height());
    return differ == 0 ? 0 : 1;
}
