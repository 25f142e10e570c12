// The preview page's files (dicview/web/), built into the program from the repository at build
// time: nothing is read from the file system while the preview is served.
#pragma once

#include <cstddef>

namespace dicview {

struct WebAsset {
  const char* path;        // served at, as "/" or "/preview.js"
  const char* media_type;  // the Content-Type
  const unsigned char* bytes;
  size_t size;
};

extern const WebAsset WebAssets[];
extern const size_t WebAssetCount;

}  // namespace dicview
