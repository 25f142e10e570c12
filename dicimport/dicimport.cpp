// The dicimport program: command line, the run, the output and the summary on standard error.
#include "dicimport/dicimport.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "common/exit_status.h"
#include "common/message.h"
#include "common/output_file.h"
#include "common/utf8.h"
#include "dicimport/entries.h"
#include "dicimport/problem.h"
#include "dicimport/source.h"
#include "dicimport/text.h"

namespace dicimport {

// Printed as it stands to standard output for -h or --help. The rules each option keeps are in
// parse_command_line, not here.
static const char HelpText[] =
    "Usage: dicimport [OPTIONS] SOURCE [OUT_FILE]\n"
    "Writes the entries of a dictionary as word#translation lines in UTF-8 to OUT_FILE (whole or not at all),\n"
    "or to standard output when OUT_FILE is missing or \"-\".\n"
    "\n"
    "SOURCE: a dictd database (NAME.index with NAME.dict or NAME.dict.dz; either file may be named),\n"
    "        a StarDict dictionary (NAME.ifo with NAME.idx or NAME.idx.gz, NAME.dict or NAME.dict.dz,\n"
    "        NAME.syn optional), or a tab-separated text file; the format is recognised from the\n"
    "        files' contents, not their names\n"
    "\n"
    "  --legacy               start the output with a description line, as dicpack reads it\n"
    "  --description TEXT     the description line (default: the source's own short name)\n"
    "  --synonyms             also write an entry for each StarDict synonym, with its word's translation\n"
    "  --merge                join the translations of entries with the same headword into one entry\n"
    "  --separator TEXT       what joins the senses and fields of a definition: its lines, but for the\n"
    "                         lines of wrapped prose, which are joined with a blank (default \"; \")\n"
    "  --markup html|none     read the definitions of a dictd database or tab-separated text as HTML\n"
    "                         (tags removed, entities decoded) or as plain text (default: as HTML when\n"
    "                         most of them hold HTML tags)\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "A summary goes to standard error: entries read, written, skipped by reason, and how the\n"
    "definitions were read.\n"
    "Exit status: 0 success, 2 trouble (usage, unreadable or malformed source, output that cannot be\n"
    "written).\n";

// Printed for --version. When --help is also given, the help is printed instead.
static const char VersionText[] = "dicimport 1.0\n";

// What parse_command_line gathers: the options for the import, the two operands, and whether help
// or version was asked for. Either of those ends the run before any file is touched.
struct CommandLine {
  Options options;
  std::string source;
  std::string out_file;  // empty: standard output
  bool help = false;
  bool version = false;
};

// Both line-break bytes are looked for, since either one would split an output line.
static bool has_line_break(const std::string& text) { return text.find_first_of("\n\r") != std::string::npos; }

// Reads the arguments left to right, with options and operands mixed in any order; a repeated
// option keeps its last value. Each failure stops the run through fail, with a hint at the cure.
// For example, dicimport --merge words.index -- -out.txt gives SOURCE words.index and OUT_FILE
// -out.txt, since everything after -- is an operand.
static CommandLine parse_command_line(int argc, char** argv) {
  CommandLine line;
  std::vector<std::string> operands;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // A lone "-" is shorter than two bytes, so it counts as an operand. That is how OUT_FILE can
    // name standard output.
    if (options_end || argument.size() < 2 || argument[0] != '-') {
      operands.push_back(argument);
      continue;
    }
    // Takes the next argument as the value whatever it looks like. So --separator -- sets the
    // separator to "--" rather than ending the options.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail("%s needs a value; see dicimport --help", argument.c_str());
      return argv[++i];
    };
    if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--legacy") {
      line.options.legacy = true;
    } else if (argument == "--synonyms") {
      line.options.synonyms = true;
    } else if (argument == "--merge") {
      line.options.merge = true;
    } else if (argument == "--description") {
      // description_given tells begin_output to use this text instead of the source's own name.
      line.options.description = value();
      line.options.description_given = true;
      // The description becomes the output's first line, so a '#' would split it like a
      // word#translation line, and a line break would break it in two.
      if (line.options.description.find('#') != std::string::npos || has_line_break(line.options.description)) {
        fail("--description: the description line cannot contain '#' or a line break; give another text");
      }
    } else if (argument == "--markup") {
      std::string choice = value();
      if (choice != "html" && choice != "none") fail("--markup %s: give html or none", choice.c_str());
      line.options.markup = choice == "html" ? MarkupChoice::html : MarkupChoice::none;
    } else if (argument == "--separator") {
      line.options.separator = value();
      if (line.options.separator.find('#') != std::string::npos || has_line_break(line.options.separator)) {
        fail("--separator: a separator with '#' or a line break would break the output's lines; give another text");
      }
    } else {
      fail("unknown option %s; see dicimport --help", argument.c_str());
    }
  }
  // Help and version are answered before the operands are checked, so dicimport --help works with
  // no operands or with too many.
  if (line.help || line.version) return line;
  if (operands.empty() || operands.size() > 2) {
    fail("%s; usage: dicimport [OPTIONS] SOURCE [OUT_FILE] (see dicimport --help)",
         operands.empty() ? "no SOURCE given" : "too many arguments");
  }
  line.source = operands[0];
  if (operands.size() == 2) line.out_file = operands[1];
  // Both texts are checked only now, after every option has been read. The description is checked
  // even without --legacy, though only --legacy writes it.
  for (const std::string* text : {&line.options.description, &line.options.separator}) {
    if (find_invalid_utf8(*text) != std::string::npos)
      fail("the text \"%s\" is not valid UTF-8; give it in UTF-8", text->c_str());
  }
  return line;
}

// Refuses an output file that is one of the source's files, before anything is read or written.
static void refuse_source_as_output(const CommandLine& line) {
  FileClash clash;
  // Checked before the output is opened, so a clash fails with nothing created. With no OUT_FILE
  // the output is standard output, and nothing is compared.
  if (!line.out_file.empty() && find_file_clash(source_files(line.source), {line.out_file}, clash)) {
    fail("%s: this is the source's file %s; dicimport never writes over its source: name another output file",
         clash.output.c_str(), clash.other.c_str());
  }
}

// The output: written beside OUT_FILE as the entries are read and renamed into place when the
// import is complete, so that an import that fails leaves OUT_FILE as it was.
struct Output {
  std::string path;  // OUT_FILE, or "-" for standard output
  std::string name;  // as messages name it
  OutputFile file;
};

// The bytes go to a file beside OUT_FILE until commit, as the struct's comment says. errno is read
// right after the failed open_output, so the message gives its cause.
static void open_import_output(Output& output, const std::string& out_file) {
  output.path = out_file.empty() ? StandardOutputName : out_file;
  output.name = output.path == StandardOutputName ? "standard output" : output.path;
  if (!open_output(output.file, output.path)) {
    fail("%s: cannot create: %s; check the directory and its permissions", output.name.c_str(), std::strerror(errno));
  }
}

// Called through import.write for each block of output. A failed write ends the run, and the
// output is then never committed.
static void write_import_bytes(Output& output, std::string_view bytes) {
  if (!write_output(output.file, bytes.data(), bytes.size())) {
    fail("%s: cannot write: %s; make room or write elsewhere", output.name.c_str(), std::strerror(errno));
  }
}

// The last step that can fail; the summary is printed only after it succeeds.
static void commit_import_output(Output& output) {
  if (!commit_output(output.file)) {
    fail("%s: cannot write: %s; make room or write elsewhere", output.name.c_str(), std::strerror(errno));
  }
}

// Prints to standard error, each on its own line, for example: entries read: 120 (metadata: 3,
// synonyms: 5), entries written: 110, entries joined: 2 (only with --merge), and entries skipped:
// 5 (empty headword: 2, line without a tab: 3). Each parenthesis appears only when its counts are
// not all zero.
static void print_summary(const Import& import) {
  emit_message("entries read: %" PRIu64, import.read);
  if (import.metadata || import.synonyms) {
    emit_message(" (metadata: %" PRIu64, import.metadata);
    if (import.synonyms) emit_message(", synonyms: %" PRIu64, import.synonyms);
    emit_message(")");
  }
  emit_message("\nentries written: %" PRIu64 "\n", import.written);
  if (import.options.merge) emit_message("entries joined: %" PRIu64 "\n", import.joined);
  uint64_t skipped = 0;
  for (uint64_t count : import.skipped) skipped += count;
  emit_message("entries skipped: %" PRIu64, skipped);
  // Opens the list of reasons before the first nonzero count and separates the later ones. The
  // closing parenthesis below is written only when something was skipped.
  const char* between = " (";
  for (int reason = 0; reason < skip_reason_count; ++reason) {
    if (import.skipped[reason] == 0) continue;
    emit_message("%s%s: %" PRIu64, between, SkipReasonNames[reason], import.skipped[reason]);
    between = ", ";
  }
  emit_message("%s\n", skipped ? ")" : "");
  if (import.foreign_bytes) {
    emit_message("bytes that are not UTF-8, read as Windows-1252: %" PRIu64 " (in %" PRIu64 " entries)\n",
                 import.foreign_bytes, import.foreign_entries);
  }
  // Said only when the HTML reading was guessed; with --markup html it was asked for.
  if (import.style.html && import.options.markup == MarkupChoice::guess) {
    emit_message("definitions read as HTML: most hold HTML tags (--markup none keeps them as text)\n");
  }
  if (import.style.wrap_width) {
    emit_message("wrapped lines joined: the definitions' prose is wrapped at %" PRIu32 " columns\n",
                 import.style.wrap_width);
  }
}

// The order matters. The source is checked against OUT_FILE before the output exists, and entries
// are written as they are read. finish_output then writes the merged entries and whatever is still
// pending. Only a successful commit puts OUT_FILE in place. Any failure on the way leaves through
// dicimport_main with no commit and no summary.
static int run(int argc, char** argv) {
  CommandLine line = parse_command_line(argc, argv);
  if (line.help || line.version) {
    std::fputs(line.help ? HelpText : VersionText, stdout);
    // Help and version succeed only if standard output took the text. fflush reports a write that
    // fails now, and ferror one that failed earlier.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? StatusSuccess : StatusTrouble;
  }
  refuse_source_as_output(line);
  Import import;
  import.options = line.options;
  Output output;
  open_import_output(output, line.out_file);
  // A named lambda: clang-format takes a statement that begins with `import` and holds a lambda for
  // a module import, and breaks the function's layout.
  auto write = [&output](std::string_view bytes) { write_import_bytes(output, bytes); };
  import.write = write;
  // Reads the whole source and hands each block of output lines to write.
  import_source(line.source, import);
  // Must come before the commit: with --merge, every entry is still held in memory until here.
  finish_output(import);
  commit_import_output(output);
  print_summary(import);
  return StatusSuccess;
}

// The program's entry point. A failure reported as ImportError prints its message after
// "dicimport: ", running out of memory prints a fixed line, and both give StatusTrouble. Other
// exceptions are not caught here.
int dicimport_main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const ImportError& error) {
    emit_message("dicimport: %s\n", error.message.c_str());
  } catch (const std::bad_alloc&) {
    emit_message("dicimport: out of memory\n");
  }
  return StatusTrouble;
}

}  // namespace dicimport
