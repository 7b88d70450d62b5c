// Writing a file so that a failure at any step (a full disk, a file-size limit, a lost
// device) leaves whatever was there before: the old file byte for byte, or no file at all.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

namespace kestrel {

struct SaveRules {
    // A symbolic link in the file's place: false replaces the link by the new file, so that
    // nothing is written where it points; true writes to where it points, which must be a
    // regular file.
    bool ThroughLink = false;
    // Files this save must never replace (its inputs), compared by device and inode, links
    // resolved.
    std::vector<std::string> Keep;
};

// Writes bytes to a hidden temporary file beside path (".NAME.xxxxxx"), every write counted,
// synced to the disk, then renamed over path. Only a regular file or a new name is replaced;
// anything else in path's place (a folder, a pipe, a device) is refused. Temporary files of
// the same name that an earlier save left behind (killed before its rename) are removed.
// path is the system's bytes, whatever their encoding. Returns an empty text when the file
// was replaced, else the reason; nothing was changed then.
[[nodiscard]] QString SaveBytes(const std::string& path, QByteArrayView bytes,
                                const SaveRules& rules);
// The same save for a file written piece by piece, so that a long document need not be held in
// memory whole: the temporary file is made at once (Problem() says why when it cannot be, and
// nothing is written then), every Write counted, and Commit syncs it and renames it over path.
// A stream that is not committed, or whose writes failed, leaves path as it was and removes its
// temporary file.
class SaveStream {
  public:
    SaveStream(const std::string& path, const SaveRules& rules);
    ~SaveStream();
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    const QString& Problem() const { return problem_; }
    // False once a write has failed; Commit then says why.
    bool Write(QByteArrayView bytes);
    // An empty text when path holds all that was written, else the reason.
    [[nodiscard]] QString Commit();

  private:
    std::vector<std::string> keep_;
    std::string target_;
    std::string folder_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
    QString problem_;
};

// The same for a name as Qt gives it, with the default rules.
[[nodiscard]] QString SaveBytes(const QString& path, QByteArrayView bytes);

// For output to an open descriptor (standard output): why it must not be written, as it is a
// regular file that is one of keep (">> input"), compared as SaveRules::Keep; else empty.
[[nodiscard]] QString RefuseKeptOutput(int fd, const std::vector<std::string>& keep);

} // namespace kestrel
