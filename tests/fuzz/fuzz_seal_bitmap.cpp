// A seal bitmap as the issuer's seal is loaded and placed.
#include "FuzzInput.h"

#include "parties/SealPlacement.h"

#include <QGuiApplication>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "pelmo-fuzz";
    static char *argv[] = {name, nullptr};
    // The platform is set before the application is made, so it starts without a display; both are
    // made once per process.
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    // The bytes are stored under a .bmp name and read back as an image.
    const QImage seal(fuzz::writeInput(data, size, QStringLiteral("seal.bmp")));
    // Bytes that no image reader can decode give a null image, and the run ends without placing a
    // seal.
    if (!seal.isNull()) {
        IssuerLines lines;
        // Only the decoded width and height reach PlaceSeal.
        PlaceSeal(lines, seal.width(), seal.height());
    }
    return 0;
}
