/*
 * Reports on stdout that no device matches and refuses, flushing so the lines appear at once.
 */
#include "link/windowsusbtmcdevice.h"

#ifdef Q_OS_WIN

#include <cstdio>

bool WindowsUsbTmcDevice::open(const QByteArray& first, const QByteArray& second) {
    std::printf("Start\n");
    std::printf("No usbtmc device matches %s and %s\n", first.constData(), second.constData());
    std::fflush(stdout);
    return false;
}

#endif
