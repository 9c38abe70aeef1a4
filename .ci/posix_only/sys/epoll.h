// SPDX-License-Identifier: MIT
#error "sys/epoll.h is Linux-only: the console code uses POSIX interfaces alone"
