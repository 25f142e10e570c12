// Recognising the source's format from the contents of its files and reading it.
#include "dicimport/source.h"

#include <cstring>

#include "dicimport/dictd_reader.h"
#include "dicimport/source_file.h"
#include "dicimport/stardict_reader.h"
#include "dicimport/tab_reader.h"

namespace dicimport {

// The file names that share a dictionary's name: NAME.index and NAME.dict[.dz] of dictd, and
// NAME.ifo, NAME.idx[.gz], NAME.dict[.dz] and NAME.syn of StarDict.
static const char* const DictionarySuffixes[] = {".dict.dz", ".idx.gz", ".index", ".dict", ".ifo", ".idx", ".syn"};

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
  std::vector<std::string> files = {path};
  std::string stem = dictionary_stem(path);
  for (const char* suffix : DictionarySuffixes) {
    if (file_exists(stem + suffix)) files.push_back(stem + suffix);
  }
  return files;
}

static std::string base_name(const std::string& path) {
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

static void import_dictd(const std::string& index_name, const std::string& index, const std::string& data_name,
                         const std::string& data, Import& import) {
  read_dictd(DictdSource{index_name, data_name, index, data}, import);
}

static void import_stardict(const std::string& ifo_name, const std::string& ifo, const std::string& stem,
                            Import& import) {
  std::string idx_name = existing(stem, ".idx", ".idx.gz");
  std::string dict_name = existing(stem, ".dict.dz", ".dict");
  if (idx_name.empty()) {
    fail("%s: neither %s.idx nor %s.idx.gz is there; put the dictionary's word list beside its .ifo file",
         ifo_name.c_str(), stem.c_str(), stem.c_str());
  }
  if (dict_name.empty()) {
    fail("%s: neither %s.dict.dz nor %s.dict is there; put the dictionary's data file beside its .ifo file",
         ifo_name.c_str(), stem.c_str(), stem.c_str());
  }
  std::string idx = read_source_file(idx_name);
  std::string dict = read_source_file(dict_name);
  StardictSource source{ifo_name, idx_name, dict_name, stem + ".syn", ifo, idx, dict, {}, false};
  std::string syn;
  if (import.options.synonyms && file_exists(source.syn_name)) {
    syn = read_source_file(source.syn_name);
    source.syn = syn;
    source.has_syn = true;
  }
  read_stardict(source, import);
}

SourceInfo import_source(const std::string& path, Import& import) {
  std::string stem = dictionary_stem(path);
  SourceInfo info{"", base_name(stem)};
  std::string named = read_source_file(path);
  if (looks_like_stardict_ifo(named)) {
    info.format = "StarDict";
    import_stardict(path, named, stem, import);
    return info;
  }
  if (looks_like_dictd_index(named)) {
    std::string data_name = existing(stem, ".dict.dz", ".dict");
    if (data_name.empty()) {
      fail("%s: neither %s.dict.dz nor %s.dict is there; put the dictionary's data file beside its index", path.c_str(),
           stem.c_str(), stem.c_str());
    }
    info.format = "dictd";
    import_dictd(path, named, data_name, read_source_file(data_name), import);
    return info;
  }
  std::string ifo_name = stem + ".ifo";
  if (ifo_name != path && file_exists(ifo_name)) {
    std::string ifo = read_source_file(ifo_name);
    if (looks_like_stardict_ifo(ifo)) {
      info.format = "StarDict";
      import_stardict(ifo_name, ifo, stem, import);
      return info;
    }
  }
  std::string index_name = stem + ".index";
  if (index_name != path && file_exists(index_name)) {
    std::string index = read_source_file(index_name);
    if (looks_like_dictd_index(index)) {
      info.format = "dictd";
      import_dictd(index_name, index, path, named, import);
      return info;
    }
  }
  if (named.find('\t') == std::string::npos || named.find('\0') != std::string::npos) {
    fail(
        "%s: not a dictionary that dicimport reads: no dictd index, StarDict .ifo file or tab-separated text; "
        "name a NAME.index, NAME.ifo or headword<TAB>definition text file",
        path.c_str());
  }
  info.format = "tab-separated text";
  read_tab_text(named, path, import);
  return info;
}

}  // namespace dicimport
