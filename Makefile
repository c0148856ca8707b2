# Set-up, build, test and run on Debian 12. Run as root, or as a user with sudo.

PACKAGES := g++ cmake ninja-build libsqlite3-dev libgtest-dev libbenchmark-dev qt6-base-dev libhpdf-dev qpdf poppler-utils mupdf-tools ghostscript libfontconfig-dev fonts-dejavu-core fonts-liberation2 libpugixml-dev libxml2-utils libssl-dev python3 openssl python3-ezdxf clang-format
BUILD    := build
JOBS     := $(shell nproc)
ARGS     ?=

# The fuzz build has a compiler of its own, installed only by make fuzz.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_BUILD    := build-fuzz
FUZZ_SECONDS  ?= 600
FUZZ_TARGETS  := project_file bdf station_import ini_file update_list export_text pdf_text

# The widget tests under AddressSanitizer build in a folder of their own.
ASAN_BUILD := build-asan

CCACHE   := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifneq ($(CCACHE),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif

.PHONY: all deps configure build test run shots bench clean format fuzz asan-ui

all: build

# Installs only what is missing, so a second run calls no apt command.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg -s $$p 2>/dev/null | grep -q '^Status: install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  echo "Installing:$$missing"; \
	  $$SUDO apt-get update && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	$(BUILD)/bin/kelto $(ARGS)

# Screenshots of the named screens into build/shots (offscreen; no display
# needed). Not part of test or CI.
shots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/kelto-shots $(BUILD)/shots

# Every benchmark runs, even after one has failed on a wrong result; the run
# ends with the summary table and fails when any benchmark failed.
bench: build
	@table=$$(mktemp); status=0; \
	for b in $(BUILD)/bench/*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  KELTO_BENCH_TABLE="$$table" "$$b" || { echo "$$b failed"; status=1; }; \
	done; \
	echo; echo "Summary (ratio 1 or more meets the target)"; \
	printf '%-44s %-16s %-18s %6s\n' benchmark figure target ratio; \
	cat "$$table"; rm -f "$$table"; exit $$status

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)

# Lays out every source as .clang-format says; make test fails on a source
# that is not laid out so.
format: deps
	cmake -DCLANG_FORMAT=$$(command -v clang-format) -DSOURCE_DIR=$(CURDIR) -DFIX=ON -P cmake/CheckFormat.cmake

# The readers of outside input (project file with the load dialog's
# preview, block definition file, station import text, settings file, the
# updater's build list and signature) and the text encoders of the DXF,
# slope and PDF files under libFuzzer with address and undefined-behaviour
# checks, from a seed corpus written by the core itself (fuzz_seeds), the
# files in fuzz/seeds/<target>/ and the inputs kept in
# fuzz/regression/<target>/. Each runs FUZZ_SECONDS under the default length
# control, whose inputs grow slowly, then as long again with
# -len_control=0, which tries long inputs from the start. Station texts stop
# at 256 KB (some 60,000 lines, each stored twice per input under the
# address checks, hence their longer time-out). Not part of test or CI: the
# ordinary build replays every corpus as a test instead.
# $(call fuzz_run,target,max_len,timeout,extra options)
fuzz_run = $(FUZZ_BUILD)/fuzz/fuzz_$(1) $(FUZZ_BUILD)/corpus/$(1) $(wildcard fuzz/seeds/$(1) fuzz/regression/$(1)) \
  -max_len=$(2) -timeout=$(3) -rss_limit_mb=2048 -max_total_time=$(FUZZ_SECONDS) \
  -artifact_prefix=$(FUZZ_BUILD)/artifacts/$(1)- $(4)
# $(call fuzz_both,target,max_len,timeout): both runs of one target
define fuzz_both
	$(call fuzz_run,$(1),$(2),$(3))
	$(call fuzz_run,$(1),$(2),$(3),-len_control=0)
endef

fuzz:
	@missing=""; \
	for p in $(FUZZ_PACKAGES); do \
	  dpkg -s $$p 2>/dev/null | grep -q '^Status: install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/artifacts $(addprefix $(FUZZ_BUILD)/corpus/,$(FUZZ_TARGETS))
	$(FUZZ_BUILD)/fuzz/fuzz_seeds $(FUZZ_BUILD)/corpus/project_file $(FUZZ_BUILD)/corpus/bdf \
	  $(FUZZ_BUILD)/corpus/station_import
	$(call fuzz_both,project_file,1048576,10)
	$(call fuzz_both,bdf,1048576,10)
	$(call fuzz_both,station_import,262144,30)
	$(call fuzz_both,ini_file,65536,10)
	$(call fuzz_both,update_list,65600,10)
	$(call fuzz_both,export_text,65536,10)
	$(call fuzz_both,pdf_text,16384,30)

# The widget tests under AddressSanitizer, in one run of their program (a
# freed object that a page still reads fails the run). Leak reports are off:
# Qt and fontconfig keep their caches to the end. ARGS passes a gtest filter.
# Not part of test or CI.
asan-ui: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKELTO_ASAN=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target kelto_ui_tests
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 $(ASAN_BUILD)/tests/ui/kelto_ui_tests $(ARGS)
