// Recognising the source's format from the contents of its files and reading it.
#include "dicimport/source.h"

#include <cstring>

#include "dicimport/data_file.h"
#include "dicimport/dictd_reader.h"
#include "dicimport/source_file.h"
#include "dicimport/stardict_reader.h"
#include "dicimport/tab_reader.h"

namespace dicimport {

// The unpacked bytes at a file's start that tell its format.
static constexpr size_t StartBytes = 1 << 12;
// The largest .ifo file (a few lines), .idx and .syn file (held whole, as the synonyms refer to
// the words by number).
static constexpr uint64_t MaxIfoBytes = 1 << 20;
// Counted in unpacked bytes, so a small .idx.gz can still reach it.
static constexpr uint64_t MaxWordListBytes = uint64_t{1} << 30;

// The file names that share a dictionary's name: NAME.index and NAME.dict[.dz] of dictd, and
// NAME.ifo, NAME.idx[.gz], NAME.dict[.dz] and NAME.syn of StarDict.
static const char* const DictionarySuffixes[] = {".dict.dz", ".idx.gz", ".index", ".dict", ".ifo", ".idx", ".syn"};

// The path must be longer than the suffix, so a file named just ".ifo" keeps its name.
// "/d/eng.idx.gz" gives "/d/eng", and "notes.txt" matches nothing and is returned whole.
static std::string dictionary_stem(const std::string& path) {
  for (const char* suffix : DictionarySuffixes) {
    size_t length = std::strlen(suffix);
    if (path.size() > length && path.compare(path.size() - length, length, suffix) == 0) {
      return path.substr(0, path.size() - length);
    }
  }
  return path;
}

std::vector<std::string> source_files(const std::string& path) {
  // The named path comes first even when it also matches a suffix, and a sibling is added only
  // when it is a regular file.
  std::vector<std::string> files = {path};
  std::string stem = dictionary_stem(path);
  for (const char* suffix : DictionarySuffixes) {
    if (file_exists(stem + suffix)) files.push_back(stem + suffix);
  }
  return files;
}

static std::string base_name(const std::string& path) {
  // The base stops at the first dot after the last slash, so the stem "/d/eng.v2" gives "eng". A
  // name that begins with a dot is kept whole.
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The first of `stem + suffix` for the suffixes that exists, or an empty string.
static std::string existing(const std::string& stem, const char* first, const char* second) {
  if (file_exists(stem + first)) return stem + first;
  if (file_exists(stem + second)) return stem + second;
  return "";
}

// The first unpacked bytes of a file.
static std::string file_start(const RawFile& file) {
  // The start is read through a ByteStream, so a gzip file's signature tests see its unpacked
  // text. A file shorter than StartBytes gives fewer bytes.
  ByteStream stream;
  open_stream(stream, file);
  std::string start(StartBytes, '\0');
  start.resize(read_stream_full(stream, start.data(), start.size()));
  return start;
}

static void import_dictd(const RawFile& index, RawFile& data_file, Import& import,
                         const std::string& fallback_name) {
  DataFile data;
  open_data_file(data, data_file);
  DictdSource source{&index, &data};
  // The description is read and set before begin_output is called, and it is not read when the
  // user gave one.
  if (import.options.legacy && !import.options.description_given) {
    import.description = read_dictd_description(source, import);
  }
  begin_output(import, fallback_name);
  read_dictd(source, import);
}

static void import_stardict(const RawFile& ifo_file, const std::string& stem, Import& import,
                            const std::string& fallback_name) {
  const std::string& ifo_name = ifo_file.name;
  std::string idx_name = existing(stem, ".idx", ".idx.gz");
  std::string dict_name = existing(stem, ".dict.dz", ".dict");
  // Both companions are checked before any file is read, so a missing one fails with its remedy at
  // once.
  if (idx_name.empty()) {
    fail("%s: neither %s.idx nor %s.idx.gz is there; put the dictionary's word list beside its .ifo file",
         ifo_name.c_str(), stem.c_str(), stem.c_str());
  }
  if (dict_name.empty()) {
    fail("%s: neither %s.dict.dz nor %s.dict is there; put the dictionary's data file beside its .ifo file",
         ifo_name.c_str(), stem.c_str(), stem.c_str());
  }
  std::string ifo = read_whole_stream(ifo_file, MaxIfoBytes, "that is no .ifo file: name the dictionary's .ifo file");
  RawFile idx_file, dict_file, syn_file;
  open_raw_file(idx_file, idx_name);
  std::string idx = read_whole_stream(idx_file, MaxWordListBytes, "no dictionary has a word list this large");
  open_raw_file(dict_file, dict_name);
  DataFile dict;
  open_data_file(dict, dict_file);
  StardictSource source{ifo_name, idx_name, stem + ".syn", ifo, idx, &dict, {}, false};
  // syn lives until the end of this function, so source.syn stays usable through read_stardict.
  std::string syn;
  if (import.options.synonyms && file_exists(source.syn_name)) {
    open_raw_file(syn_file, source.syn_name);
    syn = read_whole_stream(syn_file, MaxWordListBytes, "no dictionary has a synonym list this large");
    source.syn = syn;
    source.has_syn = true;
  }
  // The .ifo fields are read before begin_output, so trouble in them ends the import before output
  // begins.
  IfoFields fields = read_stardict_ifo(source, import);
  begin_output(import, fallback_name);
  read_stardict(source, fields, import);
}

static void import_tab_text(const RawFile& file, Import& import, const std::string& fallback_name) {
  if (import.options.legacy && !import.options.description_given) {
    ByteStream text;
    open_stream(text, file);
    import.description = read_tab_description(text, import);
  }
  begin_output(import, fallback_name);
  // A second stream restarts at byte 0, because reading the description consumed the first.
  ByteStream text;
  open_stream(text, file);
  read_tab_text(text, file.name, import);
}

void import_source(const std::string& path, Import& import) {
  // The tests run in this order: the named file as a StarDict .ifo, then as a dictd index, then
  // its sibling NAME.ifo, then NAME.index, and last as tab-separated text. For "eng.dict.dz" whose
  // start matches neither, eng.ifo and then eng.index are tried, and with eng.index the named file
  // becomes the data file.
  std::string stem = dictionary_stem(path);
  std::string fallback_name = base_name(stem);
  RawFile named;
  open_raw_file(named, path);
  std::string start = file_start(named);
  if (looks_like_stardict_ifo(start)) return import_stardict(named, stem, import, fallback_name);
  if (looks_like_dictd_index(start)) {
    // The data file is looked for only once the index is recognised, and .dict.dz is preferred
    // over .dict.
    std::string data_name = existing(stem, ".dict.dz", ".dict");
    if (data_name.empty()) {
      fail("%s: neither %s.dict.dz nor %s.dict is there; put the dictionary's data file beside its index", path.c_str(),
           stem.c_str(), stem.c_str());
    }
    RawFile data_file;
    open_raw_file(data_file, data_name);
    return import_dictd(named, data_file, import, fallback_name);
  }
  std::string ifo_name = stem + ".ifo";
  // This is skipped when the path is the .ifo itself, whose start was already tested above.
  if (ifo_name != path && file_exists(ifo_name)) {
    RawFile ifo;
    open_raw_file(ifo, ifo_name);
    if (looks_like_stardict_ifo(file_start(ifo))) return import_stardict(ifo, stem, import, fallback_name);
  }
  std::string index_name = stem + ".index";
  if (index_name != path && file_exists(index_name)) {
    RawFile index;
    open_raw_file(index, index_name);
    if (looks_like_dictd_index(file_start(index))) return import_dictd(index, named, import, fallback_name);
  }
  // Tab-separated text is tried only after every dictionary form has failed.
  if (!looks_like_tab_text(start)) {
    fail(
        "%s: not a dictionary that dicimport reads: no dictd index, StarDict .ifo file or tab-separated text; "
        "name a NAME.index, NAME.ifo or headword<TAB>definition text file",
        path.c_str());
  }
  import_tab_text(named, import, fallback_name);
}

}  // namespace dicimport
