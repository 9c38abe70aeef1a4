// SPDX-License-Identifier: MIT
#error "sys/eventfd.h is Linux-only: the console code uses POSIX interfaces alone"
