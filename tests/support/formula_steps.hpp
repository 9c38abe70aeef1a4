// SPDX-License-Identifier: MIT
// The four formulas taken step by step in a given arithmetic (the software
// working precision or the x87 unit), each step's result recorded, so that
// two arithmetics can be compared on every intermediate working value and
// not only on the stored results, where the rounding to single hides most
// differences. A fault ends its formula; the next one still runs.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game_weight/formulas.hpp"
#include "powder_charge/formulas.hpp"
#include "support/working_draws.hpp"
#include "support/x87_reference.hpp"

namespace test_support {

struct Entries {
  float weight, velocity;                           // game_weight
  float powder_weight, powder_cost, charge_weight;  // powder_charge
};

struct StepTrace {
  std::array<ExtendedBits, 24> steps{};
  std::size_t count = 0;

  void add(const ExtendedBits& bits) { steps.at(count++) = bits; }
  friend bool operator==(const StepTrace&, const StepTrace&) = default;
};

inline ExtendedBits bits_of(const console::SingleOutcome& stored) {
  if (stored.fault) return {0, 0, stored.fault};
  return {std::bit_cast<std::uint32_t>(stored.value), 0xFFFF, std::nullopt};
}

struct SoftwareArithmetic {
  using Value = console::working;
  static Value of(float v) { return Value(v); }
  static Value of(double v) { return Value(v); }
  static console::WorkingOutcome multiply(const Value& a, const Value& b) { return console::checked_multiply(a, b); }
  static console::WorkingOutcome divide(const Value& a, const Value& b) { return console::checked_divide(a, b); }
  static console::SingleOutcome store(const Value& v) { return console::checked_store_single(v); }
};

#if HAVE_X87_REFERENCE
struct X87Arithmetic {
  using Value = long double;
  static Value of(float v) { return v; }
  static Value of(double v) { return v; }
  static X87Outcome multiply(Value a, Value b) { return x87_multiply(a, b); }
  static X87Outcome divide(Value a, Value b) { return x87_divide(a, b); }
  static console::SingleOutcome store(Value v) { return x87_store_single(v); }
};
#endif

// Records each step and yields its value, or nothing after a fault.
template <class Arithmetic, class Outcome>
std::optional<typename Arithmetic::Value> record(StepTrace& trace, const Outcome& outcome) {
  trace.add(bits_of(outcome));
  if (outcome.fault) return std::nullopt;
  return outcome.value;
}

// The last step, the store of a working value that came through.
template <class A>
std::optional<float> record_store(StepTrace& trace, const std::optional<typename A::Value>& value) {
  if (!value) return std::nullopt;
  const console::SingleOutcome stored = A::store(*value);
  trace.add(bits_of(stored));
  return stored.fault ? std::nullopt : std::optional<float>(stored.value);
}

template <class A>
std::optional<float> game_weight_steps(StepTrace& trace, float velocity, float weight, float factor) {
  auto t = record<A>(trace, A::multiply(A::of(velocity), A::of(velocity)));
  if (t) t = record<A>(trace, A::multiply(*t, A::of(velocity)));
  if (t) t = record<A>(trace, A::multiply(*t, A::of(factor)));
  if (!t) return std::nullopt;
  const auto u = record<A>(trace, A::multiply(A::of(weight), A::of(weight)));
  if (u) t = record<A>(trace, A::multiply(*t, *u));
  if (!u) return std::nullopt;
  return record_store<A>(trace, t);
}

template <class A>
std::optional<float> energy_steps(StepTrace& trace, float velocity, float weight) {
  auto t = record<A>(trace, A::multiply(A::of(velocity), A::of(velocity)));
  if (t) t = record<A>(trace, A::multiply(*t, A::of(weight)));
  if (t) t = record<A>(trace, A::divide(*t, A::of(game_weight::energy_divisor)));
  return record_store<A>(trace, t);
}

template <class A>
std::optional<float> count_steps(StepTrace& trace, float powder_weight, float charge_weight) {
  auto t = record<A>(trace, A::multiply(A::of(powder_weight), A::of(powder_charge::grains_per_pound)));
  if (t) t = record<A>(trace, A::divide(*t, A::of(charge_weight)));
  return record_store<A>(trace, t);
}

template <class A>
std::optional<float> cost_steps(StepTrace& trace, float powder_cost, float count) {
  const auto t = record<A>(trace, A::divide(A::of(powder_cost), A::of(count)));
  return record_store<A>(trace, t);
}

// Every step of the four formulas on one set of entries, in arithmetic A.
template <class A>
StepTrace all_formula_steps(const Entries& e) {
  StepTrace trace;
  game_weight_steps<A>(trace, e.velocity, e.weight, game_weight::varment_factor);
  game_weight_steps<A>(trace, e.velocity, e.weight, game_weight::large_game_factor);
  energy_steps<A>(trace, e.velocity, e.weight);
  const std::optional<float> count = count_steps<A>(trace, e.powder_weight, e.charge_weight);
  if (count) cost_steps<A>(trace, e.powder_cost, *count);
  return trace;
}

inline Entries draw_entries(Random& random) {
  return {draw_entry(random), draw_entry(random), draw_entry(random), draw_entry(random), draw_entry(random)};
}

}  // namespace test_support
