PYTHON ?= python3
BUILD_DIR := build/py
NPROC := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

APT_PACKAGES := build-essential cmake ninja-build libeigen3-dev libboost-dev libspdlog-dev \
                libfmt-dev libgtest-dev libbenchmark-dev ccache
PY_BUILD_PACKAGES := "pybind11==2.13.6" "scikit-build-core>=0.10" numpy
PY_TEST_PACKAGES := pytest scipy

export CMAKE_BUILD_PARALLEL_LEVEL := $(NPROC)

# The sanitized tree: a Debug build of the core, the C++ tests, _Math and the sibling module
# under AddressSanitizer and UndefinedBehaviorSanitizer, configured here rather than by pip.
SANITIZE_DIR := build/sanitize
SANITIZE_CXX := g++
# UBSan stops at its first report through halt_on_error rather than an unrecoverable build:
# an unrecoverable check aborts even where the reviewed suppressions name it.
UBSAN_ENV := UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tools/sanitize/ubsan.supp
# The interpreter is not instrumented, so the runtime must be loaded before anything else.
SANITIZER_RUNTIME = $(shell $(SANITIZE_CXX) -print-file-name=libasan.so):$(shell $(SANITIZE_CXX) -print-file-name=libubsan.so)

.PHONY: build deps demo test sanitize bench clean

deps:
	@missing=""; for p in $(APT_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing system packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; fi
	@$(PYTHON) tools/check_python_deps.py || \
	  $(PYTHON) -m pip install -q --disable-pip-version-check $(PY_BUILD_PACKAGES) $(PY_TEST_PACKAGES)

# --no-build-isolation keeps the pinned binding layer and reuses the build tree, so a second
# run with nothing changed only relinks nothing and reinstalls the wheel.
build: deps
	$(PYTHON) -m pip install -q --disable-pip-version-check --no-build-isolation --no-deps .

demo: build
	cd examples && $(PYTHON) demo.py

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(NPROC)
	cd tests/python && $(PYTHON) -m pytest -q

# Leaks are checked in the C++ tests only: the interpreter keeps much of what it allocates to
# its end. The Python tests (and the fresh interpreters they start) import the tree's _Math.
# pytest captures Python's streams only, so that a report written as the process stops reaches
# the terminal instead of a capture file that nobody reads.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DTARN_BUILD_BENCH=OFF -DTARN_TEST_CASES_APART=OFF \
	  -DPython_EXECUTABLE="$$($(PYTHON) -c 'import sys; print(sys.executable)')" \
	  -Dpybind11_DIR="$$($(PYTHON) -m pybind11 --cmakedir)"
	cmake --build $(SANITIZE_DIR)
	$(UBSAN_ENV) ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(NPROC)
	cd tests/python && $(UBSAN_ENV) ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD=$(SANITIZER_RUNTIME) \
	  TARN_MATH_TREE=$(CURDIR)/$(SANITIZE_DIR) $(PYTHON) -m pytest -q --capture=sys

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build
