BUILD_DIR := build

.PHONY: all deps build run test package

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
