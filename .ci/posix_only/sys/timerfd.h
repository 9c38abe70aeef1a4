// SPDX-License-Identifier: MIT
#error "sys/timerfd.h is Linux-only: the console code uses POSIX interfaces alone"
