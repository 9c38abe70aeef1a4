// SPDX-License-Identifier: MIT
// Checks the two exact number conversions against independent ones:
// - formatting: format_fixed against the C library's printf ("%.2f" and
//   "%.3f", and with --format-only "%.0f" and "%.1f" too, as the totals and
//   pictures write them) on every finite float, and write_shortest against
//   std::to_chars without a format on every finite float;
// - entry: parse_number (strtof underneath) against std::from_chars on
//   decimals next to the halfway points between adjacent floats, where a
//   wrong rounding shows, and on decimals drawn at random.
// Prints the counts and exits 1 on any mismatch.
//
//   verify_number_text [entry draws, default 10000000]
//                      [--entries-only | --shortest-only | --typed-only | --format-only]

#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/numbers/number_entry.hpp"
#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"
#include "support/format_fixed.hpp"
#include "support/working_draws.hpp"

namespace {

unsigned thread_count() { return std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() : 1; }

std::uint64_t check_every_float(int decimals) {
  std::atomic<std::uint64_t> mismatches{0}, checked{0};
  const unsigned threads = thread_count();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      char expected[80];
      std::uint64_t local_checked = 0;
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFULL; bits += threads) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!(value - value == 0.0F)) continue;  // infinities and NaNs
        const int length = std::snprintf(expected, sizeof expected, "%.*f", decimals, static_cast<double>(value));
        const std::string shown = test_support::format_fixed(value, decimals);
        ++local_checked;
        if (shown.size() != static_cast<std::size_t>(length) ||
            std::memcmp(shown.data(), expected, shown.size()) != 0) {
          if (mismatches.fetch_add(1) < 10)
            std::fprintf(stderr, "%.*f: %s\n", decimals, static_cast<double>(value), shown.c_str());
        }
      }
      checked.fetch_add(local_checked);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("format %%.%df %12" PRIu64 " floats, %" PRIu64 " mismatches\n", decimals, checked.load(),
              mismatches.load());
  return mismatches.load();
}

std::uint64_t check_every_float_shortest() {
  std::atomic<std::uint64_t> mismatches{0}, checked{0};
  const unsigned threads = thread_count();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::uint64_t local_checked = 0;
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFULL; bits += threads) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!(value - value == 0.0F)) continue;  // infinities and NaNs
        char expected[64];
        const auto [end, error] = std::to_chars(expected, expected + sizeof expected, value);
        console::ShortestText text;
        const std::string_view shown = console::write_shortest(value, text);
        ++local_checked;
        if (error != std::errc{} || shown != std::string_view(expected, static_cast<std::size_t>(end - expected))) {
          if (mismatches.fetch_add(1) < 10) {
            std::fprintf(stderr, "shortest %.9g: %.*s\n", static_cast<double>(value), static_cast<int>(shown.size()),
                         shown.data());
          }
        }
      }
      checked.fetch_add(local_checked);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("shortest    %12" PRIu64 " floats, %" PRIu64 " mismatches\n", checked.load(), mismatches.load());
  return mismatches.load();
}

// The decimal of the exact halfway point between float `bits` and the next
// one up, with its last digit moved by `nudge` (-1, 0 or +1): 2^-150 has 150
// digits after the point, so 200 are enough for any halfway point.
std::string halfway_decimal(std::uint32_t bits, int nudge) {
  const double low = static_cast<double>(std::bit_cast<float>(bits));
  const double high = static_cast<double>(std::bit_cast<float>(bits + 1));
  const double half = low + (high - low) / 2;  // exact: a float has 24 bits, a double 53
  char text[400];
  std::snprintf(text, sizeof text, "%.200e", half);
  std::string decimal(text);
  const std::size_t mark = decimal.find('e');
  std::size_t last = mark - 1;
  while (decimal[last] == '0') --last;  // the last non-zero digit of the exact value
  if (nudge == 0) return decimal;
  const std::string exponent = decimal.substr(mark);
  std::string digits = decimal.substr(0, last + 1);
  if (nudge > 0) return digits + "1" + exponent;
  // One less in the last digit, then nines: just below the halfway point.
  digits.back() = static_cast<char>(digits.back() - 1);
  return digits + "999" + exponent;
}

std::uint64_t check_entries(std::uint64_t count) {
  std::atomic<std::uint64_t> mismatches{0};
  const unsigned threads = thread_count();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      test_support::Random random{t + 77};
      for (std::uint64_t i = t; i < count; i += threads) {
        // Positive finite floats below the largest one, halfway decimals
        // nudged down, exact and up; every tenth a halfway decimal cut
        // short, and every tenth a plain random decimal.
        std::uint32_t bits = static_cast<std::uint32_t>(test_support::next(random)) % 0x7F7FFFFFU;
        std::string text;
        if (i % 10 == 8) {
          // The halfway point to 8 to 19 significant digits: near it, on
          // either side, and short enough to be converted in integers.
          const double low = static_cast<double>(std::bit_cast<float>(bits));
          const double half = low + (static_cast<double>(std::bit_cast<float>(bits + 1)) - low) / 2;
          char near[64];
          std::snprintf(near, sizeof near, "%.*e", 7 + test_support::below(random, 12), half);
          text = near;
        } else if (i % 10 == 9) {
          char plain[64];
          std::snprintf(plain, sizeof plain, "%.*g", 1 + test_support::below(random, 12),
                        static_cast<double>(std::bit_cast<float>(bits)));
          text = plain;
        } else {
          text = halfway_decimal(bits, test_support::below(random, 3) - 1);
        }
        float expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        const console::NumberEntry entry = console::parse_number(text);
        const bool same = error == std::errc{} && end == text.data() + text.size() &&
                          entry.status == console::NumberEntryStatus::number &&
                          std::bit_cast<std::uint32_t>(entry.value) == std::bit_cast<std::uint32_t>(expected);
        if (!same && mismatches.fetch_add(1) < 10) std::fprintf(stderr, "entry %s\n", text.c_str());
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("entry       %12" PRIu64 " decimals, %" PRIu64 " mismatches\n", count, mismatches.load());
  return mismatches.load();
}

// `digits` with `decimals` of them after a point ("0.0150" for 150 and 4),
// with a minus sign where asked.
std::string decimal_text(std::uint32_t digits, int decimals, bool negative) {
  std::string text = std::to_string(digits);
  if (decimals > 0) {
    if (text.size() <= static_cast<std::size_t>(decimals))
      text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  return negative ? "-" + text : text;
}

// Every decimal whose value the typed fast path computes: its value depends
// on the integer of its digits and the count of its decimals alone, and
// every pair below 2^24 and up to 10 decimals is checked, past both bounds
// by one to the exact integer path; the sign alternating.
std::uint64_t check_typed_decimals() {
  constexpr std::uint32_t past_exact = (1U << 24) + 16;
  constexpr int most_decimals = 11;
  std::atomic<std::uint64_t> mismatches{0}, checked{0};
  const unsigned threads = thread_count();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::uint64_t local_checked = 0;
      for (std::uint32_t digits = t; digits < past_exact; digits += threads) {
        for (int decimals = 0; decimals <= most_decimals; ++decimals) {
          const std::string text =
              decimal_text(digits, decimals, (digits + static_cast<std::uint32_t>(decimals)) % 2 != 0);
          float expected = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
          const console::NumberEntry entry = console::parse_number(text);
          ++local_checked;
          const bool same = error == std::errc{} && end == text.data() + text.size() &&
                            entry.status == console::NumberEntryStatus::number &&
                            std::bit_cast<std::uint32_t>(entry.value) == std::bit_cast<std::uint32_t>(expected);
          if (!same && mismatches.fetch_add(1) < 10) std::fprintf(stderr, "typed %s\n", text.c_str());
          // A csv field of it, ended by a comma: read with its end as the text alone.
          if (text[0] != '-' && text.size() <= 8) {
            std::array<char, 9> field;
            field.fill(',');
            std::memcpy(field.data(), text.data(), text.size());
            std::uint64_t word = 0;
            std::memcpy(&word, field.data(), sizeof word);
            const console::NumberField read = console::parse_number_field_noting_shortest(field.data(), word);
            const console::NotedNumberEntry alone = console::parse_number_noting_shortest(text);
            const bool same_field = std::endian::native != std::endian::little ||
                                    (read.length == text.size() && read.read.entry.status == alone.entry.status &&
                                     std::bit_cast<std::uint32_t>(read.read.entry.value) ==
                                         std::bit_cast<std::uint32_t>(alone.entry.value) &&
                                     read.read.shortest == alone.shortest);
            if (!same_field && mismatches.fetch_add(1) < 10) std::fprintf(stderr, "field %s\n", text.c_str());
          }
        }
      }
      checked.fetch_add(local_checked);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("typed       %12" PRIu64 " decimals, %" PRIu64 " mismatches\n", checked.load(), mismatches.load());
  return mismatches.load();
}

// One decimal text of the shortest texts' check: its rule, the noting
// paths (alone, held in a word, a csv field ended by a comma) against it,
// and where it is taken, std::to_chars of its float. `missed` counts the
// texts that are std::to_chars's own but not taken. False on a mismatch.
bool check_shortest_text(const std::string& text, std::uint64_t& taken, std::uint64_t& missed) {
  const bool judged = console::is_shortest_text(text);
  const console::NotedNumberEntry alone = console::parse_number_noting_shortest(text);
  if (alone.entry.status != console::NumberEntryStatus::number) return false;
  if (alone.shortest != judged) return false;
  if (text.size() <= 8) {
    std::array<char, 16> held;
    held.fill(',');
    std::memcpy(held.data(), text.data(), text.size());
    std::uint64_t word = 0;
    std::memcpy(&word, held.data(), sizeof word);
    const console::NotedNumberEntry in_word = console::parse_number_in_word_noting_shortest(text, word);
    if (in_word.entry.status != alone.entry.status || in_word.shortest != judged ||
        std::bit_cast<std::uint32_t>(in_word.entry.value) != std::bit_cast<std::uint32_t>(alone.entry.value)) {
      return false;
    }
    if (text[0] != '-' && std::endian::native == std::endian::little) {
      const console::NumberField field = console::parse_number_field_noting_shortest(held.data(), word);
      if (field.length != text.size() || field.read.entry.status != alone.entry.status ||
          field.read.shortest != judged ||
          std::bit_cast<std::uint32_t>(field.read.entry.value) != std::bit_cast<std::uint32_t>(alone.entry.value)) {
        return false;
      }
    }
  }
  char expected[64];
  const auto [end, error] = std::to_chars(expected, expected + sizeof expected, alone.entry.value);
  const bool same =
      error == std::errc{} && std::string_view(expected, static_cast<std::size_t>(end - expected)) == text;
  if (judged) {
    ++taken;
    return same;
  }
  if (same && text[0] != '-') ++missed;
  return true;
}

// Every decimal of one to seven significant digits that the rule may take:
// its digits without a trailing zero, then as a whole number with zeros
// after it up to seven digits, with a point among them, and after "0." and
// zeros up to twelve characters; each with a minus sign, and each with a
// point with a 0 after its decimals, which are never taken.
std::uint64_t check_shortest_texts() {
  constexpr std::uint32_t past_seven_digits = 10'000'000;
  std::atomic<std::uint64_t> mismatches{0}, checked{0}, taken{0}, missed{0};
  const unsigned threads = thread_count();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::uint64_t local_checked = 0, local_taken = 0, local_missed = 0;
      std::vector<std::string> texts;
      const auto check = [&](const std::string& text) {
        ++local_checked;
        if (!check_shortest_text(text, local_taken, local_missed) && mismatches.fetch_add(1) < 10)
          std::fprintf(stderr, "shortest text %s\n", text.c_str());
      };
      if (t == 0) check("0");
      for (std::uint32_t digits = 1 + t; digits < past_seven_digits; digits += threads) {
        if (digits % 10 == 0) continue;
        const std::string written = std::to_string(digits);
        const std::size_t count = written.size();
        texts.clear();
        for (std::size_t zeros = 0; count + zeros <= 7; ++zeros) texts.push_back(written + std::string(zeros, '0'));
        for (std::size_t whole = 1; whole < count; ++whole)
          texts.push_back(written.substr(0, whole) + "." + written.substr(whole));
        for (std::size_t zeros = 0; 2 + zeros + count <= 12; ++zeros)
          texts.push_back("0." + std::string(zeros, '0') + written);
        for (const std::string& text : texts) {
          check(text);
          check("-" + text);
          if (text.find('.') != std::string::npos) check(text + "0");
        }
      }
      checked.fetch_add(local_checked);
      taken.fetch_add(local_taken);
      missed.fetch_add(local_missed);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("short text  %12" PRIu64 " decimals, %" PRIu64 " taken, %" PRIu64 " not taken but shortest, %" PRIu64
              " mismatches\n",
              checked.load(), taken.load(), missed.load(), mismatches.load());
  return mismatches.load();
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t entries = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000ULL;
  if (argc > 2 && std::string(argv[2]) == "--shortest-only") return check_every_float_shortest() == 0 ? 0 : 1;
  if (argc > 2 && std::string(argv[2]) == "--typed-only") return check_typed_decimals() == 0 ? 0 : 1;
  if (argc > 2 && std::string(argv[2]) == "--shortest-text-only") return check_shortest_texts() == 0 ? 0 : 1;
  if (argc > 2 && std::string(argv[2]) == "--format-only") {
    std::uint64_t wrong = 0;
    for (int decimals = 0; decimals <= 3; ++decimals) wrong += check_every_float(decimals);
    return wrong == 0 ? 0 : 1;
  }
  std::uint64_t mismatches = check_typed_decimals();
  mismatches += check_entries(entries);
  if (argc > 2 && std::string(argv[2]) == "--entries-only") return mismatches == 0 ? 0 : 1;
  mismatches += check_every_float(2);
  mismatches += check_every_float(3);
  mismatches += check_every_float_shortest();
  mismatches += check_shortest_texts();
  return mismatches == 0 ? 0 : 1;
}
