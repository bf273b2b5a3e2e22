# Compiler settings shared by every target.

option(ZOLPREN_WERROR "Treat warnings as errors; on by default in CI" "$ENV{CI}")
option(ZOLPREN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZOLPREN_FUZZ "Instrument for libFuzzer and build the fuzzers (needs Clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE}")
endif()

add_compile_options(-Wall -Wextra -Wconversion -Wshadow)
if(ZOLPREN_WERROR)
  add_compile_options(-Werror)
endif()

# A fused multiply-add rounds differently, and that changes pixels.
add_compile_options(-ffp-contract=off)

if(ZOLPREN_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers})
endif()

if(ZOLPREN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
