#!/usr/bin/env bash
# Cross-builds the Win32 pieces and runs their tests under Wine.
set -euo pipefail
echo "windows: not set up yet"
