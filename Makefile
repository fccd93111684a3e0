# The two set-up commands: `make play` and `make test`. Each installs what is missing first.
# The browser build: `make web` (build and serve the page) and `make test-web` (build, then the
# browser tests and the page's budgets).
PRESET ?= release
JOBS ?= $(shell nproc)
PORT ?= 8080

.PHONY: deps configure build play test bench fuzz format check clean web web-build test-web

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

# The wasm libraries are built once into build/web-deps (keyed on their versions); the page lands
# in build/web.
web-build:
	@scripts/install-deps --web
	@deps=$$(scripts/web-deps) && export FUSE_WEB_DEPS=$$deps && \
	  cmake --preset web >/dev/null && cmake --build --preset web -j $(JOBS)

web: web-build
	@node scripts/serve-web.mjs build/web $(PORT)

test-web: web-build
	@cd tests/web && node --test --test-concurrency=1 *.test.mjs

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

# Formatting and the include layout (the engine never sees the game; the game never sees the
# engine's internals or the libraries it wraps).
check: deps
	@scripts/check-source

clean:
	rm -rf build
