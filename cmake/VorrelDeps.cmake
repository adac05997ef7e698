find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# TinyXML 2.6 ships no pkg-config file in Debian; it is built with the STL interface.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(vorrel_tinyxml INTERFACE)
target_include_directories(vorrel_tinyxml SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(vorrel_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(vorrel_tinyxml INTERFACE TIXML_USE_STL)

# The benchmarks share the tests' support library, which reports through GoogleTest.
if(VORREL_BUILD_TESTS OR VORREL_BUILD_BENCH)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(VORREL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
