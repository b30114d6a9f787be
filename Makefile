# The two commands of the README: `make run` and `make test`. Both set up a fresh Debian machine first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build run test bench clean sanitize-build test-sanitize fuzz-setup fuzz-build fuzz

all: build

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game alone (and the master database it needs beside it): the tests and benchmarks are
# left to `make test` and `make bench`. The build shows one line of progress; one that fails shows
# the compiler's messages in full (tools/quiet-build.sh).
run: configure
	@bash tools/quiet-build.sh $(BUILD_DIR) -j $(JOBS) --target nabelune
	@echo "starting ./$(BUILD_DIR)/nabelune $(ARGS)"
	@./$(BUILD_DIR)/nabelune $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_counters_tabular=true; done

# The same suite, built in its own folder under AddressSanitizer and UndefinedBehaviorSanitizer.
# Any report fails its test (exit code 86, apart from every code a test expects); leaks count too,
# except the system libraries' own that tests/lsan.supp lists. SDL is told to draw the window in
# software and not through GL: Mesa's GL driver leaks, and it is unloaded before the leak check,
# so no suppression could name it. The settings also hold for the build, whose test discovery runs
# the binaries.
SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV = ASAN_OPTIONS=exitcode=86:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
	SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
	UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=exitcode=86:suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

sanitize-build: setup
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNL_SANITIZE=ON >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitize: sanitize-build
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 300

# libFuzzer targets (tests/fuzz), built with clang in their own folder. `make fuzz` runs each for
# FUZZ_SECONDS from its seed corpus, all at once; a crash, a sanitizer report or a leak fails.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20

fuzz-setup:
	@bash tools/setup-fuzz.sh

fuzz-build: fuzz-setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@bash tests/fuzz/run.sh $(FUZZ_DIR)/tests/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
