// The check command.
#include "Check.h"

#include "Json.h"
#include "files/DesignFile.h"
#include "model/Slots.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>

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

// Files are handed out in batches, so that the workers seldom meet. A batch's lines go to a
// slot of a ring that the writer empties in order; a worker more than the ring ahead of the
// writer waits. The slots keep their buffers, so that no memory goes from one thread to another
// (handing buffers over makes the allocator give memory back and fetch it again all the time).
constexpr size_t Batch = 16;
// Slots per thread: enough that a worker seldom waits for the writer, which checks batches of
// its own in between, and few enough that the ring's buffers are used again and again. Memory
// touched for the first time costs a page fault each, and an allocator's heap that grows, a
// call that holds the process's memory map and so every other thread's page faults.
constexpr size_t SlotsPerThread = 4;
// Room for a batch of typical lines, so that a slot's buffer seldom grows.
constexpr size_t SlotBytes = Batch * 2048;

// A cache line of its own, so that neighbouring slots filled by different threads do not share
// one.
struct alignas(64) Slot {
    std::string Lines; // each with its line end
    int Status = 0;
    size_t Batch = 0;
    bool Ready = false;
};

// The workers' stacks, one mapping for all of them, kept for the next check in the process
// once the threads have ended, as the C library keeps the stacks of its threads. Unmapping
// them cost 0.1 ms at the end of each -j 8 run, one after another with nothing else to do:
// the processors that ran the threads are interrupted to flush the mapping from their address
// caches.
struct StackMapping {
    char* Start = nullptr;
    size_t Size = 0;
};

class Stacks {
  public:
    // A mapping of at least size bytes, or none (then the C library makes the stacks).
    static StackMapping Take(size_t size) {
        StackMapping kept;
        {
            const std::lock_guard lock(mutex_);
            std::swap(kept, kept_);
        }
        if (kept.Size >= size) return kept;
        if (kept.Start != nullptr) munmap(kept.Start, kept.Size);
        void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (start == MAP_FAILED) return {};
        return {static_cast<char*>(start), size};
    }

    // Back, once no thread runs on it any more.
    static void Give(StackMapping mapping) {
        if (mapping.Start == nullptr) return;
        {
            const std::lock_guard lock(mutex_);
            if (kept_.Start == nullptr) {
                kept_ = mapping;
                return;
            }
        }
        munmap(mapping.Start, mapping.Size);
    }

  private:
    static inline std::mutex mutex_;
    static inline StackMapping kept_;
};

// The workers of a check, each a thread that starts on a processor of its own among those the
// process may use, and on a stack made for it.
//
// A new thread starts where the thread that made it runs, and a check is over in a few tens
// of milliseconds, often before the scheduler has moved the new thread to an idle processor:
// two threads then share one for much of the run (-j 2 got 1.2 times one thread's files per
// second where two processes got 1.9). Each thread is made bound to its processor, so that it
// never runs anywhere else first (moving itself there from where it started kept the last of
// eight threads waiting 5 ms in one run of three), and then gives itself back the whole set,
// so that it can still move away from a processor that gets busy.
//
// Making a thread takes some 60 microseconds here; the threads make each other, as a tree
// (place p makes 2p + 1 and 2p + 2, this thread is place 0), so that the last of seven starts
// after three of them rather than seven.
//
// The stacks come from one mapping of Stacks, not from the C library: it maps each stack of
// its own on creation, with a guard page (two system calls each), and a thread that ends gives
// its stack's pages back (madvise), which in a process with other threads running interrupts
// every processor they run on to flush its address cache.
class Workers {
  public:
    using Work = void (*)(void* context);

    // Starts count threads, each running work(context).
    Workers(size_t count, Work work, void* context)
        : work_(work), context_(context), places_(count + 1) {
        CPU_ZERO(&allowed_);
        if (sched_getaffinity(0, sizeof allowed_, &allowed_) == 0) {
            // This thread's processor first: place 0 is this thread.
            const int here = sched_getcpu();
            if (here >= 0 && here < CPU_SETSIZE && CPU_ISSET(here, &allowed_))
                cpus_.push_back(here);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &allowed_) && cpu != here) cpus_.push_back(cpu);
            }
        }
        stacks_ = Stacks::Take(count * StackBytes);
        for (size_t place = 0; place <= count; ++place)
            places_[place].Owner = this;
        MakeChildren(0);
    }

    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    ~Workers() { Join(); }

    // Waits for all of them. This thread joins every one itself, as it ends: a thread that
    // waited for the ones it made before ending, as in a tree, would put their ends one after
    // the other.
    void Join() {
        for (size_t place = 1; place < places_.size(); ++place) {
            std::atomic<State>& state = places_[place].Made;
            state.wait(State::Pending, std::memory_order_acquire);
            if (state.load(std::memory_order_acquire) == State::Running)
                pthread_join(places_[place].Thread, nullptr);
        }
        places_.clear();
        Stacks::Give(stacks_);
        stacks_ = {};
    }

  private:
    static constexpr size_t StackBytes = size_t{512} << 10;
    static constexpr size_t GuardBytes = size_t{64} << 10;

    enum class State { Pending, Running, Failed };
    struct Place {
        Workers* Owner = nullptr;
        pthread_t Thread{}; // set by the thread that makes it, before Made
        std::atomic<State> Made{State::Pending};
    };

    void MakeChildren(size_t parent) {
        for (size_t place = 2 * parent + 1; place < std::min(2 * parent + 3, places_.size());
             ++place)
            Make(place);
    }

    void Make(size_t place) {
        pthread_attr_t attr;
        const bool attrMade = pthread_attr_init(&attr) == 0;
        if (attrMade && stacks_.Start != nullptr) {
            char* stack = stacks_.Start + (place - 1) * StackBytes;
            // The guard: a stack that overflows faults rather than running into the next.
            if (mprotect(stack, GuardBytes, PROT_NONE) == 0)
                pthread_attr_setstack(&attr, stack + GuardBytes, StackBytes - GuardBytes);
        }
        if (attrMade && place < cpus_.size()) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpus_[place], &one);
            pthread_attr_setaffinity_np(&attr, sizeof one, &one);
        }
        Place& p = places_[place];
        bool made = attrMade && pthread_create(&p.Thread, &attr, &Workers::Start, &p) == 0;
        if (attrMade) pthread_attr_destroy(&attr);
        // The stack may be too small for the C library's per-thread data (a sanitizer's is
        // larger than our whole stack), or the processor no longer one the process may use:
        // the thread is then made as the C library makes it, wherever it starts.
        if (!made) made = pthread_create(&p.Thread, nullptr, &Workers::Start, &p) == 0;
        if (made) {
            Settle(place, State::Running);
            return;
        }
        // A thread that cannot be made leaves its share, and that of the ones it would have
        // made, to the others, and in the end to the writer, which checks whatever nobody
        // else takes.
        for (size_t first = place, count = 1; first < places_.size();
             first = 2 * first + 1, count *= 2) {
            for (size_t k = first; k < std::min(first + count, places_.size()); ++k)
                Settle(k, State::Failed);
        }
    }

    void Settle(size_t place, State state) {
        places_[place].Made.store(state, std::memory_order_release);
        places_[place].Made.notify_one();
    }

    static void* Start(void* start) {
        Place& place = *static_cast<Place*>(start);
        Workers& owner = *place.Owner;
        // On its processor already, as made; from now on free to move.
        sched_setaffinity(0, sizeof owner.allowed_, &owner.allowed_);
        owner.MakeChildren(static_cast<size_t>(&place - owner.places_.data()));
        owner.work_(owner.context_);
        return nullptr;
    }

    Work work_;
    void* context_;
    cpu_set_t allowed_;
    std::vector<int> cpus_; // this thread's processor first
    StackMapping stacks_;
    std::vector<Place> places_; // 0 is this thread
};

// With jobs threads in all: jobs - 1 workers, and this thread, which writes the batches in
// order and checks batches of its own while the next one to write is not ready.
// An exception (no memory) ends the program here, as one in a worker does: left to unwind, it
// would have the workers joined while some of them wait for slots that nobody frees any more.
int RunParallel(const std::vector<std::string_view>& paths, std::FILE* out, size_t jobs) noexcept {
    const size_t batches = (paths.size() + Batch - 1) / Batch;
    std::vector<Slot> ring(std::min(SlotsPerThread * jobs, batches));
    std::atomic<bool> buffersMade{false};
    std::atomic<size_t> nextBatch{0};
    std::mutex mutex;
    std::condition_variable batchReady; // the writer waits on it
    std::condition_variable slotFree;   // workers a ring ahead wait on it
    size_t written = 0;                 // batches written, under mutex
    size_t waitingForSlot = 0;

    auto check = [&](Checker& checker, size_t b) {
        // The slot is this thread's until it says Ready.
        Slot& slot = ring[b % ring.size()];
        slot.Lines.clear();
        int status = 0;
        const size_t end = std::min((b + 1) * Batch, paths.size());
        for (size_t i = b * Batch; i < end; ++i) {
            Validation result{};
            slot.Lines += checker.Check(paths[i], result);
            slot.Lines += '\n';
            status = std::max(status, FileStatus(result));
        }
        {
            std::lock_guard lock(mutex);
            slot.Status = status;
            slot.Batch = b;
            slot.Ready = true;
        }
        batchReady.notify_one();
    };
    auto work = [&]() {
        // A file table of its own: the threads open and close a file each at a high rate, and
        // on a shared table every open and close takes the same kernel lock, and every read
        // counts references on it. Only this thread uses the files it opens; should the call
        // fail, the shared table serves as before.
        unshare(CLONE_FILES);
        // Credentials of its own, for the same reason: every file open holds a reference to
        // the credentials of the thread that opened it, counted up at the open and down at the
        // close, and threads share one set, so all of them counted on the same cache line
        // (separate processes each have their own). Setting the keep-capabilities flag to the
        // value it has makes the kernel give the calling thread a copy of its own, equal in
        // every field.
        const int keepCaps = prctl(PR_GET_KEEPCAPS, 0, 0, 0, 0);
        if (keepCaps >= 0)
            prctl(PR_SET_KEEPCAPS, static_cast<unsigned long>(keepCaps), 0UL, 0UL, 0UL);
        Checker checker;
        buffersMade.wait(false, std::memory_order_acquire);
        for (;;) {
            const size_t b = nextBatch.fetch_add(1);
            if (b >= batches) return;
            if (b >= ring.size()) {
                std::unique_lock lock(mutex);
                if (b >= written + ring.size()) {
                    ++waitingForSlot;
                    slotFree.wait(lock, [&] { return b < written + ring.size(); });
                    --waitingForSlot;
                }
            }
            check(checker, b);
        }
    };
    using WorkType = decltype(work);

    Workers workers(
        jobs - 1, [](void* context) { (*static_cast<WorkType*>(context))(); }, &work);
    // The slots' buffers, made all at once while the workers start (0.1 ms here), and kept:
    // the workers only fill them. Should there be no memory for that, they grow as they fill.
    try {
        for (Slot& slot : ring)
            slot.Lines.reserve(SlotBytes);
    } catch (const std::bad_alloc&) {
    }
    buffersMade.store(true, std::memory_order_release);
    buffersMade.notify_all();
    Checker checker;
    int status = 0;
    for (size_t b = 0; b < batches;) {
        Slot& slot = ring[b % ring.size()];
        bool ready = false;
        {
            std::lock_guard lock(mutex);
            ready = slot.Ready && slot.Batch == b;
        }
        if (!ready) {
            // Help while waiting, but only with a batch whose slot is free: this thread is the
            // one that frees them.
            size_t next = nextBatch.load();
            while (next < batches && next < b + ring.size() &&
                   !nextBatch.compare_exchange_weak(next, next + 1)) {
            }
            if (next < batches && next < b + ring.size()) {
                check(checker, next);
                continue;
            }
            std::unique_lock lock(mutex);
            batchReady.wait(lock, [&] { return slot.Ready && slot.Batch == b; });
        }
        // Ready, so no other thread touches the slot until written moves past it.
        std::fwrite(slot.Lines.data(), 1, slot.Lines.size(), out);
        status = std::max(status, slot.Status);
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            slot.Ready = false;
            written = ++b;
            wake = waitingForSlot > 0;
        }
        if (wake) slotFree.notify_all();
    }
    workers.Join();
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

} // namespace kestrel::cli
