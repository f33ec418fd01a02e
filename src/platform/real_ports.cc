// Real I/O ports through /dev/port (ROVAN_IO=devport): a byte read or written
// at the port's offset. Needs root; only the ports the program was
// configured with ever reach it (see ports.cc).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/exit.h"
#include "platform/internal.h"
#include "platform/ports.h"

namespace {

struct DevicePorts : PortBackend {
  int fd = -1;
  uint8_t in(uint16_t port) override {
    uint8_t value = 0xFF;
    if (pread(fd, &value, 1, port) != 1) value = 0xFF;
    return value;
  }
  void out(uint16_t port, uint8_t value) override {
    if (pwrite(fd, &value, 1, port) != 1) {
      // A port that cannot be written behaves as an absent device.
    }
  }
};
DevicePorts devicePorts;

}  // namespace

PortBackend* openDevicePorts() {
  if (devicePorts.fd < 0) devicePorts.fd = open("/dev/port", O_RDWR | O_CLOEXEC);
  if (devicePorts.fd < 0) {
    const std::string why = errno == ENOENT ? "ce système n'a pas de /dev/port"
                            : errno == EACCES || errno == EPERM ? "il faut les droits du superutilisateur"
                                                                : "erreur " + std::to_string(errno);
    throw ProgramExit{1, "ROVAN_IO=devport : impossible d'ouvrir /dev/port (" + why + ")."};
  }
  return &devicePorts;
}

void closeDevicePorts() {
  if (devicePorts.fd >= 0) close(devicePorts.fd);
  devicePorts.fd = -1;
}

// The first address of parport0 in /proc/ioports ("  0378-037a : parport0").
uint16_t hostParallelBase() {
  std::ifstream ioports("/proc/ioports");
  std::string line;
  while (std::getline(ioports, line)) {
    if (line.find(": parport0") == std::string::npos) continue;
    unsigned long base = 0;
    if (std::sscanf(line.c_str(), " %lx", &base) == 1 && base > 0 && base <= 0xFFFF)
      return static_cast<uint16_t>(base);
  }
  return 0;
}
