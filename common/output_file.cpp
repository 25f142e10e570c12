// Writing the output files of dicfit and dicimport: an output that is one of the run's inputs, or
// another of its outputs, is refused before anything is read or written; an output is written
// beside its target and renamed into place when complete, so that a run that fails leaves an old
// file as it was and no cut file behind; "-" names the standard output.
#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "common/file_output.h"

// Where a name leads: the file's device and inode, or for a name not taken yet its directory's
// device and inode and the last part of the name.
struct FilePlace {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
};

static std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string last_part(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

static FilePlace place_of(const std::string& path) {
  FilePlace place;
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    place.exists = true;
    place.device = info.st_dev;
    place.inode = info.st_ino;
  } else if (::stat(directory_of(path).c_str(), &info) == 0) {
    place.device = info.st_dev;
    place.inode = info.st_ino;
    place.name = last_part(path);
  } else {
    place.name = path;  // a directory that does not exist: the name as given
  }
  return place;
}

static bool same_place(const FilePlace& a, const FilePlace& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.name == b.name;
}

bool find_file_clash(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs,
                     FileClash& clash) {
  for (size_t o = 0; o < outputs.size(); ++o) {
    const std::string& output = outputs[o];
    bool standard = output == StandardOutputName;
    FilePlace place = place_of(output);
    for (const std::string& input : inputs) {
      if (standard || input == StandardOutputName || !place.exists) continue;
      if (same_place(place, place_of(input))) {
        clash = {output, input, true};
        return true;
      }
    }
    for (size_t other = 0; other < o; ++other) {
      bool other_standard = outputs[other] == StandardOutputName;
      if (standard != other_standard) continue;
      if (standard || same_place(place, place_of(outputs[other]))) {
        clash = {output, outputs[other], false};
        return true;
      }
    }
  }
  return false;
}

OutputFile::~OutputFile() {
  if (committed) return;
  int error = errno;  // the failure the caller reports
  if (fd > STDERR_FILENO) ::close(fd);
  if (!temporary.empty()) ::unlink(temporary.c_str());
  errno = error;
}

// The permissions a new file gets: those of the file it replaces, or read and write for all that
// the process's file mode mask allows.
static mode_t new_file_mode(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool open_output(OutputFile& file, const std::string& path) {
  if (path == StandardOutputName) {
    file.fd = STDOUT_FILENO;
    return true;
  }
  file.target = path;
  struct stat info;
  bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    file.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    return file.fd >= 0;
  }
  // A symbolic link stays: the file it leads to is replaced.
  if (exists) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) file.target = resolved;
  }
  std::string pattern = directory_of(file.target) + "/." + last_part(file.target) + ".XXXXXX";
  file.fd = ::mkstemp(pattern.data());
  if (file.fd < 0) return false;
  file.temporary = pattern;
  if (::fchmod(file.fd, new_file_mode(exists ? &info : nullptr)) != 0) return false;
  return true;
}

bool write_output(OutputFile& file, const void* bytes, size_t length) {
  int error = write_all(file.fd, static_cast<const uint8_t*>(bytes), length);
  errno = error;
  return error == 0;
}

bool commit_output(OutputFile& file) {
  int fd = file.fd;
  file.fd = -1;
  if (fd == STDOUT_FILENO) {
    file.committed = true;
    return true;
  }
  if (::close(fd) != 0) return false;
  if (!file.temporary.empty() && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) return false;
  file.committed = true;
  return true;
}

bool write_output_file(const std::string& path, std::string_view bytes) {
  OutputFile file;
  return open_output(file, path) && write_output(file, bytes.data(), bytes.size()) && commit_output(file);
}
