#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

# Packages only the tests need follow the build's own list; lintian judges the Debian package.
scripts/install-deps.sh locales lintian

# The event-text tests also format under a German locale, whose decimal point is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# The TFTP interop test runs in.tftpd itself; the package must not start a system daemon that
# would hold UDP port 69, so a policy-rc.d that refuses service starts covers the install.
if [[ "$(dpkg-query -W -f='${Status}' tftpd-hpa 2>/dev/null || true)" != "install ok installed" ]]; then
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    policy=/usr/sbin/policy-rc.d
    made_policy=0
    if [[ ! -e $policy ]]; then
        printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
        "${sudo_cmd[@]}" chmod 755 "$policy"
        made_policy=1
        trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
    fi
    scripts/install-deps.sh tftpd-hpa
    if ((made_policy)); then
        "${sudo_cmd[@]}" rm -f "$policy"
        trap - EXIT
    fi
fi

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON
cmake --build build/sanitize -j"$(nproc)"
# Most entries wait on the module's timers and rates, not on the CPU: a small machine still runs
# four at once.
jobs=$(( $(nproc) < 4 ? 4 : $(nproc) ))
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j"$jobs"
