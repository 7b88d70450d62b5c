// timed_run: starts one or more programs at once, each pinned to its cores, waits for all of
// them and prints the wall time in seconds. check_bench.sh times every run through it: a shell
// that passes 10,000 file names on a command line spends about 13 ms doing so (more than
// kestrel-cli -j 8 needs for the files), and xargs or taskset in between add processes of their
// own, all of it serial and none of it the measured program's.
//   timed_run CORES PROGRAM [ARG...] [--and CORES PROGRAM [ARG...]]...
// CORES is a list in taskset -c form (8-15, 8,9); an ARG @FILE stands for the lines of FILE,
// one argument each. The programs' standard output goes to /dev/null. Exit status: 0, or 1
// when a program could not be started or did not exit with 0 (a check of invalid files
// does not; its time counts all the same).
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Run {
    cpu_set_t Cores;
    std::vector<std::string> Words;
};

bool ReadCores(const char* list, cpu_set_t& cores) {
    CPU_ZERO(&cores);
    for (const char* p = list; *p != '\0';) {
        char* end = nullptr;
        const long first = std::strtol(p, &end, 10);
        if (end == p || first < 0 || first >= CPU_SETSIZE) return false;
        long last = first;
        if (*end == '-') {
            p = end + 1;
            last = std::strtol(p, &end, 10);
            if (end == p || last < first || last >= CPU_SETSIZE) return false;
        }
        for (long c = first; c <= last; ++c)
            CPU_SET(static_cast<int>(c), &cores);
        if (*end == ',')
            ++end;
        else if (*end != '\0')
            return false;
        p = end;
    }
    return CPU_COUNT(&cores) > 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Run> runs;
    for (int i = 1; i < argc;) {
        Run run;
        if (i + 1 >= argc || !ReadCores(argv[i], run.Cores)) {
            std::fprintf(stderr, "usage: timed_run CORES PROGRAM [ARG...] [--and ...]\n");
            return 2;
        }
        for (++i; i < argc && std::strcmp(argv[i], "--and") != 0; ++i) {
            if (argv[i][0] != '@') {
                run.Words.emplace_back(argv[i]);
                continue;
            }
            std::ifstream file(argv[i] + 1);
            if (!file) {
                std::fprintf(stderr, "timed_run: cannot read %s\n", argv[i] + 1);
                return 2;
            }
            for (std::string line; std::getline(file, line);)
                run.Words.push_back(line);
        }
        ++i; // past "--and"
        runs.push_back(std::move(run));
    }
    std::vector<std::vector<char*>> commands;
    for (Run& run : runs) {
        std::vector<char*>& command = commands.emplace_back();
        for (std::string& word : run.Words)
            command.push_back(word.data());
        command.push_back(nullptr);
    }
    const int null = open("/dev/null", O_WRONLY);

    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (size_t k = 0; k < runs.size(); ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            sched_setaffinity(0, sizeof runs[k].Cores, &runs[k].Cores);
            dup2(null, STDOUT_FILENO);
            execvp(commands[k][0], commands[k].data());
            std::fprintf(stderr, "timed_run: cannot start %s\n", commands[k][0]);
            _exit(127);
        }
        if (pid > 0) children.push_back(pid);
    }
    bool allZero = children.size() == runs.size();
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        allZero = allZero && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", seconds.count());
    return allZero ? 0 : 1;
}
