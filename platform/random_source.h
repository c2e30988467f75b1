// Uniform pseudo-random values in [0, 1) that can be reseeded; tests put in a
// fixed sequence.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vocabolo {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseed(double seed) = 0;
  virtual double next() = 0;  // 0 <= value < 1
};

// A small linear congruential generator: the same seed gives the same values.
class SeededRandom : public RandomSource {
 public:
  void reseed(double seed) override;
  double next() override;

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// A random source that gives a fixed sequence of values (the last one again
// when it runs out) and records the seeds it was given.
class FixedRandom : public RandomSource {
 public:
  explicit FixedRandom(std::vector<double> values = {0.0}) : values_(std::move(values)) {}
  // Starts the sequence afresh with `values`.
  void setValues(std::vector<double> values) {
    values_ = std::move(values);
    position_ = 0;
  }
  void reseed(double seed) override { seeds_.push_back(seed); }
  double next() override;
  const std::vector<double>& seeds() const { return seeds_; }

 private:
  std::vector<double> values_;
  std::size_t position_ = 0;
  std::vector<double> seeds_;
};

}  // namespace vocabolo
