// Loading and validating design files from disk, beside the raw read of the same files.
//   load_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Both loops go through the same files in the same order; items_per_second is designs per
// second.
#include "files/DesignFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Copies of the example designs in a folder of their own: a lance's worth of each, many times.
class DesignFolder {
  public:
    DesignFolder() {
        // A folder of this process's own: another run at the same time must not empty it.
        folder_ = fs::temp_directory_path() / ("kestrel-load-bench-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const char* designs[] = {"Scout.mch", "Heavy.mch", "ClanQuad.mch", "Old3025.mch"};
        for (int copy = 0; copy < 64; ++copy) {
            for (const char* design : designs) {
                const fs::path path = folder_ / (std::to_string(copy) + "-" + design);
                fs::copy_file(fs::path(KESTREL_FIXTURES) / design, path);
                paths_.push_back(path.string());
            }
        }
    }
    ~DesignFolder() { fs::remove_all(folder_); }

    const std::vector<std::string>& Paths() const { return paths_; }

  private:
    fs::path folder_;
    std::vector<std::string> paths_;
};

const DesignFolder& Folder() {
    static const DesignFolder folder;
    return folder;
}

// What any loader has to do: open, read to the end, close, with the same system calls that
// LoadDesign makes.
void RawRead(benchmark::State& state) {
    const std::vector<std::string>& paths = Folder().Paths();
    char buffer[16384];
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("a design file could not be opened");
                return;
            }
            size_t total = 0;
            ssize_t got = 0;
            while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
                total += static_cast<size_t>(got);
            ::close(fd);
            benchmark::DoNotOptimize(total);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(RawRead);

void LoadAndValidate(benchmark::State& state) {
    const std::vector<std::string>& paths = Folder().Paths();
    kestrel::MechDesign d{};
    std::vector<kestrel::LoadReport> reports;
    int64_t invalid = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const kestrel::Validation result = kestrel::LoadDesign(d, path, reports);
            invalid += result != kestrel::Validation::Valid;
            benchmark::DoNotOptimize(d);
        }
    }
    if (invalid != 0) state.SkipWithError("a design file did not load as a valid design");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(LoadAndValidate);

// The same work on bytes already in memory: the reader and the validation alone.
void ReadAndValidateInMemory(benchmark::State& state) {
    std::vector<std::string> files;
    for (const std::string& path : Folder().Paths()) {
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    kestrel::MechDesign d{};
    std::vector<kestrel::LoadReport> reports;
    for (auto _ : state) {
        for (const std::string& bytes : files) {
            benchmark::DoNotOptimize(kestrel::ReadDesign(d, bytes, reports));
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(ReadAndValidateInMemory);

} // namespace

BENCHMARK_MAIN();
