# Shared build settings: ccache, warnings, and the run-time folder layout.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Run-time layout: programs in bin, plug-ins in plugin, and their sibling folders.
set(KALVORA_RUNTIME_ROOT ${CMAKE_BINARY_DIR})
set(KALVORA_BIN_DIR ${KALVORA_RUNTIME_ROOT}/bin)
set(KALVORA_PLUGIN_DIR ${KALVORA_RUNTIME_ROOT}/plugin)
set(KALVORA_TESTBIN_DIR ${KALVORA_RUNTIME_ROOT}/testbin)
foreach(sub setting data locale log resource tool)
  file(MAKE_DIRECTORY ${KALVORA_RUNTIME_ROOT}/${sub})
endforeach()
file(MAKE_DIRECTORY ${KALVORA_BIN_DIR} ${KALVORA_PLUGIN_DIR})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KALVORA_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KALVORA_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# Libraries next to the programs; programs find them through $ORIGIN.
set(CMAKE_BUILD_RPATH "$ORIGIN;$ORIGIN/../bin")
set(CMAKE_INSTALL_RPATH "$ORIGIN;$ORIGIN/../bin")

# kalvora_link(target link): a symbolic link in the run-time folders, made
# only when it is missing or points elsewhere, so configuring again does not
# touch the folders.
function(kalvora_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} _current)
    if(_current STREQUAL target)
      return()
    endif()
  endif()
  get_filename_component(_folder ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${_folder})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# kalvora_copy(source copy): a file copied into the run-time folders, written
# only when its content differs, so configuring again does not touch it
# (configure_file sets the copy's permissions every time). Configuring runs
# again when the source changes.
function(kalvora_copy source copy)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  get_filename_component(_folder ${copy} DIRECTORY)
  file(MAKE_DIRECTORY ${_folder})
  file(COPY_FILE ${source} ${copy} ONLY_IF_DIFFERENT)
endfunction()

add_compile_options(-Wall -Wextra)
# Debug information is most of every binary's size; compress it when linking.
add_link_options(-Wl,--compress-debug-sections=zlib)

# kalvora_warnings(target): the project's warning level for its own sources.
function(kalvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# kalvora_add_test(NAME name SOURCES ... LIBS ... [GL] [SCREEN WxHxD] [ENV k=v ...] [TIMEOUT s])
# Builds a Qt Test program into testbin/ and registers it with CTest. Each test
# process gets its own temporary HOME/XDG folders through testsupport's
# environment helper, and runs on the offscreen platform unless GL is given
# (then it runs under xvfb-run with Mesa's software renderer, on a virtual
# screen of 1600x1200 unless SCREEN says otherwise).
# Environment of tests run under faketime: real monotonic clocks, and no
# "monotonic fix" for timed waits, which otherwise time out at once (Qt's
# network bearer thread then outlived the application and crashed at exit).
set(KALVORA_FAKETIME_ENV "FAKETIME_DONT_FAKE_MONOTONIC=1;FAKETIME_FORCE_MONOTONIC_FIX=0")

# The tests leave the build tree as the build made it: every test of a folder
# that calls kalvora_tests_check_build_tree() (kalvora_add_test and
# kalvora_include_test_fragments do) needs the fixture kalvora_buildtree,
# whose set-up notes the run-time folders, the source tree and the pending
# build work before the first test and whose clean-ups compare them after the
# last (cmake/buildtreecheck.sh).
function(kalvora_tests_check_build_tree)
  get_property(_registered DIRECTORY PROPERTY KALVORA_BUILD_TREE_CHECKED SET)
  if(NOT _registered)
    set_property(DIRECTORY PROPERTY KALVORA_BUILD_TREE_CHECKED ON)
    cmake_language(DEFER CALL _kalvora_tests_need_build_tree)
  endif()
endfunction()
function(_kalvora_tests_need_build_tree)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    set_property(TEST ${_test} APPEND PROPERTY FIXTURES_REQUIRED kalvora_buildtree)
  endforeach()
endfunction()

# kalvora_add_build_tree_checks(): the fixture's tests, once every folder has
# been read; a folder with tests outside the fixture fails the configuration.
function(kalvora_add_build_tree_checks)
  set(_folders ${CMAKE_SOURCE_DIR})
  while(_folders)
    list(POP_FRONT _folders _folder)
    get_property(_tests DIRECTORY ${_folder} PROPERTY TESTS)
    get_property(_checked DIRECTORY ${_folder} PROPERTY KALVORA_BUILD_TREE_CHECKED SET)
    if(_tests AND NOT _checked AND NOT _folder STREQUAL CMAKE_SOURCE_DIR)
      message(FATAL_ERROR "${_folder} adds tests without kalvora_tests_check_build_tree()")
    endif()
    get_property(_sub DIRECTORY ${_folder} PROPERTY SUBDIRECTORIES)
    list(APPEND _folders ${_sub})
  endwhile()

  set(_check bash ${CMAKE_SOURCE_DIR}/cmake/buildtreecheck.sh)
  set(_where ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_MAKE_PROGRAM})
  add_test(NAME buildtree_begin COMMAND ${_check} begin ${_where})
  set_tests_properties(buildtree_begin PROPERTIES FIXTURES_SETUP kalvora_buildtree)
  set(_checks runtime source)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    list(APPEND _checks uptodate)
  endif()
  foreach(_mode IN LISTS _checks)
    add_test(NAME buildtree_${_mode} COMMAND ${_check} ${_mode} ${_where})
    set_tests_properties(buildtree_${_mode} PROPERTIES FIXTURES_CLEANUP kalvora_buildtree)
  endforeach()
endfunction()

function(kalvora_add_test)
  kalvora_tests_check_build_tree()
  cmake_parse_arguments(T "GL" "NAME;TIMEOUT;SCREEN" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test kalvora_testsupport ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_SCREEN)
    set(T_SCREEN 1600x1200x24)
  endif()
  if(T_GL)
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}" $<TARGET_FILE:${T_NAME}>)
    set(_env "LIBGL_ALWAYS_SOFTWARE=1" "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${T_NAME} COMMAND $<TARGET_FILE:${T_NAME}>)
    set(_env "QT_QPA_PLATFORM=offscreen")
  endif()
  list(APPEND _env
       "KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
       "KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}"
       "KALVORA_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/testdata"
       ${T_ENV})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_env}")
endfunction()

# kalvora_glob_sources(var dir): every .cpp/.h/.qrc/.ui below dir, except tests/ and tools/.
function(kalvora_glob_sources var dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc ${dir}/*.ui)
  list(FILTER _all EXCLUDE REGEX "/(tests|tools)/")
  set(${var} ${_all} PARENT_SCOPE)
endfunction()

# kalvora_include_test_fragments(dir): includes every tests/*.cmake of a deliverable,
# one fragment per behaviour area, so areas are added without touching shared files.
macro(kalvora_include_test_fragments dir)
  kalvora_tests_check_build_tree()
  file(GLOB _fragments CONFIGURE_DEPENDS ${dir}/tests/*.cmake)
  list(SORT _fragments)
  foreach(_fragment IN LISTS _fragments)
    include(${_fragment})
  endforeach()
endmacro()

# kalvora_optional_link(target scope lib...): links those of the libraries that
# exist in this build, decided once every folder has been read.
function(kalvora_optional_link target scope)
  # Arguments of a deferred call are read when it runs, so bake them in now.
  string(REPLACE ";" " " _libs "${ARGN}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL _kalvora_optional_link_now ${target} ${scope} ${_libs})")
endfunction()
function(_kalvora_optional_link_now target scope)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      target_link_libraries(${target} ${scope} ${lib})
    endif()
  endforeach()
endfunction()
