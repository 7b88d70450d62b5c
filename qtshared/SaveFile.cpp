// Writing a file so that any failure leaves the old one.
#include "qtshared/SaveFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

QString SystemReason(int systemError) {
    return QString::fromLocal8Bit(std::strerror(systemError));
}

// Qt reports a write that stopped part way (the disk filled up after some bytes went out)
// without a reason of its own; the system's last error still names it.
QString Reason(const QSaveFile& file, int systemError, const char* fallback) {
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty() &&
        file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    if (systemError != 0) return SystemReason(systemError);
    return QString::fromLatin1(fallback);
}

// Writes all of bytes to fd, through interrupted and partial writes: 0, or the system's error.
int WriteAll(int fd, QByteArrayView bytes) {
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, at, static_cast<size_t>(left));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return wrote < 0 ? errno : EIO;
        at += wrote;
        left -= wrote;
    }
    return 0;
}

// SaveBytes where path is a symbolic link: the bytes go to a file of a new name beside the link,
// made here so that nothing can stand in its place, and that file then takes the link's name.
// Any failure on the way removes the new file and leaves the link as it was.
QString ReplaceLink(const QByteArray& link, QByteArrayView bytes) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray scratch;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        scratch = link + '.';
        for (int i = 0; i < 6; ++i)
            scratch += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        // The new file gets the permissions a new file gets here (the process's umask).
        fd =
            ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return SystemReason(errno);
    }
    if (fd < 0) return QStringLiteral("no name was free for the temporary file");
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && ::rename(scratch.constData(), link.constData()) != 0) error = errno;
    if (error == 0) return {};
    ::unlink(scratch.constData());
    return SystemReason(error);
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
    // QSaveFile writes to where a link points, even where nothing is there yet.
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && S_ISLNK(entry.st_mode))
        return ReplaceLink(name, bytes);
    return SaveFileChecked(path, [bytes](QIODevice& file) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    });
}

} // namespace kestrel
