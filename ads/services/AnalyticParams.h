#pragma once
// AnalyticParams: the parameters of one analytics event, in the order the caller gave
// them. Each value keeps its type, because the hosted analytics sends integers, reals and
// texts as different kinds of parameter; the attribution service gets every value as text.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace orbix {

using AnalyticValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;
using AnalyticParams = std::vector<std::pair<std::string, AnalyticValue>>;

// The value as text: integers in decimal, reals in their shortest round-trip form with a
// point ("0.5"), booleans as "True"/"False" (the names the platform prints for them).
std::string AnalyticValueText(const AnalyticValue& value);

// The members of a JSON object as parameters, in the object's order: integers as 64-bit
// integers, reals as doubles, booleans and texts as themselves, anything else as its JSON
// text. Not an object: no parameters.
AnalyticParams AnalyticParamsFromJson(const nlohmann::json& params);

}  // namespace orbix
