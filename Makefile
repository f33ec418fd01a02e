# make run  — build and start ROVAN in this terminal on the simulated arm
# make test — build and run every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PACKAGES = cmake g++ make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux
# Each package is present when this file exists.
PACKAGE_FILES = /usr/bin/cmake /usr/bin/g++ /usr/include/ncursesw/ncurses.h \
  /usr/include/gtest/gtest.h /usr/include/gmock/gmock.h /usr/include/benchmark/benchmark.h /usr/bin/tmux

.PHONY: all run test bench deps clean

all: $(BUILD)/rovan

deps:
	@missing=""; for f in $(PACKAGE_FILES); do [ -e $$f ] || missing="$$missing $$f"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $(PACKAGES); \
	  else \
	    echo "Paquets manquants. Installez-les avec :"; \
	    echo "  sudo apt-get install -y $(PACKAGES)"; exit 1; \
	  fi; \
	fi

$(BUILD)/Makefile: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

$(BUILD)/rovan: deps $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS)

FORCE:

run: $(BUILD)/rovan
	$(BUILD)/rovan

test: $(BUILD)/rovan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: $(BUILD)/rovan
	@for b in $(BUILD)/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD)
