# SPDX-License-Identifier: Apache-2.0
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

# The public headers: the reader interface, the structured-append combiner
# and the reader/ headers they include, copied under vorlix/ with their includes renamed, so that the
# build tree and the installed one both read #include <vorlix/...>. Every
# other header names engine internals; one included here stops the build.
set(VORLIX_PUBLIC_HEADERS ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/version.h)
set(_vorlix_pending ZelBarcodeReader.h StructuredAppendCombiner.h)
set(_vorlix_seen "")
while(_vorlix_pending)
  list(POP_FRONT _vorlix_pending header)
  if(header IN_LIST _vorlix_seen)
    continue()
  endif()
  list(APPEND _vorlix_seen ${header})
  set(source ${PROJECT_SOURCE_DIR}/reader/${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(line IN LISTS includes)
    if(line MATCHES "#include \"reader/([^\"/]+)\"")
      list(APPEND _vorlix_pending ${CMAKE_MATCH_1})
    else()
      message(FATAL_ERROR "reader/${header}: ${line} is no public header")
    endif()
  endforeach()
  string(REGEX REPLACE "#include \"reader/([^\"/]+)\"" "#include \"vorlix/\\1\"" text "${text}")
  # written where it differs only, so that an unchanged header rebuilds nothing
  file(WRITE ${PROJECT_BINARY_DIR}/CMakeFiles/vorlix-public/${header} "${text}")
  configure_file(${PROJECT_BINARY_DIR}/CMakeFiles/vorlix-public/${header}
                 ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/${header} COPYONLY)
  list(APPEND VORLIX_PUBLIC_HEADERS ${VORLIX_PUBLIC_INCLUDE_DIR}/vorlix/${header})
endwhile()

# The objects of every layer the reader links, gathered at the end of the
# configuration, when all of them exist.
add_library(vorlix)
function(_vorlix_collect_layers target)
  get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS deps)
    if(TARGET ${dep})
      get_target_property(real ${dep} ALIASED_TARGET)
      if(NOT real)
        set(real ${dep})
      endif()
      get_property(seen GLOBAL PROPERTY _VORLIX_LAYERS)
      if(real MATCHES "^vorlix_" AND NOT real IN_LIST seen)
        set_property(GLOBAL APPEND PROPERTY _VORLIX_LAYERS ${real})
        _vorlix_collect_layers(${real})
      endif()
    endif()
  endforeach()
endfunction()
function(_vorlix_add_layer_objects)
  set_property(GLOBAL PROPERTY _VORLIX_LAYERS vorlix_reader)
  _vorlix_collect_layers(vorlix_reader)
  get_property(layers GLOBAL PROPERTY _VORLIX_LAYERS)
  foreach(layer IN LISTS layers)
    get_target_property(type ${layer} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_sources(vorlix PRIVATE $<TARGET_OBJECTS:${layer}>)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _vorlix_add_layer_objects)
add_library(vorlix::vorlix ALIAS vorlix)
target_include_directories(vorlix INTERFACE
  $<BUILD_INTERFACE:${VORLIX_PUBLIC_INCLUDE_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(vorlix INTERFACE cxx_std_17)
# The ABI is the public structs and the reader's class: before 1.0 every
# minor release may change them, so the soname carries the minor
# (libvorlix.so.0.1); from 1.0 on the major alone.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(VORLIX_SOVERSION 0.${PROJECT_VERSION_MINOR})
else()
  set(VORLIX_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()
set_target_properties(vorlix PROPERTIES
  EXPORT_NAME vorlix
  VERSION ${PROJECT_VERSION}
  SOVERSION ${VORLIX_SOVERSION})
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

install(FILES ${VORLIX_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlix COMPONENT vorlix_dev)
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
  COMPATIBILITY SameMinorVersion)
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
