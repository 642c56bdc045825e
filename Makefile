# Aerodrome — build, play, test and benchmark.
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
RELEASE_TEST_DIR := build/release-tests

.PHONY: all deps deps-play play services test test-release bench release debug clean

all: release

# What the tests, benchmarks and tools need on top of the game's own set (deps-play).
deps:
	@bash scripts/deps.sh test

deps-play:
	@bash scripts/deps.sh play

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DAERO_TESTS=OFF -DAERO_BENCH=ON > /dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

debug: deps
	@cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DAERO_SANITIZE=ON -DAERO_BENCH=OFF > /dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

# Only what the game needs (its art, sounds and configuration), not the benchmarks or the tools, told
# in a line per stage (scripts/build_progress.sh).
play: deps-play
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DAERO_TESTS=OFF -DAERO_BENCH=OFF > /dev/null
	@bash scripts/build_progress.sh $(RELEASE_DIR) aerodrome $(JOBS)
	@./$(RELEASE_DIR)/bin/aerodrome $(ARGS)

# The local publisher services for play: make services SERVICES_ARGS="--port 8600".
services: deps-play
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DAERO_TESTS=OFF -DAERO_BENCH=OFF > /dev/null
	@bash scripts/build_progress.sh $(RELEASE_DIR) aerodrome-services $(JOBS)
	@./$(RELEASE_DIR)/bin/aerodrome-services $(SERVICES_ARGS)

test: debug
	@cd $(DEBUG_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole tree (tests, benchmarks, tools) built as a Release build and its unit tests run there:
# optimised builds inline and instantiate differently from the sanitized debug build.
test-release: deps
	@cmake -S . -B $(RELEASE_TEST_DIR) -DCMAKE_BUILD_TYPE=Release -DAERO_TESTS=ON -DAERO_BENCH=ON > /dev/null
	@cmake --build $(RELEASE_TEST_DIR) -j $(JOBS)
	@cd $(RELEASE_TEST_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) -L unit --timeout 600

# ARM: the cross build for arm64 Linux (build/arm64) and its tests under the emulator, with the
# generators and the reference screenshots from the native tree of test-release (README: "ARM").
# The arm64 toolchain, emulator and libraries come from their own install step.
.PHONY: test-arm64
test-arm64: deps
	@bash scripts/deps-arm64.sh
	@JOBS=$(JOBS) bash scripts/test-cross.sh arm64

bench: release
	@bash scripts/run_bench.sh $(RELEASE_DIR)

clean:
	rm -rf build
