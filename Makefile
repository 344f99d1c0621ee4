BUILD_DIR := build
BENCH_DIR := build-bench

.PHONY: all deps build run test package bench

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

run: build
	scripts/run-with-server $(BUILD_DIR)/tank-client $(BUILD_DIR)/tank-server

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

package: build
	cmake --build $(BUILD_DIR) --target package

# A Release build of its own, then the table; the driver runs the windows on an Xvfb of its own.
bench:
	@scripts/install-deps libx11-dev libxcb1-dev
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANK_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_DIR) --target tank-bench
	$(BENCH_DIR)/tank-bench
