#!/usr/bin/env bash
# Runs a test program as an unprivileged user when the tests run as root, since root ignores
# file permissions; as anyone else it runs the program as it is.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    export HOME=/tmp XDG_RUNTIME_DIR=
    exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
fi
exec "$@"
