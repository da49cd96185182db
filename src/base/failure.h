#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// The one failure type: raised by the checked numeric helpers and by refused
// graphics calls, caught only by the show's single handler.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace orv
