#pragma once

#include <cstddef>
#include <cstdint>

// Declares a fuzz target's entry; the body sees the input as data and size:
//
//     VORREL_FUZZ_TARGET(anim_xml) { ...; return 0; }
//
// The name is the file's in snake case (AnimXmlFuzz.cpp: anim_xml), which CMake gives the test
// fuzz.anim_xml. With VORREL_FUZZ each target is a libFuzzer binary of its own, and this is
// libFuzzer's entry. Otherwise all targets are compiled into one program (fuzz_targets): this
// registers the body under the name at static initialisation, and the standalone driver runs
// the target its first argument names (a name that does not match the file's fails its test).
#ifdef VORREL_FUZZ
#define VORREL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
namespace fuzz {

using TargetEntry = int (*)(const std::uint8_t* data, std::size_t size);
// Defined by the standalone driver; a name registered twice stops the program.
bool RegisterTarget(const char* name, TargetEntry entry);

} // namespace fuzz

#define VORREL_FUZZ_TARGET(name)                                                                                       \
    static int FuzzTarget_##name(const std::uint8_t* data, std::size_t size);                                          \
    [[maybe_unused]] static const bool fuzzTargetRegistered_##name = ::fuzz::RegisterTarget(#name, FuzzTarget_##name); \
    static int FuzzTarget_##name(const std::uint8_t* data, std::size_t size)
#endif
