# SPDX-License-Identifier: Apache-2.0
# Cross build for 32-bit ARM Linux (ARMv7, hard float) with Debian's cross
# toolchain (g++-arm-linux-gnueabihf): the library and the Java binding
# compiled as for Android's armeabi-v7a, with nothing run.
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
# armeabi-v7a's baseline: ARMv7-A with VFPv3-D16, Thumb-2
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -mthumb")

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# the JDK is found as on the host (its jni.h only is used: nothing links it)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
# jni.h and jni_md.h of the host's JDK serve every Linux architecture
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
