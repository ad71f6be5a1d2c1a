# vorlix::vorlix, the one library callers link: the objects of every reader
# layer, static or shared as BUILD_SHARED_LIBS says, with the public headers
# under vorlix/ in the build tree as in the installed one. Then, with
# VORLIX_INSTALL, the install rules: headers, library, CMake package and
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VORLIX_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/vorlix-version.h.in
               ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/version.h @ONLY)
# The reader interface is the whole public surface; every other header names
# engine internals. A copy keeps the in-tree include path apart from the
# public one, so that both trees read the same #include <vorlix/...>.
configure_file(${PROJECT_SOURCE_DIR}/reader/ZelBarcodeReader.h
               ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/ZelBarcodeReader.h COPYONLY)

set(_vorlix_objects "")
foreach(layer core_common core_math core_image reedsolomon core_barcode reader)
  get_target_property(type vorlix_${layer} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND _vorlix_objects $<TARGET_OBJECTS:vorlix_${layer}>)
  endif()
endforeach()
add_library(vorlix ${_vorlix_objects})
add_library(vorlix::vorlix ALIAS vorlix)
target_include_directories(vorlix INTERFACE
  $<BUILD_INTERFACE:${VORLIX_PUBLIC_INCLUDE_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(vorlix INTERFACE cxx_std_17)
set_target_properties(vorlix PROPERTIES
  EXPORT_NAME vorlix
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
get_target_property(_vorlix_type vorlix TYPE)
if(_vorlix_type STREQUAL "SHARED_LIBRARY")
  target_link_options(vorlix PRIVATE
    "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/vorlix-shared.map"
    "LINKER:--no-undefined")
  set_target_properties(vorlix PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/vorlix-shared.map)
endif()

if(NOT VORLIX_INSTALL)
  return()
endif()

install(FILES ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/ZelBarcodeReader.h
              ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlix COMPONENT vorlix_dev)
install(TARGETS vorlix EXPORT vorlixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT vorlix_dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT vorlix_runtime
                NAMELINK_COMPONENT vorlix_dev
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT vorlix_runtime)

set(_vorlix_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vorlix)
install(EXPORT vorlixTargets NAMESPACE vorlix:: DESTINATION ${_vorlix_cmake_dir}
        COMPONENT vorlix_dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vorlixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vorlixConfig.cmake INSTALL_DESTINATION ${_vorlix_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vorlixConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vorlixConfig.cmake ${PROJECT_BINARY_DIR}/vorlixConfigVersion.cmake
        DESTINATION ${_vorlix_cmake_dir} COMPONENT vorlix_dev)

# pkg-config: the prefix is found from the file's own place, so that the tree
# may be installed with --prefix or moved; absolute directories stay as given.
file(RELATIVE_PATH _vorlix_pc_up /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" _vorlix_pc_up "${_vorlix_pc_up}")
set(VORLIX_PC_PREFIX "\${pcfiledir}/${_vorlix_pc_up}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(VORLIX_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(VORLIX_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
# A static libvorlix.a is C++: a C link driver needs the runtime named.
set(VORLIX_PC_LIBS_PRIVATE "-lstdc++ -lm")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vorlix.pc.in ${PROJECT_BINARY_DIR}/vorlix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vorlix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT vorlix_dev)
