#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Keeps the optimiser from dropping work whose result is otherwise unused.
template <typename T> inline void keep(const T &value) {
    asm volatile("" : : "g"(&value) : "memory");
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    double ours, floor;
    double ratio() const { return ours / floor; }
};

// Runs ours and floor alternately, rounds times each, and prints one line:
//   name  ours-median-ms  floor-median-ms  ratio
template <typename Ours, typename Floor> Result compare(const char *name, int rounds, Ours ours, Floor floor) {
    std::vector<double> a, b;
    ours(); // warm caches and lazy initialisation on both sides
    floor();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        ours();
        a.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        floor();
        b.push_back(t.nsecsElapsed() / 1e6);
    }
    const Result r{median(a), median(b)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f\n", name, r.ours, r.floor, r.ratio());
    std::fflush(stdout);
    return r;
}

} // namespace bench
