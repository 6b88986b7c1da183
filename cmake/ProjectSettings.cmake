# Warnings are errors on every target of the project.
add_library(zq_warnings INTERFACE)
target_compile_options(zq_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(WIN32)
  # mingw-w64's GCC 12 warns of overlapping and out-of-bounds copies inside
  # the standard library's own inlined code (std::string, std::copy of a few
  # bytes) where there are none.
  target_compile_options(zq_warnings INTERFACE -Wno-restrict -Wno-array-bounds
                       -Wno-stringop-overread)
endif()

# Fuzzing: every library gets libFuzzer's edge counters; the targets link its main.
if(ZQ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  if(ZQ_FUZZ_COVERAGE)
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate -fcoverage-mapping)
  endif()
endif()

if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each folder may hold a `posix/` and a `windows/` sub-folder: the build takes
# the one of the system it builds for, so no source file above src/platform/
# needs an #ifdef.
if(WIN32)
  set(ZQ_OS_DIR windows)
else()
  set(ZQ_OS_DIR posix)
endif()

# The Qt platform the tests' windows live on, with no display: offscreen on
# Linux; the Qt built for mingw has none (it needs FreeType), so there the
# minimal platform with the system's own fonts.
if(WIN32)
  set(ZQ_TEST_QPA "minimal:enable_fonts")
else()
  set(ZQ_TEST_QPA "offscreen")
endif()

# zq_add_library(NAME DIR [DEPS ...]): one static library of every .cpp in DIR
# and its sub-folder of this system (main.cpp excluded), with the project's
# include root and warnings.
function(zq_add_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/${ZQ_OS_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE zq_warnings)
endfunction()

# zq_add_test(NAME DIR [DEPS ...]): one GoogleTest program of every .cpp in DIR.
function(zq_add_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/${ZQ_OS_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} zq_warnings)
  # The Windows build's tests run under Wine; their names say so.
  # (and are listed when ctest runs, not while building, so the build needs
  # no Wine).
  set(prefix "")
  set(mode POST_BUILD)
  if(WIN32)
    set(prefix "windows:")
    set(mode PRE_TEST)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${prefix}" DISCOVERY_MODE ${mode}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ZQ_TEST_QPA}" TIMEOUT 300
    # The programs a test starts speak English whatever the tester's locale.
    ENVIRONMENT_MODIFICATION "LANGUAGE=set:en")
endfunction()
