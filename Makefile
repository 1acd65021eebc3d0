# The README's two commands, plus benchmarks and the sanitizer build.
# `make play` sets up, builds and starts the game; `make test` sets up, builds and runs the tests.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE ?= 0
BUILD_TYPE ?= RelWithDebInfo

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DSLOTSORT_SANITIZE=ON
BUILD_TYPE = Debug
else
BUILD_DIR ?= build
endif

.PHONY: all bootstrap configure build play test bench fuzz format clean

all: build

bootstrap:
	@./scripts/bootstrap.sh

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@./scripts/play.sh $(BUILD_DIR) $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@./scripts/bench.sh $(BUILD_DIR)

# libFuzzer targets (fuzz/README.md), built with clang in build-fuzz/; each runs FUZZ_RUNS inputs
# (at most FUZZ_TIME seconds) and any crash, hang, memory blow-up or sanitizer report fails.
FUZZ_RUNS ?= 1000000
FUZZ_TIME ?= 3600
FUZZ_TARGETS ?= content scenario remote_config stored_values

fuzz:
	@./scripts/bootstrap.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLOTSORT_FUZZ=ON >/dev/null
	@cmake --build build-fuzz --target fuzz_all -j $(JOBS)
	@FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_TIME=$(FUZZ_TIME) ./fuzz/run.sh build-fuzz $(FUZZ_TARGETS)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build build-sanitize
