#include "core/formats/page_image_reader.h"

#include <QFile>
#include <QtGlobal>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Any file reads to a picture or to a reason, never both, and a picture never
// has more pixels than the budget allows. The budget is small so that the
// fuzzer spends its time on headers rather than on decoding large pictures.
// Seeds: tiny baseline and progressive JPEGs, a cut JPEG, a BMP and a PNG.
// Qt's decoders warn about every damaged header; millions of such lines
// would bury the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    constexpr std::int64_t kBudget = 1'000'000;
    const PageImageRead read = readPageImage(path, kBudget);
    if (read.ok() == !read.error.isEmpty()) __builtin_trap();
    if (read.ok() && std::int64_t{read.image.width()} * read.image.height() > kBudget) __builtin_trap();
    return 0;
}
