# The two commands of a fresh machine:
#   make run    installs what is missing, builds, and starts the program on the sample installation
#   make test   installs what is missing, builds, and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean asan asan-build stress

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	BUILD=$(abspath $(BUILD)) scripts/run-sample

bench: build
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b"; fi; done

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer over everything,
# the whole suite run on it.
ASAN_BUILD ?= build-asan

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_SANITIZE=ON

asan-build: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

asan: asan-build
	cd $(ASAN_BUILD) && LSAN_OPTIONS=suppressions=$(abspath tests/stations/lsan.supp) \
	    ctest --output-on-failure -j $(JOBS)

# The full load, crash, torn-record, aimed-kill, outage and fuzz runs (sizes: STATIONS,
# STATION_OPS, KILLS, FUZZ_INPUTS, TORN_ROUNDS, CSTMRDBS_KILLS, STCKLIST_KILLS,
# STRTSORT_KILLS, JOBNUMBR_KILLS, OUTAGE_OPS) and one summary line with the wall time. The seed is taken
# from the commit and printed first; SEED gives one. Further stress programs join
# through EXTRA_STRESS.
STRESS_WORK ?= $(BUILD)/stress
EXTRA_STRESS ?=

stress: build asan-build
	EXTRA_STRESS="$(EXTRA_STRESS)" tests/stations/run-stress $(BUILD) $(ASAN_BUILD) $(STRESS_WORK)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
