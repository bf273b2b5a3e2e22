# The kinds of target in this project. Sources are found by folder.

# zolpren_library(<name> [USES <library>...] [LINKS <target>...] [EXCEPT <sub-folder>])
#
# The static library zolpren_<name>, from every source below the current folder, also known as
# zolpren::<name>. USES names the project's libraries that it stands on, LINKS the outside ones.
# The library and the headers of its folder are installed, and the library joins the package.
function(zolpren_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCEPT" "USES;LINKS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
  if(arg_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "^${arg_EXCEPT}/")
  endif()
  list(TRANSFORM arg_USES PREPEND zolpren_)
  add_library(zolpren_${name} STATIC ${sources})
  add_library(zolpren::${name} ALIAS zolpren_${name})
  set_target_properties(zolpren_${name} PROPERTIES EXPORT_NAME ${name})
  target_compile_features(zolpren_${name} PUBLIC cxx_std_20)
  target_include_directories(zolpren_${name} PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>"
    "$<INSTALL_INTERFACE:${ZOLPREN_INSTALL_INCLUDEDIR}>")
  target_link_libraries(zolpren_${name} PUBLIC ${arg_USES} ${arg_LINKS})

  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(except)
  if(arg_EXCEPT)
    set(except PATTERN "${arg_EXCEPT}" EXCLUDE)
  endif()
  install(TARGETS zolpren_${name} EXPORT zolpren)
  install(DIRECTORY ./ DESTINATION "${ZOLPREN_INSTALL_INCLUDEDIR}/${folder}"
    FILES_MATCHING PATTERN "*.h" ${except})
  set_property(GLOBAL APPEND PROPERTY ZOLPREN_LIBRARIES zolpren_${name})
endfunction()

# zolpren_tests(<folder> [LINKS <target>...] [NEEDS <program target>...])
#
# <name>_tests, from the sources in tests/<folder>, where <name> is the folder's last component and
# the tests' label. Those in its interop/ become <name>_interop_tests and are labelled interop too.
# The sources in programs/ are one small program each, <name>_<file name>, for the tests to start.
function(zolpren_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;NEEDS")
  cmake_path(GET folder FILENAME name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB interop_sources CONFIGURE_DEPENDS ${folder}/interop/*.cpp)
  file(GLOB program_sources CONFIGURE_DEPENDS ${folder}/programs/*.cpp)
  list(REMOVE_ITEM sources ${interop_sources} ${program_sources})
  set(links zolpren_fixtures zolpren_${name} ${arg_LINKS})

  foreach(source IN LISTS program_sources)
    cmake_path(GET source STEM stem)
    add_executable(${name}_${stem} ${source})
    target_link_libraries(${name}_${stem} PRIVATE ${links})
    list(APPEND arg_NEEDS ${name}_${stem})
  endforeach()

  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${links} GTest::gmock_main)
  if(arg_NEEDS)
    add_dependencies(${name}_tests ${arg_NEEDS})
  endif()
  gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${name} TIMEOUT 300)

  if(interop_sources)
    add_executable(${name}_interop_tests ${interop_sources})
    target_link_libraries(${name}_interop_tests PRIVATE ${links} GTest::gmock_main)
    add_test(NAME ${name}.interop COMMAND ${name}_interop_tests)
    set_tests_properties(${name}.interop PROPERTIES LABELS "${name};interop" TIMEOUT 600)
  endif()
endfunction()

# zolpren_programs(<prefix> <harness library>)
#
# One program <prefix>_<file name> for each source in the current folder. The file name begins with
# the library that the program exercises: data_load.cpp is linked with zolpren_data.
function(zolpren_programs prefix harness)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  foreach(source IN LISTS sources)
    cmake_path(GET source STEM stem)
    string(REGEX MATCH "^[a-z]+" library ${stem})
    add_executable(${prefix}_${stem} ${source})
    target_link_libraries(${prefix}_${stem} PRIVATE ${harness} zolpren_fixtures zolpren_${library})
    list(APPEND programs ${prefix}_${stem})
  endforeach()
  add_custom_target(${prefix}_all DEPENDS ${programs})
endfunction()
