#!/usr/bin/env bash
# Installs what `make fuzz` needs beside the ordinary set-up: clang, and clang's runtime for
# libFuzzer and the sanitizers. Kept apart so that `make run` and `make test` stay quick.
# Idempotent: prints nothing and installs nothing when everything is present.
set -euo pipefail
bash "$(dirname "$0")/setup.sh"
exec bash "$(dirname "$0")/install-packages.sh" clang libclang-rt-14-dev
