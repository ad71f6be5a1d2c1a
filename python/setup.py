# SPDX-License-Identifier: Apache-2.0
# The extension is built by the project's CMake build, for the interpreter
# that runs this file; nothing is downloaded. VORLIX_CMAKE_ARGS adds
# arguments to the configuration, VORLIX_BUILD_JOBS sets the parallel jobs
# (default 4).
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (SOURCE / "python" / "CMakeLists.txt").exists():
            raise RuntimeError(f"vorlix: the source tree is not at {SOURCE}; install from a checkout")
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DVORLIX_BUILD_PYTHON=ON", "-DVORLIX_BUILD_TESTS=OFF", "-DVORLIX_BUILD_TOOLS=OFF",
            "-DVORLIX_BUILD_BENCH=OFF", "-DVORLIX_BUILD_JNI=OFF", "-DVORLIX_INSTALL=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
        ] + os.environ.get("VORLIX_CMAKE_ARGS", "").split()
        subprocess.run(configure, check=True)
        jobs = os.environ.get("VORLIX_BUILD_JOBS", "4")
        subprocess.run(["cmake", "--build", str(build), "--target", "vorlix_python", "-j", jobs], check=True)
        built = sorted((build / "python" / "vorlix").glob("_vorlix*.so"))
        if not built:
            raise RuntimeError("vorlix: the CMake build made no _vorlix module")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(ext_modules=[Extension("vorlix._vorlix", sources=[])], cmdclass={"build_ext": CMakeBuild})
