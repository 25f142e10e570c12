// The dicfit program: plans a dictionary for convert or dicpack, reports every problem, and with
// -o writes the largest part of it that converts.
#include "dicfit/dicfit.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "common/message.h"
#include "dicfit/chunk_fit.h"
#include "dicfit/chunk_plan.h"
#include "dicfit/chunk_report.h"
#include "dicfit/input_text.h"
#include "dicfit/legacy_plan.h"
#include "dicfit/options.h"
#include "dicfit/priority.h"
#include "dicfit/report_text.h"

namespace dicfit {

static int plan_for_convert(const Options& options, const InputText& input, const PriorityList* priority) {
  int fd = memory_file(input.bytes);
  if (fd < 0) return trouble("cannot hold", options.input);
  ChunkPlan plan;
  load_chunk_plan(options, fd, plan);
  ::close(fd);
  ChunkMeasure measure = build_chunk_plan(plan, std::vector<char>(plan.log.lines.size(), 1));
  bool fits = report_chunk_plan(options, input, plan, measure);
  if (options.output.empty()) return finish_plan(fits);
  ChunkMeasure verified;
  FitResult fit = fit_for_convert(options, input, plan, priority, verified);
  report_chunk_fit(input, fit, verified);
  return write_fit(options, input, fit);
}

static int run_dicfit(int argc, char** argv) {
  Options options;
  switch (parse_options(argc, argv, options)) {
    case ParseResult::help:
      std::fputs(UsageText, stdout);
      return report_written() ? Converts : Trouble;
    case ParseResult::version:
      std::fputs(VersionText, stdout);
      return report_written() ? Converts : Trouble;
    case ParseResult::usage_error:
      return Trouble;
    case ParseResult::run:
      break;
  }
  InputText input;
  bool bom_apart = options.legacy || options.encoding == EncodingMode::utf8;
  if (!read_input_text(options.input, bom_apart, input)) return trouble("cannot read", options.input);
  PriorityList priority;
  if (!options.priority.empty() && !read_priority_list(options.priority, priority)) {
    return trouble("cannot read", options.priority);
  }
  const PriorityList* ranks = options.priority.empty() ? nullptr : &priority;
  if (options.legacy) return plan_for_dicpack(options, input, ranks);
  return plan_for_convert(options, input, ranks);
}

int dicfit_main(int argc, char** argv) {
  try {
    return run_dicfit(argc, argv);
  } catch (const std::bad_alloc&) {
    g_messages_muted = false;  // it may have struck while a converter's phases ran muted
    emit_message("dicfit: out of memory\n");
  } catch (const FatalError&) {
    g_messages_muted = false;
    emit_message("dicfit: the converter's phases stopped unexpectedly\n");
  }
  return Trouble;
}

}  // namespace dicfit
