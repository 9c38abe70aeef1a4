#error "sys/signalfd.h is Linux-only: the console code uses POSIX interfaces alone"
