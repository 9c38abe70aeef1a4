// SPDX-License-Identifier: MIT
#error "sys/inotify.h is Linux-only: the console code uses POSIX interfaces alone"
