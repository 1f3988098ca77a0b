# Velmoria's two commands: `make run` builds and starts the program, `make test`
# builds and runs every test. Both install missing Debian packages first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-plain test-sanitized bench package fuzz clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash tools/run-velmoria.sh $(BUILD_DIR)/velmoria

# Tests that keep a processor busy run at most one per processor (a CTest resource
# "cores" with one slot per processor, see tests/CMakeLists.txt); those that only wait
# for a time-out fill the other jobs, so that their waits overlap.
CORES ?= $(shell nproc)
TEST_JOBS ?= $(shell echo $$(( $(CORES) * 4 )))
define run_tests
	@printf '{"version":{"major":1,"minor":0},"local":[{"cores":[{"id":"0","slots":%s}]}]}\n' \
		$(CORES) > $(1)/test-cores.json
	ctest --test-dir $(1) --output-on-failure -j $(TEST_JOBS) --resource-spec-file $(abspath $(1))/test-cores.json
endef

# Every test, then every test again built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer.
test: test-plain test-sanitized

test-plain: build
	$(call run_tests,$(BUILD_DIR))

test-sanitized: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	$(call run_tests,build-asan)

# Benchmarks (not part of the tests): a Release build, then every figure beside its
# target. See bench/README.md.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORIA_BUILD_BENCH=ON -DVELMORIA_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	cd build-bench && ./bench/velmoria_bench

# The Debian package: build-package/velmoria_<version>_<arch>.deb
package:
	@bash tools/install-deps.sh dpkg-dev file
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DVELMORIA_BUILD_TESTS=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack

# libFuzzer runs of every fuzz target (clang), FUZZ_SECONDS each, on copies of the
# seed corpora; whatever they find is left in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVELMORIA_BUILD_FUZZ=ON -DVELMORIA_BUILD_TESTS=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
	cmake --build build-fuzz -j $(JOBS) --target velmoria_fuzzers
	@bash tools/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-bench build-package build-fuzz build-asan
