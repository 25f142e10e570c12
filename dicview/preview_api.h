// The preview's answers to its /api/ requests, in JSON, from the dictionary read once at start:
// find (the entries of typed keys, paged), info (what the About view shows), help and keys (the
// keys of a typed word).
#pragma once

#include <map>
#include <string>

namespace dicview {

// The most entries one find answer holds, and how many it holds unless the request says.
inline constexpr size_t MaxFindLimit = 500;
inline constexpr size_t DefaultFindLimit = 50;

// The parameters of a request's query, decoded; a name may come more than once.
using QueryParameters = std::multimap<std::string, std::string>;

// An HTTP status and its JSON body.
struct ApiAnswer {
  int status;
  std::string json;
};

// Makes the answers that do not change (info and help) for the convert directory read into
// g_chunks (`chunks`) or the dicpack dictionary read into g_legacy; `files` names them.
void prepare_preview(bool chunks, const std::string& files);

// Answers a request for `path` ("/api/find"); false when no endpoint has that path. A parameter
// the endpoint does not take, one given twice or a bad value gets status 400.
bool api_answer(const std::string& path, const QueryParameters& parameters, ApiAnswer& answer);

// `{"error": message}` with `status`.
ApiAnswer api_error(int status, const std::string& message);

}  // namespace dicview
