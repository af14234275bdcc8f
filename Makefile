# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: build run test bootstrap debug clean

bootstrap:
	@./scripts/bootstrap

build: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/emberlift

test: build
	@./scripts/with-display ctest --preset release -j $(JOBS)

debug: bootstrap
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ./scripts/with-display ctest --preset debug -j $(JOBS) -LE display
	@ASAN_OPTIONS=detect_leaks=0 ./scripts/with-display ctest --preset debug -j $(JOBS) -L display

clean:
	rm -rf build build-debug
