// dicimport's memory stays bounded whatever a source claims: dictzip chunks unpacked on demand,
// sizes in headers not believed, definitions over 1 MiB skipped without being held, and sources
// that are not regular files refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/dicimport/dictzip_builder.h"
#include "tests/dicimport/source_builder.h"
#include "tests/dicimport/dicimport_run.h"
#include "tests/support/program_run.h"

// The largest peak resident memory of the programs run so far, in MiB.
static long children_peak_mib() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

TEST(DicimportBounds, DictzipChunksAreReadWhereTheIndexPoints) {
  std::string data = "Haus\n house\nZug\n train\n pull\nBrot\n bread\n";
  ScratchDir dir;
  // Chunks of 8 bytes, the definitions across their borders, the index in another order.
  DictzipBuilder builder(8);
  builder.add_data(data);
  std::string dictzip = builder.file();
  write_file(dir.file("d.index"),
             dictd_index_line("zug", 12, 17) + dictd_index_line("brot", 29, 12) + dictd_index_line("haus", 0, 12));
  write_file(dir.file("d.dict.dz"), dictzip);
  ProgramResult result = run_dicimport({dir.file("d.index")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Zug#train; pull\nBrot#bread\nHaus#house\n");

  // A chunk that does not unpack to the chunk length: the data is damaged.
  DictzipBuilder damaged(8);
  damaged.add_chunks("Haus\n ho");
  damaged.add_chunks("use\n");
  damaged.add_data(data.substr(12));
  write_file(dir.file("d.dict.dz"), damaged.file());
  result = run_dicimport({dir.file("d.index")});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("d.dict.dz: the compressed data is damaged"), std::string::npos) << result.err;
}

TEST(DicimportBounds, HostileSourcesStayBounded) {
  ScratchDir dir;
  // A dictzip file of a gigabyte of zeros as one definition, then a small one: the large one is
  // skipped unread, the small one read from its own chunk.
  const uint32_t chunk = 58315;
  const size_t zero_chunks = (size_t{1} << 30) / chunk + 1;
  DictzipBuilder bomb(chunk);
  bomb.add_chunks(std::string(chunk, '\0'), zero_chunks);
  bomb.add_chunks("Haus\n house\n");
  uint64_t zeros = uint64_t{chunk} * zero_chunks;
  write_file(dir.file("bomb.dict.dz"), bomb.file());
  write_file(dir.file("bomb.index"), dictd_index_line("zero", 0, zeros) + dictd_index_line("haus", zeros, 12));
  ProgramResult result = run_dicimport({dir.file("bomb.index")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Haus#house\n");
  EXPECT_NE(result.err.find(dir.file("bomb.index") +
                            ":1: warning: the definition of \"zero\" is longer than the 1 MiB that any converter could "
                            "hold in one entry (" +
                            std::to_string(zeros) + " bytes); entry skipped"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("entries skipped: 1 (definition over 1 MiB: 1)\n"), std::string::npos) << result.err;

  // A gzip file whose trailer claims 4 GiB unpacked: damaged, found so without making room for it.
  std::string packed = gzip("Haus\n house\n");
  packed.replace(packed.size() - 4, 4, "\xFF\xFF\xFF\xFF");
  write_file(dir.file("claim.dict.dz"), packed);
  write_file(dir.file("claim.index"), dictd_index_line("haus", 0, 12));
  result = run_dicimport({dir.file("claim.index")});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("claim.dict.dz: the compressed data is damaged (incorrect length check)"),
            std::string::npos)
      << result.err;

  // A tab-separated line of 3 MiB and a StarDict record of 2 MiB between small ones.
  write_file(dir.file("long.txt"), "one\tfirst\nlong\t" + std::string(3 << 20, 'x') + "\ntwo\tsecond\n");
  StardictBuild stardict;
  stardict.type_sequence = "m";
  stardict.records = {{"one", "first"}, {"long", std::string(2 << 20, 'x')}, {"two", "second"}};
  write_stardict(dir.file("long"), stardict);
  for (const std::string& source : {dir.file("long.txt"), dir.file("long.ifo")}) {
    result = run_dicimport({source});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "one#first\ntwo#second\n") << source;
    EXPECT_NE(result.err.find("warning: the definition of \"long\" is longer than the 1 MiB"), std::string::npos)
        << result.err;
  }
  // None of these took more than a small part of what the sources claim or hold.
  EXPECT_LT(children_peak_mib(), 200);

  // Sources that are not regular files: refused at once, not read without end.
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  for (const std::string& source : {std::string("/dev/zero"), dir.file("pipe"), dir.path()}) {
    result = run_dicimport({source});
    EXPECT_EQ(result.status, 2) << source;
    EXPECT_NE(result.err.find("dicimport: " + source + ": not a regular file"), std::string::npos) << result.err;
  }
}
