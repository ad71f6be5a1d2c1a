# SPDX-License-Identifier: Apache-2.0
# VORLIX_BUILD_PYTHON: the Python package, on by default where pybind11 and
# the interpreter's headers are found (Debian: pybind11-dev, python3-dev).
# The interpreter is Debian's /usr/bin/python3 unless Python_EXECUTABLE says
# otherwise: numpy, PIL and pybind11 from Debian's packages are installed for
# it, not for an interpreter that comes first on PATH (pyenv's, say).
# Off by default in 32-bit, ThreadSanitizer, fuzz and cross builds: the
# interpreter is an uninstrumented 64-bit host program. With GCC's ASan and
# UBSan the tests preload their runtimes into it (python/CMakeLists.txt).
set(_vorlix_python_default OFF)
if(VORLIX_TOP_LEVEL AND NOT CMAKE_CROSSCOMPILING AND NOT VORLIX_M32 AND NOT VORLIX_TSAN AND NOT VORLIX_FUZZ
   AND (NOT VORLIX_SANITIZE OR CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  set(_vorlix_python_default AUTO)
endif()
set(VORLIX_BUILD_PYTHON ${_vorlix_python_default} CACHE STRING
    "Build the Python package (ON, OFF, or AUTO: where pybind11 is found)")
set_property(CACHE VORLIX_BUILD_PYTHON PROPERTY STRINGS ON OFF AUTO)

if(VORLIX_BUILD_PYTHON)
  if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the Python package is built for")
  endif()
  set(_vorlix_python_quiet QUIET)
  if(NOT VORLIX_BUILD_PYTHON STREQUAL "AUTO")
    set(_vorlix_python_quiet REQUIRED)
  endif()
  find_package(Python 3.7 COMPONENTS Interpreter Development.Module ${_vorlix_python_quiet})
  if(Python_FOUND)
    find_package(pybind11 2.6 CONFIG ${_vorlix_python_quiet})
  endif()
  if(Python_FOUND AND pybind11_FOUND)
    set(VORLIX_BUILD_PYTHON ON)
  else()
    message(STATUS "vorlix: no Python package (pybind11-dev and python3-dev not found)")
    set(VORLIX_BUILD_PYTHON OFF)
  endif()
endif()
