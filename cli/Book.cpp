// The book command.
#include "Book.h"

#include "Check.h"
#include "Sheet.h"
#include "files/DesignFile.h"
#include "qtshared/Fonts.h"
#include "qtshared/SaveFile.h"
#include "sheets/qt/SheetPage.h"

#include <QFile>
#include <QIODevice>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace kestrel::cli {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The last part of a path, without the slashes after it.
std::string_view BaseName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// The pages of the book, drawn by a few threads into a ring of slots while this thread writes
// them in their order. A page is handed out only while its slot is free, so that memory is
// bounded by the ring, however many pages the book has.
class PageRing {
  public:
    PageRing(size_t count, const PageSetup& setup) : slots_(count), setup_(setup) {}

    size_t Size() const { return slots_.size(); }

    // Hands page k out; the caller has taken page k - Size() already.
    void Submit(size_t k, SheetPage page) {
        {
            const std::lock_guard lock(mutex_);
            slots_[k % Size()].Page = std::move(page);
            submitted_ = k + 1;
        }
        handedOut_.notify_one();
    }

    // What a drawing thread runs until Close.
    void Draw() {
        std::unique_lock lock(mutex_);
        for (;;) {
            handedOut_.wait(lock, [this] { return closed_ || taken_ < submitted_; });
            if (taken_ >= submitted_) return;
            Slot& slot = slots_[taken_++ % Size()];
            lock.unlock();
            RecordedPage drawn = RecordedPage::Record(slot.Page, setup_);
            slot.Page.Designs.clear();
            lock.lock();
            slot.Drawn = std::move(drawn);
            slot.Ready = true;
            ready_.notify_all();
        }
    }

    // Page k, once drawn; frees its slot.
    RecordedPage Take(size_t k) {
        Slot& slot = slots_[k % Size()];
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&slot] { return slot.Ready; });
        slot.Ready = false;
        return std::move(slot.Drawn);
    }

    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        handedOut_.notify_all();
    }

  private:
    struct Slot {
        SheetPage Page;
        RecordedPage Drawn;
        bool Ready = false; // under the mutex
    };
    std::vector<Slot> slots_;
    const PageSetup setup_;
    std::mutex mutex_;
    std::condition_variable handedOut_;
    std::condition_variable ready_;
    size_t submitted_ = 0; // pages handed out
    size_t taken_ = 0;     // pages a drawing thread took
    bool closed_ = false;
};

// The book's way to OUT: the checked save, written as the PDF grows, or standard output.
class BookOutput : public QIODevice {
  public:
    BookOutput(const std::string& output, const std::vector<std::string>& keep) {
        if (output != "-") {
            SaveRules rules;
            rules.ThroughLink = true;
            rules.Keep = keep;
            save_.emplace(output, rules);
            problem_ = save_->Problem().toLocal8Bit().toStdString();
        } else {
            problem_ = RefuseKeptOutput(STDOUT_FILENO, keep).toLocal8Bit().toStdString();
        }
        open(QIODevice::WriteOnly);
    }
    // Why OUT cannot be written, found before any page is drawn; empty when it can.
    const std::string& Problem() const { return problem_; }
    // Puts the whole PDF in OUT's place: an empty text, or why it is not there.
    std::string Commit() {
        if (!save_) {
            if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) return std::strerror(errno);
            return {};
        }
        return save_->Commit().toLocal8Bit().toStdString();
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const QByteArrayView bytes(data, size);
        if (save_) return save_->Write(bytes) ? size : -1;
        return std::fwrite(data, 1, static_cast<size_t>(size), stdout) == static_cast<size_t>(size)
                   ? size
                   : -1;
    }

  private:
    std::optional<SaveStream> save_;
    std::string problem_;
};

// The progress line on a terminal: "12/96 sheets", rewritten in place.
class Progress {
  public:
    Progress(std::FILE* err, bool shown, size_t total)
        : err_(err), shown_(shown), total_(total), start_(std::chrono::steady_clock::now()) {}

    void Done(size_t done) {
        if (!shown_) return;
        std::fprintf(err_, "\r%zu/%zu sheets", done, total_);
        std::fflush(err_);
        written_ = true;
    }
    // Clears the line, so that a message starts at the left edge.
    void Clear() {
        if (shown_ && written_) std::fputs("\r\033[K", err_);
        written_ = false;
    }
    void Finish(size_t done) {
        if (!shown_) return;
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start_;
        std::fprintf(err_, "\r%zu/%zu sheets in %.2f s\033[K\n", done, total_, seconds.count());
        std::fflush(err_);
    }

  private:
    std::FILE* err_;
    bool shown_;
    size_t total_;
    std::chrono::steady_clock::time_point start_;
    bool written_ = false;
};

// Why a design gets no page, for the line on standard error; empty when it gets one.
std::string Refusal(Validation result, const std::vector<LoadReport>& reports) {
    if (result == Validation::CannotOpen) return CannotOpenText(reports);
    if (IsInvalid(result)) return std::string("Invalid Mech (") + ValidationMessage(result) + ")";
    return {};
}

// Loads the book's designs in order and makes them into pages, telling on err each design that
// gets none.
class PageMaker {
  public:
    PageMaker(const std::vector<std::string>& files, const BookRequest& request, std::FILE* err,
              Progress& progress)
        : files_(files), perPage_(request.Lance ? 4 : 1), err_(err), progress_(progress) {
        page_.InkSaver = request.InkSaver;
        page_.Lance = request.Lance;
    }

    // The next page, or none when no design is left; Loaded() counts the designs read so far.
    std::optional<SheetPage> Next(int& status) {
        while (next_ < files_.size()) {
            const std::string& path = files_[next_++];
            MechDesign design{};
            NewDesign(design, TechIS, ForLoading::No);
            std::vector<LoadReport> reports;
            const Validation result = LoadDesign(design, path, reports);
            status = std::max(status, FileStatus(result));
            const std::string refusal = Refusal(result, reports);
            if (!refusal.empty() || !reports.empty()) progress_.Clear();
            if (result != Validation::CannotOpen)
                for (const LoadReport& report : reports)
                    std::fprintf(err_, "kestrel-cli: %s: %s: %s\n", path.c_str(),
                                 report.Caption.c_str(), report.Text.c_str());
            if (!refusal.empty()) {
                std::fprintf(err_, "kestrel-cli: %s: %s; no page\n", path.c_str(), refusal.c_str());
                continue;
            }
            page_.Designs.push_back(std::move(design));
            if (page_.Designs.size() == perPage_) return Take();
        }
        if (!page_.Designs.empty()) return Take();
        return std::nullopt;
    }
    size_t Loaded() const { return next_; }

  private:
    SheetPage Take() {
        SheetPage page = page_;
        page_.Designs.clear();
        return page;
    }

    const std::vector<std::string>& files_;
    const size_t perPage_;
    std::FILE* err_;
    Progress& progress_;
    SheetPage page_;
    size_t next_ = 0;
};

} // namespace

std::optional<BookRequest> ReadBookRequest(const CommandLine& line, std::string& problem) {
    BookRequest request;
    request.Sources.assign(line.Files.begin(), line.Files.end());
    if (request.Sources.empty()) {
        problem = "book needs at least one FILE or FOLDER";
        return std::nullopt;
    }
    const std::optional<std::string_view> output = line.Value("output");
    if (!output || output->empty()) {
        problem = "book needs -o OUT.pdf";
        return std::nullopt;
    }
    request.Output = *output;
    std::string lower(BaseName(request.Output));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (request.Output != "-" && !EndsWith(lower, ".pdf")) {
        problem = "a book is a PDF: OUT must end in .pdf";
        return std::nullopt;
    }
    const std::optional<QPageSize::PageSizeId> paper = ReadPaper(line);
    if (!paper) {
        problem = PaperProblem;
        return std::nullopt;
    }
    request.A4 = *paper == QPageSize::A4;
    const std::optional<int> jobs = ReadJobs(line);
    if (!jobs) {
        problem = JobsProblem();
        return std::nullopt;
    }
    request.Jobs = *jobs;
    request.Lance = line.Has("lance");
    request.InkSaver = line.Has("ink-saver");
    request.Progress = isatty(STDERR_FILENO) == 1;
    return request;
}

std::vector<std::string> BookFiles(const std::vector<std::string>& sources, std::FILE* err,
                                   int& status) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& source : sources) {
        std::error_code error;
        if (!fs::is_directory(source, error)) {
            files.push_back(source);
            continue;
        }
        std::vector<std::string> designs;
        fs::directory_iterator it(source, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code typeError;
            if (EndsWith(name, ".mch") && !it->is_directory(typeError))
                designs.push_back(it->path().string());
        }
        if (error) {
            std::fprintf(err, "kestrel-cli: %s: the folder could not be read (%s)\n",
                         source.c_str(), error.message().c_str());
            status = std::max(status, 2);
            continue;
        }
        std::sort(designs.begin(), designs.end());
        files.insert(files.end(), designs.begin(), designs.end());
    }
    return files;
}

std::string BookTitle(const std::vector<std::string>& sources) {
    if (sources.empty()) return {};
    std::error_code error;
    if (std::filesystem::is_directory(sources.front(), error)) {
        // "." or "IS/.." stands for the folder of that name.
        const std::filesystem::path folder = std::filesystem::absolute(sources.front(), error);
        const std::string normal = error ? sources.front() : folder.lexically_normal().string();
        return std::string(BaseName(normal));
    }
    std::string_view name = BaseName(sources.front());
    if (EndsWith(name, ".mch") && name.size() > 4) name.remove_suffix(4);
    return std::string(name);
}

int RunBook(const BookRequest& request, std::FILE* err) {
    int status = 0;
    const std::vector<std::string> files = BookFiles(request.Sources, err, status);

    // OUT is refused before the first page is drawn; the designs are still told about.
    BookOutput out(request.Output, files);
    const auto failed = [&](const std::string& why) {
        std::fprintf(err, "kestrel-cli: could not write %s: %s; nothing was written\n",
                     request.Output == "-" ? "to the standard output" : request.Output.c_str(),
                     why.c_str());
        return WriteFailed;
    };
    if (!out.Problem().empty()) return failed(out.Problem());

    PageSetup setup;
    setup.Paper = request.A4 ? QPageSize::A4 : QPageSize::Letter;
    PdfBook book(out, setup,
                 QFile::decodeName(QByteArray::fromStdString(BookTitle(request.Sources))));
    // The fonts go to Qt's database here, before any drawing thread asks for them.
    SetUpSheetFonts();

    // A page a thread in flight, and two more, keep the threads ahead of this one, which writes
    // the PDF (a PDF has one writer) and is the slowest part.
    const size_t jobs = static_cast<size_t>(std::max(request.Jobs, 1));
    PageRing ring(jobs + 2, setup);
    std::vector<std::jthread> threads;
    for (size_t k = 0; k < jobs && k < files.size(); ++k) {
        try {
            threads.emplace_back([&ring] { ring.Draw(); });
        } catch (const std::system_error&) {
            break; // the threads there are draw every page
        }
    }

    Progress progress(err, request.Progress, files.size());
    PageMaker maker(files, request, err, progress);
    std::vector<size_t> loadedBy(ring.Size()); // designs read when page k was made
    size_t submitted = 0;
    bool more = true;
    bool drawn = true;
    for (size_t written = 0;; ++written) {
        while (more && submitted < written + ring.Size()) {
            std::optional<SheetPage> page = maker.Next(status);
            more = page.has_value();
            if (!more) break;
            loadedBy[submitted % ring.Size()] = maker.Loaded();
            if (threads.empty()) {
                drawn = drawn && book.Add(*page);
                progress.Done(maker.Loaded());
                continue;
            }
            ring.Submit(submitted++, std::move(*page));
        }
        if (written >= submitted) break;
        drawn = book.Add(ring.Take(written)) && drawn;
        progress.Done(loadedBy[written % ring.Size()]);
    }
    ring.Close();
    threads.clear();
    progress.Finish(files.size());

    if (book.Pages() == 0) {
        std::fprintf(err, "kestrel-cli: no design to put into the book; nothing was written\n");
        return status != 0 ? status : WriteFailed;
    }
    const QString finished = book.Finish();
    std::string problem = finished.toLocal8Bit().toStdString();
    if (drawn && problem.empty()) problem = out.Commit();
    if (!drawn && problem.empty()) problem = "the PDF could not be drawn";
    if (!problem.empty()) return failed(problem);
    return status;
}

} // namespace kestrel::cli
