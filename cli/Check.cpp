// The check command.
#include "Check.h"

#include "Json.h"
#include "files/DesignFile.h"
#include "model/Slots.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>

namespace kestrel::cli {

namespace {

const char* TechName(const MechDesign& d) {
    switch (DesignTechBase(d)) {
    case TechClan:
        return "Clan";
    case Tech3025:
        return "3025";
    default:
        return "IS";
    }
}

void WriteFlags(JsonWriter& w, const MechDesign& d) {
    w.Key("flags").BeginArray();
    for (const OptionToken& option : OptionTokens) {
        // The tech base has a field of its own.
        if (option.Flag != Flag3025 && option.Flag != FlagClan && d.Has(option.Flag))
            w.String(option.Token + 1);
    }
    const std::pair<uint32_t, const char*> others[] = {{FlagMASC, "MASC"},
                                                       {FlagTargComp, "TARGCOMP"},
                                                       {FlagCaseLT, "CASELT"},
                                                       {FlagCaseCT, "CASECT"},
                                                       {FlagCaseRT, "CASERT"}};
    for (const auto& [flag, name] : others) {
        if (d.Has(flag)) w.String(name);
    }
    w.EndArray();
}

// Memo of the JSON form of slot labels: a design repeats the same few labels over its slots.
// The fixed labels hold for every design, those of item entries for one design only.
class SlotLabels {
  public:
    void NewDesign() { items_.fill({}); }

    std::string_view Json(const MechDesign& d, int32_t loc, int32_t slot) {
        const int32_t code = d.Slots[loc][slot];
        const int32_t plain = code & ~PodBit;
        const size_t pod = (code & PodBit) != 0 ? 1 : 0;
        std::string* memo = nullptr;
        if (plain >= 0 && plain < FixedCodeCount)
            memo = &fixed_[static_cast<size_t>(plain)][pod];
        else if (plain >= ItemBit && plain < ItemBit + MaxItems)
            memo = &items_[static_cast<size_t>(plain - ItemBit)][pod];
        if (memo == nullptr) {
            other_.clear();
            JsonWriter::AppendString(other_, SlotLabel(d, loc, slot));
            return other_;
        }
        if (memo->empty()) JsonWriter::AppendString(*memo, SlotLabel(d, loc, slot));
        return *memo;
    }

  private:
    std::array<std::array<std::string, 2>, FixedCodeCount> fixed_;
    std::array<std::array<std::string, 2>, MaxItems> items_;
    std::string other_;
};

// Per item entry: its slots in each location (either mark) and whether any is pod-mounted.
struct ItemSlots {
    int32_t Count[MaxItems][LocationCount] = {};
    bool Pod[MaxItems] = {};

    explicit ItemSlots(const MechDesign& d) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t capacity = SlotCapacity(d, loc);
            for (int32_t i = 0; i < capacity; ++i) {
                const int32_t code = d.Slots[loc][i];
                const int32_t entry = (code & ~PodBit) - ItemBit;
                if (entry < 0 || entry >= MaxItems) continue;
                ++Count[entry][loc];
                Pod[entry] = Pod[entry] || (code & PodBit) != 0;
            }
        }
    }
};

void WriteItems(JsonWriter& w, const MechDesign& d) {
    w.Key("items").BeginArray();
    const ItemSlots slots(d);
    for (int32_t k = 0; k < std::min(d.ItemCount, MaxItems); ++k) {
        const ItemEntry& item = d.Items[k];
        const char* name = ItemName(d, k);
        if (item.Row == FreeItem || name[0] == '\0') continue;
        const bool ammo = (item.Row & AmmoBit) != 0;
        w.BeginObject();
        w.Key("name").String(name);
        w.Key("ammo").Bool(ammo);
        w.Key("shots").Int(ammo ? item.Extra : 0);
        w.Key("rear").Bool(!ammo && (item.Extra & RearBit) != 0);
        w.Key("pod").Bool(slots.Pod[k]);
        w.Key("slots").BeginObject();
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t n = slots.Count[k][loc];
            if (n > 0) w.Key(LocationCode(loc)).Int(n);
        }
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
}

void WriteSlots(JsonWriter& w, const MechDesign& d, SlotLabels& labels) {
    labels.NewDesign();
    w.Key("slots").BeginObject();
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        w.Key(LocationCode(loc)).BeginArray();
        for (int32_t i = 0; i < SlotCapacity(d, loc); ++i)
            w.Raw(labels.Json(d, loc, i));
        w.EndArray();
    }
    w.EndObject();
}

void WriteDesignFields(JsonWriter& w, const MechDesign& d, const std::vector<LoadReport>& reports,
                       SlotLabels& labels) {
    w.Key("name").String(std::string_view(
        d.Name, static_cast<size_t>(std::find(d.Name, d.Name + NameLength, '\0') - d.Name)));
    w.Key("tech").String(TechName(d));
    w.Key("tonnage").Decimal(d.Tonnage);
    w.Key("weight").Decimal(d.Weight);
    w.Key("walk").Int(d.WalkMP);
    w.Key("run").Int(d.RunMP);
    w.Key("jump").Int(d.JumpMP);
    w.Key("heatSinks").Int(d.HeatSinks);
    w.Key("armourTons").Decimal(d.ArmourTons);
    w.Key("armour").BeginArray();
    for (int32_t points : d.Armour)
        w.Int(points);
    w.EndArray();
    w.Key("freeSlots").BeginArray();
    for (int32_t free : d.FreeSlots)
        w.Int(free);
    w.EndArray();
    WriteFlags(w, d);
    WriteItems(w, d);
    WriteSlots(w, d, labels);
    w.Key("warnings").BeginArray();
    for (const LoadReport& report : reports)
        w.String(report.Caption + ": " + report.Text);
    w.EndArray();
}

// Checks one file after another, keeping its buffers from one file to the next.
class Checker {
  public:
    // The line of path, without its line end, valid until the next call.
    std::string_view Check(const std::string& path, Validation& result) {
        result = LoadDesign(d_, path, reports_);
        const bool opened = result != Validation::CannotOpen;
        w_.Clear();
        w_.BeginObject();
        w_.Key("file").String(path);
        w_.Key("result").Int(static_cast<int32_t>(result));
        w_.Key("message").String(opened ? ValidationMessage(result) : "File does not exist");
        if (opened) WriteDesignFields(w_, d_, reports_, labels_);
        w_.EndObject();
        return w_.Text();
    }

  private:
    MechDesign d_{};
    std::vector<LoadReport> reports_;
    JsonWriter w_;
    SlotLabels labels_;
};

int FileStatus(Validation result) {
    return result == Validation::CannotOpen ? 2 : IsInvalid(result) ? 1 : 0;
}

// Files are handed out in batches to keep the workers off the lock, and no worker runs further
// ahead of the writer than a window, so that memory stays bounded however many files there are.
constexpr size_t Batch = 16;
constexpr size_t WindowBatches = 64;

struct Done {
    std::string Line; // with its line end
    int Status = 0;
};

int RunParallel(const std::vector<std::string>& paths, std::FILE* out, size_t workers) {
    const size_t batches = (paths.size() + Batch - 1) / Batch;
    std::vector<std::vector<Done>> results(batches);
    std::vector<char> ready(batches, 0);
    std::mutex mutex;
    std::condition_variable changed;
    size_t nextBatch = 0;
    size_t written = 0;

    auto work = [&] {
        Checker checker;
        for (;;) {
            size_t b = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    return nextBatch >= batches || nextBatch < written + WindowBatches;
                });
                if (nextBatch >= batches) return;
                b = nextBatch++;
            }
            std::vector<Done> done;
            const size_t first = b * Batch;
            const size_t end = std::min(first + Batch, paths.size());
            done.reserve(end - first);
            for (size_t i = first; i < end; ++i) {
                Validation result{};
                Done& one = done.emplace_back();
                one.Line = checker.Check(paths[i], result);
                one.Line += '\n';
                one.Status = FileStatus(result);
            }
            {
                std::lock_guard lock(mutex);
                results[b] = std::move(done);
                ready[b] = 1;
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (size_t t = 0; t < workers; ++t)
        threads.emplace_back(work);

    int status = 0;
    while (written < batches) {
        std::vector<Done> batch;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ready[written] != 0; });
            batch = std::move(results[written]);
        }
        for (const Done& one : batch) {
            std::fwrite(one.Line.data(), 1, one.Line.size(), out);
            status = std::max(status, one.Status);
        }
        {
            std::lock_guard lock(mutex);
            ++written;
        }
        changed.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
    return status;
}

} // namespace

CheckedFile CheckFile(const std::string& path) {
    Checker checker;
    Validation result{};
    const std::string_view json = checker.Check(path, result);
    return {result, std::string(json)};
}

int DefaultJobs() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return CPU_COUNT(&cpus);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunCheck(const std::vector<std::string>& paths, std::FILE* out, int jobs) {
    const size_t workers =
        std::min(static_cast<size_t>(std::max(jobs, 1)), (paths.size() + Batch - 1) / Batch);
    int status = 0;
    if (workers > 1) {
        status = RunParallel(paths, out, workers);
    } else {
        Checker checker;
        for (const std::string& path : paths) {
            Validation result{};
            const std::string_view line = checker.Check(path, result);
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
            status = std::max(status, FileStatus(result));
        }
    }
    std::fflush(out);
    return status;
}

} // namespace kestrel::cli
