# The two set-up commands: `make play` and `make test`. Each installs what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./build/$(PRESET)/fuse-rally play

test: build
	ctest --preset $(PRESET) -j $(JOBS) --output-on-failure

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-bench build/release

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
