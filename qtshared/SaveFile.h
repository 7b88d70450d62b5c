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
// The same for a name as Qt gives it, with the default rules.
[[nodiscard]] QString SaveBytes(const QString& path, QByteArrayView bytes);

} // namespace kestrel
