#pragma once
// The one error the stream reader throws: what was wrong and where.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Engine::Nrbf {

class FormatError : public std::runtime_error {
 public:
  // what() reads "<reason> (at byte <offset>)".
  FormatError(const std::string& reason, std::size_t offset);

  const std::string& Reason() const { return reason_; }
  // Offset of the record or field that was wrong, from the start of the input.
  std::size_t Offset() const { return offset_; }

 private:
  std::string reason_;
  std::size_t offset_;
};

}  // namespace Engine::Nrbf
