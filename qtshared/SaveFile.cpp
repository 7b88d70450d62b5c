// Writing a file so that any failure leaves the old one.
#include "qtshared/SaveFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace kestrel {

namespace {

// Qt reports a write that stopped part way (the disk filled up after some bytes went out)
// without a reason of its own; the system's last error still names it.
QString Reason(const QSaveFile& file, int systemError, const char* fallback) {
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty() &&
        file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
    return QString::fromLatin1(fallback);
}

} // namespace

QString SaveFileChecked(const QString& path, const std::function<bool(QIODevice& file)>& write) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return Reason(file, errno, "the file cannot be created");
    // QSaveFile::write only fills a buffer, and commit() has been seen to report success after
    // the data never reached the disk: every step is checked before the old file is replaced.
    errno = 0;
    const bool written = write(file) && file.error() == QFileDevice::NoError && file.flush() &&
                         file.error() == QFileDevice::NoError;
    if (written && file.commit()) return {};
    const QString reason =
        Reason(file, errno,
               written ? "the file could not be replaced" : "the contents could not be written");
    file.cancelWriting();
    return reason;
}

QString SaveBytes(const QString& path, QByteArrayView bytes) {
    return SaveFileChecked(path, [bytes](QIODevice& file) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    });
}

} // namespace kestrel
