// SPDX-License-Identifier: MIT
#error "pty.h is Linux-only: the console code uses POSIX interfaces alone"
