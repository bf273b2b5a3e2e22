# Builds the libraries as a user would, without the tests, installs them, moves the installed tree
# elsewhere, and builds and runs the example program against it alone: once through find_package
# and once through pkg-config.
#
#     cmake -DSOURCE=<project> -DWORK=<folder> -DCXX=<compiler> -P use_installed.cmake

foreach(variable SOURCE WORK CXX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# run(COMMAND...): runs it in WORK and fails the test if it fails; its output goes to OUTPUT.
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${result}):\n${output}")
  endif()
  set(OUTPUT "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

run("${CMAKE_COMMAND}" -S "${SOURCE}" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_COMPILER=${CXX}" -DZOLPREN_TESTS=OFF)
run("${CMAKE_COMMAND}" --build build)
run("${CMAKE_COMMAND}" --install build --prefix installed)
file(RENAME "${WORK}/installed" "${WORK}/moved")
set(prefix "${WORK}/moved")

# Everything that an installed header includes from the project is installed too.
file(GLOB_RECURSE headers RELATIVE "${prefix}/include/zolpren" "${prefix}/include/zolpren/*.h")
list(LENGTH headers count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} headers are installed")
endif()
foreach(header IN LISTS headers)
  file(STRINGS "${prefix}/include/zolpren/${header}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS "${prefix}/include/zolpren/${included}")
      message(FATAL_ERROR "${header} includes ${included}, which is not installed")
    endif()
  endforeach()
endforeach()
foreach(folder tests bench fuzz app/zolpren)
  if(EXISTS "${prefix}/include/zolpren/${folder}")
    message(FATAL_ERROR "include/zolpren/${folder} is installed")
  endif()
endforeach()

# find_package, which must find the package in the moved prefix and nowhere else.
run("${CMAKE_COMMAND}" -S "${SOURCE}/examples" -B examples -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
file(STRINGS "${WORK}/examples/CMakeCache.txt" found REGEX "^zolpren_DIR:")
if(NOT found STREQUAL "zolpren_DIR:PATH=${prefix}/lib/cmake/zolpren")
  message(FATAL_ERROR "the package was found elsewhere: ${found}")
endif()
run("${CMAKE_COMMAND}" --build examples)
run("${WORK}/examples/make_example" phantom.dcm closer.dcm)
foreach(file phantom.dcm closer.dcm)
  file(SIZE "${WORK}/${file}" size)
  if(size LESS 512)
    message(FATAL_ERROR "make_example wrote ${size} bytes to ${file}")
  endif()
endforeach()

# pkg-config, by hand.
set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
run(pkg-config --cflags --libs zolpren)
separate_arguments(flags UNIX_COMMAND "${OUTPUT}")
run("${CXX}" -o by-pkg-config "${SOURCE}/examples/make_example.cpp" ${flags})
run("${WORK}/by-pkg-config" again.dcm again-closer.dcm)
