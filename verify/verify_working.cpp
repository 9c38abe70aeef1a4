// SPDX-License-Identifier: MIT
// Compares the software working precision with the x87 unit bit for bit:
// every significand bit, the exponent and the sign of each working result,
// the float after a store, and the fault, on seeded draws that stress
// rounding, and on every step of the four formulas. Prints the counts and
// exits 1 on any mismatch.
//
//   verify_working [draws per kind, default 1000000000]

#include <array>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/formula_steps.hpp"
#include "support/working_draws.hpp"
#include "support/x87_reference.hpp"

#if !HAVE_X87_REFERENCE
// Without the x87 unit there is nothing to compare against, so the program still builds but ends
// with 2, which a caller can tell from the 1 of a mismatch.
int main() {
  std::fputs("verify_working needs the x87 unit (x86 or x86-64)\n", stderr);
  return 2;
}
#else

namespace {

using namespace test_support;

// Shared by the worker threads of one run_everywhere call. The two counts are atomic and need no
// lock; the mutex keeps the threads' reports apart. A mutex cannot be copied, so the tally is
// handed on by reference.
struct Tally {
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex report;
  // A plain int, because it is read and changed only while `report` is held.
  int reported = 0;
};

// Counts every mismatch but prints only the first ten of a kind, so a widespread failure does not
// flood stderr. The count is raised before the lock is taken and does not depend on what is
// printed.
void report_mismatch(Tally& tally, const std::string& what) {
  tally.mismatches.fetch_add(1);
  const std::lock_guard<std::mutex> lock(tally.report);
  if (tally.reported++ < 10) std::fprintf(stderr, "mismatch: %s\n", what.c_str());
}

// Significand as 16 hex digits, then sign and exponent as 4: 1.0 in the x87 format reads
// 8000000000000000:3fff.
std::string describe(const Encoding& e) {
  char text[64];
  std::snprintf(text, sizeof text, "%016" PRIx64 ":%04x", e.significand, e.sign_and_exponent);
  return text;
}

// A fault takes the place of the bits.
std::string describe(const ExtendedBits& b) {
  if (b.fault) return "fault " + std::string(console::fault_name(*b.fault));
  return describe(Encoding{b.significand, b.sign_and_exponent});
}

// Both sides start from the same two drawn encodings, and bits_of brings both outcomes into one
// form, so a single comparison covers value and fault. `random` is taken by value: each worker
// advances its own copy and needs no lock for it.
void check_operations(Random random, std::uint64_t count, bool divide, Tally& tally) {
  for (std::uint64_t i = 0; i < count; ++i) {
    const Encoding a = draw_operand(random);
    const Encoding b = draw_operand(random);
    const console::working wa = working_of(a.significand, a.sign_and_exponent);
    const console::working wb = working_of(b.significand, b.sign_and_exponent);
    const long double xa = x87_of(a.significand, a.sign_and_exponent);
    const long double xb = x87_of(b.significand, b.sign_and_exponent);
    const ExtendedBits soft = bits_of(divide ? console::checked_divide(wa, wb) : console::checked_multiply(wa, wb));
    const ExtendedBits hard = bits_of(divide ? x87_divide(xa, xb) : x87_multiply(xa, xb));
    if (!(soft == hard)) {
      report_mismatch(tally, std::string(divide ? "divide " : "multiply ") + describe(a) + " " + describe(b) +
                                 ": software " + describe(soft) + ", x87 " + describe(hard));
    }
  }
  // Added once per worker, after its loop, so the threads do not contend for the counter on each
  // draw.
  tally.checked.fetch_add(count);
}

// Divisions by a divisor with its reciprocal found beforehand, as for a
// constant: the formulas' own constant and drawn divisors alike.
void check_constant_divisions(Random random, std::uint64_t count, Tally& tally) {
  // Wraps the constant as an outcome so that bits_of can take it apart; it then has the same
  // Encoding form as a drawn operand, and both sides below can be built from it.
  const ExtendedBits fields = bits_of(console::WorkingOutcome{console::working(game_weight::energy_divisor), {}});
  const Encoding energy{fields.significand, fields.sign_and_exponent};
  for (std::uint64_t i = 0; i < count; ++i) {
    const Encoding a = draw_operand(random);
    // The low bit of one draw picks the formulas' constant about half the time; otherwise a
    // further operand is drawn.
    const Encoding b = (next(random) & 1) != 0 ? energy : draw_operand(random);
    // Built anew for each draw, so finding the reciprocal is tested along with using it. The x87
    // side divides by the plain value, and the shortcut must give the same bits.
    const console::ConstantDivisor divisor{working_of(b.significand, b.sign_and_exponent)};
    const ExtendedBits soft = bits_of(console::checked_divide(working_of(a.significand, a.sign_and_exponent), divisor));
    const ExtendedBits hard =
        bits_of(x87_divide(x87_of(a.significand, a.sign_and_exponent), x87_of(b.significand, b.sign_and_exponent)));
    if (!(soft == hard)) {
      report_mismatch(tally, "divide by constant " + describe(a) + " " + describe(b) + ": software " + describe(soft) +
                                 ", x87 " + describe(hard));
    }
  }
  tally.checked.fetch_add(count);
}

void check_stores(Random random, std::uint64_t count, Tally& tally) {
  for (std::uint64_t i = 0; i < count; ++i) {
    const Encoding a = draw_store(random);
    const ExtendedBits soft = bits_of(console::checked_store_single(working_of(a.significand, a.sign_and_exponent)));
    const ExtendedBits hard = bits_of(x87_store_single(x87_of(a.significand, a.sign_and_exponent)));
    if (!(soft == hard)) {
      report_mismatch(tally, "store " + describe(a) + ": software " + describe(soft) + ", x87 " + describe(hard));
    }
  }
  tally.checked.fetch_add(count);
}

// What a program gets from its formulas: the stored results' bits, or the
// first fault, after which nothing more is computed.
struct Results {
  // Slots that are not filled stay zero on both sides, so the defaulted comparison can look at all
  // three even for the powder formulas, which fill two.
  std::array<std::uint32_t, 3> bits{};
  std::optional<console::FaultKind> fault;
  friend bool operator==(const Results&, const Results&) = default;
};

// The results step by step on the x87 unit, each formula after the one
// before; after a fault only the fault counts.
Results x87_results(const Entries& e, bool game_weight) {
  Results results;
  StepTrace trace;
  // Files one formula's stored result in its slot, or the fault if there is none, and returns
  // whether the next formula may run.
  const auto note = [&](std::size_t at, const std::optional<float>& stored) {
    if (stored) {
      results.bits.at(at) = std::bit_cast<std::uint32_t>(*stored);
    } else {
      // Drops results stored before the fault: if the second formula faults, the first one's bits
      // must go too, since program_results gives no bits after a fault.
      results = Results{};
      // The steps end at the one that faulted, so the last step recorded holds the fault.
      results.fault = trace.steps.at(trace.count - 1).fault;
    }
    return stored.has_value();
  };
  // The && chain stops at the first fault. The slots are varment, large game, energy, the order in
  // which program_results fills them.
  if (game_weight) {
    (void)(note(0, game_weight_steps<X87Arithmetic>(trace, e.velocity, e.weight, game_weight::varment_factor)) &&
           note(1, game_weight_steps<X87Arithmetic>(trace, e.velocity, e.weight, game_weight::large_game_factor)) &&
           note(2, energy_steps<X87Arithmetic>(trace, e.velocity, e.weight)));
  } else {
    // The cost is worked out from the count as stored to a float, not from the working value
    // before the store. `count` is read only after note has found it present.
    const std::optional<float> count = count_steps<X87Arithmetic>(trace, e.powder_weight, e.charge_weight);
    if (note(0, count)) note(1, cost_steps<X87Arithmetic>(trace, e.powder_cost, *count));
  }
  return results;
}

// The results of the programs' own compute_game_weight or compute_powder.
Results program_results(const Entries& e, bool game_weight) {
  Results results;
  try {
    if (game_weight) {
      const game_weight::GameWeightResult r = game_weight::compute_game_weight({e.weight, e.velocity});
      results.bits = {std::bit_cast<std::uint32_t>(r.varment), std::bit_cast<std::uint32_t>(r.large_game),
                      std::bit_cast<std::uint32_t>(r.energy)};
    } else {
      const powder_charge::PowderResult r =
          powder_charge::compute_powder({e.powder_weight, e.powder_cost, e.charge_weight});
      // The 0 matches the third slot, which x87_results leaves untouched for powder.
      results.bits = {std::bit_cast<std::uint32_t>(r.count), std::bit_cast<std::uint32_t>(r.cost_per_bullet), 0};
    }
  } catch (const console::ArithmeticFault& fault) {
    results = Results{};
    results.fault = fault.kind;
  }
  return results;
}

// Each draw is compared at two levels: the traces of all formula steps, then the end results of
// both programs. The second catches a program function that departs from the steps even where the
// steps themselves agree.
void check_formulas(Random random, std::uint64_t count, Tally& tally) {
  for (std::uint64_t i = 0; i < count; ++i) {
    const Entries e = draw_entries(random);
    if (!(all_formula_steps<SoftwareArithmetic>(e) == all_formula_steps<X87Arithmetic>(e)) ||
        !(program_results(e, true) == x87_results(e, true)) || !(program_results(e, false) == x87_results(e, false))) {
      char text[160];
      // %a writes the floats in hexadecimal without rounding, so a reported case can be entered
      // again exactly.
      std::snprintf(text, sizeof text, "formulas %a %a %a %a %a", static_cast<double>(e.weight),
                    static_cast<double>(e.velocity), static_cast<double>(e.powder_weight),
                    static_cast<double>(e.powder_cost), static_cast<double>(e.charge_weight));
      report_mismatch(tally, text);
    }
  }
  // Counts sets of entries, not the single steps within them.
  tally.checked.fetch_add(count);
}

// Runs `work` on every core, each with its own seed and share of `count`.
void run_everywhere(const char* name, std::uint64_t count, std::uint64_t seed,
                    const std::function<void(Random, std::uint64_t, Tally&)>& work) {
  Tally tally;
  const unsigned threads = std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() : 1;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // The first count % threads workers take one more, so the shares add up to `count`: 10 over 4
    // threads gives 3, 3, 2, 2.
    const std::uint64_t share = count / threads + (t < count % threads ? 1 : 0);
    // Seeds of different kinds stay apart below 1000 threads: kind 2 on thread 3 starts from 2003.
    // std::thread copies its arguments, so the tally needs std::ref to stay shared.
    workers.emplace_back(work, Random{seed * 1000 + t}, share, std::ref(tally));
  }
  // The workers refer to the local tally, so they must all end before it is read or goes out of
  // scope.
  for (std::thread& worker : workers) worker.join();
  std::printf("%-10s %12" PRIu64 " checked, %" PRIu64 " mismatches\n", name, tally.checked.load(),
              tally.mismatches.load());
  // Ends the whole program at the first kind with a mismatch; later kinds are then not run.
  if (tally.mismatches.load() != 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000'000ULL;
  // The lambdas fix the `divide` flag, giving check_operations the signature run_everywhere takes.
  // The seed numbers differ per kind and are constant, so a run with the same count and number of
  // threads starts from the same seeds.
  run_everywhere("multiply", count, 1, [](Random r, std::uint64_t n, Tally& t) { check_operations(r, n, false, t); });
  run_everywhere("divide", count, 2, [](Random r, std::uint64_t n, Tally& t) { check_operations(r, n, true, t); });
  run_everywhere("constant", count, 5, check_constant_divisions);
  run_everywhere("store", count, 3, check_stores);
  run_everywhere("formulas", count, 4, check_formulas);
  // Reached only when every kind agreed, as run_everywhere exits otherwise.
  return 0;
}
#endif
