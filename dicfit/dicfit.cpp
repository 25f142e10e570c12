// The dicfit program: plans a dictionary for convert or dicpack, reports every problem, and with
// -o writes the largest part of it that converts.
#include "dicfit/dicfit.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "common/exit_status.h"
#include "common/message.h"
#include "common/output_file.h"
#include "dicfit/chunk_fit.h"
#include "dicfit/chunk_plan.h"
#include "dicfit/chunk_report.h"
#include "dicfit/input_text.h"
#include "dicfit/legacy_fit.h"
#include "dicfit/legacy_plan.h"
#include "dicfit/legacy_report.h"
#include "dicfit/options.h"
#include "dicfit/priority.h"
#include "dicfit/report_text.h"
#include "dicfit/text_changes.h"

namespace dicfit {

// A file descriptor from which the input's bytes can be read like a file, for the loaders.
static int input_file(const Options& options, const InputText& input) {
  int fd = memory_file(input.bytes);
  if (fd < 0) file_trouble("cannot hold", options.input);
  return fd;
}

// The input as the fit takes it, after the pass that composes and transliterates its lines from
// `first_line` (reported): `changed` when a line changed, else the input itself.
static const InputText& text_to_fit(const Options& options, const InputText& input, size_t first_line,
                                    InputText& changed) {
  TextChanges changes;
  bool any = change_text(options, input, first_line, changed, changes);
  report_text_changes(options, changes);
  return any ? changed : input;
}

// Loads `text` with convert's loader and builds every accepted line: the plan of the text as it
// stands, and the last build of the planning run, which the fit takes as its first measure.
static ChunkMeasure plan_chunk_text(const Options& options, const InputText& text, ChunkPlan& plan) {
  int fd = input_file(options, text);
  load_chunk_plan(options, fd, plan);
  ::close(fd);
  return build_chunk_plan(std::vector<char>(plan.fates.size(), 1));
}

static int plan_for_convert(const Options& options, const InputText& input, const PriorityList* priority) {
  ChunkPlan plan;
  ChunkMeasure measure = plan_chunk_text(options, input, plan);
  bool fits = report_chunk_plan(options, input, plan, measure);
  if (options.output.empty()) return finish_plan(fits);
  InputText changed;
  const InputText& text = text_to_fit(options, input, 1, changed);
  if (&text != &input) plan_chunk_text(options, text, plan);
  ChunkMeasure verified;
  FitResult fit = fit_for_convert(options, text, plan, priority, verified);
  report_chunk_fit(text, fit, verified);
  return write_fit(options, input, fit);
}

static int plan_for_dicpack(const Options& options, const InputText& input, const PriorityList* priority) {
  int fd = input_file(options, input);
  LegacyPlan plan;
  load_legacy_plan(options, fd, plan);
  ::close(fd);
  bool fits = report_legacy_plan(options, input, plan);
  if (options.output.empty()) return finish_plan(fits);
  InputText changed;
  const InputText& text = text_to_fit(options, input, DescriptionLines + 1, changed);
  if (&text != &input) {
    fd = input_file(options, text);
    load_legacy_plan(options, fd, plan);
    ::close(fd);
  }
  size_t entries = 0;
  FitResult fit = fit_for_dicpack(options, text, plan, priority, entries);
  report_legacy_fit(text, fit, entries);
  return write_fit(options, input, fit);
}

// Refuses an output that is an input or another output, before anything is read or written.
static void refuse_file_clash(const Options& options) {
  std::vector<std::string> inputs = {options.input};
  if (!options.priority.empty()) inputs.push_back(options.priority);
  std::vector<std::string> outputs;
  for (const std::string* output : {&options.output, &options.dropped}) {
    if (!output->empty()) outputs.push_back(*output);
  }
  FileClash clash;
  if (!find_file_clash(inputs, outputs, clash)) return;
  if (clash.other_is_input) {
    trouble("dicfit: the output %s is the input %s: dicfit never writes over its input; name another output file\n",
            clash.output.c_str(), clash.other.c_str());
  }
  trouble("dicfit: the outputs %s and %s are one file; give each its own name\n", clash.other.c_str(),
          clash.output.c_str());
}

static int run_dicfit(int argc, char** argv) {
  Options options;
  switch (parse_options(argc, argv, options)) {
    case ParseResult::help:
      std::fputs(UsageText, stdout);
      return report_written() ? StatusSuccess : StatusTrouble;
    case ParseResult::version:
      std::fputs(VersionText, stdout);
      return report_written() ? StatusSuccess : StatusTrouble;
    case ParseResult::usage_error:
      return StatusTrouble;
    case ParseResult::run:
      break;
  }
  refuse_file_clash(options);
  // An output on the standard output takes it: the report goes to the standard error stream.
  bool output_on_standard_output = options.output == StandardOutputName || options.dropped == StandardOutputName;
  send_report_to(output_on_standard_output ? stderr : stdout);
  InputText input;
  bool bom_apart = options.legacy || options.encoding == EncodingMode::utf8;
  if (!read_input_text(options.input, bom_apart, input)) file_trouble("cannot read", options.input);
  PriorityList priority;
  if (!options.priority.empty() && !read_priority_list(options.priority, priority)) {
    file_trouble("cannot read", options.priority);
  }
  const PriorityList* ranks = options.priority.empty() ? nullptr : &priority;
  if (options.legacy) return plan_for_dicpack(options, input, ranks);
  return plan_for_convert(options, input, ranks);
}

int dicfit_main(int argc, char** argv) {
  try {
    return run_dicfit(argc, argv);
  } catch (const TroubleError&) {
  } catch (const std::bad_alloc&) {
    emit_message("dicfit: out of memory\n");
  } catch (const FatalError&) {
    emit_message("dicfit: the converter's phases stopped unexpectedly\n");
  }
  return StatusTrouble;
}

}  // namespace dicfit
