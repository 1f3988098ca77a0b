# Velmoria's two commands: `make run` builds and starts the program, `make test`
# builds and runs every test. Both install missing Debian packages first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Two compile jobs more than processors: on an idle machine that costs nothing, and on
# one that other work keeps busy the build keeps a fair share of the processors.
JOBS ?= $(shell echo $$(( $$(nproc) + 2 )))
CMAKE_FLAGS ?=
# Ninja, whose no-op and one-file rebuilds take a fraction of a second. A build folder
# made earlier by another generator is made again.
GENERATOR := Ninja
define cmake_configure
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=$(GENERATOR)$$' $(1)/CMakeCache.txt; then \
		echo "$(1) was made by another generator: making it again"; rm -rf $(1); fi
	cmake -S . -B $(1) -G $(GENERATOR) $(2) $(CMAKE_FLAGS)
endef

comma := ,
.PHONY: all deps configure build run test test-plain test-sanitized run-tests-plain build-sanitized \
	bench package fuzz clean names-table

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	$(call cmake_configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash tools/run-velmoria.sh $(BUILD_DIR)/velmoria

# Test programs that keep a processor busy run at most two per processor (a CTest
# resource "cores" with two slots per processor: even they spend much of their time
# waiting for their local servers, and one each left a third of the processors idle);
# the cases that only wait for a time-out (label "waits", resource "waiting") run
# beside them, up to WAIT_SLOTS at once, so that their waits overlap. See
# tests/CMakeLists.txt.
CORES ?= $(shell echo $$(( 2 * $$(nproc) )))
WAIT_SLOTS ?= 24
TEST_JOBS ?= $(shell echo $$(( $(CORES) + $(WAIT_SLOTS) )))
define run_tests
	@printf '{"version":{"major":1,"minor":0},"local":[{"cores":[{"id":"0","slots":%s}],"waiting":[{"id":"0","slots":%s}]}]}\n' \
		$(CORES) $(WAIT_SLOTS) > $(1)/test-slots.json
	ctest --test-dir $(1) --output-on-failure -j $(TEST_JOBS) --resource-spec-file $(abspath $(1))/test-slots.json
endef

# Every test, then every test again built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer. The sanitized build starts while the plain tests run,
# most of whose time is spent waiting; their report follows when both are done.
test: build
	@echo "Plain tests running while the sanitized build is made; report in $(BUILD_DIR)/plain-tests.log"
	@$(MAKE) --no-print-directory run-tests-plain > $(BUILD_DIR)/plain-tests.log 2>&1 & plain=$$!; \
	$(MAKE) --no-print-directory build-sanitized; built=$$?; \
	wait $$plain; tested=$$?; cat $(BUILD_DIR)/plain-tests.log; \
	if [ $$tested -ne 0 ]; then echo "Plain tests failed"; exit 1; fi; \
	if [ $$built -ne 0 ]; then echo "Sanitized build failed"; exit 1; fi
	$(call run_tests,build-asan)

test-plain: build
	$(call run_tests,$(BUILD_DIR))

test-sanitized: build-sanitized
	$(call run_tests,build-asan)

run-tests-plain:
	$(call run_tests,$(BUILD_DIR))

build-sanitized: deps
	$(call cmake_configure,build-asan,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIA_SANITIZE=ON)
	cmake --build build-asan -j $(JOBS)

# Benchmarks (not part of the tests): a Release build, then every figure beside its
# target. See bench/README.md.
bench: deps
	$(call cmake_configure,build-bench,-DCMAKE_BUILD_TYPE=Release -DVELMORIA_BUILD_BENCH=ON -DVELMORIA_BUILD_TESTS=OFF)
	cmake --build build-bench -j $(JOBS)
	cd build-bench && ./bench/velmoria_bench

# The built-in names table (src/service/names-table.zz, committed) made anew from the
# service's answers: from the local stand-in serving the sample beside the project, which
# the script starts and stops, or from NAMES_BASE=<address ending in api/v2/>.
NAMES_BASE ?=
names-table: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmoria_names_tool
	@bash tools/names-table/make-names-table.sh $(BUILD_DIR)/tools/names-table/velmoria_names_tool \
		src/service/names-table.zz $(NAMES_BASE)

# The Debian package: build-package/velmoria_<version>_<arch>.deb
package:
	@bash tools/install-deps.sh dpkg-dev file
	$(call cmake_configure,build-package,-DCMAKE_BUILD_TYPE=Release -DVELMORIA_BUILD_TESTS=OFF)
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack

# libFuzzer runs of every fuzz target (clang), FUZZ_SECONDS each, on copies of the
# seed corpora; whatever they find is left in build-fuzz/. Only this needs clang.
FUZZ_SECONDS ?= 60
fuzz: export CXX = clang++
fuzz:
	@bash tools/install-deps.sh clang libclang-rt-14-dev
	$(call cmake_configure,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVELMORIA_BUILD_FUZZ=ON -DVELMORIA_BUILD_TESTS=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link$(comma)address$(comma)undefined")
	cmake --build build-fuzz -j $(JOBS) --target velmoria_fuzzers
	@bash tools/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-bench build-package build-fuzz build-asan
