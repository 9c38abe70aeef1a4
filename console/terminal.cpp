#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

// How long the bytes after an ESC or a UTF-8 lead byte may lag behind it and
// still belong to the same keystroke; terminals send a key's bytes at once.
constexpr int same_key_ms = 100;
constexpr int no_limit = -1;

// The longest CSI sequence read as one key; anything longer is garbage.
constexpr int longest_csi = 32;

constexpr int no_byte = -1;       // nothing came in time
constexpr int input_closed = -2;  // end of input or a read error

// Restores the terminal so that a held-back signal can take its course;
// where it is ignored, keystroke mode comes back on and the wait goes on.
void deliver_held_signals(KeystrokeMode& mode) {
  leave_keystroke_mode(STDIN_FILENO, mode);
  if (!enter_keystroke_mode(STDIN_FILENO, mode)) mode.signal_fd = -1;
}

int next_terminal_byte(KeystrokeMode& mode, int timeout_ms) {
  for (;;) {
    std::array<pollfd, 2> watched{{{STDIN_FILENO, POLLIN, 0}, {mode.signal_fd, POLLIN, 0}}};
    const nfds_t count = mode.signal_fd >= 0 ? 2 : 1;
    const int ready = ::poll(watched.data(), count, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return input_closed;
    if (ready == 0) return no_byte;
    if (count == 2 && (watched[1].revents & POLLIN) != 0) {
      deliver_held_signals(mode);
      continue;
    }
    unsigned char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return input_closed;
  }
}

// The rest of an escape sequence after its ESC; the key has no character,
// except a lone ESC, which is the Escape key.
Key finish_escape(KeystrokeMode& mode) {
  const int second = next_terminal_byte(mode, same_key_ms);
  if (second < 0) return key_of("\x1b");
  if (second == '[') {
    for (int i = 0; i < longest_csi; ++i) {
      const int byte = next_terminal_byte(mode, same_key_ms);
      if (byte < 0x20 || byte > 0x3F) break;  // a final byte, or the sequence broke off
    }
  } else if (second == 'O') {
    next_terminal_byte(mode, same_key_ms);
  } else {
    // Alt with a key: the key's UTF-8 continuation bytes belong to it.
    for (std::size_t i = 1; i < utf8_sequence_length(static_cast<unsigned char>(second)); ++i) {
      if (next_terminal_byte(mode, same_key_ms) < 0) break;
    }
  }
  return {};
}

// A UTF-8 character from its lead byte on; where the bytes do not make one,
// the lead byte alone is the key, and a byte that cannot belong to it is
// put back for whatever reads next.
Key finish_character(Console& console, KeystrokeMode& mode, unsigned char lead) {
  std::array<char, 4> bytes{static_cast<char>(lead)};
  const std::size_t wanted = utf8_sequence_length(lead);
  std::size_t have = 1;
  while (have < wanted) {
    const int byte = next_terminal_byte(mode, same_key_ms);
    if (byte < 0) break;
    if (!is_utf8_continuation(static_cast<unsigned char>(byte))) {
      push_back_byte(console, static_cast<char>(byte));
      break;
    }
    bytes[have++] = static_cast<char>(byte);
  }
  const std::string_view typed(bytes.data(), have);
  return key_of(utf8_character_length(typed) == have ? typed : typed.substr(0, 1));
}

}  // namespace

bool enter_keystroke_mode(int fd, KeystrokeMode& mode) {
  if (::tcgetattr(fd, &mode.saved_settings) != 0) return false;

  // Hold back the signals that would end the process with the terminal in
  // keystroke mode; those already blocked stay as they are.
  sigset_t held;
  sigemptyset(&held);
  sigprocmask(SIG_SETMASK, nullptr, &mode.saved_signal_mask);
  for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    if (sigismember(&mode.saved_signal_mask, signal_number) == 0) sigaddset(&held, signal_number);
  }
  sigprocmask(SIG_BLOCK, &held, nullptr);
  mode.signal_fd = ::signalfd(-1, &held, SFD_CLOEXEC);
  if (mode.signal_fd < 0) sigprocmask(SIG_SETMASK, &mode.saved_signal_mask, nullptr);

  termios keystroke = mode.saved_settings;
  keystroke.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keystroke.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  keystroke.c_cc[VMIN] = 1;
  keystroke.c_cc[VTIME] = 0;
  // TCSANOW rather than TCSAFLUSH: keys typed ahead are kept.
  if (::tcsetattr(fd, TCSANOW, &keystroke) != 0) {
    if (mode.signal_fd >= 0) ::close(mode.signal_fd);
    sigprocmask(SIG_SETMASK, &mode.saved_signal_mask, nullptr);
    return false;
  }
  return true;
}

void leave_keystroke_mode(int fd, KeystrokeMode& mode) {
  ::tcsetattr(fd, TCSANOW, &mode.saved_settings);
  if (mode.signal_fd >= 0) {
    ::close(mode.signal_fd);
    mode.signal_fd = -1;
    sigprocmask(SIG_SETMASK, &mode.saved_signal_mask, nullptr);
  }
}

Key read_keystroke(Console& console) {
  flush_output(console);
  KeystrokeMode mode{};
  // A terminal that refuses keystroke mode still gives its next line.
  if (!enter_keystroke_mode(STDIN_FILENO, mode)) return take_key_from_next_line(console);
  Key key;
  const int first = next_terminal_byte(mode, no_limit);
  if (first == 0x1B) {
    key = finish_escape(mode);
  } else if (first >= 0) {
    key = finish_character(console, mode, static_cast<unsigned char>(first));
  }
  leave_keystroke_mode(STDIN_FILENO, mode);
  return key;
}

void write_to_screen(const Console& console, std::string_view text) {
  if (console.screen_fd < 0) return;
  flush_output(console);
  while (!text.empty()) {
    const ssize_t written = ::write(console.screen_fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A terminal that has gone away takes no echo; SIGHUP says the rest.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

int open_screen(int input_fd) {
  const int access = ::fcntl(input_fd, F_GETFL) & O_ACCMODE;
  if (access == O_RDWR || access == O_WRONLY) return input_fd;
  const char* name = ::ttyname(input_fd);
  return name == nullptr ? -1 : ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

}  // namespace console
