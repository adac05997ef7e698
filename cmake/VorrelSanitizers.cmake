# Checked builds. VORREL_SANITIZE: everything (libraries, tools, tests) with AddressSanitizer,
# leak detection included, and UndefinedBehaviorSanitizer, stopping at the first report;
# scripts/test.sh runs the suite this way in a second build folder. VORREL_FUZZ (clang only):
# the same, plus coverage for libFuzzer, and the fuzz targets become libFuzzer binaries.
option(VORREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VORREL_FUZZ "Build the fuzz targets as libFuzzer binaries (clang; implies VORREL_SANITIZE)" OFF)
if(VORREL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VORREL_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(VORREL_SANITIZE OR VORREL_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Without the dynamic-type check of every member access through a polymorphic pointer and
    # the null and alignment checks of every dereference: together they cost about a third of
    # the checked build's compile time (the scene classes are polymorphic throughout) and a good
    # part of its test time. A null dereference still stops the pass through AddressSanitizer,
    # and the targets tolerate misaligned reads.
    add_compile_options(-fno-sanitize=vptr,null,alignment)
    add_link_options(-fsanitize=address,undefined)
    # Position-dependent executables: an instrumented test program as a PIE carries about a
    # million dynamic relocations (the sanitizer's metadata of every global) that the loader
    # applies at each start, which doubled the cost of every test process.
    add_compile_options(-fno-pie)
    add_link_options(-no-pie)
    # GCC's flow analysis misreads the instrumented code (std::function inside std::regex):
    # maybe-uninitialized warnings there are false; the normal build still reports real ones.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()
