# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: build run test test-arm64 test-libcxx check-android package check-package bootstrap debug clean

bootstrap:
	@./scripts/bootstrap

build: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/emberlift

test: build
	@./scripts/with-display ctest --preset release -j $(JOBS)

# ARM64 Linux, cross-built and tested under qemu-user; the sysroot is cached in ~/.cache/emberlift-arm64.
test-arm64:
	@./scripts/bootstrap arm64
	@JOBS=$(JOBS) ./scripts/test-arm64 $(ARM64_TESTS)

# clang with libc++, the Android NDK's compiler and C++ library: the game and the engine's tests.
test-libcxx:
	@./scripts/bootstrap libcxx
	@JOBS=$(JOBS) ./scripts/test-libcxx $(LIBCXX_TESTS)

# The Android manifest, resources and assets packaged with aapt (no SDK here to build the APK).
check-android:
	@./scripts/bootstrap android
	@./scripts/check-android-package

# The Debian package, build/emberlift_VERSION_ARCH.deb: `sudo apt install ./build/emberlift_*.deb`.
package: build
	@cmake --build --preset release --target package >/dev/null
	@ls build/emberlift_*.deb

# The package checked (lintian, desktop-file-validate, appstreamcli), installed, played and removed
# again: it installs into /usr, so it is meant for a machine of its own such as CI's.
check-package: package
	@./scripts/bootstrap package
	@./scripts/check-package

debug: bootstrap
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ./scripts/with-display ctest --preset debug -j $(JOBS) -LE display
	@ASAN_OPTIONS=detect_leaks=0 ./scripts/with-display ctest --preset debug -j $(JOBS) -L display

clean:
	rm -rf build build-debug build-arm64 build-libcxx
