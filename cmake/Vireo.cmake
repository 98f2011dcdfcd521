# Shared build helpers: compiler cache, sanitizers, precompiled Qt headers and
# the functions every subsystem folder uses to declare its library, tests,
# benchmarks and fuzz targets.

find_program(VIREO_CCACHE ccache)
if(VIREO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${VIREO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VIREO_CCACHE})
endif()

# lld links the many test programs much faster than the default linker.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  find_program(VIREO_LLD ld.lld)
  if(VIREO_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

if(VIREO_SANITIZE)
  add_compile_options(-fsanitize=${VIREO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VIREO_SANITIZE})
endif()
if(VIREO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "Fuzz targets need clang")
  endif()
  # The fuzzers' coverage instrumentation goes to the libraries they link
  # (vireo_finish_fuzz_coverage), not to the windows and tests, which would
  # only compile it (about a tenth of their compile time) and run it.
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # CI's builds (scripts/test) fail on a warning; developers' builds only print it.
  option(VIREO_WERROR "Treat compiler warnings as errors" OFF)
  if(VIREO_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

# One precompiled header of the Qt and standard headers most files include.
set(VIREO_PCH_HEADERS <QtCore/QtCore> <vector> <string> <memory> <cstdint> <cstring>)

# vireo_use_precompiled_headers(<target> <header>...)
# Gives a target a precompiled header of these headers. The header is built
# once per set of targets that compile it the same way and shared with
# REUSE_FROM (vireo_share_precompiled_headers, called once at the end of the
# top CMakeLists.txt): building one cost about three times the CPU of an
# ordinary source, and the libraries and tests would otherwise build about
# eighty identical ones.
function(vireo_use_precompiled_headers name)
  set_target_properties(${name} PROPERTIES VIREO_PCH_HEADERS "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY VIREO_PCH_TARGETS ${name})
endfunction()

# The compile definitions and options a target gets from its own settings, its
# folder's and its usage requirements (through PUBLIC and INTERFACE links, not
# through the LINK_ONLY ones of static libraries). Sets <out> to the list, or
# to "UNIQUE" where a generator expression may make it differ per target.
function(_vireo_compile_signature name out)
  get_target_property(dir ${name} SOURCE_DIR)
  set(sig)
  foreach(prop COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(v ${name} ${prop})
    if(v)
      list(APPEND sig "${prop}=${v}")
    endif()
    get_directory_property(v DIRECTORY ${dir} ${prop})
    if(v)
      list(APPEND sig "dir-${prop}=${v}")
    endif()
  endforeach()
  get_target_property(type ${name} TYPE)
  get_target_property(pic ${name} POSITION_INDEPENDENT_CODE)
  list(APPEND sig "type=${type}" "pic=${pic}")
  get_target_property(todo ${name} LINK_LIBRARIES)
  if(NOT todo)
    set(todo)
  endif()
  set(seen)
  while(todo)
    list(POP_FRONT todo dep)
    if(dep MATCHES "^\\$<LINK_ONLY:" OR dep MATCHES "^-" OR dep IN_LIST seen)
      continue()
    endif()
    if(dep MATCHES "\\$<")
      set(${out} UNIQUE PARENT_SCOPE)
      return()
    endif()
    list(APPEND seen ${dep})
    if(NOT TARGET ${dep})
      continue()
    endif()
    foreach(prop INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(v ${dep} ${prop})
      if(v)
        list(APPEND sig "${prop}=${v}")
      endif()
    endforeach()
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  list(SORT sig)
  list(REMOVE_DUPLICATES sig)
  # Expressions of the configuration (Qt's QT_NO_DEBUG) read alike for every
  # target; one that reads a target's own properties does not.
  if(sig MATCHES "\\$<TARGET_")
    set(sig UNIQUE)
  endif()
  set(${out} "${sig}" PARENT_SCOPE)
endfunction()

# Sources whose generated form code (uic's setupUi, thousands of statements in
# one function) takes the optimiser minutes under the sanitizers: a sanitizer
# build compiles them unoptimised, which instruments them alike (about a tenth
# of the CPU time; the window set-up they run is not measurably slower).
set(VIREO_UNOPTIMISED_SOURCES
  windows/channel/SelectedChannel.cpp windows/effects/genericEditor.cpp
  windows/aux/GEQCurve.cpp windows/room/RoomER.cpp windows/rotation/FieldRotation.cpp)

# vireo_finish_sources()
# Sets the per-source exceptions above on the libraries' sources, once every
# target is declared (several folders add sources with target_sources). A
# source compiled with options of its own builds without the shared
# precompiled header (clang refuses a header built with other optimisation)
# and outside the unity batches.
function(vireo_finish_sources)
  get_property(targets GLOBAL PROPERTY VIREO_LIBRARY_TARGETS)
  foreach(name IN LISTS targets)
    get_target_property(dir ${name} SOURCE_DIR)
    get_target_property(sources ${name} SOURCES)
    foreach(src IN LISTS sources)
      get_filename_component(path ${src} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
      if(VIREO_SANITIZE AND rel IN_LIST VIREO_UNOPTIMISED_SOURCES)
        set_source_files_properties(${path} TARGET_DIRECTORY ${name} PROPERTIES
          COMPILE_OPTIONS -O0 SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
      elseif(rel IN_LIST VIREO_UNITY_EXCLUDED_SOURCES)
        set_source_files_properties(${path} TARGET_DIRECTORY ${name} PROPERTIES
          SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# Every target of <dir> and the folders below it.
function(_vireo_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vireo_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vireo_trim_autogen()
# Turns moc and uic off for the targets that have nothing for them: most
# libraries and tests hold no Q_OBJECT class and include no form, yet each
# would run an autogen step and compile an empty moc file (about a tenth of a
# sanitizer build's steps). moc looks at a target's sources, the headers it
# lists and each source's header of the same name; the same files are read
# here. A target with a generated source (made by the build) keeps both; an
# object file is left aside. Neither depends on whether the build has made its
# files yet, so configuring a built tree again gives the same build files
# (else the first reconfigure would recompile what the first build made).
function(vireo_trim_autogen)
  _vireo_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(name IN LISTS targets)
    get_target_property(type ${name} TYPE)
    get_target_property(automoc ${name} AUTOMOC)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT automoc)
      continue()
    endif()
    get_target_property(dir ${name} SOURCE_DIR)
    get_target_property(sources ${name} SOURCES)
    set(moc OFF)
    set(uic OFF)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\$<")
        set(moc ON)
        set(uic ON)
        break()
      endif()
      get_filename_component(path ${src} ABSOLUTE BASE_DIR ${dir})
      get_source_file_property(external ${path} TARGET_DIRECTORY ${name} EXTERNAL_OBJECT)
      if(external OR path MATCHES "\\.(o|obj)$")
        continue()
      endif()
      get_source_file_property(generated ${path} TARGET_DIRECTORY ${name} GENERATED)
      if(generated OR NOT EXISTS ${path})
        set(moc ON)
        set(uic ON)
        break()
      endif()
      if(path MATCHES "\\.ui$")
        set(uic ON)
        continue()
      endif()
      set(files ${path})
      if(path MATCHES "\\.(cpp|cc|cxx)$")
        string(REGEX REPLACE "\\.[^.]+$" "" stem ${path})
        foreach(header ${stem}.h ${stem}_p.h)
          if(EXISTS ${header})
            list(APPEND files ${header})
          endif()
        endforeach()
      endif()
      foreach(file IN LISTS files)
        file(READ ${file} text)
        if(text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include *[\"<][^\">]*(\\.moc|moc_[^\">]*)[\">]")
          set(moc ON)
        endif()
        if(text MATCHES "#include *[\"<]ui_")
          set(uic ON)
        endif()
      endforeach()
    endforeach()
    set_target_properties(${name} PROPERTIES AUTOMOC ${moc} AUTOUIC ${uic})
    # moc follows a header's includes, and AUTOGEN runs moc and uic jobs side
    # by side: moc could read a ui_ header uic is still writing. One job at a
    # time per target keeps uic's output whole before moc reads it.
    if(moc AND uic)
      set_target_properties(${name} PROPERTIES AUTOGEN_PARALLEL 1)
    endif()
    if(moc)
      set_property(GLOBAL APPEND PROPERTY VIREO_AUTOMOC_TARGETS ${name})
    endif()
  endforeach()
  get_property(kept GLOBAL PROPERTY VIREO_AUTOMOC_TARGETS)
  list(LENGTH kept kept_count)
  message(STATUS "moc runs for ${kept_count} targets")
endfunction()

# vireo_share_precompiled_headers()
# Builds each distinct precompiled header once: the first target of a group
# with the same headers, target type and compile signature builds it, the
# others reuse it (clang refuses a header built with other definitions, so
# the groups must match exactly).
function(vireo_share_precompiled_headers)
  get_property(targets GLOBAL PROPERTY VIREO_PCH_TARGETS)
  set(built 0)
  foreach(name IN LISTS targets)
    get_target_property(headers ${name} VIREO_PCH_HEADERS)
    _vireo_compile_signature(${name} sig)
    # Nearly every source of a target built against Qt's GUI, widgets or
    # test module parses those modules' headers: they go into its header too
    # (a tenth less CPU for a sanitizer tree).
    if(sig MATCHES "QT_GUI_LIB")
      list(APPEND headers <QtGui/QtGui>)
    endif()
    if(sig MATCHES "QT_WIDGETS_LIB")
      list(APPEND headers <QtWidgets/QtWidgets>)
    endif()
    if(sig MATCHES "QT_TESTLIB_LIB")
      list(APPEND headers <QtTest/QtTest>)
    endif()
    if(sig STREQUAL "UNIQUE")
      target_precompile_headers(${name} PRIVATE ${headers})
      math(EXPR built "${built} + 1")
      continue()
    endif()
    string(MD5 key "${headers};${sig}")
    get_property(holder GLOBAL PROPERTY VIREO_PCH_HOLDER_${key})
    if(holder)
      target_precompile_headers(${name} REUSE_FROM ${holder})
    else()
      target_precompile_headers(${name} PRIVATE ${headers})
      set_property(GLOBAL PROPERTY VIREO_PCH_HOLDER_${key} ${name})
      math(EXPR built "${built} + 1")
    endif()
  endforeach()
  list(LENGTH targets count)
  message(STATUS "Precompiled headers: ${built} built for ${count} targets")
endfunction()

# Sources compiled in batches of eight (CMake's unity build): each file
# instantiates the same Qt (and, in tests, GoogleTest) templates under the
# sanitizers' instrumentation, and a batch compiles them once (about half the
# CPU time of compiling the files one by one). The libraries follow the tests'
# setting unless VIREO_UNITY_LIBRARIES says otherwise. The targets listed below
# compile file by file: test_midi's files make names ambiguous with their
# using-directives, and test_windows_rotation_field's fixtures live in
# anonymous namespaces, which gcc warns of in a batch (-Wsubobject-linkage). A
# new target that does not compile in a batch joins the list. The warnings
# check, which only parses and has no precompiled header, takes batches of 32
# (VIREO_UNITY_BATCH_SIZE): each batch parses the Qt headers its files include
# once, a sixth less of its time than in batches of eight.
option(VIREO_UNITY_TESTS "Compile the test executables' sources in batches (unity build)" ON)
set(VIREO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a unity batch holds (0: a target's all)")
set(VIREO_UNITY_LIBRARIES ${VIREO_UNITY_TESTS} CACHE BOOL
  "Compile the libraries' sources in batches (unity build)")
set(VIREO_UNITY_EXCLUDED test_midi test_windows_rotation_field)
# Library sources whose file-local names clash with another source of their
# library: each compiles on its own, the rest of the library in batches.
set(VIREO_UNITY_EXCLUDED_SOURCES
  model/Library.cpp stores/LibraryDiskData.cpp stores/SceneRecall.cpp rules/link/LinkModule.cpp midi/EditorTransport.cpp
  shell/ShellEventFilter.cpp controls/CompositeRouter.cpp controls/Dial.cpp
  graphs/ReverbGraph.cpp graphs/PeakFilter.cpp graphs/VEQModel.cpp graphs/GateCurve.cpp
  graphs/GEQCurve.cpp windows/mixer/VireoStereoPanel.cpp windows/mixer/VireoMeterWindow.cpp
  windows/mixer/SurroundEditor.cpp windows/patch/VireoPatchEffect.cpp
  windows/library/LibraryMarks.cpp windows/library/Library.cpp
  windows/room/RoomERPositionView.cpp windows/room/RoomERViewPaint.cpp
  windows/room/WallCharacterGraph.cpp windows/rotation/AutoDopplerFieldView.cpp
  windows/rotation/FrotFieldScopeEdit.cpp windows/rotation/FrotPreview.cpp)

# vireo_add_library(<name> SOURCES ... [DEPENDS ...] [QT Core|Gui|Widgets ...])
# A static library for one subsystem folder; the folder's parent is on the
# include path so code includes "model/Element.h".
function(vireo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(qt_libs)
  foreach(q IN LISTS ARG_QT)
    list(APPEND qt_libs Qt5::${q})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${qt_libs})
  if(qt_libs)
    vireo_use_precompiled_headers(${name} ${VIREO_PCH_HEADERS})
  endif()
  # Under AddressSanitizer the widget libraries compile unoptimised: a third
  # less CPU for the tree, and the tests run no slower (their time goes to
  # Qt's painting and event loop). The data and protocol libraries stay
  # optimised for the fuzz targets. ThreadSanitizer gains nothing from it
  # and its tests run slower.
  if(VIREO_SANITIZE MATCHES "address" AND "Widgets" IN_LIST ARG_QT)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(VIREO_UNITY_LIBRARIES AND NOT name IN_LIST VIREO_UNITY_EXCLUDED)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VIREO_UNITY_BATCH_SIZE})
  endif()
  set_property(GLOBAL APPEND PROPERTY VIREO_LIBRARY_TARGETS ${name})
endfunction()

# vireo_add_test(<name> SOURCES ... DEPENDS ... [LABELS ...] [COST <seconds>]
#                [NO_THREAD_SANITIZER])
# One GoogleTest executable, registered with CTest as a single test so that
# start-up cost is paid once per folder. Tests labelled 'concurrency' run
# again in the ThreadSanitizer build. NO_THREAD_SANITIZER: the test drives one
# window or the drawing through code that runs on the GUI thread alone, so the
# ThreadSanitizer tree neither builds nor runs it (the target stays defined);
# the server's thread beside those windows is checked there by the server's,
# binding's and concurrency tests and by the application's journeys, which
# open every window while the console is online. COST is about how long the test runs
# under a sanitizer: a fresh tree has no timings for CTest to go by, so the
# longest tests start first instead of running alone at the end of a pass.
# Seconds a test may run before CTest stops it. The tests carry no TIMEOUT
# property, which would take precedence over ctest's --timeout: ctest reads
# this default from the build's DartConfiguration.tcl, and scripts/stress
# raises it with --timeout for runs on one contended core (where every test
# takes several times as long) without reconfiguring a build that other runs
# share.
set(VIREO_TEST_TIMEOUT 300 CACHE STRING "Seconds a test may run under CTest")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/DartConfiguration.tcl
  CONTENT "TimeOut: ${VIREO_TEST_TIMEOUT}\n")

function(vireo_add_test name)
  cmake_parse_arguments(ARG "NO_THREAD_SANITIZER" "COST;SHARDS" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main Qt5::Test)
  if(ARG_NO_THREAD_SANITIZER AND VIREO_SANITIZE STREQUAL "thread")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  # Under the sanitizers the test sources compile unoptimised (a third to a
  # half less CPU): they are GoogleTest assertions and fixtures around the
  # libraries, which stay optimised, and are instrumented alike.
  if(VIREO_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  vireo_use_precompiled_headers(${name} ${VIREO_PCH_HEADERS} <gtest/gtest.h>)
  if(VIREO_UNITY_TESTS AND NOT name IN_LIST VIREO_UNITY_EXCLUDED)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VIREO_UNITY_BATCH_SIZE})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  # SHARDS n: the program's tests split into n CTest tests (<name>_shard<i>,
  # GoogleTest's sharding: every n-th test), so that a long program's halves
  # run side by side.
  set(tests ${name})
  if(ARG_SHARDS AND ARG_SHARDS GREATER 1)
    set(tests)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}_shard${i} COMMAND ${name})
      set_tests_properties(${name}_shard${i} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
      list(APPEND tests ${name}_shard${i})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(ARG_COST)
    set_tests_properties(${tests} PROPERTIES COST ${ARG_COST})
  endif()
  if(ARG_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${ARG_LABELS}")
    if("concurrency" IN_LIST ARG_LABELS)
      set_property(GLOBAL APPEND PROPERTY VIREO_CONCURRENCY_TARGETS ${name})
    endif()
  endif()
endfunction()

# 'concurrency_tests' builds only what the ThreadSanitizer pass runs.
function(vireo_finish_concurrency_target)
  get_property(targets GLOBAL PROPERTY VIREO_CONCURRENCY_TARGETS)
  add_custom_target(concurrency_tests)
  if(targets)
    add_dependencies(concurrency_tests ${targets})
  endif()
endfunction()

# vireo_add_benchmark(<name> SOURCES ... DEPENDS ...)
function(vireo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench-bin)
  set_property(GLOBAL APPEND PROPERTY VIREO_BENCHMARKS ${name})
endfunction()

# vireo_add_fuzzer(<name> SOURCES ... DEPENDS ...)
# A libFuzzer target, run by CTest (label 'fuzz') for VIREO_FUZZ_SECONDS over
# its checked-in corpus fuzz/<folder>/corpus/<name>/. New inputs go to a
# scratch folder in the build tree, never into the source tree.
set(VIREO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs under CTest")
function(vireo_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VIREO_FUZZ_TARGETS ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/corpus-new/${name})
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${VIREO_FUZZ_SECONDS} -timeout=10
    -rss_limit_mb=4096 -print_final_stats=0 ${scratch} ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    TIMEOUT 300)
endfunction()

# vireo_finish_fuzz_coverage()
# Gives every library of the project that a fuzz target links, directly or
# through other libraries, the fuzzers' coverage instrumentation, so that the
# fuzzers see inside all the code they run.
function(vireo_finish_fuzz_coverage)
  get_property(todo GLOBAL PROPERTY VIREO_FUZZ_TARGETS)
  set(seen)
  while(todo)
    list(POP_FRONT todo name)
    get_target_property(deps ${name} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(dep IN_LIST seen OR NOT TARGET ${dep})
        continue()
      endif()
      list(APPEND seen ${dep})
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(type ${dep} TYPE)
      if(imported OR NOT type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
        continue()
      endif()
      target_compile_options(${dep} PRIVATE -fsanitize=fuzzer-no-link)
      list(APPEND todo ${dep})
    endforeach()
  endwhile()
endfunction()

# vireo_add_layout_tests(<folders>)
# Two tests labelled 'layout' over the subsystem folders (lowest first):
# no source includes a header of a folder above its own, and every header
# compiles on its own without the precompiled header (with the flags of its
# folder's sources from compile_commands.json).
function(vireo_add_layout_tests folders)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME layout_include_order
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_layout.py
      ${PROJECT_SOURCE_DIR} ${folders})
  add_test(NAME layout_headers_alone
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_headers.py
      ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/compile_commands.json ${folders})
  # Configuring a built tree again (scripts/run does on every start) changes
  # no build command, so a second build with nothing changed builds nothing.
  add_test(NAME layout_reconfigure_stable
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_reconfigure.py
      ${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND} ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
  set_tests_properties(layout_include_order layout_headers_alone layout_reconfigure_stable
    PROPERTIES LABELS layout TIMEOUT 900)
  # The header check keeps several compilers busy for minutes: it starts
  # first, and the tests run beside it (none depends on getting a core).
  set_tests_properties(layout_headers_alone PROPERTIES COST 1000)
endfunction()

# vireo_link_bench_support(<benchmark>)
# Links a benchmark with the window benchmarks' shared support library
# (bench/support), which is added on first use.
function(vireo_link_bench_support name)
  if(NOT TARGET vireo_bench_windows)
    add_subdirectory(${PROJECT_SOURCE_DIR}/bench/support ${PROJECT_BINARY_DIR}/bench/support)
  endif()
  target_link_libraries(${name} PRIVATE vireo_bench_windows)
endfunction()
