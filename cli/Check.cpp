// The check command.
#include "Check.h"

#include "Json.h"
#include "files/DesignFile.h"
#include "model/Slots.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

namespace kestrel::cli {

namespace {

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
    // Forgets the item labels by moving on to a new stamp, without touching their buffers.
    void NewDesign() { ++design_; }

    std::string_view Json(const MechDesign& d, int32_t loc, int32_t slot) {
        const int32_t code = d.Slots[loc][slot];
        const int32_t plain = code & ~PodBit;
        const size_t pod = (code & PodBit) != 0 ? 1 : 0;
        std::string* memo = nullptr;
        if (plain >= 0 && plain < FixedCodeCount) {
            memo = &fixed_[static_cast<size_t>(plain)][pod];
        } else if (plain >= ItemBit && plain < ItemBit + MaxItems) {
            const auto entry = static_cast<size_t>(plain - ItemBit);
            memo = &items_[entry][pod];
            if (stamps_[entry][pod] != design_) {
                stamps_[entry][pod] = design_;
                memo->clear();
            }
        }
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
    std::array<std::array<uint64_t, 2>, MaxItems> stamps_{};
    uint64_t design_ = 1;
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
                const int32_t entry = EntryOfSlot(d, code);
                if (entry < 0) continue;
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

void WriteWarnings(JsonWriter& w, const std::vector<LoadReport>& reports) {
    w.Key("warnings").BeginArray();
    for (const LoadReport& report : reports)
        w.String(report.Caption + ": " + report.Text);
    w.EndArray();
}

void WriteDesignFields(JsonWriter& w, const MechDesign& d, const std::vector<LoadReport>& reports,
                       SlotLabels& labels) {
    w.Key("name").String(std::string_view(
        d.Name, static_cast<size_t>(std::find(d.Name, d.Name + NameLength, '\0') - d.Name)));
    w.Key("tech").String(TechBaseName(DesignTechBase(d)));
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
    WriteWarnings(w, reports);
}

// Checks one file after another, keeping its buffers from one file to the next.
class Checker {
  public:
    // The line of path, without its line end, valid until the next call.
    std::string_view Check(std::string_view path, Validation& result) {
        path_.assign(path);
        result = LoadDesign(d_, path_, reports_);
        const bool opened = result != Validation::CannotOpen;
        w_.Clear();
        w_.BeginObject();
        w_.Key("file").String(path);
        w_.Key("result").Int(static_cast<int32_t>(result));
        w_.Key("message").String(opened ? ValidationMessage(result) : "File does not exist");
        if (opened)
            WriteDesignFields(w_, d_, reports_, labels_);
        else
            WriteWarnings(w_, reports_); // why it could not be opened
        w_.EndObject();
        return w_.Text();
    }

  private:
    std::string path_;
    MechDesign d_{};
    std::vector<LoadReport> reports_;
    JsonWriter w_;
    SlotLabels labels_;
};

// Files are handed out in batches of this many, so that the threads seldom meet.
constexpr size_t Batch = 16;
// Slots of the ring per thread: enough that a worker seldom waits for the writer, few enough
// that the slots' buffers are used again and again rather than new memory touched.
constexpr size_t SlotsPerThread = 4;

struct Slot {
    std::string Lines; // each with its line end
    int Status = 0;
    bool Ready = false; // under the ring's mutex
};

// The batches of a check and the ring of slots their lines go to. Whoever takes a batch owns
// its slot until it publishes the batch; the writer writes the slots in the order of the
// batches and frees each for the batch one ring further on. A batch is taken only while its
// slot is free, so that memory stays bounded however many files there are.
class BatchRing {
  public:
    BatchRing(const std::vector<std::string_view>& paths, size_t slots)
        : paths_(paths), batches_((paths.size() + Batch - 1) / Batch),
          slots_(std::min(slots, batches_)) {}

    size_t Batches() const { return batches_; }

    // The next batch to check, or none when all are taken. With wait, waits while the next
    // batch's slot is not yet free; without, answers none then.
    std::optional<size_t> Take(bool wait) {
        std::unique_lock lock(mutex_);
        auto free = [this] { return next_ >= batches_ || next_ < written_ + slots_.size(); };
        if (wait) slotFree_.wait(lock, free);
        if (next_ >= batches_ || !free()) return std::nullopt;
        return next_++;
    }

    // Checks the files of batch b into its slot and publishes it.
    void Check(Checker& checker, size_t b) {
        Slot& slot = slots_[b % slots_.size()];
        slot.Lines.clear();
        int status = 0;
        for (size_t i = b * Batch; i < std::min((b + 1) * Batch, paths_.size()); ++i) {
            Validation result{};
            slot.Lines += checker.Check(paths_[i], result);
            slot.Lines += '\n';
            status = std::max(status, FileStatus(result));
        }
        {
            const std::lock_guard lock(mutex_);
            slot.Status = status;
            slot.Ready = true;
        }
        batchReady_.notify_one();
    }

    // Writes batch b to out once it is ready, checking batches itself meanwhile; the batch's
    // share of the exit status.
    int Write(Checker& checker, size_t b, std::FILE* out) {
        Slot& slot = slots_[b % slots_.size()];
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (slot.Ready) break;
            }
            if (const std::optional<size_t> mine = Take(false)) {
                Check(checker, *mine);
                continue;
            }
            std::unique_lock lock(mutex_);
            batchReady_.wait(lock, [&slot] { return slot.Ready; });
            break;
        }
        // Ready: nobody touches the slot until it is freed below, and then the batch one ring
        // further on may fill it at once.
        std::fwrite(slot.Lines.data(), 1, slot.Lines.size(), out);
        const int status = slot.Status;
        {
            const std::lock_guard lock(mutex_);
            slot.Ready = false;
            written_ = b + 1;
        }
        slotFree_.notify_all();
        return status;
    }

  private:
    const std::vector<std::string_view>& paths_;
    const size_t batches_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable batchReady_; // the writer waits on it
    std::condition_variable slotFree_;   // workers a ring ahead wait on it
    size_t next_ = 0;                    // the next batch to take
    size_t written_ = 0;                 // batches written
};

// With jobs threads in all: jobs - 1 workers, and this thread, which writes the batches in
// order and checks batches of its own while the next one to write is not ready.
// An exception (no memory) ends the program here, as one in a worker does: left to unwind, it
// would have the workers joined while some of them wait for slots that nobody frees any more.
int RunParallel(const std::vector<std::string_view>& paths, std::FILE* out, size_t jobs) noexcept {
    BatchRing ring(paths, SlotsPerThread * jobs);
    std::vector<std::jthread> workers;
    workers.reserve(jobs - 1);
    for (size_t k = 1; k < jobs; ++k) {
        try {
            workers.emplace_back([&ring] {
                Checker checker;
                while (const std::optional<size_t> b = ring.Take(true))
                    ring.Check(checker, *b);
            });
        } catch (const std::system_error&) {
            break; // no more threads: those there are, and this one, check it all
        }
    }
    Checker checker;
    int status = 0;
    for (size_t b = 0; b < ring.Batches(); ++b)
        status = std::max(status, ring.Write(checker, b, out));
    return status;
}

} // namespace

int FileStatus(Validation result) {
    return result == Validation::CannotOpen ? 2 : IsInvalid(result) ? 1 : 0;
}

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

int RunCheck(const std::vector<std::string_view>& paths, std::FILE* out, int jobs) {
    const size_t workers =
        std::min(static_cast<size_t>(std::max(jobs, 1)), (paths.size() + Batch - 1) / Batch);
    int status = 0;
    if (workers > 1) {
        status = RunParallel(paths, out, workers);
    } else {
        Checker checker;
        for (const std::string_view path : paths) {
            Validation result{};
            const std::string_view line = checker.Check(path, result);
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
            status = std::max(status, FileStatus(result));
        }
    }
    // A full disk or a closed pipe must not pass for a complete answer.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        std::fprintf(stderr, "kestrel-cli: the output could not be written\n");
        return OutputError;
    }
    return status;
}

std::string JobsProblem() {
    return "-j needs a number of files from 1 to " + std::to_string(MaxJobs);
}

std::optional<int> ReadJobs(const CommandLine& line) {
    const std::optional<std::string_view> value = line.Value("jobs");
    if (!value) return DefaultJobs();
    return WholeNumber(*value, 1, MaxJobs);
}

int RunCheckCommand(const CommandLine& line, std::FILE* out) {
    const std::optional<int> jobs = ReadJobs(line);
    if (!jobs) return PrintUsage(JobsProblem());
    if (line.Files.empty()) return PrintUsage(NoFilesProblem);
    return RunCheck(line.Files, out, *jobs);
}

} // namespace kestrel::cli
