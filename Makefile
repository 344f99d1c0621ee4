# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors

# Each build is a preset of CMakePresets.json, which an IDE offers as well; these are the presets'
# binary folders.
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FLOATS_DIR := build-floats
FUZZ_DIR := build-fuzz
BENCH_DIR := build-bench
BENCH_SCALE_DIR := build-bench-scale
FUZZ_SECONDS := 60
# CI sets WERROR=ON, so that a warning fails the build.
WERROR ?= OFF

.PHONY: all run-deps test-deps build run test package test-sanitize check-floats fuzz-deps fuzz \
	bench bench-scale sample-game

all: build

# What building and running need; and that and what testing needs.
run-deps:
	@scripts/install-deps run

test-deps:
	@scripts/install-deps test

# A build folder is configured again when WERROR is not what it was configured with, so that
# WERROR=ON holds in a folder that an earlier build made: the stamp names the value.
configure = cmake --preset $(1) -DTANK_WERROR=$(WERROR) && rm -f $(@D)/werror-* && touch $@

$(BUILD_DIR)/werror-$(WERROR):
	$(call configure,default)

build: test-deps $(BUILD_DIR)/werror-$(WERROR)
	cmake --build --preset default

# The field's window beside the client, so that the tank moves in both, a game of this machine
# alone; only these two are built.
run: run-deps $(BUILD_DIR)/werror-$(WERROR)
	cmake --build --preset default --target tank-client tank-field
	scripts/run-with-server $(BUILD_DIR)/tank-client $(BUILD_DIR)/tank-field --address 127.0.0.1

test: build
	ctest --preset default

# Records docs/sample-game.log again with this build's tank-field and tank-swarm: after a change to
# the game, so that the sample's hits are the game's. Takes a minute and a half.
sample-game: build
	scripts/record-sample-game $(BUILD_DIR)

package: build
	cmake --build $(BUILD_DIR) --target package

$(SANITIZE_DIR)/werror-$(WERROR):
	$(call configure,sanitize)

test-sanitize: test-deps $(SANITIZE_DIR)/werror-$(WERROR)
	cmake --build --preset sanitize
	ctest --preset sanitize

$(FLOATS_DIR)/build.ninja:
	cmake --preset floats

# Every finite float against the reference; takes a while, so not part of test or CI.
check-floats: run-deps $(FLOATS_DIR)/build.ninja
	cmake --build --preset floats
	$(FLOATS_DIR)/tests/check_floats

$(FUZZ_DIR)/build.ninja:
	cmake --preset fuzz

# libFuzzer comes with clang, which nothing else needs.
fuzz-deps:
	@scripts/install-deps run clang-14 libclang-rt-14-dev

# Each fuzzer for FUZZ_SECONDS, keeping what it learns in a corpus of its own under $(FUZZ_DIR) for
# the next run; a failing input lands beside it, and so does one that takes longer than
# FUZZ_TIMEOUT seconds, a hang. The replay's fuzzer first runs the inputs that found its faults,
# tests/fuzz/replay-regressions. .ci/run runs this for a few seconds each, so that a change that
# breaks a fuzzer does not land.
FUZZ_TIMEOUT := 10
fuzz_run = -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -print_final_stats=1
fuzz: fuzz-deps $(FUZZ_DIR)/build.ninja
	cmake --build --preset fuzz
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/server-corpus $(FUZZ_DIR)/replay-corpus
	$(FUZZ_DIR)/report_line_fuzzer $(fuzz_run) -dict=tests/fuzz/report_line.dict \
		-artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/server_input_fuzzer $(fuzz_run) -dict=tests/fuzz/server_input.dict \
		-artifact_prefix=$(FUZZ_DIR)/server- $(FUZZ_DIR)/server-corpus
	$(FUZZ_DIR)/replay_fuzzer $(fuzz_run) -dict=tests/fuzz/replay.dict \
		-artifact_prefix=$(FUZZ_DIR)/replay- $(FUZZ_DIR)/replay-corpus tests/fuzz/replay-regressions

# A Release build of its own, then the table; the driver runs the windows on an Xvfb of its own.
bench:
	@scripts/install-deps test
	cmake --preset bench
	cmake --build --preset bench
	$(BENCH_DIR)/tank-bench

# The servers under tank-swarm, each beside the floor of serving as many sockets, tank-field's
# window beside the floor of drawing the game, and the live page under 50 viewers: a Release build
# of its own, with the tests' support that runs the servers as the tests do; the windows on an
# Xvfb of its own, watched through the X Damage extension; gnuplot draws the CPU per server into
# $(BENCH_SCALE_DIR)/bench-scale.png. Takes some twelve minutes.
bench-scale:
	@scripts/install-deps test libxcb-damage0-dev gnuplot-nox
	cmake --preset bench-scale
	cmake --build --preset bench-scale
	$(BENCH_SCALE_DIR)/tank-bench-scale
