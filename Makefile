# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PACKAGES   := cmake ninja-build g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
              libbenchmark-dev nlohmann-json3-dev fonts-dejavu-core
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test build deps asan bench clean

# Installs those of the Debian packages $(1) that are not installed yet.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./tamsholt3e

# Every test: the full build, then the core, the windows and all their tests
# again under AddressSanitizer (leaks included) and UBSan. The window tests
# leave no leak of the platform libraries behind, so nothing is suppressed.
test: build asan
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Line tables only (-g1): the stacks name file and line, and the build takes
# far less time than with full debug information.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DTAMSHOLT_CORE_ONLY=OFF -DTAMSHOLT_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(ASAN_BUILD) -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Coverage-guided fuzzing of the file readers and the JSON builders (clang,
# libFuzzer, AddressSanitizer and UBSan): each target for FUZZ_TIME seconds,
# starting from its seeds in fuzz/corpus. Findings land in
# $(FUZZ_BUILD)/artifacts/<target>/. The per-input leak check is off: catalogue
# objects live until the program ends by design, so it would rescan the heap
# after nearly every input; for the same reason a run grows, so it runs in
# fork mode, whose jobs are restarted.
FUZZ_BUILD    ?= build-fuzz
FUZZ_TIME     ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev

.PHONY: fuzz
fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAMSHOLT_FUZZ=ON -DTAMSHOLT_CORE_ONLY=ON -DTAMSHOLT_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@status=0; for t in world character json; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/artifacts/$$t; \
	  echo "== $${t}_fuzz for $(FUZZ_TIME) s"; \
	  $(FUZZ_BUILD)/bin/$${t}_fuzz -fork=1 -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=2048 \
	    -detect_leaks=0 -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t/ \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || status=1; \
	done; exit $$status
