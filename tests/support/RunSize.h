// The size of a random-sequence test, read from the environment so that a longer run
// needs no rebuild: NAME_SEQUENCES, NAME_STEPS and NAME_SEED, each unset or empty for
// its default (the seed's is 1).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ambrel::test {

struct RunSize {
    int sequences;
    int steps;
    uint32_t seed;
};

inline RunSize RunSizeFromEnvironment(const std::string& name, int sequences, int steps) {
    const auto get = [&](const char* what, int fallback) {
        const char* v = std::getenv((name + what).c_str());
        return v && *v ? std::atoi(v) : fallback;
    };
    return {get("_SEQUENCES", sequences), get("_STEPS", steps),
            static_cast<uint32_t>(get("_SEED", 1))};
}

// run(size, stepsRun) sized from the environment as above; says on standard output how
// much ran ("what: N sequences, M steps") and returns run's failure, "" for none.
template <typename Run>
std::string RunSized(const std::string& name, int sequences, int steps, const std::string& what,
                     Run run) {
    const RunSize size = RunSizeFromEnvironment(name, sequences, steps);
    int64_t stepsRun = 0;
    std::string failure = run(size, stepsRun);
    std::printf("%s: %d sequences, %lld steps\n", what.c_str(), size.sequences,
                static_cast<long long>(stepsRun));
    return failure;
}

}  // namespace ambrel::test
