# SPDX-License-Identifier: Apache-2.0
# vorlix_find_jdk(<REQUIRED|QUIET>)
# Finds javac and jni.h of one JDK; sets VORLIX_JDK_FOUND and JNI_INCLUDE_DIRS.
# A macro, so that FindJava/FindJNI results land in the caller's scope.
macro(vorlix_find_jdk mode)
  find_package(Java 17 ${mode} COMPONENTS Development)
  if(Java_JAVAC_EXECUTABLE AND NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    # The JDK whose javac builds the jar also provides jni.h.
    get_filename_component(_vorlix_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(_vorlix_bin "${_vorlix_javac}" DIRECTORY)
    get_filename_component(JAVA_HOME "${_vorlix_bin}" DIRECTORY)
  endif()
  if(Java_JAVAC_EXECUTABLE)
    find_package(JNI ${mode})
  endif()
  if(Java_JAVAC_EXECUTABLE AND JNI_FOUND)
    set(VORLIX_JDK_FOUND ON)
  else()
    set(VORLIX_JDK_FOUND OFF)
  endif()
endmacro()
