#include "core/text/failure.h"

#include <system_error>

namespace kelvane {

std::string systemReason(int number) { return std::error_code(number, std::generic_category()).message(); }

} // namespace kelvane
