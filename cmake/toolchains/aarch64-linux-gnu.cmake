# SPDX-License-Identifier: Apache-2.0
# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu); the tests run under qemu user-mode emulation.
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#         -DVORLIX_BUILD_TESTS=ON -DVORLIX_BUILD_TOOLS=ON
# VORLIX_ARM64_DEPS: where scripts/deps.sh unpacked the arm64 libzint
# (default .deps/arm64 of the source tree; scripts/qemu-aarch64 reads the
# environment variable of that name).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)

get_filename_component(_vorlix_tree "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
if(NOT DEFINED VORLIX_ARM64_DEPS)
  set(VORLIX_ARM64_DEPS "${_vorlix_tree}/.deps/arm64")
endif()
set(_vorlix_sysroot /usr/aarch64-linux-gnu)

# arm64 libraries only from the cross sysroot and the unpacked packages;
# headers of the host (libzint's and stb's are the same for every
# architecture) where those have none
set(CMAKE_FIND_ROOT_PATH ${_vorlix_sysroot} ${VORLIX_ARM64_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
# the host's packages too: the header-only ones (CLI11, nlohmann-json) are
# the same for every architecture and exist only there
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# no host .pc files: WebP and HEIF stay out of the scanner
set(ENV{PKG_CONFIG_LIBDIR} "${VORLIX_ARM64_DEPS}/usr/lib/aarch64-linux-gnu/pkgconfig")

# libzint needs libpng and zlib: found at link time here, at run time by
# scripts/qemu-aarch64, which runs the tests
set(_vorlix_libs "${VORLIX_ARM64_DEPS}/usr/lib/aarch64-linux-gnu:${VORLIX_ARM64_DEPS}/lib/aarch64-linux-gnu:${VORLIX_ARM64_DEPS}/usr/lib")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_vorlix_libs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_vorlix_libs}")
set(CMAKE_CROSSCOMPILING_EMULATOR ${_vorlix_tree}/scripts/qemu-aarch64)
