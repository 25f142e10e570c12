// The key sequences of the words of two builds as a tree of keys, walked in the order of the keys:
// for every key sequence that begins a word of either build, the first entry that find lists for
// it in each build, and the members (diff's word groups) whose words have exactly those keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dicview {

// The two builds that diff compares.
inline constexpr int OldBuild = 0;
inline constexpr int NewBuild = 1;

struct KeyNode {
  uint32_t child[8] = {};             // by key 2 to 9; 0 for none (node 0 is the root)
  int32_t first_shown[2] = {-1, -1};  // per build, the first entry find lists for these keys; -1 for none
  int32_t first_member = -1;          // the members of these keys, linked by KeyTree::next_member
  int32_t last_member = -1;
};

struct KeyTree {
  std::vector<KeyNode> nodes = std::vector<KeyNode>(1);
  std::vector<int32_t> next_member;  // per member, the next member of its node; -1 for none
};

// Adds entry `entry` of `build` with its keys (2 to 9 each): it becomes the first shown entry of
// every prefix of its keys that no entry added before it for `build` begins. Entries are added in
// the order find lists them. Returns the node of all its keys.
uint32_t add_entry_keys(KeyTree& tree, const uint8_t* keys, uint32_t count, int build, int32_t entry);

// Appends member `member` (numbered from 0; the caller sizes next_member for all members first) to
// the members of `node`.
void add_member(KeyTree& tree, uint32_t node, int32_t member);

// Visits every node in the order of its keys, with its keys as digits: the root (no keys, the
// members whose words have no key) first, and every key sequence before those it begins.
void walk_in_key_order(const KeyTree& tree,
                       const std::function<void(const KeyNode& node, const std::string& keys)>& visit);

}  // namespace dicview
