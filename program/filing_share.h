// What the quiz and the report know of the filing program: they close its
// files before they read the dictionary on their own, and the quiz shows its
// date and word count. The filing program implements it, so neither needs
// the filing program itself.
#pragma once

#include <string>

namespace vocabolo {

class FilingShare {
 public:
  virtual void closeFiles() = 0;
  virtual const std::string& dateText() const = 0;
  virtual int activeCount() const = 0;

 protected:
  ~FilingShare() = default;
};

}  // namespace vocabolo
