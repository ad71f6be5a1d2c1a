# SPDX-License-Identifier: Apache-2.0
# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra)
# No fused multiply-add: ARM (and x86 with FMA) would otherwise round a * b + c
# once where x86-64's SSE2 rounds twice, and move coordinates between the
# ABIs (GCC contracts by default, clang within expressions, the NDK's too)
add_compile_options(-ffp-contract=off)
if(VORLIX_WERROR)
  add_compile_options(-Werror)
endif()
if(VORLIX_M32)
  # Android's x86 ABI has SSE; x87 arithmetic would round products such as
  # -11 * (10/11) differently and move truncated coordinates by a pixel.
  add_compile_options(-m32 -msse2 -mfpmath=sse)
  add_link_options(-m32)
endif()
if(VORLIX_PORTABLE)
  add_compile_definitions(VORLIX_PORTABLE=1)
endif()
if(VORLIX_UNSIGNED_CHAR)
  add_compile_options(-funsigned-char)
endif()
if(VORLIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VORLIX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(VORLIX_FUZZ)
  # libFuzzer's coverage hooks in every library under test; the fuzz targets
  # add -fsanitize=fuzzer at link time, the replay mains do not.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VORLIX_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
