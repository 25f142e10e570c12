// dicview serve as a process: starting and ending, the API against what find, info and check
// say, the errors of every endpoint, and what keeps the preview to this computer and its page.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/dicview/preview_process.h"
#include "tests/support/program_run.h"

namespace {

using Json = nlohmann::json;

const std::string SampleDictionary = std::string(SAMPLES_DIR) + "/en-ru.txt";
const std::string SampleHelp = std::string(SAMPLES_DIR) + "/help.txt";

// The shipped sample converted into `dir`/out, with a translation that holds HTML.
std::string convert_sample(const ScratchDir& dir, const std::string& extra_lines = "") {
  // The HTML translation lets the preview tests show that dictionary text never becomes markup;
  // extra_lines are added after it.
  write_file(dir.file("dictionary.txt"),
             read_file(SampleDictionary) + "xsstest#<img src=x onerror=alert(1)>\n" + extra_lines);
  std::string out = dir.file("out");
  ProgramResult converted =
      run_program(CONVERT_BINARY, {"e", "u", "English-Russian", dir.file("dictionary.txt"), SampleHelp, out});
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
  // return void.
  EXPECT_EQ(converted.status, 0) << converted.err;
  return out;
}

// The shipped sample packed by dicpack into `dir`: the dictionary file and the index file.
std::vector<std::string> pack_sample(const ScratchDir& dir) {
  std::vector<std::string> files = {dir.file("d.dic"), dir.file("d.idx")};
  ProgramResult packed =
      run_program(DICPACK_BINARY, {"er", "en-ru", files[0], files[1]}, "Sample\n" + read_file(SampleDictionary));
  EXPECT_EQ(packed.status, 0) << packed.err;
  return files;
}

// With exceptions turned off, a body that is not JSON parses to a discarded value instead of
// throwing, so the checks that follow fail and the test goes on.
Json json_of(const HttpAnswer& answer) { return Json::parse(answer.body, nullptr, false); }

// The entries of `keys` through the API, page by page, as word#translation lines.
std::string found_lines(const ServedPreview& preview, const std::string& keys, size_t page, size_t& total) {
  std::string lines;
  for (size_t offset = 0;; offset += page) {
    HttpAnswer answer =
        preview.get("/api/find?keys=" + keys + "&offset=" + std::to_string(offset) + "&limit=" + std::to_string(page));
    EXPECT_EQ(answer.status, 200) << answer.body;
    Json found = json_of(answer);
    EXPECT_EQ(found["keys"], keys);
    // Total is written on every page, so the caller gets the value from the last page fetched.
    total = found["total"];
    for (const Json& entry : found["entries"]) {
      lines += entry["word"].get<std::string>() + "#" + entry["translation"].get<std::string>() + "\n";
    }
    // With total 15 and pages of 7 the offsets are 0, 7 and 14, and 14 + 7 >= 15 ends the loop; an
    // empty page also ends it, so a total larger than the entries served cannot loop forever.
    if (found["entries"].empty() || offset + page >= total) return lines;
  }
}

// The converted sample, served on a free port.
class ServedSample : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(preview.started()) << preview.err(); }

  // Declared before preview, so the directory exists when preview's initializer converts the
  // sample into it.
  ScratchDir dir;
  ServedPreview preview{{convert_sample(dir)}};
};

TEST(ServeCommand, PrintsItsAddressAndEndsOnSignals) {
  ScratchDir dir;
  std::string out = convert_sample(dir);
  std::vector<std::string> legacy = pack_sample(dir);
  struct Case {
    std::vector<std::string> paths;
    std::string named;
    int signal_number;
  };
  // Both signals are tried on a converted directory; the dicpack pair is named as its two paths
  // joined by a space.
  const Case cases[] = {
      {{out}, out, SIGTERM},
      {{out}, out, SIGINT},
      {legacy, legacy[0] + " " + legacy[1], SIGTERM},
  };
  for (const Case& c : cases) {
    ServedPreview preview(c.paths);
    ASSERT_TRUE(preview.started()) << preview.err();
    EXPECT_EQ(preview.first_line(),
              "Serving " + c.named + " at http://127.0.0.1:" + std::to_string(preview.port()) + "/\n");
    EXPECT_EQ(preview.get("/api/info").status, 200);
    // Stopping must give exit status 0 and leave standard error empty.
    EXPECT_EQ(preview.stop(c.signal_number), 0) << c.signal_number;
    EXPECT_EQ(preview.err(), "");
  }
}

TEST(ServeCommand, RefusesToStartWithAMessage) {
  ScratchDir dir;
  std::string out = convert_sample(dir);
  ScratchDir faulty_dir;
  std::string faulty = convert_sample(faulty_dir);
  std::string index = read_file(faulty + "/64");
  // Offset 32 + 'e' holds the key of code 101; 5 disagrees with layout e, so check reports a
  // fault.
  index[32 + 'e'] = 5;  // the key of "e" in the key table
  write_file(faulty + "/64", index);
  // This preview holds a port, so the case that asks for that port must meet a port in use.
  ServedPreview running({out});
  ASSERT_TRUE(running.started()) << running.err();
  std::string taken = std::to_string(running.port());
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> messages;
  };
  // The scratch directory itself holds no file 64, and the missing path does not exist.
  const Case cases[] = {
      {{faulty, "--port", "0"},
       {"internal code 101 has key 5",
        "check failed: ", "not serving a dictionary with faults: make it again with convert\n"}},
      {{dir.path(), "--port", "0"}, {dir.path() + ": no index chunk (file 64)"}},
      {{dir.file("missing"), "--port", "0"}, {dir.file("missing") + ": no such file or directory\n"}},
      {{out, "--port", taken},
       {"cannot listen on 127.0.0.1 port " + taken + ": the port is in use, or the address is not one of"}},
      {{out, "--port", "65536"}, {"--port takes a port number from 0 to 65535 (0: any free port), not \"65536\"\n"}},
      {{out, "--port=x"}, {"--port takes a port number from 0 to 65535"}},
      {{out, "--port"}, {"--port needs a value: --port N or --bind ADDR\n"}},
      {{out, "--bind="}, {"--bind takes an address of this computer"}},
      {{out, "--colour", "red"}, {"unknown option '--colour' for 'serve' (it takes --port N and --bind ADDR)\n"}},
      {{"--port", "0"}, {"wrong number of arguments for 'serve'\nUsage: dicview"}},
  };
  for (const Case& c : cases) {
    ServedPreview refused(c.arguments, false);
    EXPECT_FALSE(refused.started()) << c.arguments[0];
    // Every refusal must end with status 2 and print nothing on standard output.
    EXPECT_EQ(refused.status(), 2) << c.arguments[0];
    EXPECT_EQ(refused.out(), "");
    for (const std::string& message : c.messages) {
      EXPECT_NE(refused.err().find(message), std::string::npos) << message << "\n" << refused.err();
    }
  }
  // The first preview still has its port to itself.
  EXPECT_EQ(running.get("/api/find?keys=4355").status, 200);
}

TEST(ServeApi, FindListsWhatFindPrintsInPages) {
  ScratchDir dir;
  std::vector<std::vector<std::string>> dictionaries = {{convert_sample(dir)}, pack_sample(dir)};
  for (const std::vector<std::string>& paths : dictionaries) {
    SCOPED_TRACE(paths[0]);
    ServedPreview preview(paths);
    ASSERT_TRUE(preview.started()) << preview.err();
    for (const char* keys : {"2", "22", "4355", "43556", "9", "7777", "2222222222222"}) {
      std::vector<std::string> arguments = {"find"};
      arguments.insert(arguments.end(), paths.begin(), paths.end());
      arguments.push_back(keys);
      ProgramResult find = run_program(DICVIEW_BINARY, arguments);
      size_t total = 0;
      // The pages are joined in API order and compared with find's output as one string, so the
      // API must give the same entries in the same order; a page of 7 splits most results across
      // several pages.
      EXPECT_EQ(found_lines(preview, keys, 7, total), find.out) << keys;
      EXPECT_EQ(total, static_cast<size_t>(std::count(find.out.begin(), find.out.end(), '\n'))) << keys;
    }
    // An offset past the last entry still answers, with the total and an empty page.
    Json past_the_end = json_of(preview.get("/api/find?keys=4355&offset=9"));
    EXPECT_EQ(past_the_end["total"], 1);
    EXPECT_TRUE(past_the_end["entries"].empty());
  }
}

TEST(ServeApi, InfoHelpAndKeysOfBothFormats) {
  ScratchDir dir;
  std::string out = convert_sample(dir);
  ServedPreview chunks({out});
  ASSERT_TRUE(chunks.started()) << chunks.err();
  Json info = json_of(chunks.get("/api/info"));
  EXPECT_EQ(info["format"], "convert");
  EXPECT_EQ(info["files"], out);
  EXPECT_EQ(info["title"], "English-Russian");
  EXPECT_EQ(info["layout"]["code"], "e");
  // The header fields as info prints them.
  std::string printed = run_program(DICVIEW_BINARY, {"info", out}).out;
  ASSERT_EQ(info["header"].size(), 7u);
  for (const Json& field : info["header"]) {
    std::string label = field["label"], value = field["value"];
    // Info prints each field as two spaces, the label padded to 32 columns and the value; a
    // 10-character label is followed by 22 spaces.
    EXPECT_NE(printed.find("  " + label + std::string(32 - label.size(), ' ') + value + "\n"), std::string::npos)
        << label;
  }
  EXPECT_EQ(info["keypad"]["2"].get<std::string>().substr(0, 3), "abc");
  EXPECT_EQ(info["keypad"]["9"], "wxyz");
  EXPECT_EQ(info["typed"]["H"], "4");
  ASSERT_EQ(info["word_containers"]["containers"].size(), 64u);
  EXPECT_EQ(info["word_containers"]["limit"], 16356);
  const Json& first = info["word_containers"]["containers"][0];
  EXPECT_EQ(first["keys"], "22");
  EXPECT_EQ(first["bytes"], read_file(out + "/0").size());
  EXPECT_EQ(info["translation_containers"][0]["bytes"], read_file(out + "/66").size());
  EXPECT_EQ(info["special_characters"].size(), 7u);

  Json help = json_of(chunks.get("/api/help"));
  // The stored help reads back as the help file followed by one space.
  EXPECT_EQ(help["text"], read_file(SampleHelp) + " ");
  EXPECT_EQ(help["stored_bytes"], read_file(out + "/65").size());

  struct KeysCase {
    const char* word;  // URL-encoded
    const char* keys;
  };
  for (const KeysCase& c :
       {KeysCase{"hello", "43556"}, KeysCase{"H%C3%A9llo", "43556"}, KeysCase{"123", ""}, KeysCase{"x%20s", "97"}}) {
    HttpAnswer answer = chunks.get(std::string("/api/keys?word=") + c.word);
    EXPECT_EQ(answer.status, 200) << c.word;
    EXPECT_EQ(json_of(answer)["keys"], c.keys) << c.word;
  }

  ServedPreview legacy(pack_sample(dir));
  ASSERT_TRUE(legacy.started()) << legacy.err();
  Json legacy_info = json_of(legacy.get("/api/info"));
  EXPECT_EQ(legacy_info["format"], "dicpack");
  EXPECT_EQ(legacy_info["title"], "en-ru");
  EXPECT_EQ(legacy_info["key_levels"].size(), 5u);
  // The dicpack keypad lists ç and the digits on key 2 as well as the letters.
  EXPECT_EQ(legacy_info["keypad"]["2"], "abcç12");
  EXPECT_EQ(json_of(legacy.get("/api/keys?word=Hello"))["keys"], "43556");
  EXPECT_NE(json_of(legacy.get("/api/help"))["text"].get<std::string>().find("Sample"), std::string::npos);
}

TEST_F(ServedSample, EveryErrorHasItsStatusAndAJsonMessage) {
  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"GET", "/api/find", 400, "keys is missing"},
      {"GET", "/api/find?keys=", 400, "keys must be 1 to 255 digits from 2 to 9, not \"\""},
      {"GET", "/api/find?keys=4015", 400, "keys must be 1 to 255 digits from 2 to 9, not \"4015\""},
      {"GET", "/api/find?keys=hello", 400, "keys must be"},
      {"GET", "/api/find?keys=43&keys=2", 400, "parameter \"keys\" is given more than once"},
      {"GET", "/api/find?keys=43&offset=-1", 400, "offset must be a number of entries from 0, not \"-1\""},
      {"GET", "/api/find?keys=43&limit=0", 400, "limit must be a number from 1 to 500, not \"0\""},
      {"GET", "/api/find?keys=43&limit=501", 400, "limit must be a number from 1 to 500, not \"501\""},
      {"GET", "/api/find?keys=43&limit=1e2", 400, "limit must be"},
      {"GET", "/api/find?keys=43&sort=1", 400, "unknown parameter \"sort\": /api/find takes keys, offset and limit"},
      {"GET", "/api/keys", 400, "word is missing"},
      {"GET", "/api/keys?word=%FF", 400, "word must be UTF-8 text of 1 to 1020 bytes"},
      {"GET", "/api/keys?word=a%00b", 400, "word must be UTF-8 text"},
      {"GET", "/api/info?format=1", 400, "unknown parameter \"format\": /api/info takes no parameter"},
      {"GET", "/api/help?x", 400, "unknown parameter \"x\": /api/help takes no parameter"},
      {"GET", "/preview.js?v=2", 400, "/preview.js takes no parameter"},
      {"GET", "/api", 404, "no such page: /api"},
      {"GET", "/api/finds?keys=2", 404, "no such page: /api/finds"},
      {"GET", "/index.html", 404, "no such page: /index.html"},
      {"POST", "/api/find?keys=2", 405, "method POST is not allowed"},
      {"PUT", "/", 405, "method PUT is not allowed"},
      {"DELETE", "/api/info", 405, "method DELETE is not allowed"},
      {"OPTIONS", "/", 405, "method OPTIONS is not allowed"},
      {"BREW", "/", 405, "method BREW is not allowed"},
  };
  for (const Case& c : cases) {
    HttpAnswer answer = preview.request(c.method, c.target);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    // Errors are JSON whatever the path, including pages that do not exist.
    EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8") << c.target;
    Json body = json_of(answer);
    ASSERT_TRUE(body.is_object() && body["error"].is_string()) << c.target << ": " << answer.body;
    EXPECT_NE(body["error"].get<std::string>().find(c.error), std::string::npos) << c.target << ": " << answer.body;
    if (c.status == 405) {
      // Any method other than GET or HEAD is refused with Allow naming just those two.
      EXPECT_EQ(answer.header("allow"), "GET, HEAD");
    }
  }
  // HEAD: the headers of GET without the body.
  HttpAnswer head = preview.request("HEAD", "/api/info");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  // HEAD gives the length the GET body would have while sending no body.
  EXPECT_NE(head.header("content-length"), "0");
}

TEST(ServeSecurity, HostMustNameTheAddressServedOrLocalhost) {
  ScratchDir dir;
  std::string out = convert_sample(dir);
  ServedPreview preview({out});
  ASSERT_TRUE(preview.started()) << preview.err();
  std::string port = std::to_string(preview.port());
  struct Case {
    std::string host;  // "-": no Host header
    int status;
  };
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"127.0.0.1", 200},
      {"localhost:" + port, 200},
      {"LocalHost", 200},
      {"evil.example:" + port, 403},
      {"localhost.evil.example:" + port, 403},
      {"127.0.0.1.evil.example", 403},
      {"127.0.0.2:" + port, 403},
      {"[::1]:" + port, 403},
      {"", 403},
      {"-", 403},
  };
  for (const Case& c : cases) {
    // The empty name is sent as a single space, because other tests pass an empty string to get
    // the default Host.
    HttpAnswer answer = preview.request("GET", "/api/find?keys=4355", c.host.empty() ? " " : c.host);
    EXPECT_EQ(answer.status, c.status) << "Host: " << c.host;
    if (c.status == 403) {
      EXPECT_EQ(json_of(answer)["error"], "the Host header names neither the address served nor localhost");
      // A refused request must not answer with any entry for 4355 either.
      EXPECT_EQ(answer.body.find("hello"), std::string::npos);
    }
  }
  // Served on another address, that address is the one to name.
  ServedPreview other({out, "--bind", "127.0.0.2"});
  ASSERT_TRUE(other.started()) << other.err();
  EXPECT_EQ(other.first_line(), "Serving " + out + " at http://127.0.0.2:" + std::to_string(other.port()) + "/\n");
  auto status_for = [&](const std::string& host) {
    return other.exchange("GET /api/info HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", "127.0.0.2")
        .status;
  };
  EXPECT_EQ(status_for("127.0.0.2:" + std::to_string(other.port())), 200);
  EXPECT_EQ(status_for("localhost"), 200);
  EXPECT_EQ(status_for("127.0.0.1"), 403);
}

TEST_F(ServedSample, EveryAnswerCarriesThePolicyHeaders) {
  struct Case {
    const char* method;
    const char* target;
    std::string host;
    int status;
    const char* media_type;
  };
  const Case cases[] = {
      {"GET", "/", "", 200, "text/html; charset=utf-8"},
      {"GET", "/preview.js", "", 200, "text/javascript; charset=utf-8"},
      {"GET", "/preview.css", "", 200, "text/css; charset=utf-8"},
      {"GET", "/favicon.svg", "", 200, "image/svg+xml"},
      {"GET", "/api/info", "", 200, "application/json; charset=utf-8"},
      {"HEAD", "/", "", 200, "text/html; charset=utf-8"},
      {"GET", "/api/find?keys=1", "", 400, "application/json; charset=utf-8"},
      {"GET", "/", "evil.example", 403, "application/json; charset=utf-8"},
      {"GET", "/nothing", "", 404, "application/json; charset=utf-8"},
      {"POST", "/", "", 405, "application/json; charset=utf-8"},
  };
  for (const Case& c : cases) {
    HttpAnswer answer = preview.request(c.method, c.target, c.host);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_EQ(answer.header("content-type"), c.media_type) << c.target;
    // The policy headers come on errors and on the refused Host too, not only on pages served.
    EXPECT_EQ(answer.header("content-security-policy"), "default-src 'self'") << c.target;
    EXPECT_EQ(answer.header("x-content-type-options"), "nosniff") << c.target;
  }
  // The page loads its script and style from its own files only: nothing inline, nothing elsewhere.
  std::string page = preview.get("/").body;
  EXPECT_NE(page.find("<script src=\"/preview.js\""), std::string::npos);
  // Any inline script, inline style, event handler or outside address would fall outside
  // "default-src 'self'".
  for (const char* outside : {"<script>", "style=", "http://", "https://", "onclick", "onerror"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_EQ(preview.get("/preview.js").body.find("innerHTML"), std::string::npos);
}

TEST_F(ServedSample, NoRequestReachesTheFileSystem) {
  for (const char* target : {"/64", "/out/64", "/../64", "/%2e%2e/%2e%2e/etc/passwd", "/../../../../etc/passwd",
                             "/web/preview.js", "/dicview/web/index.html", "/api/../64", "//etc/passwd"}) {
    HttpAnswer answer = preview.get(target);
    // Either 404 or 400 is accepted, since an encoded or odd path may be refused as malformed
    // rather than as unknown.
    EXPECT_TRUE(answer.status == 404 || answer.status == 400) << target << ": " << answer.status;
    // "root:" would appear only if /etc/passwd were read.
    EXPECT_EQ(answer.body.find("root:"), std::string::npos) << target;
    EXPECT_EQ(answer.body.find('\x21'), std::string::npos) << target;  // the index chunk's first byte
  }
}

TEST(ServeSecurity, AnswersAreBounded) {
  ScratchDir dir;
  std::string many;
  // Word i is "qxq" with two letters from i/26 and i%26, so 27 gives "qxqbb" and 599 "qxqxz"; all
  // 600 begin with keys 797.
  for (int i = 0; i < 600; ++i)
    many += "qxq" + std::string(1, static_cast<char>('a' + i / 26)) + std::string(1, static_cast<char>('a' + i % 26)) +
            "#x\n";
  ServedPreview preview({convert_sample(dir, many)});
  ASSERT_TRUE(preview.started()) << preview.err();
  struct Case {
    const char* query;
    size_t entries;
  };
  for (const Case& c :
       {Case{"", 50}, Case{"&limit=500", 500}, Case{"&offset=500&limit=500", 100}, Case{"&offset=599&limit=1", 1}}) {
    Json found = json_of(preview.get(std::string("/api/find?keys=797") + c.query));
    EXPECT_EQ(found["total"], 600) << c.query;
    EXPECT_EQ(found["entries"].size(), c.entries) << c.query;
  }
  EXPECT_EQ(preview.get("/api/find?keys=797&limit=501").status, 400);
  EXPECT_EQ(preview.get("/api/find?keys=797&limit=1000000000").status, 400);
}

TEST_F(ServedSample, KeepsServingConcurrentRequests) {
  const std::vector<std::string> targets = {"/api/find?keys=2&limit=500",
                                            "/api/find?keys=4355",
                                            "/api/info",
                                            "/api/keys?word=hello",
                                            "/",
                                            "/api/find?keys=9"};
  std::vector<std::string> expected;
  // Expected bodies come from one request at a time first, so every concurrent answer must match
  // an answer given without contention.
  for (const std::string& target : targets) expected.push_back(preview.get(target).body);
  const int clients = 8, rounds = 25;
  std::vector<int> wrong(clients, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < rounds; ++i) {
        // (t + i) % 6 starts each client at a different target, so different requests overlap in
        // each round.
        size_t which = static_cast<size_t>(t + i) % targets.size();
        HttpAnswer answer = preview.get(targets[which]);
        // Each thread writes only its own slot of wrong, so the threads share no counter.
        if (answer.status != 200 || answer.body != expected[which]) wrong[static_cast<size_t>(t)] += 1;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < clients; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "client " << t;
  // The preview must still end cleanly on SIGTERM after 200 concurrent requests.
  EXPECT_EQ(preview.stop(SIGTERM), 0);
}

}  // namespace
