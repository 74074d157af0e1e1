# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
# Optimised, with line tables only (-g1): a stack still names file and line,
# and the files heavy with templates build in a third less time than with
# full debug information.
CONFIGURE  := cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
# The tests validate the installed desktop files and file types and build the
# Debian package: desktop-file-utils, appstream, xdg-utils (with the MIME
# lookup of libfile-mimeinfo-perl), shared-mime-info, dpkg-dev; they read
# printed sheets back with poppler-utils (pdftotext, pdfinfo).
RUN_PACKAGES := cmake ninja-build g++ make qt6-base-dev libgl-dev nlohmann-json3-dev fonts-dejavu-core
PACKAGES   := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev \
              desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl shared-mime-info dpkg-dev \
              poppler-utils
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# What the program, the tool and the bundled world need, and no test.
PROGRAM_TARGETS := tamsholt3e tamsholt3e-cli corerules

.PHONY: run run-targets test build configure deps asan bench clean install package icons screenshots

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

configure: deps
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs: no test library is installed and no test or
# benchmark is built first.
run-targets:
	$(call install_missing,$(RUN_PACKAGES))
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

run: run-targets
	cd $(BUILD)/bin && ./tamsholt3e

# The program, the tool, the core rules, the help and the desktop files under
# PREFIX (make install PREFIX=~/.local, or PREFIX=/usr/local as root).
install: run-targets
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same tree under /usr: $(BUILD)/tamsholt3e_*.deb.
package: run-targets
	$(call install_missing,dpkg-dev)
	cd $(BUILD) && cpack -G DEB
	dpkg-deb --info $(BUILD)/tamsholt3e_*.deb

# Renders the PNG icons from their SVGs (kept in the repository, so a build
# needs no SVG renderer).
ICON_SIZES := 16 22 24 32 48 64 128 256 512
icons:
	$(call install_missing,librsvg2-bin)
	cd desktop/icons && for s in $(ICON_SIZES); do \
	  mkdir -p hicolor/$${s}x$${s}/apps hicolor/$${s}x$${s}/mimetypes; \
	  rsvg-convert -w $$s -h $$s org.tamsholt.Tamsholt3e.svg -o hicolor/$${s}x$${s}/apps/org.tamsholt.Tamsholt3e.png; \
	  for t in character world; do \
	    rsvg-convert -w $$s -h $$s application-x-tamsholt3e-$$t.svg \
	      -o hicolor/$${s}x$${s}/mimetypes/application-x-tamsholt3e-$$t.png; \
	  done; \
	done

# The pictures the AppStream data shows: the worked example's character.
screenshots: run-targets
	@tmp=$$(mktemp -d) && \
	awk '/<!-- worked example: aerin.json -->/{f=1;next} f&&/^```json/{g=1;next} g&&/^```/{exit} g{print}' \
	  docs/character-format.md >$$tmp/aerin.json && \
	$(BUILD)/bin/tamsholt3e-cli character build $$tmp/aerin.json -o $$tmp/aerin.tc3 && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/tamsholt3e nosplash --screenshots $$tmp/shots $$tmp/aerin.tc3 && \
	cp $$tmp/shots/page-01.png docs/screenshots/base.png && \
	cp $$tmp/shots/page-02.png docs/screenshots/abilities.png && \
	cp $$tmp/shots/page-03.png docs/screenshots/skills.png && \
	cp $$tmp/shots/page-07.png docs/screenshots/shop.png && \
	cp $$tmp/shots/page-14.png docs/screenshots/finished.png && rm -rf $$tmp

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
	  -DTAMSHOLT_CORE_ONLY=OFF -DTAMSHOLT_BENCH=OFF -DTAMSHOLT_PACKAGE_TEST=OFF \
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
