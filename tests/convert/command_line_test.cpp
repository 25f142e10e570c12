// The command line of convert through the real binary: usage errors, layout and encoding letters,
// input files and the output directory, each with its exact message and exit status; and the
// description's quote rules in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/message.h"
#include "convert/run.h"
#include "convert/run_state.h"
#include "tests/support/program_run.h"

using namespace convert;

namespace {

using Arguments = std::vector<std::string>;

// stderr must equal this text exactly for every usage error.
const std::string UsageBanner =
    "\nDictionary converter for Dictavo\n"
    "Version 2.0.1-multi (internal dictionary format 21)\n"
    "\n"
    "Usage:  convert <layout> <encoding> <description> IN_FILE HELP_FILE OUT_DIR\n"
    "\n"
    "Layout:\n"
    "\te\tlatin keyboard layout\n"
    "\ts\trussian keyboard layout (siemens, alcatel)\n"
    "\tn\trussian keyboard layout (nokia, ericsson)\n"
    "\tt\trussian keyboard layout (translit)\n"
    "\t1\tnumeric layout\n"
    "\n"
    "Encoding:\n"
    "\tw\tCP1251 (or latin characters only)\n"
    "\tu\tUnicode (UTF8)\n"
    "\n"
    "Description is a short text string that will be shown in the header line.\n"
    "IN_FILE should be a plaintext dictionary in form:\n"
    "\tword1#translation1\n"
    "\tword2#translation2\n"
    "\t...\n";

// A scratch directory with a dictionary that every layout and encoding accepts a word of (Latin,
// CP1251 and UTF-8 Cyrillic lines; the others are discarded) and a help file.
struct Inputs {
  // Declared before dictionary and help because members are initialised in declaration order, and
  // their initialisers call dir.file.
  ScratchDir dir;
  std::string dictionary = dir.file("dict.txt");
  std::string help = dir.file("help.txt");
  Inputs() {
    write_file(dictionary, "ab#x\n\xE0\xE1#x\n\xD0\xB0\xD0\xB1#x\n");
    write_file(help, "help\n");
  }
};

// The directory is passed on to run_program. The usage test passes the scratch directory so that
// its relative file names resolve there.
ProgramResult run_convert(const Arguments& arguments, const std::string& directory = "") {
  return run_program(CONVERT_BINARY, arguments, "", directory);
}

// Names and contents of the files in `path`, in name order.
std::vector<std::pair<std::string, std::string>> directory_contents(const std::string& path) {
  // Pairs name and content, so two output directories compare equal only if they hold the same
  // files with the same bytes.
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : list_directory(path)) contents.emplace_back(name, read_file(path + "/" + name));
  return contents;
}

TEST(CommandLine, UsageErrorsPrintTheBannerAndCreateNothing) {
  // Too few or too many arguments, empty or two-letter codes, unknown layouts (including 0 and 2),
  // and 1 used as an encoding are all rejected.
  const Arguments cases[] = {
      {},
      {"e", "u", "d", "dict.txt", "help.txt"},
      {"e", "u", "d", "dict.txt", "help.txt", "out", "extra"},
      {"ee", "u", "d", "dict.txt", "help.txt", "out"},
      {"e", "uu", "d", "dict.txt", "help.txt", "out"},
      {"", "u", "d", "dict.txt", "help.txt", "out"},
      {"e", "", "d", "dict.txt", "help.txt", "out"},
      {"x", "u", "d", "dict.txt", "help.txt", "out"},
      {"0", "u", "d", "dict.txt", "help.txt", "out"},
      {"2", "w", "d", "dict.txt", "help.txt", "out"},
      {"e", "x", "d", "dict.txt", "help.txt", "out"},
      {"e", "1", "d", "dict.txt", "help.txt", "out"},
      {"q", "u", "d", "missing.txt", "missing.txt", "out"},  // before any file is looked at
  };
  for (const Arguments& arguments : cases) {
    Inputs inputs;
    ProgramResult result = run_convert(arguments, inputs.dir.path());
    std::string shown = testing::PrintToString(arguments);
    EXPECT_EQ(result.status, 1) << shown;
    EXPECT_EQ(result.err, UsageBanner) << shown;
    EXPECT_EQ(result.out, "") << shown;
    // Only the two input files may remain, so a usage error must not create the output directory.
    EXPECT_EQ(list_directory(inputs.dir.path()), (std::vector<std::string>{"dict.txt", "help.txt"})) << shown;
  }
}

TEST(CommandLine, UpperCaseLettersActLikeLowerCase) {
  // Layout 1 has no case, so only the four letter layouts are paired.
  const char* pairs[][2] = {{"e", "E"}, {"t", "T"}, {"s", "S"}, {"n", "N"}};
  for (const char* encoding : {"w", "u"}) {
    for (const auto& pair : pairs) {
      Inputs inputs;
      ProgramResult lower =
          run_convert({pair[0], encoding, "d", inputs.dictionary, inputs.help, inputs.dir.file("lower")});
      // Turns the encoding letter into its capital, w into W and u into U.
      std::string upper_encoding(1, static_cast<char>(encoding[0] - 'a' + 'A'));
      ProgramResult upper =
          run_convert({pair[1], upper_encoding, "d", inputs.dictionary, inputs.help, inputs.dir.file("upper")});
      std::string shown = std::string(pair[1]) + " " + upper_encoding;
      EXPECT_EQ(lower.status, 0) << pair[0] << " " << encoding << "\n" << lower.err;
      EXPECT_EQ(upper.status, lower.status) << shown;
      EXPECT_EQ(upper.err, lower.err) << shown;
      EXPECT_EQ(upper.out, "") << shown;
      // A non-empty lower run makes sure the comparison below is not between two empty or missing
      // directories.
      EXPECT_FALSE(list_directory(inputs.dir.file("lower")).empty()) << shown;
      EXPECT_EQ(directory_contents(inputs.dir.file("upper")), directory_contents(inputs.dir.file("lower"))) << shown;
    }
  }
}

TEST(CommandLine, InputFilesAndOutputDirectoryAreCheckedInOrder) {
  // The cases establish the order of checks: input file, then help file, then output directory. A
  // missing input wins over an existing output, and a missing help file wins over one too.
  enum Output { Absent, EmptyDirectory, PlainFile, DanglingLink, ParentMissing };
  struct Case {
    const char* name;
    bool input, help, input_is_directory;
    Output output;
    std::string message;
  };
  const Case cases[] = {
      {"input and help missing", false, false, false, Absent, "Cannot open input file\n"},
      {"input missing, output exists", false, true, false, EmptyDirectory, "Cannot open input file\n"},
      {"input is a directory", true, true, true, Absent, "Cannot open input file\n"},
      {"help missing", true, false, false, Absent, "Cannot open help file\n"},
      {"help missing, output exists", true, false, false, PlainFile, "Cannot open help file\n"},
      {"output is a directory", true, true, false, EmptyDirectory, "Output directory already exists\n"},
      {"output is a plain file", true, true, false, PlainFile, "Output directory already exists\n"},
      {"output is a dangling link", true, true, false, DanglingLink, "Output directory already exists\n"},
      {"parent of output missing", true, true, false, ParentMissing,
       "Cannot create output directory: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    Inputs inputs;
    std::string dictionary = c.input ? inputs.dictionary : inputs.dir.file("no-dict.txt");
    // A directory given as the input file is refused with the same message as a missing file.
    if (c.input_is_directory) dictionary = inputs.dir.path();
    std::string help = c.help ? inputs.help : inputs.dir.file("no-help.txt");
    std::string output = inputs.dir.file(c.output == ParentMissing ? "no-parent/out" : "out");
    if (c.output == EmptyDirectory) {
      ASSERT_EQ(mkdir(output.c_str(), 0777), 0);
    }
    if (c.output == PlainFile) write_file(output, "keep me");
    if (c.output == DanglingLink) {
      // The link's target does not exist, yet the name itself counts as an existing output.
      ASSERT_EQ(symlink("nowhere", output.c_str()), 0);
    }
    // Taken after the case is set up, so any file created or removed by the failed run shows up in
    // the comparison.
    std::vector<std::string> before = list_directory(inputs.dir.path());

    ProgramResult result = run_convert({"e", "u", "d", dictionary, help, output});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, c.message) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(list_directory(inputs.dir.path()), before) << c.name << ": nothing created or removed";
    // A refused output that already existed must be left untouched: an empty directory stays empty
    // and a plain file keeps its content.
    if (c.output == EmptyDirectory) {
      EXPECT_TRUE(list_directory(output).empty()) << c.name;
    }
    if (c.output == PlainFile) {
      EXPECT_EQ(read_file(output), "keep me") << c.name;
    }
  }
}

// At most one double quote is removed from each end, looking only at the very first and last
// characters. "\"\"En\"\"" keeps one quote at each end, and a space before the opening quote stops
// any stripping.
TEST(CommandLine, DescriptionLosesOneDoubleQuoteAtEachEnd) {
  struct Case {
    std::string argument, description;
  };
  const Case cases[] = {
      {"\"English\"", "English"},
      {"\"English", "English"},
      {"English\"", "English"},
      {"\"\"", ""},
      {"\"", ""},
      {"", ""},
      {"En\"gl ish", "En\"gl ish"},
      {"\"\"En\"\"", "\"En\""},
      {" \"En\" ", " \"En\" "},
  };
  for (const Case& c : cases) {
    // The input file is missing, so the run stops after the description is prepared.
    testing::internal::CaptureStderr();
    // Runs in-process so that the global g_run can be inspected after the return. The missing
    // input ends the run with status 1.
    EXPECT_EQ(run_main(convert_main,
                       {"convert", "e", "u", c.argument, "/nonexistent/dict", "/nonexistent/help", "/nonexistent/o"}),
              1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open input file\n");
    // g_run keeps the settings after run_main returns, which is how the prepared description is
    // read.
    EXPECT_EQ(g_run.settings.description, c.description) << c.argument;
  }
}

}  // namespace
