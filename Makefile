# The two set-up commands: `make play` and `make test`. Each installs what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench fuzz format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./build/$(PRESET)/src/fuse-rally play

# Headless tests first; then the display tests under a virtual X server, where there is one.
test: build
	ctest --preset $(PRESET) -j $(JOBS) --output-on-failure -LE display
	@if command -v xvfb-run >/dev/null 2>&1; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset $(PRESET) -j $(JOBS) --output-on-failure -L display; \
	else \
	  echo "make test: no xvfb-run here, so the display tests were left out"; \
	fi

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-bench build/release

fuzz: deps
	@scripts/run-fuzz

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
