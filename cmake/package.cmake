# The libraries as a package for other programs: a CMake package, whose targets zolpren::<name>
# carry their link dependencies and zolpren::zolpren stands for all of them, and a pkg-config file.
# Both find everything relative to where they are installed.

include(CMakePackageConfigHelpers)

get_property(libraries GLOBAL PROPERTY ZOLPREN_LIBRARIES)
add_library(zolpren_all INTERFACE)
add_library(zolpren::zolpren ALIAS zolpren_all)
set_target_properties(zolpren_all PROPERTIES EXPORT_NAME zolpren)
target_link_libraries(zolpren_all INTERFACE ${libraries})
install(TARGETS zolpren_all EXPORT zolpren)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/zolpren")
install(EXPORT zolpren NAMESPACE zolpren:: FILE zolprenTargets.cmake DESTINATION "${package_dir}")
configure_package_config_file(cmake/zolprenConfig.cmake.in
  "${PROJECT_BINARY_DIR}/zolprenConfig.cmake" INSTALL_DESTINATION "${package_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/zolprenConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/zolprenConfig.cmake"
  "${PROJECT_BINARY_DIR}/zolprenConfigVersion.cmake" DESTINATION "${package_dir}")

# A static library needs the ones it stands on after it: the users before the used.
list(REVERSE libraries)
list(TRANSFORM libraries PREPEND -l)
list(JOIN libraries " " ZOLPREN_PC_LIBS)
string(REGEX REPLACE "[^/]+" ".." ZOLPREN_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
configure_file(cmake/zolpren.pc.in "${PROJECT_BINARY_DIR}/zolpren.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zolpren.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
