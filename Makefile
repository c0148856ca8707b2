# Set-up, build, test and run on Debian 12. Run as root, or as a user with sudo.

PACKAGES := g++ cmake ninja-build libsqlite3-dev libgtest-dev libbenchmark-dev qt6-base-dev fonts-dejavu-core fonts-liberation2 libpugixml-dev libssl-dev python3 openssl
BUILD    := build
JOBS     := $(shell nproc)
ARGS     ?=

CCACHE   := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifneq ($(CCACHE),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif

.PHONY: all deps configure build test run shots bench clean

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
	rm -rf $(BUILD)
