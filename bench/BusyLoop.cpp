// busy_loop: a fixed amount of work for one core and nothing else, no memory beyond the
// registers, no system call. check_bench.sh starts N copies at once on N cores to show what
// the machine itself gives N busy processes, the ceiling for any program's -j N.
//   busy_loop [ITERATIONS]   (default 60,000,000: about 0.06 s on one free core)
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    const long long iterations = argc > 1 ? std::atoll(argv[1]) : 60'000'000;
    uint64_t x = 88172645463325252u;
    for (long long i = 0; i < iterations; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    // The result decides the exit status, so that the loop cannot be left out.
    return x == 0 ? 1 : 0;
}
