// SPDX-License-Identifier: MIT
#error "sys/signalfd.h is Linux-only: the console code uses POSIX interfaces alone"
