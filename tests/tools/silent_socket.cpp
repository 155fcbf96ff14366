// SPDX-License-Identifier: MIT
// A Unix socket that takes connections and never answers, as a compositor that is
// stopped or wedged does; it lasts until it is killed.
// Usage: vz_silent_socket PATH
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  sockaddr_un addr{};
  if (argc != 2 || std::strlen(argv[1]) >= sizeof addr.sun_path) {
    std::fprintf(stderr, "usage: vz_silent_socket PATH\n");
    return 2;
  }
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, argv[1]);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(fd, 8) != 0) {
    std::perror("vz_silent_socket");
    return 1;
  }
  // Connections wait in the backlog, taken by the kernel and never read.
  for (;;) pause();
}
