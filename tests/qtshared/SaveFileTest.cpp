// The checked save: the hidden temporary file, and those an interrupted save left behind.
#include "qtshared/SaveFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kestrel {
namespace {

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A save killed before its rename left its temporary file: the next save of the same name
// removes it, but not one that a save under way still holds, nor files that only look alike.
TEST(SaveBytes, RemovesTheTemporaryFilesOfAnEarlierSave) {
    const QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string path = folder + "/a.mch";
    Write(path, "old");
    const std::vector<std::string> kept = {".a.mch.held01", // a save under way holds it
                                           ".a.mch.abc12",  // not six letters
                                           ".a.mch.ABC123", // not our letters
                                           ".b.mch.abc123", // another file's
                                           "a.mch.abc123",  // not hidden: the player's own, perhaps
                                           ".a.mch.abc1234"}; // not six letters
    for (const std::string& name : kept)
        Write(folder + "/" + name, "other");
    Write(folder + "/.a.mch.abc123", "stale");
    Write(folder + "/.a.mch.zz9zz9", "stale");
    const int held = open((folder + "/.a.mch.held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_EQ(SaveBytes(path, QByteArrayView("new"), SaveRules{}), QString());
    close(held);
    std::vector<std::string> expected = kept;
    expected.push_back("a.mch");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder), expected);
    EXPECT_EQ(Read(path), "new");
}

// Saves of one name at the same time never take each other's temporary file for a stale one:
// each succeeds, the file holds what one of them wrote, and no temporary file is left.
TEST(SaveBytes, SavesOfOneNameAtOnceAllSucceed) {
    const QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string path = folder + "/a.pdf";
    constexpr int Threads = 8;
    constexpr int Saves = 150;
    std::atomic<int> failed{0};
    {
        std::vector<std::jthread> savers;
        for (int t = 0; t < Threads; ++t)
            savers.emplace_back([&path, &failed] {
                for (int k = 0; k < Saves; ++k)
                    if (!SaveBytes(path, QByteArrayView("new"), SaveRules{}).isEmpty()) ++failed;
            });
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"a.pdf"});
}

// The file keeps its permissions; a new one gets those of any new file.
TEST(SaveBytes, KeepsThePermissionsOfTheFileItReplaces) {
    const QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("a.mch")).toStdString();
    Write(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_EQ(SaveBytes(path, QByteArrayView("new"), SaveRules{}), QString());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(Read(path), "new");
}

} // namespace
} // namespace kestrel
