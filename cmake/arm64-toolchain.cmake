# Cross build for ARM64 Linux against the sysroot from scripts/arm64-sysroot; the tests run under
# qemu-user. Pass the sysroot as EMBERLIFT_ARM64_SYSROOT.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT EMBERLIFT_ARM64_SYSROOT)
  set(EMBERLIFT_ARM64_SYSROOT $ENV{EMBERLIFT_ARM64_SYSROOT})
endif()
if(NOT IS_DIRECTORY "${EMBERLIFT_ARM64_SYSROOT}")
  message(FATAL_ERROR "EMBERLIFT_ARM64_SYSROOT must name the sysroot scripts/arm64-sysroot prints")
endif()
# Try-compiles run in their own projects: hand the sysroot on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES EMBERLIFT_ARM64_SYSROOT)

set(CMAKE_SYSROOT ${EMBERLIFT_ARM64_SYSROOT})
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${EMBERLIFT_ARM64_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${EMBERLIFT_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${EMBERLIFT_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${EMBERLIFT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${EMBERLIFT_ARM64_SYSROOT}/usr/share/pkgconfig")
# The sysroot's libraries find each other through the paths the loader knows on a real system.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${EMBERLIFT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu:${EMBERLIFT_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
