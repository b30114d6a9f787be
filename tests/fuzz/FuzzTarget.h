#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

// One fuzz target: a function that takes any bytes and must neither crash, nor trip a sanitizer,
// nor break the property it checks. Built with clang and libFuzzer, each target is a program of
// its own; built into the ordinary suite, every target registers itself by name so that its seed
// corpus and its regression inputs are replayed as tests.
namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

inline std::map<std::string, Target>& targets()
{
    static std::map<std::string, Target> all;
    return all;
}

struct Registration {
    Registration(const char* name, Target t) { targets()[name] = t; }
};

// A property that must hold for every input; a broken one is a crash, so the fuzzer keeps the input.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace fuzz

#ifdef NL_LIBFUZZER
#define NL_FUZZ_TARGET(name)                                                                           \
    static int fuzz_##name(const uint8_t* data, size_t size);                                          \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz_##name(data, size); } \
    static int fuzz_##name(const uint8_t* data, size_t size)
#else
#define NL_FUZZ_TARGET(name)                                                                           \
    static int fuzz_##name(const uint8_t* data, size_t size);                                          \
    static const fuzz::Registration registration_##name(#name, fuzz_##name);                           \
    static int fuzz_##name(const uint8_t* data, size_t size)
#endif
