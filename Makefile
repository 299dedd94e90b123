PYTHON ?= python3
BUILD_DIR := build/py
NPROC := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

APT_PACKAGES := build-essential cmake ninja-build libeigen3-dev libboost-dev libspdlog-dev \
                libfmt-dev libgtest-dev libbenchmark-dev ccache
PY_BUILD_PACKAGES := "pybind11==2.13.6" "scikit-build-core>=0.10" numpy
PY_TEST_PACKAGES := pytest scipy

export CMAKE_BUILD_PARALLEL_LEVEL := $(NPROC)

.PHONY: build deps demo test bench clean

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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build
