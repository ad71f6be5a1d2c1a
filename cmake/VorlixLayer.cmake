# SPDX-License-Identifier: Apache-2.0
# vorlix_add_layer(<name> DEPS <targets...>)
# One static library per layer folder; every .cpp of the folder belongs to it.
# The target is vorlix_<name> so that it never collides in a parent build;
# everything links it through its alias vorlix::<name>.
function(vorlix_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(target vorlix_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(vorlix::${name} ALIAS ${target})
endfunction()
