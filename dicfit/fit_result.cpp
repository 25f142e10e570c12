// What a fit decided for each input line, shared by both plans (convert and dicpack): kept as it
// stood, kept with rare characters folded, or dropped with a reason.
#include "dicfit/fit_result.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "common/file_output.h"
#include "common/message.h"
#include "dicfit/report_text.h"

namespace dicfit {

std::vector<uint8_t> fitted_text(const InputText& input, const FitResult& fit) {
  std::vector<uint8_t> bytes(input.bytes.begin(),
                             input.bytes.begin() + static_cast<std::ptrdiff_t>(input.line_starts[0]));
  for (size_t line = 1; line <= line_count(input); ++line) {
    if (!fit.reasons[line - 1].empty()) continue;
    auto folded = fit.folded.find(line);
    std::string_view text = folded != fit.folded.end() ? std::string_view(folded->second) : input_line(input, line);
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  return bytes;
}

static bool write_file(const std::string& path, const std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  int error = write_all(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (::close(fd) != 0 && error == 0) error = errno;
  errno = error;
  return error == 0;
}

bool write_output(const std::string& path, const std::vector<uint8_t>& bytes) {
  return write_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool write_dropped_list(const std::string& path, const InputText& input, const FitResult& fit) {
  std::string list;
  for (size_t line = 1; line <= line_count(input); ++line) {
    const std::string& reason = fit.reasons[line - 1];
    if (reason.empty()) continue;
    list += std::to_string(line) + "\t" + reason + "\t";
    list += line_without_end(input, line);
    list += '\n';
  }
  return write_file(path, list);
}

int trouble(const char* what, const std::string& path) {
  emit_message("dicfit: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  return Trouble;
}

int finish_plan(bool fits) {
  if (!report_written()) return trouble("cannot write the report to", "standard output");
  return fits ? Converts : DoesNotConvert;
}

int write_fit(const Options& options, const InputText& input, const FitResult& fit) {
  if (fit.fits && !write_output(options.output, fit.output)) return trouble("cannot write", options.output);
  if (!options.dropped.empty() && !write_dropped_list(options.dropped, input, fit)) {
    return trouble("cannot write", options.dropped);
  }
  if (!report_written()) return trouble("cannot write the report to", "standard output");
  return fit.fits ? Converts : DoesNotConvert;
}

std::vector<std::pair<std::string, std::vector<size_t>>> drops_by_reason(const FitResult& fit) {
  std::vector<std::pair<std::string, std::vector<size_t>>> groups;
  std::unordered_map<std::string, size_t> place;
  for (size_t line = 1; line <= fit.reasons.size(); ++line) {
    const std::string& reason = fit.reasons[line - 1];
    if (reason.empty()) continue;
    auto [it, added] = place.emplace(reason, groups.size());
    if (added) groups.push_back({reason, {}});
    groups[it->second].second.push_back(line);
  }
  return groups;
}

}  // namespace dicfit
