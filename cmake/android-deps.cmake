# The Android build's libraries, built from their sources with the NDK, under the same target names
# the desktop build gets from pkg-config. EMBERLIFT_ANDROID_DEPS holds one folder per library, as
# docs/android.md lists them (the versions Debian 12 ships, which the tests here run against).
if(NOT IS_DIRECTORY "${EMBERLIFT_ANDROID_DEPS}")
  message(FATAL_ERROR "EMBERLIFT_ANDROID_DEPS must name the folder of library sources (docs/android.md)")
endif()
set(deps ${EMBERLIFT_ANDROID_DEPS})
set(BUILD_SHARED_LIBS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Targets named like the desktop's pkg-config ones, so no module's CMakeLists needs a second branch.
function(emberlift_alias name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${name} INTERFACE ${ARGN})
endfunction()

set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/SDL2 ${CMAKE_BINARY_DIR}/deps/SDL2 EXCLUDE_FROM_ALL)
emberlift_alias(EL_SDL2 SDL2::SDL2-static)

set(BUILD_BULLET2_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_CPU_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_OPENGL3_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_EXTRAS OFF CACHE BOOL "" FORCE)
set(BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BUILD_BULLET3 OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/bullet3 ${CMAKE_BINARY_DIR}/deps/bullet3 EXCLUDE_FROM_ALL)
emberlift_alias(EL_BULLET BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::EL_BULLET INTERFACE ${deps}/bullet3/src)

# TLS for the catalogue's https: mbedTLS, with the system's certificate folder.
set(ENABLE_PROGRAMS OFF CACHE BOOL "" FORCE)
set(ENABLE_TESTING OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/mbedtls ${CMAKE_BINARY_DIR}/deps/mbedtls EXCLUDE_FROM_ALL)
set(MBEDTLS_INCLUDE_DIRS ${deps}/mbedtls/include)
set(MBEDTLS_LIBRARY mbedtls)
set(MBEDX509_LIBRARY mbedx509)
set(MBEDCRYPTO_LIBRARY mbedcrypto)
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
set(CURL_USE_OPENSSL OFF CACHE BOOL "" FORCE)
set(CURL_USE_MBEDTLS ON CACHE BOOL "" FORCE)
set(CURL_CA_PATH /system/etc/security/cacerts CACHE STRING "" FORCE)
set(CURL_CA_BUNDLE none CACHE STRING "" FORCE)
set(HTTP_ONLY ON CACHE BOOL "" FORCE)
set(CURL_DISABLE_LDAP ON CACHE BOOL "" FORCE)
# curl's export rules name mbedtls, which is in no export set of ours: the generate step would fail.
set(CURL_ENABLE_EXPORT_TARGET OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/curl ${CMAKE_BINARY_DIR}/deps/curl EXCLUDE_FROM_ALL)
emberlift_alias(EL_CURL CURL::libcurl)

add_library(emberlift_sqlite STATIC ${deps}/sqlite/sqlite3.c)
target_include_directories(emberlift_sqlite PUBLIC ${deps}/sqlite)
emberlift_alias(EL_SQLITE emberlift_sqlite)

add_library(emberlift_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/android/stb_impl.c)
target_include_directories(emberlift_stb PUBLIC ${deps}/stb)
emberlift_alias(EL_STB emberlift_stb)

# Downloaded banners are decoded by libpng and libjpeg-turbo; zlib is the NDK's own.
find_package(ZLIB REQUIRED)
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${deps}/libpng ${CMAKE_BINARY_DIR}/deps/libpng EXCLUDE_FROM_ALL)
emberlift_alias(EL_PNG png_static ZLIB::ZLIB)
target_include_directories(PkgConfig::EL_PNG INTERFACE ${deps}/libpng ${CMAKE_BINARY_DIR}/deps/libpng)
# libjpeg-turbo's CMake project expects to be the top level, so it is built as a project of its own.
include(ExternalProject)
set(jpeg_prefix ${CMAKE_BINARY_DIR}/deps/libjpeg-turbo-install)
ExternalProject_Add(libjpeg_turbo
  SOURCE_DIR ${deps}/libjpeg-turbo
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DANDROID_ABI=${ANDROID_ABI}
             -DANDROID_PLATFORM=${ANDROID_PLATFORM} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
             -DCMAKE_INSTALL_PREFIX=${jpeg_prefix} -DCMAKE_INSTALL_LIBDIR=lib
  BUILD_BYPRODUCTS ${jpeg_prefix}/lib/libjpeg.a)
file(MAKE_DIRECTORY ${jpeg_prefix}/include)
add_library(emberlift_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(emberlift_jpeg PROPERTIES IMPORTED_LOCATION ${jpeg_prefix}/lib/libjpeg.a
                      INTERFACE_INCLUDE_DIRECTORIES ${jpeg_prefix}/include)
add_dependencies(emberlift_jpeg libjpeg_turbo)
emberlift_alias(EL_JPEG emberlift_jpeg)

# One GL: the renderer's <epoxy/gl.h> is OpenGL ES 3.0's header.
emberlift_alias(EL_EPOXY GLESv3 EGL)
target_include_directories(PkgConfig::EL_EPOXY INTERFACE ${CMAKE_SOURCE_DIR}/cmake/android/include)
# Header-only, found in /usr/include on the desktop.
include_directories(SYSTEM ${deps}/glm)

add_subdirectory(${deps}/fmt ${CMAKE_BINARY_DIR}/deps/fmt EXCLUDE_FROM_ALL)
set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/json ${CMAKE_BINARY_DIR}/deps/json EXCLUDE_FROM_ALL)
find_package(Threads REQUIRED)
