# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors

BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FLOATS_DIR := build-floats
FUZZ_DIR := build-fuzz
BENCH_DIR := build-bench
BENCH_SCALE_DIR := build-bench-scale
FUZZ_SECONDS := 60
# CI sets WERROR=ON, so that a warning fails the build.
WERROR ?= OFF

.PHONY: all deps build run test package test-sanitize check-floats fuzz-deps fuzz bench bench-scale

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANK_WERROR=$(WERROR)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

# The field's window beside the client, so that the tank moves in both.
run: build
	scripts/run-with-server $(BUILD_DIR)/tank-client $(BUILD_DIR)/tank-field

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

package: build
	cmake --build $(BUILD_DIR) --target package

# Debug keeps assertions on; -O1 keeps the sanitized suite quick.
$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTANK_SANITIZE=ON -DTANK_WERROR=$(WERROR)

test-sanitize: deps $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure

$(FLOATS_DIR)/build.ninja:
	cmake -S . -B $(FLOATS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

# Every finite float against the reference; takes a while, so not part of test or CI.
check-floats: deps $(FLOATS_DIR)/build.ninja
	cmake --build $(FLOATS_DIR) --target check_floats
	$(FLOATS_DIR)/tests/check_floats

$(FUZZ_DIR)/build.ninja:
	cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14

# libFuzzer comes with clang, which nothing else needs.
fuzz-deps:
	@scripts/install-deps clang-14 libclang-rt-14-dev

# Keeps what it learns in $(FUZZ_DIR)/corpus for the next run; a failing input lands beside it.
fuzz: fuzz-deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/report_line_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-dict=tests/fuzz/report_line.dict -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus

# A Release build of its own, then the table; the driver runs the windows on an Xvfb of its own.
bench:
	@scripts/install-deps libx11-dev libxcb1-dev
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANK_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_DIR) --target tank-bench
	$(BENCH_DIR)/tank-bench

# The servers under tank-swarm, each beside the floor of serving as many sockets: a Release build
# of its own, with the tests' support that runs the servers as the tests do; tank-field's window
# on an Xvfb of its own, watched through the X Damage extension. Takes some three minutes.
bench-scale:
	@scripts/install-deps libx11-dev libxcb1-dev libxcb-damage0-dev pkg-config
	cmake -S . -B $(BENCH_SCALE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANK_BENCH=ON \
		-DBUILD_TESTING=ON
	cmake --build $(BENCH_SCALE_DIR) --target tank-bench-scale
	$(BENCH_SCALE_DIR)/tank-bench-scale
