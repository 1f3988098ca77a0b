# Velmoria's two commands: `make run` builds and starts the program, `make test`
# builds and runs every test. Both install missing Debian packages first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash tools/run-velmoria.sh $(BUILD_DIR)/velmoria

# Many cases wait for a time-out rather than compute, so more run at once than there
# are processors.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 4 )))

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(TEST_JOBS)

# Benchmarks (not part of the tests): a Release build, then every figure beside its
# target. See bench/README.md.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORIA_BUILD_BENCH=ON -DVELMORIA_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	cd build-bench && ./bench/velmoria_bench

clean:
	rm -rf $(BUILD_DIR) build-bench
