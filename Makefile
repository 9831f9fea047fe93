# make run  - installs what is missing, builds the two programs (no tests), starts the window
# make test - installs what is missing, builds, runs every test
# make test-sanitize - every test again, built with ASan, UBSan and LSan (clang)
# make fuzz-smoke - each libFuzzer target for FUZZ_SECONDS on its seed corpus
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE_DIR ?= build-sanitize
# CI sets WARNINGS_AS_ERRORS=ON, so that a warning of either compiler fails the build.
WARNINGS_AS_ERRORS ?= OFF
FUZZ_SECONDS ?= 25
# Leaks of the libraries below us, each named with why, in the suppression file.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

.PHONY: all setup configure build run display-check test test-sanitize fuzz-smoke package package-check bench format format-check clean

all: build

setup:
	@./scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS)

configure: $(BUILD_DIR)/build.ninja

build: setup configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Says at once when no window can be shown, then builds only the two programs, not the tests.
run: display-check
	@$(MAKE) --no-print-directory setup configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tevaro tevaro-batch
	$(BUILD_DIR)/bin/tevaro

# A platform named in QT_QPA_PLATFORM is the user's choice; otherwise Qt needs X11 or Wayland.
display-check:
	@if [ -z "$$QT_QPA_PLATFORM" ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot be shown."; \
		echo "Build it with 'make build' and run it under a virtual display:  xvfb-run -a $(BUILD_DIR)/bin/tevaro"; \
		exit 1; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the installed program: build/tevaro_<version>_<arch>.deb
package: build
	cmake --build $(BUILD_DIR) --target package

# The package's Depends and lintian's verdict (errors fail, warnings are listed).
package-check: package
	./scripts/check-package $(BUILD_DIR)

$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS) \
		-DCMAKE_CXX_COMPILER=clang++ -DTEVARO_SANITIZE=ON -DTEVARO_FUZZ=ON

test-sanitize: setup $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz-smoke: setup $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target fuzz_targets
	./fuzz/run_smoke $(SANITIZE_DIR) $(FUZZ_SECONDS)

bench: build
	./bench/folder_expansion
	./bench/batch_overhead
	./bench/large_profile
	./bench/large_settings

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any file that differs from .clang-format.
format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
