// Writing a file so that a failure at any step (a full disk, a file-size limit, a lost
// device) leaves whatever was there before: the old file byte for byte, or no file at all.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace kestrel {

// Opens path through a QSaveFile, lets write put the contents into it, then checks the
// device's error state, flushes, checks again and commits. write returns false for a failure
// of its own. Returns an empty text when the file was replaced, else the reason; the write
// is then cancelled, so the old file stays and no temporary file is left behind.
[[nodiscard]] QString SaveFileChecked(const QString& path,
                                      const std::function<bool(QIODevice& file)>& write);
// The same for bytes that are all at hand: every byte must be taken by the device. A symbolic
// link in path's place is replaced by the new file rather than written through, so that the
// bytes land in the folder path names, wherever the link pointed; what it pointed to stays.
[[nodiscard]] QString SaveBytes(const QString& path, QByteArrayView bytes);

} // namespace kestrel
