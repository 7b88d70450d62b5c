// Writing a file so that any failure leaves the old one.
#include "qtshared/SaveFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

QString SystemReason(int systemError) {
    return QString::fromLocal8Bit(std::strerror(systemError));
}

// The temporary file of a save is ".NAME." and six of these; a longer name is cut so that the
// temporary one still fits in a folder entry.
constexpr std::string_view TemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t TemporaryRandom = 6;
constexpr size_t LongestNamePart = 240;

std::string TemporaryPrefix(std::string_view name) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "." + std::string.
    std::string prefix(1, '.');
    return prefix.append(name.substr(0, LongestNamePart)).append(1, '.');
}

bool IsTemporaryOf(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + TemporaryRandom || entry.substr(0, prefix.size()) != prefix)
        return false;
    return entry.substr(prefix.size()).find_first_not_of(TemporaryLetters) ==
           std::string_view::npos;
}

// Every save holds a lock on its temporary file until the rename; one that nobody holds was
// left by a save that ended before its rename, and goes.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (dir == nullptr) return;
    const int at = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsTemporaryOf(entry->d_name, prefix)) continue;
        const int fd = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Still the file that was opened and locked, not one made under its name since.
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            unlinkat(at, entry->d_name, 0);
        close(fd);
    }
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

// What stands at the name to be replaced: the name the new file takes, and the permissions of
// the file it replaces (none for a new name).
struct Target {
    std::string Path;
    bool Exists = false;
    mode_t Mode = 0;
};

// Why the file of entry must not be written: it is one of keep (links resolved); else empty.
QString KeptFile(const struct stat& entry, const std::vector<std::string>& keep) {
    for (const std::string& input : keep) {
        struct stat kept {};
        if (::stat(input.c_str(), &kept) == 0 && kept.st_dev == entry.st_dev &&
            kept.st_ino == entry.st_ino)
            return QStringLiteral("it is the input file %1").arg(QFile::decodeName(input.c_str()));
    }
    return {};
}

QString FindTarget(const std::string& path, const SaveRules& rules, Target& target) {
    target.Path = path;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        return errno == ENOENT ? QString() : SystemReason(errno);
    if (S_ISLNK(entry.st_mode)) {
        if (!rules.ThroughLink) return {}; // the link itself is replaced
        if (::stat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
            return QStringLiteral("it is a link to something that is not a regular file");
        const std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr),
                                                          &std::free);
        if (real == nullptr) return SystemReason(errno);
        target.Path = real.get();
    } else if (!S_ISREG(entry.st_mode)) {
        return QStringLiteral("it is not a regular file");
    }
    if (QString input = KeptFile(entry, rules.Keep); !input.isEmpty()) return input;
    target.Exists = true;
    target.Mode = entry.st_mode & 07777;
    return {};
}

// The temporary file, new and locked, with the permissions of the file it replaces (a new
// name gets those of any new file here, the process's umask applied): its descriptor, or -1
// with errno set.
int MakeTemporary(const std::string& folder, const std::string& prefix, const Target& target,
                  std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/" + prefix;
        for (size_t i = 0; i < TemporaryRandom; ++i)
            name += TemporaryLetters[static_cast<size_t>(
                QRandomGenerator::global()->bounded(static_cast<int>(TemporaryLetters.size())))];
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        // Between the open and the lock, another save of this name may have taken the file for
        // a stale one and removed it: then it is made anew.
        struct stat opened {};
        struct stat named {};
        if (locked && ::fstat(fd, &opened) == 0 &&
            (::lstat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
             named.st_ino != opened.st_ino)) {
            ::close(fd);
            continue;
        }
        if (!locked || (target.Exists && ::fchmod(fd, target.Mode) != 0)) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

SaveStream::SaveStream(const std::string& path, const SaveRules& rules) : keep_(rules.Keep) {
    Target target;
    problem_ = FindTarget(path, rules, target);
    if (!problem_.isEmpty()) return;
    target_ = target.Path;
    const size_t slash = target_.rfind('/');
    folder_ = slash == std::string::npos ? std::string(".")
              : slash == 0               ? std::string("/")
                                         : target_.substr(0, slash);
    const std::string prefix =
        TemporaryPrefix(slash == std::string::npos ? target_ : target_.substr(slash + 1));
    RemoveStaleTemporaries(folder_, prefix);
    fd_ = MakeTemporary(folder_, prefix, target, temporary_);
    if (fd_ < 0) problem_ = SystemReason(errno);
}

SaveStream::~SaveStream() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
}

bool SaveStream::Write(QByteArrayView bytes) {
    if (fd_ < 0 || error_ != 0) return false;
    error_ = WriteAll(fd_, bytes);
    return error_ == 0;
}

QString SaveStream::Commit() {
    if (fd_ < 0)
        return problem_.isEmpty() ? QStringLiteral("the file was saved already") : problem_;
    QString problem = error_ != 0 ? SystemReason(error_) : QString();
    if (problem.isEmpty() && ::fsync(fd_) != 0) problem = SystemReason(errno);
    // The name may have been taken by something else meanwhile.
    Target now;
    if (problem.isEmpty()) problem = FindTarget(target_, SaveRules{false, keep_}, now);
    if (problem.isEmpty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        problem = SystemReason(errno);
    // Closed only now: the lock shows that this save is still under way.
    ::close(fd_);
    fd_ = -1;
    if (!problem.isEmpty()) {
        ::unlink(temporary_.c_str());
        return problem;
    }
    // The new name on the disk too, not only the new file's contents.
    const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

QString SaveBytes(const std::string& path, QByteArrayView bytes, const SaveRules& rules) {
    SaveStream stream(path, rules);
    if (!stream.Problem().isEmpty()) return stream.Problem();
    stream.Write(bytes);
    return stream.Commit();
}

QString RefuseKeptOutput(int fd, const std::vector<std::string>& keep) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return {};
    return KeptFile(opened, keep);
}

QString SaveBytes(const QString& path, QByteArrayView bytes) {
    return SaveBytes(QFile::encodeName(path).toStdString(), bytes, SaveRules{});
}

} // namespace kestrel
